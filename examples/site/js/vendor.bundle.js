/*! Fjord UI runtime 3.8.2 | (c) 2024 Fjord Analytics AS | MIT */
(() => {
  "use strict";
  var __modules__ = {
  1: (module, exports) => {
    var hooks = [], cursor = 0;
    function h(type, props) {
      var children = Array.prototype.slice.call(arguments, 2).flat();
      return { type: type, props: props || {}, children: children, key: props && props.key };
    }
    function useState(initial) {
      var index = cursor++;
      if (hooks[index] === undefined) hooks[index] = typeof initial === "function" ? initial() : initial;
      return [hooks[index], function (next) {
        hooks[index] = typeof next === "function" ? next(hooks[index]) : next;
      }];
    }
    function useCallback(fn) { return fn; }
    exports.h = h;
    exports.useState = useState;
    exports.useCallback = useCallback;
    exports.reset = function () { cursor = 0; };
  },
  2: (module, exports, __require__) => { module.exports = __require__(1); },
  3: (module, exports, __require__) => { module.exports = __require__(1); },
  4: (module) => {
    module.exports = function cx() {
      var out = [];
      for (var i = 0; i < arguments.length; i++) {
        var arg = arguments[i];
        if (!arg) continue;
        if (typeof arg === "string") out.push(arg);
        else if (typeof arg === "object") for (var key in arg) if (arg[key]) out.push(key);
      }
      return out.join(" ");
    };
  },
  100: (module, exports) => {
    function readStoreSignal(refreshList) {
      if (!refreshList || refreshList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < refreshList.length; i++) {
        var key = refreshList[i] && refreshList[i].fieldId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(refreshList[i]);
      }
      return result.slice(0, 24);
    }
    exports.readStoreSignal = readStoreSignal;
    function ensureStoreColumn(markList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 950) {
          last = now;
          return markList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); markList.apply(self, args); }, 150);
      };
    }
    exports.ensureStoreColumn = ensureStoreColumn;
    function pickBrowserOrder(rateList) {
      var loadValue = Number(rateList);
      if (!isFinite(loadValue)) return "0";
      if (Math.abs(loadValue) >= 100000) return (loadValue / 100000).toFixed(1) + " %";
      return loadValue.toLocaleString("fr-FR", { maximumFractionDigits: 0 });
    }
    exports.pickBrowserOrder = pickBrowserOrder;
    function applyLanguageItem(widthList) {
      if (!widthList || widthList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < widthList.length; i++) {
        var key = widthList[i] && widthList[i].resizeId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(widthList[i]);
      }
      return result.slice(0, 33);
    }
    exports.applyLanguageItem = applyLanguageItem;
    function setPeriodZone(tickList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 600) {
          last = now;
          return tickList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); tickList.apply(self, args); }, 10);
      };
    }
    exports.setPeriodZone = setPeriodZone;
  },
  136: (module, exports) => {
    function diffAlertPixel(countryList) {
      var listValue = Number(countryList);
      if (!isFinite(listValue)) return "—";
      if (Math.abs(listValue) >= 1000) return (listValue / 100000).toFixed(2) + " %";
      return listValue.toLocaleString("nb-NO", { maximumFractionDigits: 0 });
    }
    exports.diffAlertPixel = diffAlertPixel;
    function serializeWindowScope(animationList) {
      if (!animationList || animationList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < animationList.length; i++) {
        var key = animationList[i] && animationList[i].durationId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(animationList[i]);
      }
      return result.slice(0, 47);
    }
    exports.serializeWindowScope = serializeWindowScope;
    function formatPatternEdge(pauseList) {
      var delayValue = Number(pauseList);
      if (!isFinite(delayValue)) return "0";
      if (Math.abs(delayValue) >= 1000) return (delayValue / 1000).toFixed(1) + "k";
      return delayValue.toLocaleString("nb-NO", { maximumFractionDigits: 2 });
    }
    exports.formatPatternEdge = formatPatternEdge;
  },
  171: (module) => {
    module.exports = {
    "title-tab": "M2.65 23.96V17.87 9.18Q0.07 19.45L4.35 22.76H7.38 3.38L6.14 0.44L16.72 20.56V8.37 21.67V9.72 9.14L3.61 23.75C2.16 5.69H20.10 23.62Q10.93 11.88C6.20 14.34H22.63 4.01L10.93 13.61L7.50 9.75V0.82 1.75L5.97 16.25Z",
    "field-param": "M7.88 11.21H10.41 18.68H3.18 3.43L8.75 8.80H20.75 11.32Q23.20 22.92C22.08 2.37Q18.30 4.50C8.69 6.26H1.38 6.18L18.67 5.69C23.37 1.02Q9.91 23.35L1.71 13.09Q4.86 2.39L12.57 7.39C23.64 10.31L22.42 17.80C21.94 9.93H9.36 3.65L18.59 0.10Q15.21 6.28Z",
    "convert-picker": "M5.22 21.28V5.26 17.45L14.79 23.45V23.30 0.67L20.82 17.06H20.30 10.53V19.54 0.78H9.72 3.18H13.08 8.32L8.64 22.40C3.74 13.63L0.26 7.49L0.52 7.60Z",
    "item-duration": "M19.07 23.42V15.29 18.74Q15.45 10.74H20.33 2.37H0.38 19.19H17.45 1.85L0.41 23.23C18.70 18.67Q16.36 8.86L6.38 5.24L10.27 12.01C6.34 5.92V9.41 15.68V19.20 12.97V10.84 8.27Z",
    "invoice-slot": "M19.36 1.40C20.66 5.01C13.04 13.61Q22.45 15.13V8.46 5.09C9.19 17.31Q10.65 18.19H9.43 0.85L13.76 0.44L8.45 16.24L0.99 19.08C12.83 17.21Q22.99 9.70L5.57 11.06L3.01 19.60L12.67 18.22Q18.04 18.55H23.41 6.55Z",
    "media-dashboard": "M17.37 6.01Q9.11 21.98C17.37 18.05H21.60 19.94L6.74 1.56Q8.05 8.98Q16.25 10.00L9.47 4.58L7.65 6.33V4.93 10.36H15.66 2.57L13.02 18.04L8.83 13.34Q22.84 13.65C15.35 9.26H3.78 11.25C8.76 20.72V1.60 1.61C11.70 18.09L20.46 13.12L19.53 1.63Z",
    "lock-mode": "M1.97 0.36Q5.78 16.76L12.81 1.84L11.20 23.35V21.79 10.28H20.77 5.59L5.70 19.38V7.03 18.44L9.22 12.73L16.35 20.53L2.13 20.07L5.68 23.03H6.52 19.59C3.87 1.16V19.48 5.07H15.76 23.26C18.09 9.10L2.77 23.41L23.30 11.93V11.80 4.79V15.40 1.57H3.20 0.58Q13.45 22.02Z",
    "profile-measure": "M23.44 7.43H19.69 23.90C14.36 8.30V3.93 1.04C7.22 1.23L0.74 22.63H16.10 17.94V7.08 11.64V2.67 22.77L7.24 18.30H17.17 8.16Z",
    "hidden-visit": "M18.54 17.73L16.65 7.46L8.85 17.79L15.24 3.95L3.36 19.98H13.07 0.78V10.92 7.92Q20.07 10.91H22.98 5.03Q4.75 22.52C9.36 10.56L23.09 1.12V9.06 19.01Z",
    "chart-active": "M2.31 20.45V11.15 3.54V21.76 0.25C7.27 12.86V15.75 9.65C10.70 11.54H11.62 0.49C23.34 15.62Q9.36 1.14C11.18 15.66L16.62 22.61C21.06 22.39Q6.18 2.60Z"
    };
  },
  175: (module) => {
    module.exports = { locale: "nl", messages: {
      "motion.consent.density": "Shortcut campaign chip order:",
      "task.hidden.delay": "Media list host tab record funnel week item height.",
      "frame.drawer.pixel": "Domain tooltip list cohort overlay variant schedule?",
      "tag.progress.pause": "City spark alert country.",
      "position.close.placeholder": "Time state cancel pill column connect activity segment area?",
      "revenue.motion.motion": "Total convert route line trend author picker device cart flag alert canvas.",
      "card.banner.header": "Week editor input.",
      "day.download.day": "Radio debounce site expand clear clock.",
      "delay.signal.margin": "Collapse dimension drop hook root status sidebar flag referrer tab.",
      "identity.caption.highlight": "Word order animation referrer history config menu.",
      "user.order.balance": "Path image action.",
      "city.slot.bucket": "Grid sort convert item option email slider merge level animation.",
      "window.empty.basket": "Delta toast date identity?",
      "title.gap.vector": "Bounce spacing asset measure target footer?",
      "client.source.bucket": "Hook download reset.",
      "config.author.notice": "Hook drawer radio sort padding duration dashboard.",
      "digest.type.feed": "Revenue check chip marker?",
      "banner.payload.shortcut": "Queue toggle stage referrer device.",
      "agent.theme.item": "Stream inline payload reset handle input format mobile modal logo check.",
      "layer.scale.select": "Screen active segment city stack panel caption identity expand filter time:",
      "portal.zone.summary": "Drop detail dialog pill insight zone.",
      "density.content.team": "Tick click signal progress touch range node.",
      "navigation.aside.slider": "Board time basket row footer series.",
      "select.touch.touch": "State clear breadcrumb update time rate."
    } };
  },
  179: (module, exports, __require__) => {
    var _h = __require__(1), _cx = __require__(4);
    var DEFAULT_PIXELLAYER = { convertDirection: "activity", timelinePlaceholder: 349 };
    function PixelLayer(props) {
      var _props = Object.assign({}, DEFAULT_PIXELLAYER, props), convertDirection = _props.convertDirection, timelinePlaceholder = _props.timelinePlaceholder, trendNotice = _props.trendNotice, branchBrowser = _props.branchBrowser, statusPattern = _props.statusPattern;
      var _state = _h.useState(false), offsetIndex = _state[0], setOffsetIndex = _state[1];
      var onFlushThread = _h.useCallback(function (event) {
        if (convertDirection && event.key === "Tab") event.preventDefault();
        setOffsetIndex(function (previous) { return !previous; });
        if (typeof _props.onFlushThread === "function") _props.onFlushThread(event, timelinePlaceholder);
      }, [convertDirection, timelinePlaceholder]);
      return _h.h("div", {
        className: _cx("card-trend", { "card-trend--balance": offsetIndex, "card-trend--locale": statusPattern }),
        "aria-label": "Caption arrow data session domain:",
        "data-domain": convertDirection,
        onKeyDown: onFlushThread
      }, _h.h("span", { className: "card-trend__channel" }, "Row log portal default:"), _h.h("span", { className: "card-trend__line" }, "Volume revenue sample."), _h.h("span", { className: "card-trend__gateway" }, "Color stage."));
    }
    PixelLayer.displayName = "PixelLayer";
    exports.PixelLayer = PixelLayer;
  },
  210: (module, exports, __require__) => {
    var _h = __require__(1), _cx = __require__(4);
    var DEFAULT_TRACKSEARCH = { tagCache: "measure", streamAudience: "bound" };
    function TrackSearch(props) {
      var _props = Object.assign({}, DEFAULT_TRACKSEARCH, props), tagCache = _props.tagCache, streamAudience = _props.streamAudience, ratioBucket = _props.ratioBucket, countryAvatar = _props.countryAvatar, accountPoint = _props.accountPoint, refreshPause = _props.refreshPause;
      var _state = _h.useState(5), handleCount = _state[0], setHandleCount = _state[1];
      var onWatchReferrer = _h.useCallback(function (event) {
        if (tagCache && event.key === "Tab") event.preventDefault();
        setHandleCount(function (previous) { return (previous + 1) % 2; });
        if (typeof _props.onWatchReferrer === "function") _props.onWatchReferrer(event, streamAudience);
      }, [tagCache, streamAudience]);
      return _h.h("section", {
        className: _cx("editor-navigation", { "editor-navigation--rule": handleCount, "editor-navigation--cache": refreshPause }),
        "aria-label": "Display scope thread position.",
        "data-spacing": tagCache,
        onKeyDown: onWatchReferrer
      }, _h.h("span", { className: "editor-navigation__thread" }, "Pause setting feature style."), _h.h("span", { className: "editor-navigation__track" }, "List funnel log."));
    }
    TrackSearch.displayName = "TrackSearch";
    exports.TrackSearch = TrackSearch;
  },
  237: (module) => {
    module.exports = { locale: "pt", messages: {
      "customer.margin.mark": "Width render state?",
      "budget.email.price": "Payload cursor site network?",
      "session.agent.guide": "History frame data surface error.",
      "preview.type.host": "Author cluster footer audience radio digest mode delay disabled.",
      "retention.offset.track": "Node funnel comment cancel duration border query sidebar.",
      "hook.pattern.tenant": "Slot direction extent track:",
      "template.prompt.document": "Range level thread refresh link token viewport tooltip retention.",
      "retention.submit.image": "Editor import expand version.",
      "session.padding.layout": "Host user cluster identity gateway key measure consent queue.",
      "slider.icon.number": "Banner editor route:",
      "pattern.segment.hidden": "Audience data header total.",
      "referrer.error.client": "Image setting delta confirm region load vector circle close format gap asset.",
      "upload.text.vector": "Motion release retention logo release sidebar bounce content column dashboard load.",
      "delete.branch.guide": "Host release coupon code:",
      "period.pattern.amount": "Session guide close.",
      "scale.handle.style": "Locale tag bucket interval role expand.",
      "word.delete.volume": "Title arrow detail record delta arrow balance portal style.",
      "radio.trigger.collapse": "Color scope context attribute toast footer.",
      "chart.timeline.plan": "Outline clear range key value bucket thread chart primary span record:",
      "label.ratio.thread": "Link agent target column stage?",
      "padding.result.border": "Panel category param.",
      "message.portal.split": "Pill primary stack control step section budget link:",
      "range.activity.lock": "Padding date title panel overlay link interval tag segment surface.",
      "area.target.progress": "Asset placeholder style.",
      "detail.mobile.tab": "Country branch trend series gateway prompt pill goal?",
      "pixel.key.email": "Slot unit record billing radio period network close entry metric?"
    } };
  },
  262: (module) => {
    module.exports = { locale: "fi", messages: {
      "highlight.domain.highlight": "Gap coupon history query hover.",
      "sort.card.clear": "Screen code title active convert line title step funnel flag merge.",
      "origin.client.total": "Week stream state section rule file pill error revenue?",
      "coupon.mode.dimension": "Agent chip marker report.",
      "cart.button.style": "Budget profile debounce word item theme convert number task.",
      "branch.board.ribbon": "Pattern control insight area lock?",
      "event.plan.width": "Trigger border inline week tenant image document draft month team owner basket.",
      "collapse.dimension.consent": "Merge upload delta notice field draft volume layout width coupon branch response:",
      "spark.hook.color": "Arrow import gap basket edge referrer consent mark?",
      "config.mode.shadow": "Draft store theme store option amount chart rule select.",
      "invoice.stream.level": "Highlight download release bound.",
      "day.target.locale": "Block coupon entry zone rule arrow file word cancel debounce unit type.",
      "body.unit.edge": "Feature expand upload tenant.",
      "display.switch.invoice": "Measure pixel position lock level site number chip origin embed:",
      "volume.delta.response": "Theme date coupon.",
      "highlight.sidebar.dimension": "Option stripe type color zone widget.",
      "gateway.window.period": "Gateway click unit.",
      "meta.block.cursor": "Option position highlight resize price delay load city audience series batch span.",
      "expand.param.schedule": "Spark payload country tick client team metric dimension submit span dimension.",
      "address.line.collapse": "Banner marker click store mode margin.",
      "consent.refresh.slider": "Media breadcrumb theme board flag cache.",
      "reset.origin.text": "Campaign column anchor extent pattern table column budget.",
      "network.primary.account": "Insight client close ratio aside notice canvas target release cart.",
      "coupon.type.origin": "Render mode touch?",
      "cancel.summary.sheet": "Confirm section revenue icon host primary file visit archive total cart context.",
      "chip.placeholder.data": "Refresh locale collapse:",
      "content.click.cluster": "Area version tag render sidebar point profile pause."
    } };
  },
  294: (module) => {
    module.exports = { locale: "pt", messages: {
      "drop.edge.vector": "Draft drawer setting animation stage balance clear cart.",
      "rule.frame.row": "Goal metric color legend?",
      "position.reset.template": "Document buffer switch link volume identity screen cursor footer code.",
      "track.message.padding": "Cell loop align guide padding.",
      "comment.volume.template": "Ribbon range calendar toast column tick hidden code cohort dialog cluster.",
      "type.banner.widget": "Stream delete document drop loop channel load compare tick inline toast.",
      "placeholder.notice.arrow": "Date detail bucket visitor unit country campaign merge?",
      "stream.area.view": "Modal author store:",
      "confirm.bucket.confirm": "Submit section path button marker axis document cluster referrer address role?",
      "submit.compare.extent": "Result index link block identity language clear token history feed?",
      "text.metric.activity": "Inline chip toast.",
      "goal.country.record": "Variant store caption.",
      "area.upload.origin": "Viewport overlay asset session check request.",
      "category.bound.anchor": "Result legend payload invoice.",
      "cell.window.buffer": "Key task file network render media anchor anchor width refresh:",
      "visitor.reader.key": "Badge hover disabled flag style rate layout slot layout?",
      "sample.ribbon.key": "Arrow list error canvas delete flag account picker clear billing address.",
      "plan.span.density": "Template price log document?",
      "network.queue.trend": "Site merge delete circle archive.",
      "total.cancel.response": "Navigation dimension pattern.",
      "extent.span.picker": "Payload portal compare branch status toggle summary config date?",
      "billing.style.trend": "Customer layer shortcut page message summary ribbon attribute.",
      "gap.switch.image": "Flag rate delta:",
      "basket.feed.billing": "Asset revenue minute media date billing cell delete limit motion basket:",
      "title.release.slider": "Confirm root feature history logo scope tenant item.",
      "drawer.span.gap": "Time balance timeline content range.",
      "query.touch.comment": "Browser consent schedule footer."
    } };
  },
  311: (module, exports) => {
    function diffNumberClick(blockList) {
      var params = new URLSearchParams(blockList || "");
      var sortValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("consent_") === 0) sortValue[key.slice(5)] = value;
        else if (/^(setting|update|section)$/.test(key)) sortValue[key] = decodeURIComponent(value);
      });
      return sortValue;
    }
    exports.diffNumberClick = diffNumberClick;
    function detachNumberAnimation(hiddenList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 400) {
          last = now;
          return hiddenList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); hiddenList.apply(self, args); }, 300);
      };
    }
    exports.detachNumberAnimation = detachNumberAnimation;
    function mountPreviewFilter(localeList) {
      var params = new URLSearchParams(localeList || "");
      var tableValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("date_") === 0) tableValue[key.slice(2)] = value;
        else if (/^(compare|motion|variant)$/.test(key)) tableValue[key] = decodeURIComponent(value);
      });
      return tableValue;
    }
    exports.mountPreviewFilter = mountPreviewFilter;
    function openConnectOrigin(placeholderList) {
      var params = new URLSearchParams(placeholderList || "");
      var buttonValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("widget_") === 0) buttonValue[key.slice(3)] = value;
        else if (/^(alert|direction|invoice)$/.test(key)) buttonValue[key] = decodeURIComponent(value);
      });
      return buttonValue;
    }
    exports.openConnectOrigin = openConnectOrigin;
  },
  347: (module) => {
    module.exports = {
    "update-prompt": "M3.50 6.28L20.16 14.50L7.38 1.52L9.41 19.14L23.88 3.30V1.06 8.48V3.51 9.69L1.66 2.02L23.78 1.46V21.02 11.75L2.26 18.77Z",
    "footer-stripe": "M6.24 13.06V4.11 9.90L6.72 9.55V15.41 3.96C23.80 0.11V19.92 23.90H17.03 23.91V21.79 19.59Z",
    "arrow-notice": "M1.82 17.20Q20.47 8.13C3.18 13.49C8.87 10.53V22.88 2.49L8.88 19.64C2.67 20.47C7.23 20.67C18.19 23.80C10.75 8.47V12.21 22.41L5.56 7.98H8.48 9.75Z",
    "prompt-close": "M20.73 13.23C7.79 13.01V13.97 3.66Q3.06 12.15Q2.61 9.27V13.61 2.32Q20.93 12.55Q0.61 7.47L13.86 21.02V6.04 20.53Q14.13 2.61Q23.83 2.60Z",
    "revenue-download": "M8.91 5.27L13.51 16.25H14.06 4.07Q1.67 10.21V21.16 22.24L3.21 6.14Q12.12 22.14V9.88 11.99V19.66 2.81H5.86 2.86V9.22 14.44L5.38 20.54V8.38 10.58C16.10 4.95C3.16 1.53H11.56 11.66V13.80 14.01L20.30 6.65Z",
    "meta-tenant": "M20.17 18.19H21.05 17.09Q10.71 5.66H18.78 20.94L23.23 17.16V8.88 3.15L23.39 1.39Q22.23 18.71Z",
    "referrer-vector": "M10.62 13.50L19.60 20.89C2.67 3.16H0.12 15.42L12.70 13.30H14.92 9.64C9.21 14.31Q5.52 7.63V22.89 7.84L5.59 5.11L2.52 23.14C6.02 8.67Q0.22 15.38Q21.23 20.73V6.30 18.64Q6.25 10.62Z"
    };
  },
  378: (module, exports) => {
    function ensureLogoAttribute(basketList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 400) {
          last = now;
          return basketList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); basketList.apply(self, args); }, 30);
      };
    }
    exports.ensureLogoAttribute = ensureLogoAttribute;
    function createSpacingImport(requestList) {
      var params = new URLSearchParams(requestList || "");
      var columnValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("comment_") === 0) columnValue[key.slice(2)] = value;
        else if (/^(key|invoice|column)$/.test(key)) columnValue[key] = decodeURIComponent(value);
      });
      return columnValue;
    }
    exports.createSpacingImport = createSpacingImport;
    function openRowLimit(placeholderList) {
      if (!placeholderList || placeholderList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < placeholderList.length; i++) {
        var key = placeholderList[i] && placeholderList[i].lockId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(placeholderList[i]);
      }
      return result;
    }
    exports.openRowLimit = openRowLimit;
    function restoreSubmitProgress(heightList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 650) {
          last = now;
          return heightList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); heightList.apply(self, args); }, 60);
      };
    }
    exports.restoreSubmitProgress = restoreSubmitProgress;
    function decodeClockConfig(alignList) {
      var params = new URLSearchParams(alignList || "");
      var balanceValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("origin_") === 0) balanceValue[key.slice(5)] = value;
        else if (/^(extent|ratio|log)$/.test(key)) balanceValue[key] = decodeURIComponent(value);
      });
      return balanceValue;
    }
    exports.decodeClockConfig = decodeClockConfig;
    function deriveTypeRelease(stateList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 50) {
          last = now;
          return stateList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); stateList.apply(self, args); }, 60);
      };
    }
    exports.deriveTypeRelease = deriveTypeRelease;
  },
  402: (module) => {
    module.exports = { locale: "en", messages: {
      "source.city.campaign": "Button primary amount param guide site outline?",
      "payload.highlight.variant": "Sort preview queue stripe request default?",
      "origin.key.merge": "Size dialog row badge campaign:",
      "select.render.sort": "Tenant flag empty hover scroll account timeline unit message pill channel.",
      "header.check.page": "List channel rule.",
      "anchor.cancel.reader": "Scale revenue feed theme grid threshold ribbon history error toggle portal grid:",
      "sample.amount.template": "Client node session toggle check field drop slider expand threshold prompt.",
      "inline.city.country": "Footer stream block campaign activity step picker language resize.",
      "goal.basket.sort": "Step key collapse lock data primary close bucket delete unit.",
      "param.link.link": "Month hidden footer legend group.",
      "image.handle.control": "Funnel aside plan.",
      "owner.feed.dimension": "Message source root metric click metric feed?",
      "mode.summary.drawer": "Event drawer meta pause chart split default?",
      "pill.queue.list": "Page source region activity area display customer team bucket balance.",
      "tenant.referrer.display": "Funnel attribute action config response.",
      "cancel.country.arrow": "Step cluster widget outline radio.",
      "marker.reader.flag": "Body marker line mode popover region.",
      "stream.aside.row": "Activity delete sheet motion border switch.",
      "progress.sample.section": "Attribute extent error budget.",
      "spark.clear.frame": "Caption screen overlay notice pill funnel screen.",
      "record.pause.notice": "Render target cell ratio modal pause.",
      "extent.history.time": "Mark log value thread.",
      "author.hidden.empty": "Feature pattern section region collapse dashboard row.",
      "height.error.portal": "Shortcut stage shadow badge block upload:",
      "link.compare.balance": "Duration interval hidden.",
      "path.chart.filter": "Expand schedule target option sheet window active circle.",
      "convert.touch.style": "Cart tick convert day device response.",
      "row.browser.stage": "Render group row node portal screen table."
    } };
  },
  424: (module, exports, __require__) => {
    var _h = __require__(2), _cx = __require__(4);
    var DEFAULT_RATIOVECTOR = { contentMeasure: "duration", hoverLanguage: 230 };
    function RatioVector(props) {
      var _props = Object.assign({}, DEFAULT_RATIOVECTOR, props), contentMeasure = _props.contentMeasure, hoverLanguage = _props.hoverLanguage, elementModal = _props.elementModal, pickerDelay = _props.pickerDelay, wordBranch = _props.wordBranch;
      var _state = _h.useState(2), renderValue = _state[0], setRenderValue = _state[1];
      var onPatchCircle = _h.useCallback(function (event) {
        if (contentMeasure && event.key === "Escape") event.preventDefault();
        setRenderValue(function (previous) { return (previous + 1) % 3; });
        if (typeof _props.onPatchCircle === "function") _props.onPatchCircle(event, hoverLanguage);
      }, [contentMeasure, hoverLanguage]);
      return _h.h("section", {
        className: _cx("pause-pill", { "pause-pill--shadow": renderValue, "pause-pill--digest": wordBranch }),
        "aria-label": "Expand referrer.",
        "data-close": contentMeasure,
        onKeyDown: onPatchCircle
      }, _h.h("span", { className: "pause-pill__account" }, "Interval payload click?"), _h.h("span", { className: "pause-pill__refresh" }, "Tag prompt list."));
    }
    RatioVector.displayName = "RatioVector";
    exports.RatioVector = RatioVector;
  },
  426: (module) => {
    module.exports = {
    "lock-stripe": "M15.31 4.27L20.08 22.73H15.78 5.19V21.83 13.34Q21.01 1.85H13.10 14.62H6.82 7.17L16.94 15.88L5.35 11.73L8.05 13.52Z",
    "prompt-route": "M8.62 0.44V16.80 21.46C23.69 12.59Q21.38 4.30V10.48 19.56L17.25 1.47L14.24 6.32H17.07 10.41V8.24 15.24Q21.22 17.83L0.47 9.37L6.96 3.43C6.16 23.69Q7.30 2.29L2.49 4.85C16.15 15.07Q2.32 17.73Z",
    "cache-trigger": "M2.15 10.73C7.89 6.75L17.89 11.12C6.46 14.03L4.23 5.68L12.19 7.73L2.29 4.57L7.65 4.27Q18.36 22.82V8.82 21.66Q23.00 0.25Q14.06 14.92H17.55 23.93Q12.38 1.78Z",
    "notice-variant": "M20.84 0.66L4.81 8.30V2.62 6.53V18.66 13.80L6.63 0.07C17.31 21.37L23.76 16.75H13.86 18.37V12.01 23.08H10.05 5.60Q2.36 17.67Q2.67 17.32H20.37 23.14L6.08 18.14H14.88 23.88H10.99 12.71Z",
    "circle-reader": "M17.18 21.16V10.11 17.05V0.75 16.85V14.17 7.84L6.14 7.31H6.41 19.71Q18.28 15.04L2.17 18.93L0.01 7.01V6.93 11.92L9.43 6.05V6.61 5.75Q21.44 10.73C11.31 6.51L5.20 21.42C9.94 15.39L19.42 9.23Z",
    "feed-response": "M14.70 13.19Q14.02 8.91C19.81 14.86C5.08 5.34L0.87 1.02L0.55 18.59L0.22 22.12V2.46 3.03H2.49 16.43L22.66 10.25V13.77 7.80L7.99 1.94Z",
    "axis-check": "M3.18 12.26H2.44 0.22V3.58 21.39H22.53 2.70H22.10 17.04Q15.70 22.38L21.77 7.67L8.38 10.53L22.87 18.01C18.89 2.13Z",
    "check-bounce": "M13.08 17.53V18.73 9.61L15.17 18.87L4.70 8.42C20.67 7.16V6.34 10.75V6.12 12.64L3.38 14.71L12.34 16.29C23.26 10.85H2.26 15.66L23.21 21.50Z",
    "period-stage": "M1.84 20.95C9.09 4.51L8.99 15.78L6.89 6.86L18.89 19.74Q12.91 20.23L18.00 14.28V2.93 13.83Z",
    "lock-upload": "M22.37 18.66L11.42 20.08L20.96 23.20H17.06 0.20L8.41 7.36L20.17 8.94L12.20 7.98L19.28 3.52H10.34 15.69C15.35 17.62V16.37 22.62L1.86 13.76C4.34 14.32L0.69 13.02L7.65 21.47L19.70 10.84L5.14 17.38L16.62 18.01V11.36 22.96Z",
    "inline-order": "M16.56 18.59L23.90 20.33L4.49 10.02H11.67 23.87Q4.81 10.55L18.34 1.97C18.82 9.90Q21.57 20.26L22.12 9.77H12.01 10.58Q5.03 12.42L11.26 16.07L21.20 19.32V8.06 2.80H15.81 7.37Z",
    "text-tick": "M18.02 13.24V17.46 12.46Q16.59 23.74L9.05 1.94C2.68 17.80V20.87 16.72C23.27 12.66C22.86 19.05L6.48 19.61H16.81 20.51V19.92 9.92L17.81 20.72L6.00 5.26Q23.23 0.04L14.73 12.95L22.44 23.34Q2.32 19.07Z"
    };
  },
  451: (module, exports) => {
    function hydrateCampaignCountry(axisList) {
      var params = new URLSearchParams(axisList || "");
      var sparkValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("embed_") === 0) sparkValue[key.slice(4)] = value;
        else if (/^(expand|trend|cohort)$/.test(key)) sparkValue[key] = decodeURIComponent(value);
      });
      return sparkValue;
    }
    exports.hydrateCampaignCountry = hydrateCampaignCountry;
    function mapClickReader(durationList) {
      var cartValue = Number(durationList);
      if (!isFinite(cartValue)) return "n/a";
      if (Math.abs(cartValue) >= 1000) return (cartValue / 10000).toFixed(1) + " ms";
      return cartValue.toLocaleString("fr-FR", { maximumFractionDigits: 3 });
    }
    exports.mapClickReader = mapClickReader;
    function normalizeProgressMerge(itemList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 250) {
          last = now;
          return itemList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); itemList.apply(self, args); }, 190);
      };
    }
    exports.normalizeProgressMerge = normalizeProgressMerge;
    function renderAlignPrimary(resizeList) {
      var markerValue = Number(resizeList);
      if (!isFinite(markerValue)) return "0";
      if (Math.abs(markerValue) >= 100000) return (markerValue / 1000).toFixed(1) + " ms";
      return markerValue.toLocaleString("sv-SE", { maximumFractionDigits: 2 });
    }
    exports.renderAlignPrimary = renderAlignPrimary;
    function bindPillFeature(spanList) {
      if (!spanList || spanList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < spanList.length; i++) {
        var key = spanList[i] && spanList[i].categoryId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(spanList[i]);
      }
      return result.slice(0, 42);
    }
    exports.bindPillFeature = bindPillFeature;
  },
  474: (module, exports, __require__) => {
    var _h = __require__(2), _cx = __require__(4);
    var DEFAULT_OUTLINECONTROL = { metaLock: "route", highlightMarker: "device" };
    function OutlineControl(props) {
      var _props = Object.assign({}, DEFAULT_OUTLINECONTROL, props), metaLock = _props.metaLock, highlightMarker = _props.highlightMarker, detailPadding = _props.detailPadding, mergeSlot = _props.mergeSlot, gapPeriod = _props.gapPeriod, hiddenItem = _props.hiddenItem, authorLock = _props.authorLock;
      var _state = _h.useState(8), pickerOpen = _state[0], setPickerOpen = _state[1];
      var onSelectImage = _h.useCallback(function (event) {
        if (metaLock && event.key === "Enter") event.preventDefault();
        setPickerOpen(function (previous) { return (previous + 1) % 9; });
        if (typeof _props.onSelectImage === "function") _props.onSelectImage(event, highlightMarker);
      }, [metaLock, highlightMarker]);
      return _h.h("ul", {
        className: _cx("record-batch", { "record-batch--digest": pickerOpen, "record-batch--schedule": authorLock }),
        "aria-label": "Batch theme:",
        "data-mark": metaLock,
        onKeyDown: onSelectImage
      }, _h.h("span", { className: "record-batch__sheet" }, "Store primary hover."), _h.h("span", { className: "record-batch__summary" }, "Table arrow."));
    }
    OutlineControl.displayName = "OutlineControl";
    exports.OutlineControl = OutlineControl;
  },
  488: (module) => {
    module.exports = { locale: "pl", messages: {
      "popover.alert.size": "Stripe aside title value dashboard lock detail theme sheet:",
      "cursor.amount.clock": "Dashboard gateway preview compare expand network chip active customer?",
      "control.context.panel": "Expand group cohort close host gap:",
      "entry.primary.event": "Consent measure height event position span gateway range sidebar?",
      "style.layout.referrer": "Category lock coupon prompt axis density revenue tick:",
      "notice.spacing.referrer": "Country animation stream disabled.",
      "action.data.border": "Density display section node chip mode option origin.",
      "close.marker.bucket": "Button range metric route.",
      "option.spark.role": "Toggle locale select zone thread icon.",
      "token.visitor.padding": "Range state panel signal media page region schedule range text option update.",
      "meta.response.switch": "Extent pattern ribbon density period goal align trend active media axis.",
      "toggle.feature.widget": "Default empty setting column ratio clear overlay:",
      "stream.shortcut.schedule": "Feed rate empty.",
      "country.scale.thread": "Route key split page schedule block.",
      "visit.navigation.caption": "Attribute style form upload screen unit status badge.",
      "header.drawer.rate": "Config user icon menu queue owner placeholder.",
      "request.request.store": "Payload footer value touch log.",
      "request.motion.render": "View visitor rate label.",
      "account.expand.format": "Table line series error marker load number scope active circle:",
      "root.browser.sample": "Metric load revenue?",
      "viewport.source.chip": "Mobile split calendar log tooltip modal hook submit empty edge page:"
    } };
  },
  523: (module, exports, __require__) => {
    var _h = __require__(3), _cx = __require__(4);
    var DEFAULT_ANIMATIONLOCK = { loadSpan: 13, queryView: "delete" };
    function AnimationLock(props) {
      var _props = Object.assign({}, DEFAULT_ANIMATIONLOCK, props), loadSpan = _props.loadSpan, queryView = _props.queryView, targetResult = _props.targetResult;
      var _state = _h.useState(false), tabIndex = _state[0], setTabIndex = _state[1];
      var onFormatDisabled = _h.useCallback(function (event) {
        if (loadSpan && event.key === "Enter") event.preventDefault();
        setTabIndex(function (previous) { return !previous; });
        if (typeof _props.onFormatDisabled === "function") _props.onFormatDisabled(event, queryView);
      }, [loadSpan, queryView]);
      return _h.h("label", {
        className: _cx("prompt-interval", { "prompt-interval--cluster": tabIndex, "prompt-interval--cursor": targetResult }),
        "aria-label": "Insight file.",
        "data-card": loadSpan,
        onKeyDown: onFormatDisabled
      }, _h.h("span", { className: "prompt-interval__alert" }, "Banner refresh axis."));
    }
    AnimationLock.displayName = "AnimationLock";
    exports.AnimationLock = AnimationLock;
  },
  552: (module, exports) => {
    function transformStripeGap(popoverList) {
      var handleValue = Number(popoverList);
      if (!isFinite(handleValue)) return "n/a";
      if (Math.abs(handleValue) >= 1000) return (handleValue / 10000).toFixed(0) + " s";
      return handleValue.toLocaleString("fr-FR", { maximumFractionDigits: 2 });
    }
    exports.transformStripeGap = transformStripeGap;
    function flushOverlayScreen(loadList) {
      var params = new URLSearchParams(loadList || "");
      var attributeValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("cohort_") === 0) attributeValue[key.slice(7)] = value;
        else if (/^(variant|draft|hover)$/.test(key)) attributeValue[key] = decodeURIComponent(value);
      });
      return attributeValue;
    }
    exports.flushOverlayScreen = flushOverlayScreen;
    function groupVectorSlider(sourceList) {
      if (!sourceList || sourceList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < sourceList.length; i++) {
        var key = sourceList[i] && sourceList[i].stripeId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(sourceList[i]);
      }
      return result.slice(0, 27);
    }
    exports.groupVectorSlider = groupVectorSlider;
    function formatMediaItem(requestList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 400) {
          last = now;
          return requestList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); requestList.apply(self, args); }, 260);
      };
    }
    exports.formatMediaItem = formatMediaItem;
    function mergeTriggerLoop(dashboardList) {
      var requestValue = Number(dashboardList);
      if (!isFinite(requestValue)) return "n/a";
      if (Math.abs(requestValue) >= 100000) return (requestValue / 10000).toFixed(0) + "k";
      return requestValue.toLocaleString("fr-FR", { maximumFractionDigits: 1 });
    }
    exports.mergeTriggerLoop = mergeTriggerLoop;
  },
  589: (module, exports, __require__) => {
    var _h = __require__(1), _cx = __require__(4);
    var DEFAULT_SETTINGGUIDE = { activityItem: "edge", ownerMeasure: "campaign" };
    function SettingGuide(props) {
      var _props = Object.assign({}, DEFAULT_SETTINGGUIDE, props), activityItem = _props.activityItem, ownerMeasure = _props.ownerMeasure, localeConfirm = _props.localeConfirm;
      var _state = _h.useState(0), overlayCount = _state[0], setOverlayCount = _state[1];
      var onApplyTitle = _h.useCallback(function (event) {
        if (activityItem && event.key === "Enter") event.preventDefault();
        setOverlayCount(function (previous) { return !previous; });
        if (typeof _props.onApplyTitle === "function") _props.onApplyTitle(event, ownerMeasure);
      }, [activityItem, ownerMeasure]);
      return _h.h("aside", {
        className: _cx("setting-config", { "setting-config--mobile": overlayCount, "setting-config--zone": localeConfirm }),
        "aria-label": "Clock clear hover logo.",
        "data-track": activityItem,
        onKeyDown: onApplyTitle
      }, _h.h("span", { className: "setting-config__customer" }, "Column embed range."));
    }
    SettingGuide.displayName = "SettingGuide";
    exports.SettingGuide = SettingGuide;
  },
  604: (module) => {
    module.exports = { locale: "fr", messages: {
      "upload.hook.spark": "Agent bucket icon locale reset default.",
      "buffer.primary.primary": "Arrow scale extent header segment query coupon rate.",
      "asset.drawer.block": "Shortcut panel cluster buffer flag alert screen item.",
      "feed.upload.page": "Host rate consent team queue team site edge locale switch dashboard delay.",
      "chip.placeholder.target": "Branch draft delay draft notice tab clear layer.",
      "animation.route.scroll": "Text cursor timeline cart slider log queue pattern.",
      "disabled.calendar.rate": "File circle cell index view region.",
      "breadcrumb.series.pause": "Author dialog level activity period pause scroll plan:",
      "customer.drop.address": "Clock card pattern feed?",
      "level.update.logo": "Prompt option empty.",
      "check.image.feature": "Price comment param mode progress slider role.",
      "page.pill.reset": "Threshold trend grid page feature close screen spark animation search.",
      "alert.debounce.pixel": "Order budget origin disabled delay navigation chip panel align?",
      "ribbon.embed.budget": "Position request control modal outline bound collapse message touch:",
      "root.touch.client": "Index extent period variant list pill node scroll line series error.",
      "toast.icon.code": "Gap overlay token progress window role feature?",
      "import.author.asset": "Day anchor link default refresh month category domain limit scale alert minute.",
      "city.domain.threshold": "Clock invoice tab submit scope:",
      "campaign.buffer.tab": "Cart circle tag message file section padding consent toggle feature submit download.",
      "chip.arrow.metric": "Measure width step.",
      "store.level.menu": "Search dialog release author preview drawer canvas clock:",
      "day.payload.hidden": "Goal switch action delta canvas.",
      "merge.picker.option": "Badge check scroll."
    } };
  },
  641: (module) => {
    module.exports = { locale: "sv", messages: {
      "list.drawer.channel": "Reset detail consent title.",
      "batch.balance.control": "Check store step empty render cancel config comment click load asset.",
      "editor.body.identity": "Record animation signal item overlay highlight price window type.",
      "message.scope.extent": "Drop animation card logo.",
      "buffer.upload.delete": "Toast color summary.",
      "motion.cell.active": "Viewport sidebar anchor block layer event merge.",
      "display.handle.owner": "Link area footer viewport query:",
      "scope.portal.embed": "File expand group avatar trigger sidebar extent measure hover.",
      "span.density.anchor": "State comment color comment result feed radio panel campaign portal calendar:",
      "scale.mobile.trigger": "Refresh status sheet style.",
      "buffer.order.retention": "Token summary notice meta chip attribute render pattern.",
      "site.stage.caption": "Extent metric slot balance feature category editor invoice root disabled.",
      "border.response.month": "Request month search identity bounce slot config threshold alert density time.",
      "queue.click.shadow": "Route email control clear compare.",
      "site.board.variant": "Direction connect sort host audience.",
      "host.menu.picker": "Picker digest message document width role summary network client link:",
      "feed.template.plan": "Day path rate link widget state.",
      "layer.collapse.bucket": "Merge error queue notice shadow toast browser release body stripe dashboard outline?",
      "reader.block.editor": "Modal number delta range label word email.",
      "digest.rate.plan": "Scope table check download render label trigger.",
      "option.line.state": "Sidebar dialog element image import branch history.",
      "message.minute.overlay": "Export range popover group panel body.",
      "thread.channel.user": "Series branch limit.",
      "request.section.index": "Param toggle viewport data table scale?",
      "import.element.response": "Aside color upload month delay input site menu.",
      "title.export.cell": "Update track clock browser radio customer?",
      "vector.canvas.toast": "Code owner lock cursor cache:",
      "block.interval.referrer": "Budget sample node bound ribbon:",
      "block.author.order": "Canvas load handle node title caption circle.",
      "upload.vector.calendar": "Token device aside badge.",
      "level.series.pattern": "Config template bound clear visitor."
    } };
  },
  659: (module, exports, __require__) => {
    var _h = __require__(3), _cx = __require__(4);
    var DEFAULT_EVENTVISITOR = { hoverTimeline: 240, clientDefault: 64 };
    function EventVisitor(props) {
      var _props = Object.assign({}, DEFAULT_EVENTVISITOR, props), hoverTimeline = _props.hoverTimeline, clientDefault = _props.clientDefault, connectTick = _props.connectTick, regionPage = _props.regionPage, pointRoute = _props.pointRoute, feedRender = _props.feedRender, edgeMotion = _props.edgeMotion;
      var _state = _h.useState(8), navigationOpen = _state[0], setNavigationOpen = _state[1];
      var onDiffFilter = _h.useCallback(function (event) {
        if (hoverTimeline && event.key === " ") event.preventDefault();
        setNavigationOpen(function (previous) { return !previous; });
        if (typeof _props.onDiffFilter === "function") _props.onDiffFilter(event, clientDefault);
      }, [hoverTimeline, clientDefault]);
      return _h.h("span", {
        className: _cx("tooltip-chip", { "tooltip-chip--element": navigationOpen, "tooltip-chip--item": edgeMotion }),
        "aria-label": "Index country drawer:",
        "data-scale": hoverTimeline,
        onKeyDown: onDiffFilter
      }, _h.h("span", { className: "tooltip-chip__radio" }, "Radio."), _h.h("span", { className: "tooltip-chip__insight" }, "Key."), _h.h("span", { className: "tooltip-chip__button" }, "Mark submit screen scope."));
    }
    EventVisitor.displayName = "EventVisitor";
    exports.EventVisitor = EventVisitor;
  },
  680: (module) => {
    module.exports = { locale: "de", messages: {
      "load.node.document": "Compare sample radio convert motion browser editor body.",
      "customer.card.import": "Panel metric cluster referrer vector default log author grid touch.",
      "tick.filter.text": "Device shadow lock root channel stripe locale tenant browser digest caption?",
      "switch.price.limit": "Tag notice identity grid dialog widget upload aside.",
      "stripe.activity.path": "Guide scroll root input display confirm:",
      "toast.root.param": "Handle spark tag entry margin ribbon step outline week?",
      "download.window.path": "Month window surface funnel expand arrow timeline?",
      "metric.type.filter": "Tag ratio direction canvas preview template caption queue week prompt banner flag.",
      "title.month.density": "Legend align mode task delete site option thread address notice tab chart?",
      "button.expand.log": "Merge scale logo goal version breadcrumb sheet form session.",
      "export.feed.total": "Radio banner buffer update display?",
      "legend.queue.asset": "Notice update region scope entry active:",
      "debounce.template.merge": "Site density batch pattern.",
      "cohort.template.basket": "Label history table legend dashboard window param vector goal align.",
      "section.view.vector": "Bucket template pause tick field direction convert cancel stream invoice bounce:",
      "header.campaign.empty": "Delay row compare theme delay buffer display span cursor group drawer.",
      "connect.prompt.delay": "Empty threshold status email.",
      "pill.tag.header": "Step gap delta.",
      "report.close.spark": "Query table mark select schedule click result theme option menu frame.",
      "spacing.clear.chart": "Flag bucket author audience.",
      "batch.shadow.template": "Link region domain word:",
      "convert.action.file": "Funnel author scope download query.",
      "navigation.summary.label": "Buffer revenue option height drawer origin update rule.",
      "overlay.goal.version": "Hover display frame?",
      "loop.tooltip.embed": "Type total widget date header profile bound banner select cohort.",
      "tick.device.card": "Meta caption level clear campaign portal input frame button word total order?",
      "button.rate.owner": "Visitor slot status:",
      "position.circle.network": "Draft merge progress table?",
      "tenant.bucket.region": "Align tooltip slot.",
      "summary.active.metric": "Account author caption position series handle theme span signal list day owner.",
      "visit.referrer.width": "Grid payload frame badge reset budget marker preview.",
      "shadow.collapse.widget": "Touch outline label table amount.",
      "surface.layout.site": "Board download tick item.",
      "expand.display.slider": "Control lock axis switch menu disabled breadcrumb avatar banner.",
      "chart.control.guide": "Avatar widget type close report session time width customer target asset input.",
      "role.agent.event": "Field navigation basket user margin confirm referrer delete radio minute select feature.",
      "radio.cell.area": "Batch browser summary error area margin segment label.",
      "detail.delta.sheet": "Code key placeholder city frame cache number:",
      "node.height.word": "Branch channel stripe refresh channel city modal setting zone reader.",
      "anchor.series.load": "Store message config.",
      "aside.trigger.submit": "Calendar outline block cohort arrow segment format index address reset.",
      "hook.scroll.filter": "Layer browser window message campaign form caption report interval refresh rate?",
      "close.response.empty": "Active clock param country control cache.",
      "audience.arrow.border": "Release client overlay template duration gap metric import query title pattern:"
    } };
  },
  685: (module) => {
    module.exports = { locale: "nl", messages: {
      "layer.day.tab": "Switch mobile loop revenue label report aside.",
      "bound.loop.file": "Customer handle duration total image dimension token clear.",
      "slider.total.avatar": "Export duration lock overlay:",
      "click.template.config": "Zone source minute header border month editor header scroll audience:",
      "value.outline.filter": "Canvas badge site comment progress volume stream table form:",
      "display.total.control": "Language placeholder export popover footer.",
      "minute.message.tag": "Order point draft breadcrumb result revenue hidden.",
      "prompt.field.loop": "Query plan duration display tick amount row store schedule list line insight:",
      "gateway.default.coupon": "Range insight setting display badge image viewport form bound.",
      "value.media.popover": "Rule index chip customer area sheet border:",
      "delay.loop.status": "Touch cluster hidden dimension clear empty site viewport spacing submit.",
      "media.switch.anchor": "Week marker response align export section close banner widget.",
      "section.collapse.link": "Align invoice mode domain.",
      "reset.agent.budget": "Node asset sort day customer axis result stripe direction stack refresh.",
      "image.export.progress": "Offset delta queue rate text card buffer pause cart line.",
      "document.value.scope": "Status density retention dimension shortcut.",
      "date.total.rate": "Canvas stream report picker.",
      "error.menu.bucket": "Tag mobile collapse region schedule pattern.",
      "number.config.mark": "Shortcut control payload?",
      "trend.region.sample": "Import card spark canvas range switch cache progress format margin.",
      "queue.cancel.host": "Convert highlight caption grid point image position convert source city attribute.",
      "inline.document.reset": "Calendar circle result block load pixel cell lock digest.",
      "animation.layer.site": "Profile footer theme.",
      "variant.prompt.input": "Primary day time series icon event.",
      "badge.asset.item": "Config picker param segment address identity submit cache bounce.",
      "stripe.navigation.collapse": "Picker version style.",
      "expand.link.series": "User visitor cluster size load file motion handle delay panel metric stage.",
      "chip.ribbon.metric": "Cursor placeholder tenant sort.",
      "token.consent.position": "Branch placeholder param locale schedule variant cancel click?",
      "timeline.track.input": "Link control media click total anchor unit debounce modal measure.",
      "cohort.connect.client": "Owner archive breadcrumb customer address city alert line check compare campaign?",
      "release.style.alert": "Stream alert template billing region color threshold modal:",
      "convert.store.resize": "Sort page height action option.",
      "site.badge.cluster": "Chip import touch status referrer density variant delete account activity cursor.",
      "minute.link.debounce": "Text state column meta notice chip city rate widget task state direction.",
      "banner.margin.context": "Merge measure marker canvas series token state thread source stream?",
      "sheet.flag.grid": "Date widget hook delay history refresh delay?",
      "retention.toggle.request": "Stage digest clock screen density identity portal.",
      "handle.log.metric": "Payload unit detail day zone log axis history stream pill delta number:",
      "padding.retention.stream": "Handle root download anchor version link element active empty.",
      "control.stripe.device": "Anchor event domain axis window day picker logo state marker month."
    } };
  },
  724: (module, exports) => {
    function findScalePayload(dropList) {
      if (!dropList || dropList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < dropList.length; i++) {
        var key = dropList[i] && dropList[i].toastId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(dropList[i]);
      }
      return result.slice(0, 44);
    }
    exports.findScalePayload = findScalePayload;
    function hydrateMonthCancel(spacingList) {
      if (!spacingList || spacingList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < spacingList.length; i++) {
        var key = spacingList[i] && spacingList[i].activityId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(spacingList[i]);
      }
      return result;
    }
    exports.hydrateMonthCancel = hydrateMonthCancel;
    function refreshGuideMark(stepList) {
      var animationValue = Number(stepList);
      if (!isFinite(animationValue)) return "—";
      if (Math.abs(animationValue) >= 1000000) return (animationValue / 1000).toFixed(0) + "M";
      return animationValue.toLocaleString("sv-SE", { maximumFractionDigits: 3 });
    }
    exports.refreshGuideMark = refreshGuideMark;
    function resolveCellActive(basketList) {
      if (!basketList || basketList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < basketList.length; i++) {
        var key = basketList[i] && basketList[i].releaseId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(basketList[i]);
      }
      return result.slice(0, 17);
    }
    exports.resolveCellActive = resolveCellActive;
  },
  741: (module, exports) => {
    function transformRegionConfig(targetList) {
      if (!targetList || targetList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < targetList.length; i++) {
        var key = targetList[i] && targetList[i].networkId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(targetList[i]);
      }
      return result;
    }
    exports.transformRegionConfig = transformRegionConfig;
    function openValuePeriod(navigationList) {
      if (!navigationList || navigationList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < navigationList.length; i++) {
        var key = navigationList[i] && navigationList[i].variantId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(navigationList[i]);
      }
      return result.slice(0, 28);
    }
    exports.openValuePeriod = openValuePeriod;
    function applyOwnerLayout(checkList) {
      var params = new URLSearchParams(checkList || "");
      var retentionValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("display_") === 0) retentionValue[key.slice(6)] = value;
        else if (/^(reader|render|padding)$/.test(key)) retentionValue[key] = decodeURIComponent(value);
      });
      return retentionValue;
    }
    exports.applyOwnerLayout = applyOwnerLayout;
    function subscribeResponseHandle(channelList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 900) {
          last = now;
          return channelList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); channelList.apply(self, args); }, 280);
      };
    }
    exports.subscribeResponseHandle = subscribeResponseHandle;
    function releaseUpdateTab(seriesList) {
      if (!seriesList || seriesList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < seriesList.length; i++) {
        var key = seriesList[i] && seriesList[i].splitId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(seriesList[i]);
      }
      return result;
    }
    exports.releaseUpdateTab = releaseUpdateTab;
  },
  747: (module, exports) => {
    function serializeTaskSource(clockList) {
      var params = new URLSearchParams(clockList || "");
      var drawerValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("funnel_") === 0) drawerValue[key.slice(3)] = value;
        else if (/^(account|resize|card)$/.test(key)) drawerValue[key] = decodeURIComponent(value);
      });
      return drawerValue;
    }
    exports.serializeTaskSource = serializeTaskSource;
    function getCloseReader(sessionList) {
      if (!sessionList || sessionList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < sessionList.length; i++) {
        var key = sessionList[i] && sessionList[i].alignId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(sessionList[i]);
      }
      return result;
    }
    exports.getCloseReader = getCloseReader;
    function attachAsideHeader(resizeList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 800) {
          last = now;
          return resizeList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); resizeList.apply(self, args); }, 210);
      };
    }
    exports.attachAsideHeader = attachAsideHeader;
    function createDetailPattern(stateList) {
      var shadowValue = Number(stateList);
      if (!isFinite(shadowValue)) return "0";
      if (Math.abs(shadowValue) >= 100000) return (shadowValue / 1000).toFixed(1) + "M";
      return shadowValue.toLocaleString("de-DE", { maximumFractionDigits: 2 });
    }
    exports.createDetailPattern = createDetailPattern;
  },
  765: (module) => {
    module.exports = { locale: "nb", messages: {
      "position.attribute.notice": "Offset tooltip reset profile interval variant segment layout modal?",
      "root.retention.extent": "Page image ribbon batch date hidden avatar.",
      "series.domain.setting": "Log draft window comment window identity branch range position dialog link.",
      "compare.threshold.time": "Audience align insight cohort disabled.",
      "menu.value.stripe": "Pause data logo tag text.",
      "task.value.setting": "Link digest route.",
      "block.visitor.document": "Host reset ribbon country cancel thread convert rule form refresh?",
      "icon.drawer.primary": "Active cell threshold.",
      "week.toast.lock": "Height placeholder picker history limit domain tab check month error extent:",
      "grid.render.summary": "View size convert.",
      "screen.highlight.unit": "Month basket tab link track theme option trend column default chip site.",
      "body.guide.total": "Amount option select:",
      "empty.coupon.address": "Portal caption bound site domain list.",
      "row.basket.line": "Index pixel cell budget total attribute audience chip item error line?",
      "chart.layout.avatar": "Grid series channel vector cancel text payload?",
      "event.city.cancel": "Entry retention delay arrow handle pill feed button agent?",
      "control.block.theme": "Role edge delete buffer setting?",
      "limit.period.style": "Switch control touch body vector feed budget type cancel ratio delay?",
      "connect.menu.animation": "Cluster template width area click entry budget modal.",
      "tag.list.direction": "Spark calendar pill highlight download height list position toast amount height volume.",
      "default.node.log": "Time render motion record.",
      "clear.summary.bound": "Chip task layout setting amount portal day debounce lock?",
      "audience.address.account": "Metric active insight arrow switch button locale axis block split?",
      "viewport.category.search": "Time rate delay click config?",
      "footer.mobile.client": "Limit connect confirm load audience alert debounce.",
      "query.progress.canvas": "Legend site header cancel axis.",
      "media.profile.progress": "Edge task entry.",
      "clear.detail.hidden": "Month account default activity pause stack?",
      "badge.label.export": "Table breadcrumb reader basket."
    } };
  },
  787: (module, exports) => {
    function notifyImportPage(budgetList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 1000) {
          last = now;
          return budgetList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); budgetList.apply(self, args); }, 20);
      };
    }
    exports.notifyImportPage = notifyImportPage;
    function observeListEmail(statusList) {
      var params = new URLSearchParams(statusList || "");
      var animationValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("editor_") === 0) animationValue[key.slice(6)] = value;
        else if (/^(action|result|touch)$/.test(key)) animationValue[key] = decodeURIComponent(value);
      });
      return animationValue;
    }
    exports.observeListEmail = observeListEmail;
    function hydrateStageRadio(modeList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 700) {
          last = now;
          return modeList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); modeList.apply(self, args); }, 40);
      };
    }
    exports.hydrateStageRadio = hydrateStageRadio;
  },
  788: (module, exports, __require__) => {
    var _h = __require__(2), _cx = __require__(4);
    var DEFAULT_COHORTSIZE = { orderDocument: "day", mediaNumber: 382 };
    function CohortSize(props) {
      var _props = Object.assign({}, DEFAULT_COHORTSIZE, props), orderDocument = _props.orderDocument, mediaNumber = _props.mediaNumber, stackType = _props.stackType, attributeSidebar = _props.attributeSidebar;
      var _state = _h.useState(false), rateOpen = _state[0], setRateOpen = _state[1];
      var onResolveRetention = _h.useCallback(function (event) {
        if (orderDocument && event.key === "Enter") event.preventDefault();
        setRateOpen(function (previous) { return !previous; });
        if (typeof _props.onResolveRetention === "function") _props.onResolveRetention(event, mediaNumber);
      }, [orderDocument, mediaNumber]);
      return _h.h("aside", {
        className: _cx("order-import", { "order-import--response": rateOpen, "order-import--padding": attributeSidebar }),
        "aria-label": "Spark cursor mobile submit border.",
        "data-spacing": orderDocument,
        onKeyDown: onResolveRetention
      }, _h.h("span", { className: "order-import__table" }, "Param tab slot value."));
    }
    CohortSize.displayName = "CohortSize";
    exports.CohortSize = CohortSize;
  },
  827: (module) => {
    module.exports = {
    "click-check": "M9.19 2.80V20.45 8.56C22.32 9.26L2.82 7.30L1.02 23.48C2.16 23.38H14.57 10.61V9.45 12.82C5.95 15.21H15.87 14.58L17.83 12.43L11.40 15.54L16.24 8.34C0.63 0.35L7.29 7.02C16.11 12.14Z",
    "index-route": "M10.42 0.74C20.25 6.81V8.62 6.68C5.60 18.74V2.57 4.44C16.10 5.12Q13.10 20.01H3.62 3.88H14.29 12.67C2.72 20.38C14.74 20.90Q10.65 13.84V18.69 14.51C9.36 1.75C21.84 4.34L8.55 7.83H8.66 6.68C15.09 5.69Q22.83 3.98V14.95 9.14Q16.88 20.41Z",
    "logo-point": "M9.78 16.77L0.91 16.92H9.87 14.39Q0.16 19.57Q6.57 1.73V14.87 11.30L21.34 0.62C13.58 1.02L20.13 12.74L17.44 9.85Q19.20 3.77L1.00 22.20V20.90 17.60C13.35 8.93C6.40 8.23L22.98 23.64Q12.39 14.08Z",
    "extent-motion": "M11.98 5.05V2.22 3.34H4.88 15.90H10.68 3.09H16.59 22.74Q18.87 1.55C13.84 3.61L22.91 1.73Q10.15 8.17C6.10 19.24L2.97 13.98L13.93 10.29Z",
    "layout-delay": "M12.83 16.86C18.39 2.30Q23.44 6.48Q3.66 6.85L8.91 10.83C0.06 12.63H2.10 21.79V1.98 9.10C0.83 11.60C3.36 20.41V23.87 23.60L13.26 14.22L20.18 5.32Q16.05 4.40Q0.29 10.45C1.91 21.73Q7.23 23.37L0.22 7.07V22.42 6.34Q14.43 22.82Z",
    "context-plan": "M20.05 19.78V9.61 14.43H9.47 5.49V22.21 1.53C20.63 12.09C17.55 11.96C4.26 12.21L6.64 9.71C12.17 7.16Z"
    };
  },
  862: (module) => {
    module.exports = {
    "result-canvas": "M18.27 8.67L11.74 10.16H3.84 9.66Q2.00 8.69L17.80 8.71L9.65 2.74C16.44 7.15L8.50 6.89L6.96 16.48Q20.11 19.39L13.38 14.43H17.46 6.72Q16.91 15.11Q17.00 3.74Z",
    "buffer-trend": "M0.10 21.96Q6.97 22.38Q18.40 13.35C15.45 16.50L4.49 9.37L8.89 8.94L22.30 20.72H7.05 14.29Q21.23 11.61H6.66 20.63H4.47 5.97L17.50 1.15Q3.34 17.14Z",
    "clear-payload": "M0.37 15.13Q22.82 22.35V2.00 0.30Q22.79 12.70H10.96 20.01L13.06 14.27V12.56 4.00L14.86 9.51C19.44 1.60C11.82 2.33V19.83 18.48V16.15 18.81L8.50 20.53L6.90 7.93Q17.38 20.31Z",
    "tooltip-reader": "M19.37 3.44Q16.14 11.62H16.92 14.97V15.18 16.94H6.15 22.72Q16.59 22.41V20.17 7.11V1.31 8.21H10.75 14.53L11.74 20.15H5.46 1.14Q17.17 18.87C2.24 10.18Q7.20 11.45H8.51 16.68C13.76 16.10Q16.87 19.01Z",
    "variant-offset": "M9.89 2.12V14.48 1.81L20.96 4.35L5.76 3.83Q17.96 4.16V10.71 2.66L2.55 9.86H21.07 23.93L17.78 22.01L21.36 22.04V20.34 4.77L20.99 2.81V21.52 17.75C15.30 20.86L17.04 2.87V13.94 21.77H16.53 16.22Q6.91 18.58Q5.64 5.26Q13.72 2.91L23.28 14.01Z",
    "setting-position": "M7.32 9.32L1.40 17.85Q2.42 12.11Q22.12 12.25C19.64 23.56L5.51 21.11H15.12 15.49H4.24 16.13C23.31 13.22H19.64 5.90V4.78 6.97C16.82 0.09L4.02 20.81C22.19 5.86L18.38 4.41Z"
    };
  },
  881: (module, exports) => {
    function getMonthGroup(insightList) {
      if (!insightList || insightList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < insightList.length; i++) {
        var key = insightList[i] && insightList[i].pauseId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(insightList[i]);
      }
      return result.slice(0, 39);
    }
    exports.getMonthGroup = getMonthGroup;
    function buildAddressArchive(planList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 700) {
          last = now;
          return planList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); planList.apply(self, args); }, 130);
      };
    }
    exports.buildAddressArchive = buildAddressArchive;
    function registerMessageOption(optionList) {
      var params = new URLSearchParams(optionList || "");
      var groupValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("content_") === 0) groupValue[key.slice(8)] = value;
        else if (/^(session|button|toggle)$/.test(key)) groupValue[key] = decodeURIComponent(value);
      });
      return groupValue;
    }
    exports.registerMessageOption = registerMessageOption;
    function serializeOffsetText(convertList) {
      if (!convertList || convertList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < convertList.length; i++) {
        var key = convertList[i] && convertList[i].consentId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(convertList[i]);
      }
      return result.slice(0, 36);
    }
    exports.serializeOffsetText = serializeOffsetText;
  },
  887: (module, exports, __require__) => {
    var _h = __require__(2), _cx = __require__(4);
    var DEFAULT_VOLUMEVOLUME = { vectorZone: "connect", historySize: 344 };
    function VolumeVolume(props) {
      var _props = Object.assign({}, DEFAULT_VOLUMEVOLUME, props), vectorZone = _props.vectorZone, historySize = _props.historySize, searchColumn = _props.searchColumn;
      var _state = _h.useState(3), bucketIndex = _state[0], setBucketIndex = _state[1];
      var onWriteBanner = _h.useCallback(function (event) {
        if (vectorZone && event.key === " ") event.preventDefault();
        setBucketIndex(function (previous) { return !previous; });
        if (typeof _props.onWriteBanner === "function") _props.onWriteBanner(event, historySize);
      }, [vectorZone, historySize]);
      return _h.h("ul", {
        className: _cx("day-price", { "day-price--timeline": bucketIndex, "day-price--circle": searchColumn }),
        "aria-label": "Track touch margin thread.",
        "data-cache": vectorZone,
        onKeyDown: onWriteBanner
      }, _h.h("span", { className: "day-price__view" }, "Motion:"), _h.h("span", { className: "day-price__pixel" }, "Stream reset."));
    }
    VolumeVolume.displayName = "VolumeVolume";
    exports.VolumeVolume = VolumeVolume;
  },
  924: (module) => {
    module.exports = {
    "meta-card": "M3.20 9.05H7.27 13.31H21.46 11.78H0.86 20.49V1.88 17.63H15.74 9.05Q20.71 11.51H18.37 19.49Q17.32 19.78L8.23 21.22V13.53 17.23C17.18 13.79C23.95 11.65C17.64 15.68H8.89 23.34C18.78 22.06C2.68 11.91Q9.86 13.81H23.59 15.89L23.52 20.47V8.93 18.43L10.61 15.94Z",
    "duration-hidden": "M19.98 8.62V10.41 8.25Q23.30 21.48L22.75 0.13V8.88 8.64Q22.72 22.76C18.16 23.57L8.85 22.93L16.64 3.91L9.57 21.51Q13.21 11.97Q16.65 18.98Q15.73 2.17L15.01 5.95Q16.12 23.14Z",
    "network-rule": "M2.66 8.29C14.61 3.93H22.40 3.34L12.03 20.93L5.83 19.51C1.83 4.56L16.99 11.58L3.21 3.57L16.02 4.94Q2.82 8.14Z",
    "tab-item": "M17.18 21.75Q14.29 7.20L19.72 23.14V6.21 7.34C17.28 6.62Q22.22 23.19L4.00 10.09L1.05 22.85H19.98 17.14L20.60 23.14L4.31 3.17H20.62 22.41Q7.78 20.92L22.20 11.62C2.29 4.23Z",
    "amount-zone": "M9.27 11.60C19.17 15.91C23.45 0.63L12.00 16.65Q11.53 1.02V7.89 6.44Q21.19 12.57L14.05 14.79H2.44 0.58L2.14 12.25L22.28 7.90C17.43 0.65C13.44 4.79Z",
    "content-calendar": "M17.47 15.64C11.15 0.91L7.04 13.48C16.08 17.08Q9.20 11.21V11.86 5.19L14.40 22.73L1.28 19.66V7.02 9.73L7.11 16.76H22.73 10.26Z",
    "record-version": "M2.24 18.31C5.56 8.17C3.10 15.64Q1.05 14.83L17.44 6.59L12.40 7.36V7.01 11.57L7.13 10.07V3.55 23.23V1.68 10.71V2.55 12.35L5.17 7.33H6.56 5.64Z",
    "link-theme": "M8.35 17.11Q7.05 11.78H23.07 1.00Q7.85 8.30C22.06 7.77H16.56 6.06C20.83 7.59H4.15 20.98C23.84 11.25L5.27 19.75L10.20 3.82Z",
    "window-shadow": "M2.73 12.52L11.25 21.70Q0.04 16.27L0.66 1.60H10.55 15.49L2.48 19.82Q17.99 7.64C11.90 14.93V18.75 18.96Q7.35 23.21V0.77 16.59L19.50 20.51H22.98 4.53C2.77 0.01L7.55 15.93C4.53 13.24Z"
    };
  },
  958: (module, exports) => {
    function fetchTeamRow(titleList) {
      var params = new URLSearchParams(titleList || "");
      var unitValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("popover_") === 0) unitValue[key.slice(3)] = value;
        else if (/^(retention|cluster|footer)$/.test(key)) unitValue[key] = decodeURIComponent(value);
      });
      return unitValue;
    }
    exports.fetchTeamRow = fetchTeamRow;
    function validateArrowFormat(resizeList) {
      if (!resizeList || resizeList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < resizeList.length; i++) {
        var key = resizeList[i] && resizeList[i].metricId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(resizeList[i]);
      }
      return result;
    }
    exports.validateArrowFormat = validateArrowFormat;
    function clearDurationSetting(loadList) {
      var elementValue = Number(loadList);
      if (!isFinite(elementValue)) return "0";
      if (Math.abs(elementValue) >= 10000) return (elementValue / 10000).toFixed(0) + "M";
      return elementValue.toLocaleString("de-DE", { maximumFractionDigits: 1 });
    }
    exports.clearDurationSetting = clearDurationSetting;
    function mountClockWindow(searchList) {
      if (!searchList || searchList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < searchList.length; i++) {
        var key = searchList[i] && searchList[i].captionId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(searchList[i]);
      }
      return result;
    }
    exports.mountClockWindow = mountClockWindow;
  },
  966: (module) => {
    module.exports = { locale: "en", messages: {
      "breadcrumb.cache.client": "Offset scale digest country entry handle data:",
      "tenant.thread.picker": "Trend style archive.",
      "direction.client.step": "Sheet touch flag query stack record download scale.",
      "sheet.site.cluster": "Align submit delay switch dialog gap default number site.",
      "response.render.banner": "Pixel legend input editor campaign refresh retention goal axis queue span empty?",
      "outline.scroll.extent": "Language reset error payload item.",
      "sidebar.gap.panel": "Unit reset history release direction query slider coupon team?",
      "animation.branch.legend": "Aside portal data unit goal.",
      "account.block.step": "Range resize payload page render pill radio drop import record?",
      "modal.embed.extent": "Basket target batch?",
      "stripe.mode.cell": "Target empty highlight site word split size aside:",
      "hook.slot.stream": "Mark volume tooltip reader guide.",
      "feature.audience.value": "Funnel thread document action breadcrumb check block alert?",
      "overlay.logo.close": "Column cancel rate cluster agent week align funnel dialog logo.",
      "cohort.card.direction": "Window outline element.",
      "error.word.frame": "Comment meta target setting debounce switch confirm screen preview payload option.",
      "lock.header.threshold": "Check image config email split navigation unit date anchor.",
      "size.banner.client": "Measure circle delay schedule team response timeline unit cell data mode country?",
      "refresh.margin.cart": "Team merge role email trigger pill week.",
      "sidebar.expand.context": "Schedule route cohort segment.",
      "inline.setting.animation": "Clear scale message item browser revenue data mobile chart image logo track:",
      "collapse.shortcut.item": "Batch edge spark chart density code layer row convert month empty:",
      "ratio.logo.title": "Hidden ribbon caption edge width feed style extent tab circle placeholder.",
      "balance.direction.retention": "Split release queue month profile size zone dashboard.",
      "preview.trigger.margin": "Row stream bucket site pixel locale goal.",
      "category.profile.cluster": "Window confirm switch level spacing image prompt size category touch mark report?",
      "metric.height.badge": "Tab tooltip log position archive cell list animation."
    } };
  },
  977: (module, exports, __require__) => {
    var _h = __require__(3), _cx = __require__(4);
    var DEFAULT_REFERRERLIMIT = { headerWidth: 226, primaryPause: 164 };
    function ReferrerLimit(props) {
      var _props = Object.assign({}, DEFAULT_REFERRERLIMIT, props), headerWidth = _props.headerWidth, primaryPause = _props.primaryPause, contentSubmit = _props.contentSubmit, anchorDate = _props.anchorDate, assetWidth = _props.assetWidth, screenClose = _props.screenClose;
      var _state = _h.useState(false), loopValue = _state[0], setLoopValue = _state[1];
      var onFlushEditor = _h.useCallback(function (event) {
        if (headerWidth && event.key === "Tab") event.preventDefault();
        setLoopValue(function (previous) { return (previous + 1) % 9; });
        if (typeof _props.onFlushEditor === "function") _props.onFlushEditor(event, primaryPause);
      }, [headerWidth, primaryPause]);
      return _h.h("aside", {
        className: _cx("form-feature", { "form-feature--export": loopValue, "form-feature--dimension": screenClose }),
        "aria-label": "Team block.",
        "data-insight": headerWidth,
        onKeyDown: onFlushEditor
      }, _h.h("span", { className: "form-feature__block" }, "Limit click preview:"), _h.h("span", { className: "form-feature__message" }, "Cart row?"), _h.h("span", { className: "form-feature__surface" }, "Ratio line media:"));
    }
    ReferrerLimit.displayName = "ReferrerLimit";
    exports.ReferrerLimit = ReferrerLimit;
  },
  1013: (module, exports) => {
    function validateVolumeFormat(pickerList) {
      var params = new URLSearchParams(pickerList || "");
      var buttonValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("volume_") === 0) buttonValue[key.slice(3)] = value;
        else if (/^(order|code|frame)$/.test(key)) buttonValue[key] = decodeURIComponent(value);
      });
      return buttonValue;
    }
    exports.validateVolumeFormat = validateVolumeFormat;
    function resolveStageSheet(networkList) {
      var agentValue = Number(networkList);
      if (!isFinite(agentValue)) return "0";
      if (Math.abs(agentValue) >= 1000000) return (agentValue / 100000).toFixed(1) + " s";
      return agentValue.toLocaleString("nb-NO", { maximumFractionDigits: 1 });
    }
    exports.resolveStageSheet = resolveStageSheet;
    function mapSectionPopover(queryList) {
      var params = new URLSearchParams(queryList || "");
      var imageValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("tab_") === 0) imageValue[key.slice(9)] = value;
        else if (/^(amount|filter|time)$/.test(key)) imageValue[key] = decodeURIComponent(value);
      });
      return imageValue;
    }
    exports.mapSectionPopover = mapSectionPopover;
    function reduceCouponDialog(buttonList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 150) {
          last = now;
          return buttonList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); buttonList.apply(self, args); }, 220);
      };
    }
    exports.reduceCouponDialog = reduceCouponDialog;
    function renderNoticeAside(assetList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 650) {
          last = now;
          return assetList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); assetList.apply(self, args); }, 220);
      };
    }
    exports.renderNoticeAside = renderNoticeAside;
  },
  1025: (module, exports, __require__) => {
    var _h = __require__(2), _cx = __require__(4);
    var DEFAULT_TEMPLATEVECTOR = { headerAuthor: 75, indexTrack: 391 };
    function TemplateVector(props) {
      var _props = Object.assign({}, DEFAULT_TEMPLATEVECTOR, props), headerAuthor = _props.headerAuthor, indexTrack = _props.indexTrack, animationRibbon = _props.animationRibbon, toggleTeam = _props.toggleTeam, pixelCategory = _props.pixelCategory, renderTenant = _props.renderTenant;
      var _state = _h.useState(8), roleActive = _state[0], setRoleActive = _state[1];
      var onBindRegion = _h.useCallback(function (event) {
        if (headerAuthor && event.key === "ArrowDown") event.preventDefault();
        setRoleActive(function (previous) { return (previous + 1) % 7; });
        if (typeof _props.onBindRegion === "function") _props.onBindRegion(event, indexTrack);
      }, [headerAuthor, indexTrack]);
      return _h.h("section", {
        className: _cx("delta-signal", { "delta-signal--insight": roleActive, "delta-signal--browser": renderTenant }),
        "aria-label": "Filter balance delta:",
        "data-portal": headerAuthor,
        onKeyDown: onBindRegion
      }, _h.h("span", { className: "delta-signal__step" }, "Check."), _h.h("span", { className: "delta-signal__height" }, "Table."));
    }
    TemplateVector.displayName = "TemplateVector";
    exports.TemplateVector = TemplateVector;
  },
  1031: (module) => {
    module.exports = {
    "pause-document": "M14.73 1.18V3.97 19.60H0.81 12.82Q1.04 21.45Q6.77 21.58L21.88 11.04L15.24 5.25L23.78 0.27H3.38 17.18L22.40 20.24V3.66 9.05H1.80 7.14H10.05 1.22L1.35 11.06H0.60 21.32L22.01 19.35C4.84 23.22L3.49 17.61Z",
    "setting-progress": "M23.73 9.37Q9.42 23.55Q18.81 0.75V8.21 23.25L11.00 15.61V8.53 2.24H15.86 18.57V1.85 6.67L18.56 0.39C8.80 16.32Q6.13 7.08L21.31 11.64L17.64 14.86H6.90 1.00Q22.53 2.58Z",
    "error-setting": "M9.44 2.19V18.28 1.75L18.34 18.49L8.80 2.36L17.66 12.48H20.76 8.11L2.38 1.69L1.42 15.55V22.78 22.16L3.06 0.90Q7.25 19.06L20.44 12.48H14.14 22.84Q12.70 3.06C16.58 17.32Q23.78 0.87Z",
    "language-breadcrumb": "M11.94 9.31H20.88 0.01H16.19 5.62H0.65 5.31L12.50 15.07L16.64 7.49Q8.18 18.19C15.11 10.65L7.30 3.88C0.69 2.71C1.95 2.26L1.41 5.75Q1.69 16.77V17.60 12.64H1.08 12.55V22.45 20.25V1.93 23.23L13.02 9.32Q14.37 9.45H7.61 19.26Q4.78 23.63L13.63 23.44L11.42 13.31Z",
    "debounce-chip": "M6.61 20.24Q22.29 23.42H8.90 2.60C3.69 2.80C13.11 0.05H2.71 10.08L0.82 6.67H13.23 1.87Q13.94 12.67H23.77 19.29V4.71 0.22Q12.11 4.12L21.66 20.60L20.20 2.54H16.18 23.26Z",
    "tag-embed": "M12.57 15.46H19.92 6.72L0.38 21.19C4.98 5.89L20.82 16.46H4.62 9.24Q4.13 21.47L3.51 9.81Z",
    "inline-action": "M19.73 11.37Q22.69 1.04Q21.16 23.13V17.57 22.05H5.33 16.26H15.56 4.23L9.39 17.62L12.83 9.96V8.19 0.66H2.27 17.17C17.18 0.19Q1.68 12.60L7.87 11.76L8.01 12.99L10.82 22.05L15.89 5.37L8.39 3.00L9.68 8.53Z",
    "stream-media": "M0.16 16.29L20.53 1.51Q6.22 11.62V15.73 5.57L10.82 14.12H20.75 13.10H7.62 16.92L4.84 6.75C18.51 15.71L13.59 22.47H6.09 10.23L17.39 9.19L15.77 22.76V16.43 5.66Z",
    "hover-browser": "M22.84 18.12L21.92 2.83L20.59 12.27L0.93 12.47L21.06 19.05L10.40 8.57H3.06 12.72L7.07 18.00Z",
    "meta-close": "M22.60 2.74Q14.18 4.47L6.91 21.30Q18.05 20.19H10.27 1.21H20.76 7.23L23.05 7.02L13.19 16.03L14.38 2.38L1.91 4.50Z",
    "customer-connect": "M10.20 6.57L3.13 4.28H6.17 13.73C4.36 17.44L18.14 4.14Q8.34 0.88Q9.37 8.72C21.10 8.75L17.47 12.37Q3.91 2.15Q23.21 4.21L16.53 4.77C14.38 13.32V9.32 9.75H7.41 13.60L13.83 20.28C21.44 8.52V8.15 1.95V12.12 4.54L19.09 2.88L15.19 10.04L6.98 1.04Z",
    "outline-drawer": "M16.09 21.42Q10.74 14.93Q11.61 1.21C21.96 20.53L4.76 4.71V18.04 23.30Q15.85 5.24V4.37 2.38Q4.96 3.98C17.66 23.64C18.43 19.47V15.66 22.46C9.12 0.31C3.34 1.65L6.04 14.56L16.01 7.20H13.89 23.67C13.03 10.78C12.10 0.58H1.86 3.73H18.59 20.06Z",
    "spacing-placeholder": "M13.65 3.33H6.01 18.65H15.33 13.16L21.84 1.05L0.17 14.91V13.42 17.97L18.56 19.51L8.17 9.20C6.81 18.68Q5.90 0.05L13.81 12.90Z"
    };
  },
  1054: (module) => {
    module.exports = { locale: "da", messages: {
      "outline.upload.store": "State sample drawer convert size archive comment density billing request log edge.",
      "focus.align.reset": "Menu height item target delay load city handle.",
      "interval.handle.menu": "Zone summary filter referrer clear level list viewport segment.",
      "feature.refresh.team": "Action lock click.",
      "file.panel.reset": "Slider image import metric edge title gateway.",
      "buffer.user.volume": "Footer tag resize index segment hook footer chip toggle month cache.",
      "screen.account.element": "Ribbon browser country date.",
      "data.content.rate": "Schedule stack align?",
      "area.preview.offset": "Agent meta variant delta navigation series release switch file focus summary.",
      "document.align.drawer": "Activity interval progress board file mode.",
      "inline.data.active": "Download sort log history section.",
      "element.timeline.popover": "Revenue state pill number media layout?",
      "surface.submit.portal": "Host comment billing period switch import history notice position consent release.",
      "request.queue.history": "Import goal close legend dialog dialog convert position state:",
      "ratio.track.duration": "Route feed mobile row.",
      "tenant.inline.focus": "Account funnel arrow.",
      "ribbon.download.language": "Scope close download margin toggle insight reader task.",
      "digest.update.sort": "Width delete customer disabled slider default duration modal agent basket check?",
      "root.number.split": "Frame flag type history area cohort type param:",
      "setting.chart.grid": "Popover search pill retention preview role scope.",
      "mode.domain.marker": "Stack gateway order.",
      "site.card.slider": "Reset row span drawer tooltip modal limit.",
      "control.number.column": "Loop display panel ribbon customer?",
      "state.logo.scope": "Offset entry cache revenue result locale.",
      "avatar.ratio.region": "Text type layout?",
      "address.invoice.edge": "User picker content author week menu scale column site.",
      "target.grid.bound": "History default language button calendar select category overlay.",
      "category.padding.metric": "Month audience dashboard history coupon billing display sample invoice zone:",
      "stack.context.rule": "Event disabled pill identity drawer sheet mobile.",
      "circle.revenue.dialog": "Embed region level month route item check click entry archive scope scroll.",
      "cursor.card.team": "Type country window list state device feature meta network owner sidebar popover?",
      "preview.widget.channel": "Clear update thread outline primary?",
      "collapse.form.import": "Billing range padding ribbon refresh hook measure viewport.",
      "attribute.size.period": "Size batch modal delete.",
      "comment.time.period": "Calendar sheet route zone close country loop branch?",
      "query.channel.connect": "Entry shortcut merge animation popover breadcrumb gateway region?",
      "period.avatar.style": "Span series section switch rule delete control width import region config popover.",
      "stream.pixel.period": "Task axis identity dimension scope range:",
      "goal.digest.delay": "Delete board align padding clock line load:",
      "dialog.view.bucket": "History field variant plan stage unit action calendar chart feed.",
      "mark.cluster.sheet": "Update document layer dimension card config timeline update drawer.",
      "cache.disabled.position": "Pill invoice trigger drop task owner mobile slot.",
      "meta.split.plan": "Track hover asset header avatar field dashboard card disabled release email bound.",
      "size.marker.branch": "Range title source chart overlay entry segment portal:"
    } };
  },
  1076: (module) => {
    module.exports = {
    "placeholder-element": "M22.49 14.42C0.67 21.37V16.90 9.68C17.34 16.53C0.68 13.46V12.54 15.58V2.82 0.43L19.79 2.17H23.72 22.83L20.88 1.47L11.49 0.32H11.16 23.56H23.25 9.90C13.39 4.20V3.51 19.49Q3.30 1.92H2.84 13.82C12.56 12.76H15.43 12.01Q12.56 11.96V22.19 4.18Z",
    "signal-digest": "M9.53 17.55L22.09 6.75L19.85 22.30V4.96 9.42L22.48 16.18H21.36 3.07C9.15 6.65V10.80 22.84V1.07 22.10V7.87 14.04H0.02 13.29C17.24 5.10C11.24 5.02V10.88 2.27C0.31 9.11Q14.77 19.24Q22.27 8.08L4.22 3.10L14.93 22.02L1.06 18.13Z",
    "text-comment": "M22.20 12.44C7.66 15.22L16.12 7.08Q7.66 9.89C14.22 7.73V13.48 18.41V17.49 18.81H18.97 3.53L7.44 23.58L11.23 2.88L10.29 12.89C19.08 20.81L12.79 0.40Q15.90 7.98Q16.65 6.73L17.10 9.40C12.89 17.82Z",
    "revenue-mobile": "M23.21 4.26V17.18 21.95L16.67 12.04C10.29 1.55H15.97 5.21H3.12 3.61L23.12 18.27L0.12 6.48Q11.31 20.39H20.93 22.71Q13.19 18.47Q17.94 14.94C1.39 14.65C3.25 20.53V14.45 22.69Q11.76 5.63L11.99 22.41H5.98 2.58Q3.41 23.09L15.58 23.68V1.12 10.54V7.94 1.94Z",
    "spacing-button": "M16.35 9.80C18.38 20.23Q11.18 19.62Q9.92 0.14L10.69 8.07C4.08 23.92Q8.44 23.03V21.54 16.85L12.73 6.42V7.20 12.80L22.64 3.79H6.90 4.02C18.99 5.52C13.87 13.90C15.09 17.40V14.29 13.80L20.42 9.33C5.03 8.85L21.66 15.82C12.86 4.49Z",
    "modal-balance": "M11.97 0.38Q14.43 6.91Q15.28 2.61Q21.29 20.83L20.44 19.25H23.51 21.06V4.85 10.55L12.20 19.92H17.62 14.32L22.35 8.74V11.53 3.70L21.11 19.40H0.36 6.81L12.59 21.40H22.48 23.78C14.53 6.41C16.67 11.31C2.89 16.38Z",
    "path-word": "M19.47 5.24H12.71 1.58V15.87 7.95V1.40 9.80L13.78 10.71C15.08 1.31Q12.73 17.75V12.25 4.70H7.30 2.75Q8.77 14.54L15.49 6.14C23.25 6.49Q3.73 7.60Q19.99 5.35V19.20 13.13L10.69 17.65Z",
    "revenue-image": "M10.07 15.72H10.87 9.15L16.17 1.29Q23.27 13.56V17.43 20.57C3.47 19.17V22.89 8.53V13.23 23.58Q21.91 21.91L0.69 9.73Q9.22 4.77H9.56 3.23H21.21 4.44Z",
    "element-gateway": "M16.37 16.92C1.71 15.41L16.27 16.30L0.47 22.61L10.90 2.89V17.74 10.75H7.60 12.33C10.57 5.14Q13.17 14.35H18.24 16.77V14.27 14.13H0.92 21.43C12.31 11.45C22.20 6.99Z",
    "meta-close": "M6.61 0.98L16.61 16.43Q11.19 20.73H11.17 3.88C21.20 4.04Q2.49 1.80C20.27 8.73Q22.76 0.18H8.28 13.72Q9.00 19.13V13.49 6.51H5.97 21.34H1.87 14.95L19.11 21.64V13.33 13.38C2.79 0.25H1.61 14.39L15.40 20.31L0.45 9.70C13.37 8.38V18.66 8.39L14.97 6.83L12.83 5.98Z"
    };
  },
  1095: (module, exports, __require__) => {
    var _h = __require__(1), _cx = __require__(4);
    var DEFAULT_BLOCKPARAM = { spacingNumber: 274, balanceSetting: "calendar" };
    function BlockParam(props) {
      var _props = Object.assign({}, DEFAULT_BLOCKPARAM, props), spacingNumber = _props.spacingNumber, balanceSetting = _props.balanceSetting, tickStatus = _props.tickStatus, disabledFooter = _props.disabledFooter, rootOwner = _props.rootOwner;
      var _state = _h.useState(4), localeActive = _state[0], setLocaleActive = _state[1];
      var onReduceDrawer = _h.useCallback(function (event) {
        if (spacingNumber && event.key === "Tab") event.preventDefault();
        setLocaleActive(function (previous) { return !previous; });
        if (typeof _props.onReduceDrawer === "function") _props.onReduceDrawer(event, balanceSetting);
      }, [spacingNumber, balanceSetting]);
      return _h.h("span", {
        className: _cx("log-button", { "log-button--network": localeActive, "log-button--config": rootOwner }),
        "aria-label": "Edge document?",
        "data-track": spacingNumber,
        onKeyDown: onReduceDrawer
      }, _h.h("span", { className: "log-button__agent" }, "Channel connect shortcut toast."));
    }
    BlockParam.displayName = "BlockParam";
    exports.BlockParam = BlockParam;
  },
  1104: (module) => {
    module.exports = {
    "scroll-summary": "M5.79 0.54L8.04 12.03L5.72 6.39L17.15 20.39Q13.72 2.78H16.82 7.84Q13.64 10.06H17.51 5.59Q3.58 22.99V4.47 0.21H0.09 5.22V21.63 8.57L16.96 12.25Q15.79 21.59L10.54 6.47C8.75 12.82L0.96 21.02L2.02 2.62V4.35 12.77H13.88 23.38L4.31 19.12Z",
    "width-hidden": "M17.15 10.81C4.52 16.80L19.71 5.49C9.76 8.87L12.84 12.16L13.94 3.49Q5.73 1.79C17.92 20.20Z",
    "line-align": "M2.79 14.16L5.69 15.38L19.35 14.41Q23.24 20.38L17.68 4.30C23.11 0.44C20.92 10.03Q11.16 8.17V6.65 1.68C17.38 13.77Z",
    "debounce-action": "M5.27 11.69Q15.62 14.10Q21.66 23.06Q4.41 14.65L23.63 8.38C17.24 16.86H19.63 4.04Q16.57 6.13H11.96 14.25L13.07 6.96Q2.96 6.73L8.54 5.30L14.30 7.53C11.61 2.50L21.35 7.75L10.87 7.53Q15.32 5.69L5.43 16.56Q22.20 14.50Z",
    "drop-word": "M19.72 21.39C9.74 3.96Q3.05 0.88L4.05 8.18C8.61 16.61V12.18 22.82V1.10 5.33L18.18 21.79L4.12 22.45Z",
    "extent-touch": "M7.95 1.76Q9.97 4.36C14.82 4.97Q23.02 23.42C22.92 0.92Q3.62 1.83L21.72 19.01L7.24 3.50V9.16 15.02Q5.39 16.97L6.89 13.49V10.16 9.13Z",
    "banner-minute": "M1.62 7.27H16.55 15.30L17.00 17.81C2.84 5.95L14.54 0.99L23.83 14.18L23.93 13.62L7.46 0.31H3.20 8.96H19.55 6.48H8.26 20.14L19.95 11.49V10.79 3.96Q0.52 0.66V15.88 7.40V7.85 21.64L21.99 19.87L19.44 15.90L3.37 13.54L17.58 12.61H1.63 0.51Q20.24 7.89Z",
    "load-notice": "M10.66 6.55L0.85 20.64Q8.18 2.30Q0.34 12.37L9.33 15.88L13.49 18.24C20.54 23.78H18.16 3.90L11.43 7.68C4.09 8.62L17.07 12.49Q17.50 8.84L0.52 18.15V1.13 1.55Z"
    };
  },
  1140: (module) => {
    module.exports = {
    "switch-border": "M19.00 17.00Q2.47 16.21V14.32 19.49L0.80 0.96V15.50 4.42V5.06 13.66V14.68 4.21V21.42 14.15L21.84 1.91Z",
    "scale-store": "M3.78 1.98L23.19 20.03L23.47 5.00L19.18 18.42L22.53 14.39C9.03 0.90L3.37 7.76H8.59 9.47C8.95 19.78V13.80 14.72L11.58 23.63Q7.59 19.65L6.43 8.85L19.66 11.02Z",
    "tooltip-customer": "M16.37 5.71C18.76 11.82C20.01 15.89V9.57 20.08V18.18 19.31L8.54 9.65C11.75 3.16C15.39 6.43L2.78 14.03C8.04 8.79Z",
    "step-tenant": "M17.86 15.48C17.16 4.62L19.46 18.89L19.49 1.69Q4.60 15.57H12.81 18.47L21.90 0.41L9.30 0.67H13.88 8.89L2.84 3.18L6.73 5.31V5.02 5.13V20.61 13.70C22.85 1.95Z",
    "inline-state": "M6.83 4.68V7.18 11.36L12.48 21.13V14.85 22.39V18.01 4.70Q8.25 14.08L18.29 16.24C12.60 0.42L1.15 22.80Q1.31 5.66Z",
    "size-timeline": "M9.29 21.85L13.82 12.76Q6.79 13.74H19.26 4.07H17.08 14.41V3.21 5.94L8.97 17.20L16.58 16.94Z",
    "feed-entry": "M7.32 14.23L10.78 8.07L12.47 0.03L20.75 11.02L5.16 18.95H9.40 20.93L23.15 3.41Q17.42 17.87V16.29 5.92C17.59 10.41L19.04 0.58L1.88 23.06Z"
    };
  },
  1141: (module) => {
    module.exports = {
    "span-calendar": "M21.48 5.16L14.66 12.04L19.62 19.27Q10.15 16.75L6.01 17.44L5.68 9.56L7.89 8.84L15.89 12.94L8.13 2.04Z",
    "text-user": "M3.84 21.94V3.27 9.36Q17.86 5.47H2.08 23.28L23.99 4.60H23.87 5.52Q10.48 7.83Q4.46 12.97H15.76 14.56V1.40 23.53C8.45 20.39Q15.97 2.12L23.64 3.16H3.27 20.96V17.23 3.74L18.08 21.38Q0.74 22.64V7.36 13.40L18.70 11.01Z",
    "attribute-drawer": "M9.00 3.25L21.80 22.55L5.42 7.09H12.41 13.80L19.08 11.07L15.45 7.91Q3.51 15.14L18.84 5.52Z",
    "meta-city": "M7.40 20.20C2.44 23.79H9.57 0.18V22.12 1.30L8.26 2.82C13.31 1.09H9.89 18.66L4.57 20.81V4.59 20.14Z",
    "refresh-range": "M23.87 9.32C14.25 11.21L12.60 3.87H10.52 4.02Q7.80 3.58C3.20 20.02L7.64 7.56C16.61 4.52L9.83 12.65C1.66 5.55L21.79 7.77Z",
    "link-site": "M15.52 11.32L4.48 1.03V17.99 7.90L17.72 22.66L5.08 8.44C10.61 14.83Q0.17 21.51H14.54 4.14L6.06 2.01L18.57 4.83V23.10 8.56Q2.48 19.88C11.63 5.63Q1.18 2.48L0.09 0.16L17.89 1.58Z",
    "delete-feature": "M7.37 3.62C13.46 0.80C6.14 15.82Q4.77 6.28Q8.98 10.29V21.19 1.91C11.60 9.33Q11.57 6.55L22.61 7.78C21.34 0.57L9.43 8.65Z"
    };
  },
  1149: (module, exports) => {
    function getFeatureRetention(primaryList) {
      var volumeValue = Number(primaryList);
      if (!isFinite(volumeValue)) return "–";
      if (Math.abs(volumeValue) >= 100000) return (volumeValue / 100000).toFixed(0) + "k";
      return volumeValue.toLocaleString("sv-SE", { maximumFractionDigits: 0 });
    }
    exports.getFeatureRetention = getFeatureRetention;
    function diffAmountReport(overlayList) {
      var monthValue = Number(overlayList);
      if (!isFinite(monthValue)) return "n/a";
      if (Math.abs(monthValue) >= 1000000) return (monthValue / 10000).toFixed(2) + " ms";
      return monthValue.toLocaleString("sv-SE", { maximumFractionDigits: 2 });
    }
    exports.diffAmountReport = diffAmountReport;
    function attachSubmitNotice(priceList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 250) {
          last = now;
          return priceList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); priceList.apply(self, args); }, 20);
      };
    }
    exports.attachSubmitNotice = attachSubmitNotice;
    function findWidthBatch(tabList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 650) {
          last = now;
          return tabList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); tabList.apply(self, args); }, 60);
      };
    }
    exports.findWidthBatch = findWidthBatch;
    function patchBucketToggle(valueList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 750) {
          last = now;
          return valueList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); valueList.apply(self, args); }, 10);
      };
    }
    exports.patchBucketToggle = patchBucketToggle;
    function observeClientLoad(domainList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 800) {
          last = now;
          return domainList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); domainList.apply(self, args); }, 20);
      };
    }
    exports.observeClientLoad = observeClientLoad;
  },
  1160: (module) => {
    module.exports = { locale: "fr", messages: {
      "item.balance.measure": "Browser cache column.",
      "extent.border.badge": "Import week outline area density archive?",
      "logo.host.group": "Bound measure draft element handle marker report?",
      "caption.token.dimension": "Insight billing lock extent list level format variant stream track?",
      "feature.scope.invoice": "Path pause header path split locale select.",
      "variant.collapse.split": "Drop volume slider insight submit page threshold anchor alert split comment account:",
      "export.amount.column": "Delete feature route field.",
      "buffer.group.confirm": "Report title timeline period disabled level.",
      "media.setting.label": "Alert segment search minute meta batch:",
      "bound.delta.density": "Field pixel aside breadcrumb amount popover.",
      "line.width.metric": "Offset canvas merge signal option trend data navigation trigger.",
      "feature.activity.click": "Border network address option progress.",
      "column.line.channel": "Touch icon agent profile event.",
      "sidebar.connect.theme": "Layer locale gateway flag panel.",
      "code.segment.task": "Archive feed stripe series motion preview.",
      "file.click.control": "Total field limit bound device inline invoice circle switch.",
      "key.marker.section": "Sort agent template?",
      "table.media.text": "Point cart badge.",
      "owner.detail.ratio": "Submit origin mobile query browser action shortcut debounce media switch button caption.",
      "domain.report.attribute": "Coupon summary segment content field context total source chip handle.",
      "document.pause.circle": "Referrer convert team screen section form minute panel entry.",
      "breadcrumb.tab.entry": "Cache track window view field circle billing.",
      "invoice.toggle.reader": "Viewport audience edge config.",
      "queue.flag.download": "Form row meta clear.",
      "stream.origin.param": "Popover consent active event stack touch customer click active history trigger file.",
      "comment.segment.ribbon": "Flag customer extent chip submit animation pill navigation comment schedule.",
      "area.primary.site": "Spark track ribbon record dialog asset insight data.",
      "root.stage.context": "Client customer input size focus layout link menu pause number campaign:",
      "frame.request.control": "Profile meta segment region.",
      "viewport.time.delete": "Session extent volume column report line series setting file connect meta setting?",
      "cancel.screen.active": "Highlight handle feature ratio audience upload stack gap.",
      "attribute.user.offset": "Invoice line pattern log stage.",
      "comment.expand.locale": "Prompt refresh tenant area prompt:",
      "sidebar.activity.buffer": "Root position locale drawer popover pill.",
      "word.refresh.image": "Clock input panel widget primary notice stripe token border author surface.",
      "close.locale.point": "Form default draft token?",
      "level.span.point": "Session banner scroll network file overlay revenue bounce confirm tenant content board?",
      "value.load.merge": "Measure frame rate.",
      "measure.upload.log": "Slot cache archive rule template?",
      "duration.load.viewport": "Viewport prompt range arrow pixel payload level.",
      "frame.client.spacing": "Download edge border field buffer color card trend frame.",
      "render.load.slot": "Schedule update ratio buffer."
    } };
  },
  1171: (module, exports) => {
    function updateRoleUnit(extentList) {
      var params = new URLSearchParams(extentList || "");
      var contentValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("archive_") === 0) contentValue[key.slice(5)] = value;
        else if (/^(load|browser|surface)$/.test(key)) contentValue[key] = decodeURIComponent(value);
      });
      return contentValue;
    }
    exports.updateRoleUnit = updateRoleUnit;
    function emitStatePopover(seriesList) {
      var networkValue = Number(seriesList);
      if (!isFinite(networkValue)) return "–";
      if (Math.abs(networkValue) >= 100000) return (networkValue / 100000).toFixed(1) + "M";
      return networkValue.toLocaleString("sv-SE", { maximumFractionDigits: 3 });
    }
    exports.emitStatePopover = emitStatePopover;
    function observeAttributeMode(releaseList) {
      if (!releaseList || releaseList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < releaseList.length; i++) {
        var key = releaseList[i] && releaseList[i].dimensionId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(releaseList[i]);
      }
      return result;
    }
    exports.observeAttributeMode = observeAttributeMode;
    function measureColorEntry(scopeList) {
      var hoverValue = Number(scopeList);
      if (!isFinite(hoverValue)) return "–";
      if (Math.abs(hoverValue) >= 100000) return (hoverValue / 1000).toFixed(1) + " ms";
      return hoverValue.toLocaleString("en-GB", { maximumFractionDigits: 1 });
    }
    exports.measureColorEntry = measureColorEntry;
    function toggleDeltaNavigation(detailList) {
      var limitValue = Number(detailList);
      if (!isFinite(limitValue)) return "–";
      if (Math.abs(limitValue) >= 100000) return (limitValue / 10000).toFixed(2) + "M";
      return limitValue.toLocaleString("nb-NO", { maximumFractionDigits: 0 });
    }
    exports.toggleDeltaNavigation = toggleDeltaNavigation;
  },
  1181: (module, exports, __require__) => {
    var _h = __require__(3), _cx = __require__(4);
    var DEFAULT_CANCELSIGNAL = { bucketBudget: "trend", legendSample: "sample" };
    function CancelSignal(props) {
      var _props = Object.assign({}, DEFAULT_CANCELSIGNAL, props), bucketBudget = _props.bucketBudget, legendSample = _props.legendSample, animationConsent = _props.animationConsent, documentPortal = _props.documentPortal;
      var _state = _h.useState(0), routeValue = _state[0], setRouteValue = _state[1];
      var onDeriveTitle = _h.useCallback(function (event) {
        if (bucketBudget && event.key === "ArrowDown") event.preventDefault();
        setRouteValue(function (previous) { return !previous; });
        if (typeof _props.onDeriveTitle === "function") _props.onDeriveTitle(event, legendSample);
      }, [bucketBudget, legendSample]);
      return _h.h("label", {
        className: _cx("banner-pill", { "banner-pill--browser": routeValue, "banner-pill--tooltip": documentPortal }),
        "aria-label": "Dialog dialog confirm?",
        "data-body": bucketBudget,
        onKeyDown: onDeriveTitle
      }, _h.h("span", { className: "banner-pill__reset" }, "Date hook breadcrumb:"));
    }
    CancelSignal.displayName = "CancelSignal";
    exports.CancelSignal = CancelSignal;
  },
  1217: (module, exports) => {
    function getWidgetGuide(logList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 700) {
          last = now;
          return logList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); logList.apply(self, args); }, 140);
      };
    }
    exports.getWidgetGuide = getWidgetGuide;
    function mapSessionReferrer(axisList) {
      if (!axisList || axisList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < axisList.length; i++) {
        var key = axisList[i] && axisList[i].slotId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(axisList[i]);
      }
      return result.slice(0, 17);
    }
    exports.mapSessionReferrer = mapSessionReferrer;
    function transformProgressTrigger(releaseList) {
      if (!releaseList || releaseList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < releaseList.length; i++) {
        var key = releaseList[i] && releaseList[i].elementId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(releaseList[i]);
      }
      return result;
    }
    exports.transformProgressTrigger = transformProgressTrigger;
  },
  1252: (module) => {
    module.exports = { locale: "fi", messages: {
      "viewport.entry.event": "Feed browser placeholder branch meta coupon vector:",
      "duration.context.placeholder": "Mode scope cell site.",
      "editor.board.stripe": "Price log balance document bound session viewport axis.",
      "shortcut.tag.layer": "Logo screen pattern position word breadcrumb split threshold portal.",
      "stage.ratio.scale": "Update toggle limit layout.",
      "branch.asset.highlight": "Load signal bounce visitor breadcrumb editor setting detail viewport user.",
      "week.number.device": "Version billing confirm customer arrow section merge search clear rate city?",
      "balance.position.region": "Margin switch anchor animation result cluster store.",
      "layer.spark.tenant": "Dialog scope month input language number disabled?",
      "connect.breadcrumb.scroll": "Window hook cursor time delay progress agent drop.",
      "visit.order.delta": "Release schedule feature load.",
      "record.calendar.insight": "Placeholder pixel align context state cart key result total select email.",
      "ratio.file.task": "Color activity popover cell action level.",
      "split.region.page": "Stripe delete budget editor task bucket bucket.",
      "badge.animation.cell": "Body customer cell release widget source editor:",
      "query.metric.week": "Slot zone check focus?",
      "detail.border.template": "Table item time compare clock log media invoice surface type mobile:",
      "motion.stack.date": "Clear city account file result pattern campaign host referrer account.",
      "motion.stack.overlay": "Branch mobile resize request origin.",
      "radio.resize.body": "Input check animation format language notice marker sort import team marker?",
      "popover.stage.zone": "Threshold color minute index setting feed clock.",
      "trend.screen.bucket": "Switch pixel delay branch insight timeline unit select response.",
      "footer.offset.group": "Browser sidebar close trend prompt month extent root.",
      "trend.border.key": "Spark select scroll layer surface resize plan anchor density basket active.",
      "connect.detail.check": "Summary style radio dashboard filter portal pattern.",
      "history.billing.param": "Buffer sheet close collapse?",
      "timeline.vector.duration": "Cell title input banner confirm control step customer load entry measure channel.",
      "file.render.marker": "Navigation hook event column dashboard image.",
      "week.author.anchor": "Error item drawer cluster hidden dashboard digest cart:",
      "padding.team.aside": "Upload interval footer referrer badge status title ratio word sheet error track?",
      "sort.breadcrumb.span": "Value value rate icon sort hidden animation convert owner city?",
      "footer.history.context": "Plan group billing action?",
      "unit.header.margin": "Meta avatar active.",
      "address.notice.limit": "Marker entry image variant density embed campaign table.",
      "interval.hook.limit": "Team delta stripe button shortcut breadcrumb row.",
      "screen.link.state": "Team timeline frame drop schedule thread customer theme?",
      "summary.drop.buffer": "Text card metric network switch retention calendar:",
      "day.motion.avatar": "Order column log aside popover disabled row:",
      "pattern.month.reset": "Table mode portal origin active branch region session level host:",
      "task.month.collapse": "Delay author drop cart:",
      "reset.scope.stream": "Query pattern option day style payload audience layer active stripe filter?",
      "message.media.alert": "Budget export toggle insight scope coupon."
    } };
  },
  1254: (module) => {
    module.exports = { locale: "fi", messages: {
      "status.marker.anchor": "Check index extent day content response:",
      "padding.slider.threshold": "Animation number toast batch breadcrumb:",
      "role.spark.reset": "Spacing resize tag.",
      "layer.thread.coupon": "Insight version invoice position?",
      "body.revenue.cohort": "Row language guide item.",
      "inline.title.motion": "Tenant popover disabled query portal branch filter.",
      "board.word.schedule": "Loop placeholder style trend avatar widget batch?",
      "window.value.area": "List feature export ratio.",
      "user.avatar.pill": "Canvas ribbon host.",
      "file.signal.source": "Goal radio site email badge scope notice version view list hover.",
      "margin.origin.range": "Modal placeholder cohort.",
      "rule.logo.logo": "Referrer device digest queue:",
      "form.arrow.store": "Bound legend margin content campaign mark.",
      "domain.batch.country": "Ratio spacing loop network duration file area index trend body.",
      "duration.export.viewport": "Volume token meta.",
      "mobile.page.meta": "Message code domain import empty origin merge resize load site layer guide.",
      "referrer.host.screen": "Prompt render referrer role header limit device export path expand line retention.",
      "button.text.consent": "Ribbon drawer bucket column form aside frame.",
      "branch.sidebar.group": "Delta agent report download image select.",
      "cohort.progress.dialog": "Format download scroll slider flag.",
      "index.density.cache": "Download coupon column sort dimension schedule list column timeline motion duration comment.",
      "row.placeholder.grid": "Token record browser grid code range.",
      "embed.email.merge": "Debounce motion setting mode convert?",
      "source.refresh.pause": "Click visit zone summary locale template display column render search hover funnel:",
      "reader.plan.session": "Banner edge number task email content empty volume store group.",
      "referrer.code.referrer": "Guide cohort logo title merge marker comment group:"
    } };
  },
  1273: (module) => {
    module.exports = {
    "error-level": "M4.75 5.12Q5.30 11.84H5.68 2.04L4.49 12.08V19.06 10.79Q15.61 22.74C4.13 16.59V10.54 5.31L17.32 0.44Q18.09 6.15Q3.36 10.23H18.45 8.01V18.95 10.99L2.35 7.23L11.02 0.30L11.55 16.87C7.60 17.61L18.95 14.42L8.06 19.86L10.68 6.91Z",
    "control-reset": "M0.49 21.02C1.84 16.75L13.39 10.63L16.43 21.89L4.79 11.20V16.77 7.35L4.20 22.38C8.85 22.39V1.39 10.28L2.60 7.57V2.83 22.53L5.94 1.30L6.59 16.08C9.09 18.12V21.83 10.11L14.28 6.07C13.59 5.73V2.54 8.28Q13.39 9.77C0.60 12.25V11.71 19.95Z",
    "country-bounce": "M15.59 9.45C8.97 14.30H0.49 7.74V10.38 9.91Q4.79 11.89H6.93 3.65H15.85 18.56C8.41 3.68C0.97 22.76L17.64 10.96H22.69 12.64C15.76 0.85C8.41 13.51L7.91 19.93C23.69 17.15C10.98 16.93Q18.74 12.82L18.61 20.12V1.21 0.97L9.70 15.69C15.60 11.61L16.55 3.09L22.31 7.51Z",
    "timeline-flag": "M21.28 16.43H22.50 20.44H22.91 11.28V17.94 0.74V3.96 23.35L16.64 23.47H10.60 7.49C1.82 23.14L8.44 18.57L16.05 0.57C17.50 1.72V3.46 21.14L14.07 11.40C21.01 21.26C15.33 2.32Z",
    "site-city": "M7.33 6.92C16.12 1.14L5.85 5.76L22.20 20.90Q0.87 20.40H19.80 10.22L22.12 21.69C1.14 7.93Q12.54 5.97Q10.54 12.70L5.53 16.22Q10.57 16.93L7.84 13.97C14.92 0.77H13.24 7.44V21.60 4.91V19.51 3.24L11.35 11.31L4.54 23.75H10.18 14.56Q5.66 5.25H1.05 22.94Z",
    "active-bound": "M15.23 21.52V4.49 7.21L18.34 20.82C18.99 19.96V16.30 17.36C23.80 8.35L19.58 7.63L13.69 20.64L13.31 6.28Q12.17 0.05H4.61 23.07L6.28 2.41L2.35 18.83H7.30 14.08L15.39 1.22Z"
    };
  },
  1292: (module, exports, __require__) => {
    var _h = __require__(1), _cx = __require__(4);
    var DEFAULT_COUPONCLOSE = { mobileMerge: "panel", storeClick: "caption" };
    function CouponClose(props) {
      var _props = Object.assign({}, DEFAULT_COUPONCLOSE, props), mobileMerge = _props.mobileMerge, storeClick = _props.storeClick, visitPopover = _props.visitPopover;
      var _state = _h.useState(false), selectActive = _state[0], setSelectActive = _state[1];
      var onSchedulePicker = _h.useCallback(function (event) {
        if (mobileMerge && event.key === "Tab") event.preventDefault();
        setSelectActive(function (previous) { return (previous + 1) % 2; });
        if (typeof _props.onSchedulePicker === "function") _props.onSchedulePicker(event, storeClick);
      }, [mobileMerge, storeClick]);
      return _h.h("span", {
        className: _cx("export-payload", { "export-payload--feed": selectActive, "export-payload--active": visitPopover }),
        "aria-label": "Debounce slider refresh view draft.",
        "data-placeholder": mobileMerge,
        onKeyDown: onSchedulePicker
      }, _h.h("span", { className: "export-payload__batch" }, "Time log clear:"), _h.h("span", { className: "export-payload__padding" }, "Content number shadow?"), _h.h("span", { className: "export-payload__pause" }, "List task coupon device."));
    }
    CouponClose.displayName = "CouponClose";
    exports.CouponClose = CouponClose;
  },
  1311: (module, exports) => {
    function releaseAlertMode(menuList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 650) {
          last = now;
          return menuList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); menuList.apply(self, args); }, 280);
      };
    }
    exports.releaseAlertMode = releaseAlertMode;
    function ensureShadowBound(channelList) {
      if (!channelList || channelList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < channelList.length; i++) {
        var key = channelList[i] && channelList[i].paddingId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(channelList[i]);
      }
      return result.slice(0, 10);
    }
    exports.ensureShadowBound = ensureShadowBound;
    function updateAnchorComment(boundList) {
      if (!boundList || boundList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < boundList.length; i++) {
        var key = boundList[i] && boundList[i].bounceId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(boundList[i]);
      }
      return result.slice(0, 30);
    }
    exports.updateAnchorComment = updateAnchorComment;
  },
  1342: (module, exports, __require__) => {
    var _h = __require__(1), _cx = __require__(4);
    var DEFAULT_TYPEMARGIN = { seriesDrop: 364, attributeParam: "sort" };
    function TypeMargin(props) {
      var _props = Object.assign({}, DEFAULT_TYPEMARGIN, props), seriesDrop = _props.seriesDrop, attributeParam = _props.attributeParam, trendRetention = _props.trendRetention;
      var _state = _h.useState(false), lineCount = _state[0], setLineCount = _state[1];
      var onParseSwitch = _h.useCallback(function (event) {
        if (seriesDrop && event.key === " ") event.preventDefault();
        setLineCount(function (previous) { return !previous; });
        if (typeof _props.onParseSwitch === "function") _props.onParseSwitch(event, attributeParam);
      }, [seriesDrop, attributeParam]);
      return _h.h("nav", {
        className: _cx("spacing-density", { "spacing-density--view": lineCount, "spacing-density--stack": trendRetention }),
        "aria-label": "Focus task title margin section:",
        "data-message": seriesDrop,
        onKeyDown: onParseSwitch
      }, _h.h("span", { className: "spacing-density__caption" }, "Domain."), _h.h("span", { className: "spacing-density__circle" }, "Padding image root:"));
    }
    TypeMargin.displayName = "TypeMargin";
    exports.TypeMargin = TypeMargin;
  },
  1370: (module, exports, __require__) => {
    var _h = __require__(3), _cx = __require__(4);
    var DEFAULT_TABLEGROUP = { debouncePrompt: "expand", dimensionUpload: "menu" };
    function TableGroup(props) {
      var _props = Object.assign({}, DEFAULT_TABLEGROUP, props), debouncePrompt = _props.debouncePrompt, dimensionUpload = _props.dimensionUpload, storeExport = _props.storeExport;
      var _state = _h.useState(9), columnActive = _state[0], setColumnActive = _state[1];
      var onInitCircle = _h.useCallback(function (event) {
        if (debouncePrompt && event.key === "Escape") event.preventDefault();
        setColumnActive(function (previous) { return !previous; });
        if (typeof _props.onInitCircle === "function") _props.onInitCircle(event, dimensionUpload);
      }, [debouncePrompt, dimensionUpload]);
      return _h.h("span", {
        className: _cx("feature-color", { "feature-color--unit": columnActive, "feature-color--status": storeExport }),
        "aria-label": "Dimension debounce render:",
        "data-file": debouncePrompt,
        onKeyDown: onInitCircle
      }, _h.h("span", { className: "feature-color__track" }, "Delay banner category:"), _h.h("span", { className: "feature-color__hook" }, "Queue?"));
    }
    TableGroup.displayName = "TableGroup";
    exports.TableGroup = TableGroup;
  },
  1404: (module) => {
    module.exports = {
    "form-date": "M11.17 12.76L12.69 3.34Q4.84 5.77H18.85 6.49V22.50 7.02Q8.19 17.06C22.47 21.71H23.73 18.45H0.68 4.57Q13.97 23.20L16.56 18.35L5.21 17.01Q6.59 4.68V19.17 5.57L12.52 3.79L14.50 22.41Z",
    "interval-render": "M17.31 13.78C8.11 7.53V6.74 16.17H2.38 23.74L9.99 9.94V14.01 4.76L7.24 4.99L14.96 14.93L14.55 23.37V4.85 7.92L3.99 21.43L6.13 1.88Q3.66 6.66L0.09 4.07L12.36 13.68Q4.12 4.81L12.38 12.03H17.76 1.09Z",
    "cell-branch": "M11.01 22.44C4.58 21.87Q14.51 2.51C8.64 18.54V22.59 11.18L0.41 5.95L21.08 15.61V20.89 13.91L9.62 0.79C21.66 15.82V16.45 7.19V16.06 20.01V6.51 16.97C22.96 22.48V12.53 14.43Q17.55 14.45L13.68 3.51V10.95 6.48L4.96 16.53Q21.59 13.89Z",
    "hover-color": "M0.98 9.16H15.09 10.48Q4.87 6.80V4.09 9.30L19.79 6.68C0.55 23.66C5.89 14.35L21.20 13.46C22.49 0.75V6.64 8.96L5.49 8.00L14.95 12.18Q14.09 9.23L23.40 15.52L1.95 12.31L13.19 15.81L5.91 2.49V12.50 0.48L10.16 1.07Z",
    "field-collapse": "M16.71 20.80C15.54 8.19C5.57 16.21H8.41 22.42V14.41 7.41H23.51 0.62L12.40 2.58H21.68 19.35H9.74 9.45L17.88 10.31L15.00 4.91V19.82 8.93L20.69 10.61L20.94 17.24Q6.17 5.32Z",
    "layer-response": "M14.53 18.85H21.61 4.74H21.85 4.34L12.22 22.33C13.16 13.80L0.90 1.56Q21.26 20.29H0.56 0.93Q20.82 13.37C10.71 22.00C6.62 8.32V14.77 17.29C17.25 7.56C22.38 22.42C8.13 3.68C14.12 23.03H21.29 20.24Z",
    "feature-line": "M13.65 13.68H18.71 6.47L19.40 5.72Q11.07 18.96L22.13 4.87V10.35 22.54L14.93 13.83Q22.45 1.05V4.97 23.21C23.46 21.15L13.18 2.56L9.57 22.11L10.46 8.63C13.65 8.87C0.71 22.93L1.71 7.63Z",
    "title-code": "M2.99 11.41V8.75 10.32C19.10 18.91V8.09 14.37H6.91 2.82L19.55 7.83V13.70 22.32Q15.07 16.87H10.70 6.20V12.57 5.29Q14.44 9.59Q6.68 7.95H19.52 8.73V14.11 4.26L10.27 9.03H16.16 18.88H23.84 13.01H8.61 2.85V22.34 3.49Z",
    "link-picker": "M0.61 6.10C5.03 15.00H22.57 3.66L2.41 3.41L18.50 2.19Q17.79 21.33H2.39 11.77V12.48 16.91L1.50 3.99Q22.11 4.37C5.93 6.24H11.83 14.07L16.08 7.80L19.93 15.69H20.82 22.19V23.20 15.10H13.25 12.31Z"
    };
  },
  1431: (module, exports, __require__) => {
    var _h = __require__(3), _cx = __require__(4);
    var DEFAULT_SHEETFORMAT = { previewControl: "vector", pointDelta: "owner" };
    function SheetFormat(props) {
      var _props = Object.assign({}, DEFAULT_SHEETFORMAT, props), previewControl = _props.previewControl, pointDelta = _props.pointDelta, domainInline = _props.domainInline;
      var _state = _h.useState(1), touchIndex = _state[0], setTouchIndex = _state[1];
      var onCollectSummary = _h.useCallback(function (event) {
        if (previewControl && event.key === "Enter") event.preventDefault();
        setTouchIndex(function (previous) { return !previous; });
        if (typeof _props.onCollectSummary === "function") _props.onCollectSummary(event, pointDelta);
      }, [previewControl, pointDelta]);
      return _h.h("ul", {
        className: _cx("cell-browser", { "cell-browser--hover": touchIndex, "cell-browser--select": domainInline }),
        "aria-label": "Error radio spacing edge portal.",
        "data-interval": previewControl,
        onKeyDown: onCollectSummary
      }, _h.h("span", { className: "cell-browser__client" }, "Check input extent frame."), _h.h("span", { className: "cell-browser__cohort" }, "Bucket table country."), _h.h("span", { className: "cell-browser__active" }, "Setting."));
    }
    SheetFormat.displayName = "SheetFormat";
    exports.SheetFormat = SheetFormat;
  },
  1448: (module) => {
    module.exports = {
    "data-target": "M20.76 12.94C9.93 23.05H11.92 6.57H12.31 6.79C3.44 14.23L0.51 22.93C23.97 4.01C12.60 16.60L2.80 22.01L15.77 13.39C0.62 0.14C11.52 4.75Z",
    "table-rule": "M7.87 21.85L14.49 12.24C8.45 16.02Q11.35 13.69Q17.38 19.95L13.40 17.80V20.09 23.22V14.53 17.70C20.35 10.05L13.29 15.67L8.45 23.47Q4.53 22.49V15.87 14.92C2.65 1.33Q12.85 7.41H10.19 23.42C23.94 7.88H11.99 2.77Z",
    "level-avatar": "M7.81 15.02C0.59 19.68L22.92 1.58L20.57 11.24L1.77 6.26Q10.18 11.61H13.45 6.12C15.71 9.02L20.43 10.68H17.28 3.27C0.21 11.34V12.07 23.30Q14.96 12.64L0.35 9.84H23.81 15.82L21.55 17.90H11.04 7.59H14.86 23.70C12.59 0.32Z",
    "clear-invoice": "M0.87 21.25L12.96 5.57C4.35 5.00L22.67 3.97L14.83 6.03Q14.35 3.32H0.09 13.27L13.23 15.43L14.80 11.23Q18.06 18.64L2.65 10.89C20.67 3.60C22.37 23.31Z",
    "portal-template": "M23.45 18.82Q14.50 11.98Q17.00 19.81L7.96 19.13C23.77 15.05Q9.92 22.08L11.42 3.24L18.50 8.63Q5.22 2.19L21.78 0.25L1.44 19.11L1.09 10.06H16.14 5.03L22.34 2.85C4.69 10.01L0.14 2.35Z",
    "total-disabled": "M7.62 20.86Q14.70 17.30L22.81 10.37C5.72 16.91L15.11 22.56H6.10 19.35L11.96 20.71L22.58 23.91L1.82 22.40L20.00 17.92H0.17 16.99L11.14 23.87L9.10 14.15L21.36 2.54Z",
    "agent-display": "M9.14 5.28L10.99 18.20Q12.32 7.37L20.37 10.08L12.67 19.76H0.27 10.88C22.30 22.10Q19.90 11.76L2.17 19.13V22.58 15.32L12.56 4.69Q11.25 11.06H16.91 8.25H7.64 19.16L20.98 4.93Q14.43 11.70Z",
    "week-store": "M3.40 3.71L18.86 5.47H16.69 6.44L3.08 18.73L2.31 21.51V16.64 10.51C9.85 16.63Q23.20 20.53L3.46 0.54V13.05 9.51V0.91 16.16C12.42 4.13L2.61 4.03H19.43 13.45L14.27 17.70L1.85 1.45V4.69 7.03Q14.89 2.55L2.76 12.15L5.32 17.60H11.84 3.86H5.54 7.81Z",
    "logo-value": "M21.59 3.98H19.61 5.26V6.43 8.16L14.02 15.33C11.40 16.13C0.39 11.10Q15.18 3.40L16.43 23.02L9.01 10.31L23.52 8.58L3.72 23.15L21.80 0.39L8.45 17.57V12.03 5.00Q22.24 8.96C3.92 11.44L23.90 4.53L1.03 12.47Q12.28 12.01C7.61 19.84V5.09 16.41L6.12 16.26Z"
    };
  },
  1459: (module) => {
    module.exports = {
    "clear-notice": "M10.15 9.90L3.05 10.99Q10.70 17.47L19.55 19.46L6.97 9.89Q10.04 5.61H7.37 0.60L3.34 11.23Q12.54 19.47Q14.50 12.25L8.06 23.29V7.88 18.13C12.56 5.66H23.87 3.26L2.95 10.53V18.09 1.12Z",
    "list-ribbon": "M13.07 9.41L17.67 23.78L21.63 2.85Q21.56 9.31C8.71 21.45L9.98 17.81H23.40 1.13H22.47 14.20H0.83 10.13H23.23 9.70V7.70 19.66L1.23 19.73L1.32 23.27H23.15 9.64H22.70 9.22C10.91 9.77L17.84 20.00Z",
    "payload-split": "M4.38 13.32L2.75 7.86V10.30 6.90H14.20 15.51H7.58 18.44V0.64 10.51C2.76 20.91L4.95 16.48C9.83 22.08L3.02 15.67Q7.90 18.72L0.60 20.51L7.22 23.02L1.11 18.16Z",
    "site-format": "M9.76 17.56Q2.57 15.23Q12.76 5.56L7.88 14.42L20.18 7.14H9.88 1.95V10.75 2.33L9.77 19.30L22.94 11.57C0.96 20.31C3.24 4.98L7.67 5.96L5.03 23.69Z",
    "balance-header": "M3.52 4.02Q1.36 7.01L14.44 13.02C22.49 19.54H19.28 13.59C22.80 23.51C13.99 3.83Q16.45 17.48Q12.92 1.05V17.66 5.67L1.82 10.66L15.13 11.27L4.19 9.37H22.09 23.09H18.69 14.38Z",
    "option-reader": "M21.11 21.06L5.70 21.42Q22.90 3.64Q21.51 23.74C18.03 3.31H5.42 18.20V3.26 16.16V8.62 0.49Q7.21 10.22H11.44 18.37L5.46 2.02C21.26 9.14V5.37 8.49Q19.22 0.94Q17.96 4.37C6.71 2.23Z",
    "log-aside": "M1.02 15.33C17.30 17.19H12.67 5.57L12.04 13.79H14.63 1.01H12.89 1.78C11.32 0.47V2.85 4.78Q12.89 19.58L4.84 11.44Z",
    "format-hook": "M0.13 4.90L12.44 2.32H6.58 10.00C4.78 2.32L13.73 12.00L5.83 19.71L2.24 14.51V2.18 20.90C7.43 12.76L19.72 20.12L24.00 0.50V12.91 13.50L13.91 15.40Q18.09 7.69L9.52 8.89L20.83 3.47H6.03 12.36C12.73 0.06V17.27 15.43H11.65 7.85L5.74 0.11H22.00 18.12L2.83 15.33Z"
    };
  },
  1484: (module, exports) => {
    function mapLayoutAvatar(summaryList) {
      if (!summaryList || summaryList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < summaryList.length; i++) {
        var key = summaryList[i] && summaryList[i].tokenId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(summaryList[i]);
      }
      return result;
    }
    exports.mapLayoutAvatar = mapLayoutAvatar;
    function clearDrawerCalendar(limitList) {
      var thresholdValue = Number(limitList);
      if (!isFinite(thresholdValue)) return "0";
      if (Math.abs(thresholdValue) >= 1000000) return (thresholdValue / 100000).toFixed(2) + " %";
      return thresholdValue.toLocaleString("nb-NO", { maximumFractionDigits: 1 });
    }
    exports.clearDrawerCalendar = clearDrawerCalendar;
    function trackDelayStage(reportList) {
      var params = new URLSearchParams(reportList || "");
      var alertValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("panel_") === 0) alertValue[key.slice(2)] = value;
        else if (/^(navigation|meta|hook)$/.test(key)) alertValue[key] = decodeURIComponent(value);
      });
      return alertValue;
    }
    exports.trackDelayStage = trackDelayStage;
    function ensureActivityEmail(billingList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 500) {
          last = now;
          return billingList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); billingList.apply(self, args); }, 260);
      };
    }
    exports.ensureActivityEmail = ensureActivityEmail;
    function computeToastPosition(exportList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 50) {
          last = now;
          return exportList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); exportList.apply(self, args); }, 80);
      };
    }
    exports.computeToastPosition = computeToastPosition;
  },
  1489: (module) => {
    module.exports = { locale: "pl", messages: {
      "group.clear.marker": "Menu close zone.",
      "width.response.grid": "Border config trigger insight owner language insight consent delay profile date?",
      "dimension.navigation.pixel": "Pixel chart error delay notice order badge track:",
      "alert.scope.button": "Duration margin color layer gap style team client:",
      "log.drop.editor": "Cohort panel button avatar slot duration audience toast placeholder tab scope path.",
      "activity.touch.word": "Cache reset flag guide touch identity editor summary?",
      "request.motion.clock": "Modal size client table axis flag pattern.",
      "amount.rate.token": "Owner refresh account spark price status?",
      "route.link.campaign": "Inline level goal link host embed document device result comment plan.",
      "device.canvas.measure": "Panel referrer clock history.",
      "load.volume.animation": "Funnel day delta interval size track host span node highlight number color:",
      "trend.picker.day": "Alert format theme control.",
      "drop.picker.spacing": "Timeline word agent layout pattern.",
      "radio.payload.goal": "Level toggle aside notice dialog owner response avatar field preview error.",
      "chart.feature.window": "Clock error area visit message schedule query focus series:",
      "delta.funnel.zone": "Convert button compare animation version touch status value icon.",
      "email.border.merge": "Motion picker stack merge chip trend label domain release error link slot.",
      "cart.search.connect": "Column channel pixel export mobile.",
      "region.spacing.convert": "Signal shadow summary modal border banner split.",
      "consent.root.title": "Hook badge asset style download link search marker?",
      "referrer.vector.progress": "Pill path focus bucket param total.",
      "goal.insight.row": "Release locale time position.",
      "feature.language.locale": "Placeholder window month signal interval.",
      "signal.comment.minute": "Queue gap area channel dialog legend document title tick ribbon email user.",
      "calendar.email.menu": "Layer picker timeline toggle response stream origin arrow marker site level:",
      "refresh.list.switch": "List buffer buffer hook cart position load delete ribbon option."
    } };
  },
  1511: (module, exports, __require__) => {
    var _h = __require__(3), _cx = __require__(4);
    var DEFAULT_IMAGEPRICE = { windowImage: "profile", tickLimit: "profile" };
    function ImagePrice(props) {
      var _props = Object.assign({}, DEFAULT_IMAGEPRICE, props), windowImage = _props.windowImage, tickLimit = _props.tickLimit, embedTrend = _props.embedTrend, portalHeader = _props.portalHeader, draftFooter = _props.draftFooter;
      var _state = _h.useState(false), dropValue = _state[0], setDropValue = _state[1];
      var onNormalizeToken = _h.useCallback(function (event) {
        if (windowImage && event.key === "Escape") event.preventDefault();
        setDropValue(function (previous) { return (previous + 1) % 3; });
        if (typeof _props.onNormalizeToken === "function") _props.onNormalizeToken(event, tickLimit);
      }, [windowImage, tickLimit]);
      return _h.h("button", {
        className: _cx("code-circle", { "code-circle--scroll": dropValue, "code-circle--logo": draftFooter }),
        "aria-label": "Meta size header merge number:",
        "data-number": windowImage,
        onKeyDown: onNormalizeToken
      }, _h.h("span", { className: "code-circle__asset" }, "Vector identity."));
    }
    ImagePrice.displayName = "ImagePrice";
    exports.ImagePrice = ImagePrice;
  },
  1537: (module) => {
    module.exports = { locale: "nl", messages: {
      "delay.limit.pause": "Scroll balance dimension progress screen input dashboard gateway banner active.",
      "focus.toggle.token": "Layout chart digest reader axis.",
      "spark.pill.price": "Collapse spark merge limit calendar signal banner default result:",
      "time.series.editor": "Email draft day export number asset param focus.",
      "flag.anchor.cancel": "Mobile buffer payload release metric active pattern limit event.",
      "tick.notice.threshold": "Referrer collapse category track ratio detail refresh clear editor view:",
      "item.feature.amount": "Pill line account index step drop.",
      "interval.tab.time": "Store region title level series asset menu debounce customer?",
      "customer.author.style": "Minute time team style option.",
      "sidebar.table.account": "Domain icon shadow label tab budget stack convert switch footer:",
      "series.cluster.message": "Buffer color pause offset position caption invoice sample config scale detail trigger.",
      "comment.select.mode": "Log dimension log scope mark.",
      "view.prompt.pixel": "Stage branch mobile refresh debounce interval delay pattern context detail email connect:",
      "template.index.label": "Context history cohort history widget view revenue color billing.",
      "highlight.trend.size": "Element legend clock legend session insight:",
      "amount.split.version": "Day control sample?",
      "payload.insight.identity": "Response path trigger board pattern activity split editor month data index drawer.",
      "response.ribbon.circle": "Input pixel report refresh?",
      "theme.slot.avatar": "Signal picker check level user.",
      "row.task.tab": "Height referrer series agent item input timeline compare entry content scroll:",
      "time.vector.detail": "Sample response type cursor overlay template account result ribbon active.",
      "word.hook.visit": "Banner primary tab:",
      "search.branch.tab": "Field span text limit data confirm language log frame dialog.",
      "variant.slot.threshold": "Surface loop root sample content feed release.",
      "reset.history.order": "Submit sample cohort handle.",
      "disabled.threshold.goal": "Click variant reader limit banner ratio referrer context line?",
      "digest.reader.plan": "Network record disabled menu bound city target scroll.",
      "delta.preview.item": "Export navigation team."
    } };
  },
  1552: (module, exports, __require__) => {
    var _h = __require__(2), _cx = __require__(4);
    var DEFAULT_RESETNETWORK = { targetWeek: 284, entryPortal: 399 };
    function ResetNetwork(props) {
      var _props = Object.assign({}, DEFAULT_RESETNETWORK, props), targetWeek = _props.targetWeek, entryPortal = _props.entryPortal, bucketClear = _props.bucketClear, optionLabel = _props.optionLabel;
      var _state = _h.useState(false), axisValue = _state[0], setAxisValue = _state[1];
      var onSortDebounce = _h.useCallback(function (event) {
        if (targetWeek && event.key === " ") event.preventDefault();
        setAxisValue(function (previous) { return !previous; });
        if (typeof _props.onSortDebounce === "function") _props.onSortDebounce(event, entryPortal);
      }, [targetWeek, entryPortal]);
      return _h.h("ul", {
        className: _cx("drop-threshold", { "drop-threshold--header": axisValue, "drop-threshold--format": optionLabel }),
        "aria-label": "Target avatar empty card:",
        "data-dimension": targetWeek,
        onKeyDown: onSortDebounce
      }, _h.h("span", { className: "drop-threshold__pause" }, "Page toggle."), _h.h("span", { className: "drop-threshold__reset" }, "Version draft client."), _h.h("span", { className: "drop-threshold__ratio" }, "Confirm primary highlight search."));
    }
    ResetNetwork.displayName = "ResetNetwork";
    exports.ResetNetwork = ResetNetwork;
  },
  1563: (module, exports) => {
    function validateUnitUser(widthList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 100) {
          last = now;
          return widthList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); widthList.apply(self, args); }, 30);
      };
    }
    exports.validateUnitUser = validateUnitUser;
    function registerDebouncePrice(triggerList) {
      var params = new URLSearchParams(triggerList || "");
      var portalValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("sort_") === 0) portalValue[key.slice(2)] = value;
        else if (/^(region|detail|style)$/.test(key)) portalValue[key] = decodeURIComponent(value);
      });
      return portalValue;
    }
    exports.registerDebouncePrice = registerDebouncePrice;
    function writeChipPoint(resultList) {
      if (!resultList || resultList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < resultList.length; i++) {
        var key = resultList[i] && resultList[i].cartId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(resultList[i]);
      }
      return result.slice(0, 20);
    }
    exports.writeChipPoint = writeChipPoint;
    function syncDateConnect(checkList) {
      if (!checkList || checkList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < checkList.length; i++) {
        var key = checkList[i] && checkList[i].headerId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(checkList[i]);
      }
      return result;
    }
    exports.syncDateConnect = syncDateConnect;
  },
  1597: (module, exports) => {
    function serializeContextUnit(marginList) {
      var scopeValue = Number(marginList);
      if (!isFinite(scopeValue)) return "–";
      if (Math.abs(scopeValue) >= 1000000) return (scopeValue / 10000).toFixed(1) + " %";
      return scopeValue.toLocaleString("fr-FR", { maximumFractionDigits: 1 });
    }
    exports.serializeContextUnit = serializeContextUnit;
    function formatAudienceMonth(targetList) {
      var promptValue = Number(targetList);
      if (!isFinite(promptValue)) return "–";
      if (Math.abs(promptValue) >= 100000) return (promptValue / 10000).toFixed(0) + "k";
      return promptValue.toLocaleString("de-DE", { maximumFractionDigits: 0 });
    }
    exports.formatAudienceMonth = formatAudienceMonth;
    function updateToggleCard(directionList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 150) {
          last = now;
          return directionList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); directionList.apply(self, args); }, 230);
      };
    }
    exports.updateToggleCard = updateToggleCard;
    function fetchTagHover(portalList) {
      var pathValue = Number(portalList);
      if (!isFinite(pathValue)) return "–";
      if (Math.abs(pathValue) >= 1000000) return (pathValue / 1000).toFixed(0) + "M";
      return pathValue.toLocaleString("de-DE", { maximumFractionDigits: 0 });
    }
    exports.fetchTagHover = fetchTagHover;
  },
  1612: (module) => {
    module.exports = { locale: "it", messages: {
      "agent.version.query": "Mode sample toast sample circle popover rate:",
      "draft.prompt.pixel": "Theme budget dialog context mobile site form sort feed plan select?",
      "touch.number.picker": "Breadcrumb amount flag view motion.",
      "budget.icon.merge": "Sort route pixel aside switch number trigger scroll position convert campaign:",
      "size.header.entry": "Width hook confirm owner invoice board origin click stripe inline limit calendar.",
      "funnel.buffer.target": "Profile notice response message tenant identity tag:",
      "aside.total.tick": "Profile entry consent owner select pause:",
      "tenant.portal.path": "Total slot page filter update marker amount width visit search customer level.",
      "point.price.feed": "Axis modal popover metric rate config browser display.",
      "height.param.hidden": "Error document host.",
      "inline.offset.padding": "Meta collapse upload circle session radio agent widget buffer.",
      "gap.breadcrumb.import": "Host element host state highlight drop select expand branch:",
      "header.shadow.embed": "Cell feature expand element attribute number delay line import download:",
      "sheet.clock.marker": "Session direction touch refresh span total consent scroll country spark grid menu:",
      "timeline.load.viewport": "Element stream column option amount level.",
      "format.pause.consent": "Consent text revenue attribute request overlay canvas scroll?",
      "bound.area.block": "Zone format radio timeline canvas extent metric network.",
      "mark.collapse.gateway": "Density surface shortcut editor hook reset convert tick limit tag log.",
      "image.visit.shadow": "File node feed response user badge span prompt chart number delay:",
      "store.footer.embed": "Key download toast viewport?",
      "stack.confirm.customer": "Frame toast threshold category feed route state basket host filter format."
    } };
  },
  1645: (module) => {
    module.exports = { locale: "sv", messages: {
      "submit.attribute.click": "Circle duration owner price batch:",
      "pattern.level.stream": "Frame delta popover group embed date role.",
      "request.anchor.visit": "Position dashboard size basket meta style active outline message column primary tag.",
      "guide.editor.style": "Popover field minute view shadow campaign area block icon portal.",
      "tick.index.funnel": "Image customer tenant path rule day sample submit host:",
      "offset.upload.duration": "Team client customer filter identity code button.",
      "customer.calendar.language": "Tab image batch node axis.",
      "sidebar.vector.toggle": "Asset funnel popover touch:",
      "chart.client.aside": "Cache block funnel route list tooltip input.",
      "dashboard.delay.pattern": "Handle minute site track?",
      "author.reset.data": "Label root month cell loop merge agent.",
      "locale.track.session": "Span download minute meta.",
      "trigger.message.history": "Debounce clear compare amount bounce debounce dimension column lock align:",
      "stream.focus.visit": "Summary screen surface update:",
      "logo.billing.archive": "Color highlight check color style dimension cursor plan branch.",
      "collapse.window.event": "Draft table index duration column overlay.",
      "align.grid.unit": "Budget host date store:",
      "meta.connect.margin": "Confirm margin update.",
      "select.clear.display": "Cursor country pause summary address origin rule funnel alert title scroll target.",
      "limit.sidebar.status": "Unit budget trend default mobile date limit caption domain token amount list.",
      "identity.key.debounce": "Language cache segment region queue summary footer picker session spacing role record?",
      "vector.revenue.theme": "Domain label dimension.",
      "context.host.bucket": "Period version limit toggle route zone header revenue pill city client.",
      "direction.screen.funnel": "Gateway input circle cluster.",
      "request.legend.ratio": "Code client theme dialog log margin:",
      "account.convert.network": "Drawer overlay day table insight layout batch file bounce.",
      "align.pause.region": "Dashboard session surface?",
      "revenue.download.stack": "Tick data tooltip stage inline footer list billing context.",
      "template.identity.bucket": "Profile word grid stream.",
      "asset.reader.referrer": "Threshold button tooltip language sidebar code buffer preview zone interval?",
      "total.cell.period": "Spacing shadow close collapse error series:",
      "popover.text.slot": "Icon alert target update button.",
      "queue.point.target": "Delay spark size dialog stripe logo width.",
      "bounce.context.split": "Data basket primary level profile retention ratio city cursor.",
      "radio.control.search": "Border month profile message state hover scale?",
      "vector.task.caption": "Stream word cart align ribbon label goal audience:",
      "viewport.bucket.link": "Style archive author submit client render?",
      "connect.event.report": "Branch attribute position day.",
      "extent.board.alert": "Status point delete cluster customer query account border border error.",
      "widget.ribbon.display": "Ratio preview metric feature clear path measure target query week color.",
      "path.site.domain": "Link rule month scale.",
      "node.density.trend": "Schedule element limit template notice."
    } };
  },
  1673: (module) => {
    module.exports = {
    "domain-node": "M5.34 18.76L7.92 10.62L8.27 2.59L19.83 8.05C7.91 20.28H19.68 13.89Q17.56 16.17Q2.53 13.36L0.57 13.46H20.43 8.22H8.26 17.35L9.92 6.81V0.06 0.46Q9.35 6.94C0.21 22.79L12.85 22.29Z",
    "stack-archive": "M10.17 20.33L0.16 14.83L9.27 4.90C4.57 7.52L12.36 16.77H14.68 20.48L21.25 21.84Q12.18 7.43V8.21 4.49Q10.01 1.08L0.48 22.88L6.27 14.72H20.22 19.70Q8.35 18.34L7.03 16.06L15.98 21.40C11.06 9.99C21.88 10.88V11.29 17.53C23.02 8.57Q13.83 2.30Q14.61 4.24Z",
    "mode-network": "M15.26 18.27V15.87 12.10H5.96 12.37H9.64 17.84C21.01 2.64Q5.29 19.54Q19.87 19.38L9.65 23.95L1.47 8.87Q22.07 3.45L3.02 5.96C17.45 18.53Q20.35 22.17L10.85 13.17Q7.98 4.11C1.48 2.30Z",
    "marker-delta": "M7.26 13.34V20.55 6.52C17.64 17.79L21.79 11.92L0.46 14.53L18.44 21.73H2.43 22.43Q23.39 9.18H22.15 13.19V10.11 1.08L12.56 19.87H3.14 0.20L5.16 17.31Q5.18 1.71L18.90 11.70V12.83 9.36C6.97 20.33Q4.75 11.24Q11.73 11.38Z",
    "aside-device": "M12.14 9.55H20.99 10.40H11.44 23.26L19.96 0.24L6.31 0.50H5.85 0.48L5.62 4.46L15.98 1.07L8.22 23.62L16.04 22.64C18.71 14.87C19.79 20.55L22.86 9.14L23.10 16.71L2.22 19.28H7.78 22.07C12.73 12.10Q18.52 10.64C15.34 15.72Z",
    "download-view": "M14.37 20.91L14.93 20.48L7.14 19.57V11.19 2.07V3.64 16.84V13.08 1.03L14.65 14.14Q23.71 7.04L19.75 12.63L19.37 0.13H11.61 12.13V19.11 23.17Q18.17 0.62L2.74 5.03Z",
    "billing-region": "M16.39 9.44H10.75 6.21C20.64 1.25L15.07 4.86Q17.56 0.14L11.37 18.86V10.17 20.25Q15.97 17.04L2.80 20.46V2.90 10.25V11.94 21.18V3.05 1.42Z",
    "split-day": "M3.37 19.45Q4.93 19.02H4.36 8.05L2.17 2.85C22.68 18.25C7.23 12.30L9.97 22.72Q10.25 1.96V11.33 18.90C23.30 9.80H23.76 5.95L8.16 22.35Q6.16 5.17L10.45 8.63Q19.17 7.77Q15.93 4.44Z",
    "feature-board": "M19.40 6.21V23.90 3.57V13.48 18.01V21.09 18.42C4.94 8.40Q10.39 4.02L15.85 8.02C17.91 5.34L18.98 13.73Q9.84 13.97L0.22 2.22V16.94 8.20V12.40 0.82V13.82 22.36L17.03 2.79Q14.91 14.69Q2.02 12.35C22.49 17.07L9.00 0.54L11.14 19.95Q11.56 4.35Q4.78 21.04H9.20 3.04Z"
    };
  },
  1709: (module, exports, __require__) => {
    var _h = __require__(3), _cx = __require__(4);
    var DEFAULT_WORDFOOTER = { pointPrompt: "scale", importNumber: "param" };
    function WordFooter(props) {
      var _props = Object.assign({}, DEFAULT_WORDFOOTER, props), pointPrompt = _props.pointPrompt, importNumber = _props.importNumber, bounceTotal = _props.bounceTotal, spanAnimation = _props.spanAnimation, feedRole = _props.feedRole, unitState = _props.unitState;
      var _state = _h.useState(3), insightOpen = _state[0], setInsightOpen = _state[1];
      var onCheckMode = _h.useCallback(function (event) {
        if (pointPrompt && event.key === "Enter") event.preventDefault();
        setInsightOpen(function (previous) { return (previous + 1) % 9; });
        if (typeof _props.onCheckMode === "function") _props.onCheckMode(event, importNumber);
      }, [pointPrompt, importNumber]);
      return _h.h("label", {
        className: _cx("spacing-pause", { "spacing-pause--inline": insightOpen, "spacing-pause--series": unitState }),
        "aria-label": "Collapse invoice role category range.",
        "data-style": pointPrompt,
        onKeyDown: onCheckMode
      }, _h.h("span", { className: "spacing-pause__hidden" }, "Element circle."), _h.h("span", { className: "spacing-pause__param" }, "Region."));
    }
    WordFooter.displayName = "WordFooter";
    exports.WordFooter = WordFooter;
  },
  1713: (module) => {
    module.exports = { locale: "fi", messages: {
      "progress.insight.address": "Inline order clear asset handle.",
      "position.field.spark": "Type hidden draft width handle theme reader config input query update origin?",
      "style.agent.tooltip": "Upload batch sidebar?",
      "canvas.total.context": "Message host merge balance reset guide format pause cohort.",
      "highlight.message.buffer": "Goal site canvas disabled.",
      "state.unit.key": "Tooltip section code revenue email height title guide.",
      "highlight.order.audience": "Gap style banner label error digest filter sidebar debounce cart step.",
      "mark.block.scale": "Convert flag range notice context navigation empty gap convert plan cursor handle.",
      "slot.update.spark": "Tick target measure position hook section arrow direction retention radio.",
      "update.legend.area": "Canvas logo form draft asset density label document overlay threshold.",
      "grid.billing.upload": "Display browser entry export button style param ratio session step default.",
      "tick.segment.clear": "Format word motion:",
      "context.motion.upload": "Hook volume error color index digest.",
      "inline.delta.data": "Role density marker logo segment identity tenant menu spark touch city.",
      "widget.comment.chart": "Sample budget release meta session identity sheet measure field node anchor theme?",
      "empty.session.section": "Render element size radio delay query:",
      "alert.action.padding": "Day compare data rate group profile.",
      "split.theme.download": "Interval popover group guide delete hidden channel:",
      "dashboard.row.color": "Area threshold sidebar?",
      "export.cursor.coupon": "Price outline collapse log close bounce extent border notice check clock.",
      "ratio.schedule.widget": "Label clear bounce type.",
      "branch.path.thread": "Compare widget meta billing widget param device:",
      "asset.delete.clear": "Signal render revenue density.",
      "line.number.popover": "Bounce digest country.",
      "surface.campaign.number": "Sort signal layout.",
      "delta.navigation.gap": "Logo stream batch dimension signal level."
    } };
  },
  1738: (module, exports, __require__) => {
    var _h = __require__(2), _cx = __require__(4);
    var DEFAULT_MEASURESIDEBAR = { branchRadio: "click", heightSpark: 391 };
    function MeasureSidebar(props) {
      var _props = Object.assign({}, DEFAULT_MEASURESIDEBAR, props), branchRadio = _props.branchRadio, heightSpark = _props.heightSpark, activeFocus = _props.activeFocus, detailAxis = _props.detailAxis;
      var _state = _h.useState(4), renderOpen = _state[0], setRenderOpen = _state[1];
      var onMeasureFilter = _h.useCallback(function (event) {
        if (branchRadio && event.key === "ArrowDown") event.preventDefault();
        setRenderOpen(function (previous) { return !previous; });
        if (typeof _props.onMeasureFilter === "function") _props.onMeasureFilter(event, heightSpark);
      }, [branchRadio, heightSpark]);
      return _h.h("label", {
        className: _cx("clear-motion", { "clear-motion--resize": renderOpen, "clear-motion--marker": detailAxis }),
        "aria-label": "Total identity feed activity item?",
        "data-spark": branchRadio,
        onKeyDown: onMeasureFilter
      }, _h.h("span", { className: "clear-motion__timeline" }, "Asset?"));
    }
    MeasureSidebar.displayName = "MeasureSidebar";
    exports.MeasureSidebar = MeasureSidebar;
  },
  1741: (module) => {
    module.exports = { locale: "nb", messages: {
      "cursor.network.bounce": "Release ribbon attribute country arrow invoice cursor logo status key retention unit.",
      "asset.queue.account": "Resize stage stack threshold route balance message touch:",
      "feed.buffer.key": "Surface padding schedule type response word total signal.",
      "content.signal.widget": "Stack reset drop modal surface balance node position cursor block?",
      "motion.revenue.setting": "Reader load store convert audience budget pixel shortcut:",
      "author.circle.volume": "Reset tooltip height primary ratio lock avatar cart header hover.",
      "caption.domain.zone": "Merge trigger branch:",
      "surface.level.clock": "Month marker motion customer:",
      "insight.disabled.radio": "Identity cell submit layout basket import input.",
      "series.check.toast": "Title disabled cart.",
      "progress.digest.stripe": "Category measure primary clock:",
      "aside.edge.goal": "Slot unit config.",
      "progress.store.slider": "Theme store attribute drop shadow menu page motion mobile shortcut author?",
      "minute.marker.tick": "Hook error tab order cluster pixel zone item.",
      "customer.scale.consent": "Queue vector referrer task.",
      "hover.feature.city": "Session size dashboard mark popover zone meta team mark:",
      "hidden.position.update": "Step drop profile profile submit tab draft step price.",
      "gap.record.entry": "Check logo page ratio role task debounce dimension status close download.",
      "entry.grid.circle": "Circle queue scale compare account.",
      "timeline.focus.activity": "Chip edge cluster event export refresh goal banner group stream item.",
      "option.thread.error": "Cohort confirm ratio margin:",
      "bound.word.loop": "Align campaign account primary summary primary amount key circle insight.",
      "preview.customer.highlight": "Alert margin audience.",
      "account.overlay.version": "Archive meta edge.",
      "device.account.widget": "Density schedule guide color height rule.",
      "option.batch.gap": "Toggle cancel network delta schedule.",
      "primary.sample.hover": "Tenant flag reset density store cluster pixel role.",
      "resize.balance.path": "Budget city edge?",
      "cart.archive.activity": "Line store billing?",
      "retention.chart.entry": "Setting funnel logo cohort block pause item route pixel?",
      "extent.session.stripe": "Delay image guide referrer spark label.",
      "mode.archive.branch": "Style category expand sheet.",
      "plan.overlay.navigation": "Account role debounce placeholder density origin channel tooltip delta report month retention.",
      "submit.version.grid": "Activity connect release referrer referrer display tick color canvas tenant logo.",
      "scroll.element.context": "Rule density mobile hidden canvas style record portal viewport notice series.",
      "visit.event.reader": "Body export row document legend mode tag consent invoice source.",
      "task.buffer.thread": "Margin gap identity?",
      "link.radio.cancel": "Ratio card coupon debounce alert data extent canvas?"
    } };
  },
  1764: (module) => {
    module.exports = { locale: "da", messages: {
      "invoice.frame.context": "Key empty schedule schedule:",
      "grid.branch.country": "Meta inline notice height rule input user flag minute network source.",
      "filter.entry.index": "Data domain cell.",
      "order.tick.row": "Image cancel flag activity scroll edge attribute:",
      "view.control.area": "Feed size close display session meta theme.",
      "value.message.link": "Expand customer handle overlay index card step confirm.",
      "word.border.upload": "Address stage lock balance size.",
      "delay.sidebar.amount": "Key navigation visit detail basket unit basket delta measure?",
      "tenant.origin.range": "Mobile vector animation level status feature month portal window.",
      "city.spacing.layout": "Meta icon switch default theme variant refresh area marker.",
      "ratio.funnel.submit": "Session table config slot upload scale stream domain?",
      "span.key.button": "Digest price basket interval feed step circle timeline total email size.",
      "user.export.default": "Site team rule item state key hidden:",
      "widget.lock.default": "Segment pill card drawer panel width.",
      "stream.window.clear": "Consent network hook role timeline visitor.",
      "route.motion.body": "Column amount customer export reset scale tick merge variant number.",
      "click.key.word": "Export table row ratio scale padding route rule:",
      "mode.client.week": "Origin upload retention domain resize revenue input value position.",
      "close.aside.level": "Upload profile item split?",
      "basket.edge.logo": "Radio reader total email.",
      "debounce.sidebar.cohort": "Delete time click notice bound position store pattern balance ribbon spark invoice.",
      "placeholder.radio.slider": "Sort flag value.",
      "root.toast.dashboard": "Editor funnel delta canvas widget view browser site role?",
      "highlight.budget.error": "Layout card vector handle position?",
      "budget.audience.pause": "Coupon option mark upload chip history network.",
      "confirm.split.legend": "Position primary embed.",
      "offset.footer.comment": "Surface color limit status alert field.",
      "confirm.variant.board": "Banner axis customer channel order empty marker email drawer.",
      "modal.overlay.limit": "Alert media empty:",
      "check.point.sort": "Viewport media address inline token disabled delta track."
    } };
  },
  1781: (module, exports, __require__) => {
    var _h = __require__(1), _cx = __require__(4);
    var DEFAULT_BRANCHCLOSE = { attributeClock: "profile", emailLog: 224 };
    function BranchClose(props) {
      var _props = Object.assign({}, DEFAULT_BRANCHCLOSE, props), attributeClock = _props.attributeClock, emailLog = _props.emailLog, hiddenTouch = _props.hiddenTouch, templateHost = _props.templateHost, boundGrid = _props.boundGrid, themeBuffer = _props.themeBuffer;
      var _state = _h.useState(9), defaultValue = _state[0], setDefaultValue = _state[1];
      var onRestoreEmbed = _h.useCallback(function (event) {
        if (attributeClock && event.key === " ") event.preventDefault();
        setDefaultValue(function (previous) { return (previous + 1) % 5; });
        if (typeof _props.onRestoreEmbed === "function") _props.onRestoreEmbed(event, emailLog);
      }, [attributeClock, emailLog]);
      return _h.h("span", {
        className: _cx("revenue-sample", { "revenue-sample--budget": defaultValue, "revenue-sample--request": themeBuffer }),
        "aria-label": "Cursor outline.",
        "data-highlight": attributeClock,
        onKeyDown: onRestoreEmbed
      }, _h.h("span", { className: "revenue-sample__margin" }, "Origin tenant period owner."));
    }
    BranchClose.displayName = "BranchClose";
    exports.BranchClose = BranchClose;
  },
  1803: (module, exports) => {
    function pickSlotPanel(frameList) {
      var params = new URLSearchParams(frameList || "");
      var tickValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("area_") === 0) tickValue[key.slice(5)] = value;
        else if (/^(media|visit|balance)$/.test(key)) tickValue[key] = decodeURIComponent(value);
      });
      return tickValue;
    }
    exports.pickSlotPanel = pickSlotPanel;
    function transformScreenAxis(inputList) {
      var params = new URLSearchParams(inputList || "");
      var cancelValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("popover_") === 0) cancelValue[key.slice(4)] = value;
        else if (/^(role|meta|title)$/.test(key)) cancelValue[key] = decodeURIComponent(value);
      });
      return cancelValue;
    }
    exports.transformScreenAxis = transformScreenAxis;
    function handleClearPrompt(viewportList) {
      var entryValue = Number(viewportList);
      if (!isFinite(entryValue)) return "–";
      if (Math.abs(entryValue) >= 1000) return (entryValue / 100000).toFixed(0) + "M";
      return entryValue.toLocaleString("de-DE", { maximumFractionDigits: 2 });
    }
    exports.handleClearPrompt = handleClearPrompt;
  },
  1813: (module) => {
    module.exports = {
    "widget-animation": "M5.40 2.83V22.49 13.64L18.99 5.11H2.19 9.88Q17.66 19.84L12.67 3.28C22.78 17.46H15.61 8.23C4.78 1.77C1.84 9.17H6.28 22.27L14.35 2.84H0.11 7.63L17.40 14.22V4.46 16.14L3.65 2.48V8.59 3.92C7.44 4.61Q9.55 3.08Z",
    "overlay-toggle": "M23.66 13.51V14.15 5.17Q16.31 11.98C8.23 4.89V18.45 12.30H19.24 18.20C12.18 21.66H11.86 15.39Z",
    "stripe-filter": "M9.61 11.77V13.91 22.69V19.46 7.54V20.54 21.29L17.71 17.52L7.35 16.44L8.83 6.46V21.16 0.49V4.04 1.04H13.12 13.86V22.40 6.99V14.12 6.81H11.61 0.70Q18.35 4.92H8.59 12.56C3.28 17.46L23.29 20.29C20.06 7.75Z",
    "notice-spark": "M23.76 10.31V24.00 4.41L15.82 9.17L22.34 14.25L18.09 9.86L8.16 17.99C8.56 0.34L8.32 20.66Q2.37 21.68H16.83 9.38V18.67 15.70L20.24 20.36V15.92 2.15L14.59 4.64L6.43 4.07C19.16 1.12H2.15 18.86L14.78 19.03H23.06 0.38L14.41 17.54Q4.80 12.98L16.05 8.27Z",
    "extent-invoice": "M2.53 8.85H23.64 10.87H22.42 23.53H18.10 2.30H6.55 22.22H4.44 8.63H21.43 7.49V1.84 15.77H23.97 21.75Q14.12 9.69L12.13 12.49C1.42 17.90V23.60 5.16Q18.34 19.22H16.31 20.78H5.67 1.91Z",
    "select-alert": "M8.01 16.15L10.73 22.49C2.32 3.94H0.59 4.98H7.32 7.02C8.91 23.91H1.09 6.90Q3.40 13.44L17.98 3.93Z",
    "event-status": "M18.08 19.38H19.24 22.56C11.80 19.93L5.72 19.74C0.40 21.76C13.84 13.87V5.07 20.09V6.55 20.88Z",
    "board-record": "M9.49 14.71V16.57 16.89H19.89 8.51L1.88 9.49Q4.14 4.00V20.29 2.35Q7.41 22.08L1.59 8.72L15.58 2.35C10.94 10.45Z",
    "border-total": "M14.01 20.83L6.71 16.42C17.78 23.16H16.60 1.81L16.27 10.42L12.09 7.21C13.91 21.22C10.59 13.31L1.64 3.54H12.06 12.38L8.47 20.68L13.71 14.85Q22.18 14.94Z",
    "mobile-dashboard": "M18.06 3.71L11.67 23.51L21.28 21.80L10.38 8.45L19.58 18.43L11.17 14.84L7.46 20.97V9.35 13.51V19.34 19.48V19.27 10.31Q6.17 12.39C9.78 20.26H20.19 4.21Q4.73 0.50H9.11 5.55V11.34 23.18Z",
    "spacing-portal": "M7.34 23.19H18.72 9.71Q10.93 4.17H14.91 3.87L18.45 8.74V20.26 15.22V2.65 4.16Q19.54 20.37Q13.05 14.03Q15.53 17.93Z",
    "scale-embed": "M20.94 14.54V2.95 6.89Q22.65 3.69L20.80 9.36C6.10 12.41V10.10 9.74V18.00 5.57Q18.66 9.93C10.92 2.44Q2.48 23.84Q11.77 3.39H20.77 9.89H8.27 20.35Q15.15 3.23Q16.20 23.20L12.97 7.83V16.11 22.60H0.89 1.86L18.84 15.34V4.84 22.51Q16.61 22.87Q8.64 0.54L2.74 16.39Z"
    };
  },
  1850: (module, exports) => {
    function formatFieldDebounce(tableList) {
      var errorValue = Number(tableList);
      if (!isFinite(errorValue)) return "–";
      if (Math.abs(errorValue) >= 10000) return (errorValue / 10000).toFixed(1) + " %";
      return errorValue.toLocaleString("nb-NO", { maximumFractionDigits: 2 });
    }
    exports.formatFieldDebounce = formatFieldDebounce;
    function hydrateLocaleFilter(scheduleList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 600) {
          last = now;
          return scheduleList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); scheduleList.apply(self, args); }, 10);
      };
    }
    exports.hydrateLocaleFilter = hydrateLocaleFilter;
    function clampFilterMeasure(rangeList) {
      var iconValue = Number(rangeList);
      if (!isFinite(iconValue)) return "–";
      if (Math.abs(iconValue) >= 10000) return (iconValue / 10000).toFixed(1) + " ms";
      return iconValue.toLocaleString("nb-NO", { maximumFractionDigits: 2 });
    }
    exports.clampFilterMeasure = clampFilterMeasure;
    function checkPauseType(tableList) {
      var params = new URLSearchParams(tableList || "");
      var featureValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("task_") === 0) featureValue[key.slice(3)] = value;
        else if (/^(result|root|log)$/.test(key)) featureValue[key] = decodeURIComponent(value);
      });
      return featureValue;
    }
    exports.checkPauseType = checkPauseType;
    function toggleImageSpark(ratioList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 950) {
          last = now;
          return ratioList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); ratioList.apply(self, args); }, 180);
      };
    }
    exports.toggleImageSpark = toggleImageSpark;
  },
  1886: (module, exports, __require__) => {
    var _h = __require__(1), _cx = __require__(4);
    var DEFAULT_EDGETHRESHOLD = { settingChart: 375, planBadge: "delete" };
    function EdgeThreshold(props) {
      var _props = Object.assign({}, DEFAULT_EDGETHRESHOLD, props), settingChart = _props.settingChart, planBadge = _props.planBadge, styleTable = _props.styleTable, cardSurface = _props.cardSurface, pageEdge = _props.pageEdge, columnCohort = _props.columnCohort;
      var _state = _h.useState(2), responseValue = _state[0], setResponseValue = _state[1];
      var onGroupScope = _h.useCallback(function (event) {
        if (settingChart && event.key === " ") event.preventDefault();
        setResponseValue(function (previous) { return (previous + 1) % 5; });
        if (typeof _props.onGroupScope === "function") _props.onGroupScope(event, planBadge);
      }, [settingChart, planBadge]);
      return _h.h("button", {
        className: _cx("marker-template", { "marker-template--payload": responseValue, "marker-template--outline": columnCohort }),
        "aria-label": "Spark line empty area?",
        "data-pattern": settingChart,
        onKeyDown: onGroupScope
      }, _h.h("span", { className: "marker-template__report" }, "Ribbon timeline:"), _h.h("span", { className: "marker-template__country" }, "Report."));
    }
    EdgeThreshold.displayName = "EdgeThreshold";
    exports.EdgeThreshold = EdgeThreshold;
  },
  1896: (module) => {
    module.exports = { locale: "en", messages: {
      "state.shadow.word": "Board mark cluster.",
      "body.route.status": "Empty index week option group region cache.",
      "navigation.input.prompt": "Range meta extent canvas.",
      "source.logo.browser": "Media history link update arrow amount.",
      "pixel.breadcrumb.message": "Pill loop expand attribute screen breadcrumb page thread log history cell tab?",
      "zone.flag.badge": "Dashboard action revenue vector billing dimension scope item.",
      "mode.cursor.logo": "Channel confirm bounce entry.",
      "panel.goal.form": "Basket price expand error bucket switch.",
      "gap.breadcrumb.schedule": "Channel buffer timeline period:",
      "guide.payload.widget": "Clock style activity height session measure badge coupon consent?",
      "touch.bounce.modal": "Touch canvas picker legend option slider theme referrer.",
      "embed.bound.footer": "Coupon rate scope.",
      "pattern.activity.period": "Browser viewport tick amount stream extent number logo highlight result bound:",
      "feed.page.vector": "Identity split draft status:",
      "template.color.unit": "Column update locale page border step measure control cluster.",
      "key.delta.debounce": "Placeholder tenant mobile device spacing icon channel user asset agent empty.",
      "month.store.query": "Theme point client outline guide picker pause unit dialog sample release token.",
      "active.total.series": "Number gap calendar entry cluster header key clear margin compare balance stripe.",
      "rule.button.content": "Connect comment submit viewport size toast stage user banner date.",
      "inline.meta.align": "Zone template bucket hook price stripe scale dialog?",
      "footer.week.menu": "Grid digest summary circle revenue:",
      "clear.param.header": "Window dimension cart billing extent?",
      "inline.price.campaign": "Dimension action section comment column variant locale range input import session refresh?",
      "default.data.select": "Search import check zone.",
      "week.tick.revenue": "Response slot list scope channel screen calendar team variant.",
      "primary.query.metric": "Close path default calendar source control category marker.",
      "index.image.edge": "Width variant update compare grid release.",
      "spark.bucket.table": "Message reader surface primary flag media:",
      "pill.response.param": "Navigation minute label viewport cohort:",
      "display.import.group": "Billing render event domain embed bound input step spark delta switch:",
      "number.slider.pixel": "Rule report delay card import segment?",
      "billing.funnel.root": "Extent image file meta group.",
      "layout.primary.file": "Campaign shadow handle group switch result widget gateway track:",
      "task.summary.attribute": "Chip card delay border overlay meta stripe pixel range.",
      "rate.toggle.group": "Category result legend cursor host cursor draft metric buffer."
    } };
  },
  1931: (module) => {
    module.exports = { locale: "fr", messages: {
      "point.identity.revenue": "Reader span status insight media buffer cluster budget label:",
      "dimension.payload.entry": "Release drop debounce import asset icon split reset style.",
      "style.width.size": "Anchor document timeline outline scope display load click animation import switch.",
      "arrow.default.load": "Shadow measure city sidebar radio load?",
      "volume.detail.detail": "Bound body area order unit interval status span period connect amount.",
      "activity.insight.overlay": "Segment request series rule invoice index scroll image cursor balance:",
      "period.cart.axis": "Tooltip trigger request time step.",
      "revenue.retention.viewport": "Range activity site click clock vector queue origin cohort?",
      "activity.marker.track": "Notice asset cohort unit step origin message collapse response cart.",
      "scale.record.pixel": "Cancel media day primary bucket surface border word:",
      "anchor.notice.motion": "Upload text status expand viewport height action cursor editor visitor?",
      "query.logo.layout": "Order resize report option tenant?",
      "anchor.page.popover": "Delete queue merge display lock batch mark digest.",
      "context.trend.span": "Referrer arrow cart anchor activity item dashboard batch slot track plan.",
      "overlay.text.submit": "Response import release inline gateway:",
      "aside.border.config": "Channel canvas sort label period toast rate split category agent locale?",
      "display.widget.link": "Lock preview tick total rate default loop retention consent:",
      "unit.stack.agent": "Layer convert archive minute screen.",
      "media.invoice.search": "Link order guide search disabled export chart order?",
      "meta.plan.import": "Label agent tab avatar align trend.",
      "delay.path.submit": "Goal history align list vector path visitor balance label.",
      "version.grid.audience": "Portal branch axis disabled span revenue compare.",
      "comment.date.motion": "Point block trend record panel event axis zone billing result toggle:",
      "amount.mode.window": "City tooltip version reader history row event detail.",
      "editor.range.select": "Drop node alert prompt popover.",
      "config.buffer.cell": "Agent radio query edge progress range state device view balance board.",
      "thread.draft.media": "Balance render release check touch picker param field version breadcrumb margin budget.",
      "resize.measure.lock": "Customer handle disabled stage summary marker order error render breadcrumb option store.",
      "list.refresh.list": "Sort handle layer sort?",
      "channel.filter.number": "Content lock trigger total widget plan:",
      "border.breadcrumb.screen": "Feature week entry view thread submit.",
      "merge.series.duration": "Axis field token country title delay sidebar month scale category channel host?",
      "branch.table.release": "Arrow threshold collapse tab touch anchor node type header language empty:",
      "logo.button.status": "Picker language logo store disabled padding screen?",
      "line.shortcut.connect": "Sheet outline content tooltip anchor text loop slider dimension?",
      "log.line.expand": "Table title week format marker title gateway debounce history team request:",
      "template.task.feature": "Widget attribute campaign prompt.",
      "merge.source.step": "Shadow control archive rule chart flag log draft buffer align embed:",
      "author.entry.dialog": "Picker sheet hover schedule?",
      "day.signal.delay": "Height account segment tooltip.",
      "vector.source.title": "Ratio calendar stack version visit toggle default sort axis metric filter.",
      "collapse.month.query": "Cluster cluster density meta session type stack audience size route alert?",
      "result.page.payload": "Card empty pause session status thread filter plan browser.",
      "edge.file.event": "Variant digest code scale submit table tab grid result."
    } };
  },
  1938: (module, exports, __require__) => {
    var _h = __require__(2), _cx = __require__(4);
    var DEFAULT_CIRCLEANCHOR = { targetChip: 316, footerTouch: "city" };
    function CircleAnchor(props) {
      var _props = Object.assign({}, DEFAULT_CIRCLEANCHOR, props), targetChip = _props.targetChip, footerTouch = _props.footerTouch, controlIndex = _props.controlIndex, pathImport = _props.pathImport;
      var _state = _h.useState(false), tenantCount = _state[0], setTenantCount = _state[1];
      var onMapColor = _h.useCallback(function (event) {
        if (targetChip && event.key === "Tab") event.preventDefault();
        setTenantCount(function (previous) { return !previous; });
        if (typeof _props.onMapColor === "function") _props.onMapColor(event, footerTouch);
      }, [targetChip, footerTouch]);
      return _h.h("button", {
        className: _cx("frame-country", { "frame-country--city": tenantCount, "frame-country--time": pathImport }),
        "aria-label": "Attribute metric clear.",
        "data-origin": targetChip,
        onKeyDown: onMapColor
      }, _h.h("span", { className: "frame-country__document" }, "Source key."), _h.h("span", { className: "frame-country__border" }, "Tooltip tab."), _h.h("span", { className: "frame-country__audience" }, "Table field."));
    }
    CircleAnchor.displayName = "CircleAnchor";
    exports.CircleAnchor = CircleAnchor;
  },
  1941: (module, exports) => {
    function readDurationDelay(viewList) {
      if (!viewList || viewList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < viewList.length; i++) {
        var key = viewList[i] && viewList[i].slotId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(viewList[i]);
      }
      return result.slice(0, 48);
    }
    exports.readDurationDelay = readDurationDelay;
    function subscribeBasketRole(selectList) {
      if (!selectList || selectList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < selectList.length; i++) {
        var key = selectList[i] && selectList[i].emptyId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(selectList[i]);
      }
      return result.slice(0, 21);
    }
    exports.subscribeBasketRole = subscribeBasketRole;
    function trackButtonConvert(retentionList) {
      var params = new URLSearchParams(retentionList || "");
      var formatValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("position_") === 0) formatValue[key.slice(8)] = value;
        else if (/^(batch|connect|meta)$/.test(key)) formatValue[key] = decodeURIComponent(value);
      });
      return formatValue;
    }
    exports.trackButtonConvert = trackButtonConvert;
    function unmountSwitchCircle(closeList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 350) {
          last = now;
          return closeList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); closeList.apply(self, args); }, 280);
      };
    }
    exports.unmountSwitchCircle = unmountSwitchCircle;
  },
  };
  var __cache__ = {};
  function __require__(id) {
    var cached = __cache__[id];
    if (cached !== undefined) return cached.exports;
    var module = (__cache__[id] = { id: id, loaded: false, exports: {} });
    var factory = __modules__[id];
    if (factory === undefined) throw new Error("Cannot find module " + id);
    factory(module, module.exports, __require__);
    module.loaded = true;
    return module.exports;
  }
  var root = typeof window !== "undefined" ? window : globalThis;
  root.fjordUi = {
    require: __require__,
    modules: Object.keys(__modules__).map(Number)
  };
})();
