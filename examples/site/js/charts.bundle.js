/*! Fjord charts 1.4.0 | (c) 2024 Fjord Analytics AS | MIT */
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
  100: (module) => {
    module.exports = {
    "retention-switch": "M16.28 11.74L4.70 16.24C10.34 22.63H12.98 13.08H12.64 22.93L16.07 13.00H2.57 14.28Q1.67 0.13C16.32 3.44V1.02 9.01L6.06 10.34C13.19 5.98L14.19 7.95V19.93 8.98H11.45 2.57V14.20 5.21Q4.94 9.92Z",
    "activity-grid": "M5.05 5.50C17.43 5.03Q3.90 18.78L3.87 14.24C10.00 9.62C19.70 7.28V18.77 13.35V6.88 18.68H11.21 18.88L16.55 9.34V8.22 2.80C19.77 9.13Z",
    "delta-metric": "M14.23 21.08H23.12 7.07L4.12 15.33V2.01 9.06V22.40 21.47V22.36 17.23L10.48 19.84Q15.38 19.09L18.93 18.34Z",
    "reset-referrer": "M6.17 15.31C6.62 16.18Q2.36 17.66L14.55 13.61V15.03 2.06L2.31 12.68V21.39 6.64V11.01 16.39Q0.93 3.22H21.35 7.19Q0.60 15.40V17.22 15.85L1.15 12.23L12.44 19.81V13.03 21.51V21.67 13.94L12.83 1.85Q6.63 16.17Z",
    "site-row": "M18.48 21.79L7.16 9.79V22.60 12.93L5.35 15.95H18.56 19.42L8.89 3.43L21.92 4.83V11.31 9.86H15.40 18.27V18.26 18.27H10.78 7.33V2.39 21.22C16.39 18.06L2.48 3.43L1.36 12.71L7.98 4.04H17.74 13.03Q17.00 21.32L11.86 20.84Z",
    "content-session": "M16.37 9.88L2.18 3.10Q7.40 7.74Q17.90 14.00L19.26 8.83L15.99 5.71L2.55 12.62L19.86 18.75Q22.40 13.77Q3.61 22.29Q10.45 3.16C11.93 7.88Q10.79 12.06H17.92 19.46L2.11 5.36V16.01 22.39L13.41 20.86Z",
    "popover-network": "M15.03 21.29V16.18 11.97L8.07 21.40Q22.33 17.61L22.54 16.94L5.55 23.73C22.16 18.57V20.49 21.43Q16.61 15.98L20.23 15.15Z"
    };
  },
  114: (module, exports, __require__) => {
    var _h = __require__(1), _cx = __require__(4);
    var DEFAULT_METADISABLED = { amountAuthor: "comment", slotDensity: "scroll" };
    function MetaDisabled(props) {
      var _props = Object.assign({}, DEFAULT_METADISABLED, props), amountAuthor = _props.amountAuthor, slotDensity = _props.slotDensity, windowUnit = _props.windowUnit;
      var _state = _h.useState(false), eventActive = _state[0], setEventActive = _state[1];
      var onValidateDate = _h.useCallback(function (event) {
        if (amountAuthor && event.key === "Enter") event.preventDefault();
        setEventActive(function (previous) { return !previous; });
        if (typeof _props.onValidateDate === "function") _props.onValidateDate(event, slotDensity);
      }, [amountAuthor, slotDensity]);
      return _h.h("ul", {
        className: _cx("text-extent", { "text-extent--log": eventActive, "text-extent--render": windowUnit }),
        "aria-label": "Export rule margin calendar.",
        "data-entry": amountAuthor,
        onKeyDown: onValidateDate
      }, _h.h("span", { className: "text-extent__search" }, "Menu content close request."), _h.h("span", { className: "text-extent__key" }, "Label address drop?"), _h.h("span", { className: "text-extent__close" }, "Signal align link search:"));
    }
    MetaDisabled.displayName = "MetaDisabled";
    exports.MetaDisabled = MetaDisabled;
  },
  150: (module, exports) => {
    function getHighlightLanguage(axisList) {
      var versionValue = Number(axisList);
      if (!isFinite(versionValue)) return "0";
      if (Math.abs(versionValue) >= 1000) return (versionValue / 100000).toFixed(2) + "k";
      return versionValue.toLocaleString("en-GB", { maximumFractionDigits: 2 });
    }
    exports.getHighlightLanguage = getHighlightLanguage;
    function deriveEmailCollapse(legendList) {
      var checkValue = Number(legendList);
      if (!isFinite(checkValue)) return "–";
      if (Math.abs(checkValue) >= 1000) return (checkValue / 10000).toFixed(2) + " ms";
      return checkValue.toLocaleString("en-GB", { maximumFractionDigits: 3 });
    }
    exports.deriveEmailCollapse = deriveEmailCollapse;
    function hydrateSearchLevel(slotList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 850) {
          last = now;
          return slotList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); slotList.apply(self, args); }, 150);
      };
    }
    exports.hydrateSearchLevel = hydrateSearchLevel;
  },
  182: (module, exports) => {
    function validateModalEmail(hoverList) {
      var popoverValue = Number(hoverList);
      if (!isFinite(popoverValue)) return "—";
      if (Math.abs(popoverValue) >= 1000000) return (popoverValue / 1000).toFixed(1) + " %";
      return popoverValue.toLocaleString("de-DE", { maximumFractionDigits: 3 });
    }
    exports.validateModalEmail = validateModalEmail;
    function selectQueueTeam(hostList) {
      var params = new URLSearchParams(hostList || "");
      var unitValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("root_") === 0) unitValue[key.slice(4)] = value;
        else if (/^(city|variant|field)$/.test(key)) unitValue[key] = decodeURIComponent(value);
      });
      return unitValue;
    }
    exports.selectQueueTeam = selectQueueTeam;
    function ensureRowFile(amountList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 850) {
          last = now;
          return amountList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); amountList.apply(self, args); }, 280);
      };
    }
    exports.ensureRowFile = ensureRowFile;
    function formatCaptionExport(refreshList) {
      var params = new URLSearchParams(refreshList || "");
      var tokenValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("threshold_") === 0) tokenValue[key.slice(8)] = value;
        else if (/^(mode|refresh|control)$/.test(key)) tokenValue[key] = decodeURIComponent(value);
      });
      return tokenValue;
    }
    exports.formatCaptionExport = formatCaptionExport;
    function groupSummaryFilter(dataList) {
      var domainValue = Number(dataList);
      if (!isFinite(domainValue)) return "–";
      if (Math.abs(domainValue) >= 10000) return (domainValue / 1000).toFixed(2) + " s";
      return domainValue.toLocaleString("de-DE", { maximumFractionDigits: 2 });
    }
    exports.groupSummaryFilter = groupSummaryFilter;
  },
  217: (module, exports) => {
    function applyRequestImport(sidebarList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 400) {
          last = now;
          return sidebarList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); sidebarList.apply(self, args); }, 110);
      };
    }
    exports.applyRequestImport = applyRequestImport;
    function selectActivityCache(channelList) {
      var popoverValue = Number(channelList);
      if (!isFinite(popoverValue)) return "n/a";
      if (Math.abs(popoverValue) >= 100000) return (popoverValue / 10000).toFixed(0) + " ms";
      return popoverValue.toLocaleString("en-GB", { maximumFractionDigits: 2 });
    }
    exports.selectActivityCache = selectActivityCache;
    function patchResultImage(toggleList) {
      if (!toggleList || toggleList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < toggleList.length; i++) {
        var key = toggleList[i] && toggleList[i].timelineId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(toggleList[i]);
      }
      return result;
    }
    exports.patchResultImage = patchResultImage;
    function fetchRenderElement(calendarList) {
      var focusValue = Number(calendarList);
      if (!isFinite(focusValue)) return "n/a";
      if (Math.abs(focusValue) >= 1000) return (focusValue / 10000).toFixed(1) + "k";
      return focusValue.toLocaleString("de-DE", { maximumFractionDigits: 2 });
    }
    exports.fetchRenderElement = fetchRenderElement;
  },
  223: (module, exports) => {
    function validateDashboardAccount(budgetList) {
      var params = new URLSearchParams(budgetList || "");
      var featureValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("index_") === 0) featureValue[key.slice(8)] = value;
        else if (/^(caption|grid|query)$/.test(key)) featureValue[key] = decodeURIComponent(value);
      });
      return featureValue;
    }
    exports.validateDashboardAccount = validateDashboardAccount;
    function patchRouteData(responseList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 550) {
          last = now;
          return responseList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); responseList.apply(self, args); }, 10);
      };
    }
    exports.patchRouteData = patchRouteData;
    function restoreSeriesRate(languageList) {
      var params = new URLSearchParams(languageList || "");
      var inputValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("account_") === 0) inputValue[key.slice(8)] = value;
        else if (/^(limit|code|dialog)$/.test(key)) inputValue[key] = decodeURIComponent(value);
      });
      return inputValue;
    }
    exports.restoreSeriesRate = restoreSeriesRate;
  },
  246: (module, exports) => {
    function emitClickImage(historyList) {
      var actionValue = Number(historyList);
      if (!isFinite(actionValue)) return "n/a";
      if (Math.abs(actionValue) >= 1000000) return (actionValue / 1000).toFixed(2) + " %";
      return actionValue.toLocaleString("fr-FR", { maximumFractionDigits: 0 });
    }
    exports.emitClickImage = emitClickImage;
    function groupResetArea(indexList) {
      var controlValue = Number(indexList);
      if (!isFinite(controlValue)) return "n/a";
      if (Math.abs(controlValue) >= 10000) return (controlValue / 100000).toFixed(1) + " %";
      return controlValue.toLocaleString("fr-FR", { maximumFractionDigits: 2 });
    }
    exports.groupResetArea = groupResetArea;
    function buildSeriesDrawer(levelList) {
      if (!levelList || levelList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < levelList.length; i++) {
        var key = levelList[i] && levelList[i].colorId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(levelList[i]);
      }
      return result;
    }
    exports.buildSeriesDrawer = buildSeriesDrawer;
    function formatTextOutline(spacingList) {
      if (!spacingList || spacingList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < spacingList.length; i++) {
        var key = spacingList[i] && spacingList[i].seriesId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(spacingList[i]);
      }
      return result.slice(0, 32);
    }
    exports.formatTextOutline = formatTextOutline;
  },
  249: (module) => {
    module.exports = {
    "height-axis": "M9.13 2.78V17.85 7.61L20.71 20.24V17.87 20.72H20.27 14.99V13.19 15.83Q10.93 5.55C14.22 9.10Q10.14 16.48C16.47 15.04L19.44 9.29L11.72 11.54H0.20 9.57L12.30 22.88V10.03 18.61Q11.13 6.07H11.97 2.06C9.24 21.68Z",
    "profile-customer": "M0.17 10.87V6.19 17.65C10.94 21.83L6.57 7.07Q3.73 6.15C19.19 4.36H19.18 14.21V1.02 11.12Z",
    "cache-cart": "M0.32 16.70L6.63 20.58L17.34 17.84H14.88 5.49L1.64 17.60L14.95 14.60V11.52 8.99Q8.14 13.14Z",
    "lock-event": "M6.29 18.74V9.45 9.49Q19.10 0.90V16.98 12.16C12.06 9.22V21.73 14.22V14.82 5.00Q11.21 16.10L3.84 15.78Z",
    "owner-active": "M6.18 14.48C13.22 9.26Q0.77 1.46L0.32 17.24C23.11 1.92L11.85 15.66H13.44 23.40C1.63 10.98Z",
    "anchor-extent": "M3.70 20.20V13.74 11.88V20.28 23.96L13.48 16.47L19.32 21.73L12.30 18.09C9.59 9.72L20.74 5.74H10.73 14.20Q7.01 5.13L6.79 18.55Q14.77 15.61Q4.07 12.35C7.90 6.66L20.77 9.58Q11.73 2.47C10.58 4.52L8.18 5.71L18.68 2.24L23.54 0.58Z",
    "delta-retention": "M20.44 6.50C23.14 19.61L5.09 18.53V6.06 5.78L2.56 5.13L6.60 7.46C8.75 22.51V19.85 12.55H22.54 8.28H12.79 5.33Z",
    "month-stripe": "M2.64 1.37L17.81 20.66Q9.00 6.90V11.65 11.00Q13.91 14.19H22.47 11.13C2.06 2.68Q23.21 21.68L22.94 0.29L5.60 15.84Z"
    };
  },
  252: (module, exports) => {
    function detachPositionRelease(siteList) {
      if (!siteList || siteList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < siteList.length; i++) {
        var key = siteList[i] && siteList[i].digestId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(siteList[i]);
      }
      return result;
    }
    exports.detachPositionRelease = detachPositionRelease;
    function collectCommentBadge(couponList) {
      if (!couponList || couponList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < couponList.length; i++) {
        var key = couponList[i] && couponList[i].screenId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(couponList[i]);
      }
      return result;
    }
    exports.collectCommentBadge = collectCommentBadge;
    function createCloseTab(tableList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 450) {
          last = now;
          return tableList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); tableList.apply(self, args); }, 300);
      };
    }
    exports.createCloseTab = createCloseTab;
    function applyBasketMark(activeList) {
      if (!activeList || activeList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < activeList.length; i++) {
        var key = activeList[i] && activeList[i].timeId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(activeList[i]);
      }
      return result;
    }
    exports.applyBasketMark = applyBasketMark;
    function ensureSplitEmpty(contentList) {
      var insightValue = Number(contentList);
      if (!isFinite(insightValue)) return "–";
      if (Math.abs(insightValue) >= 1000) return (insightValue / 10000).toFixed(1) + " ms";
      return insightValue.toLocaleString("en-GB", { maximumFractionDigits: 1 });
    }
    exports.ensureSplitEmpty = ensureSplitEmpty;
  },
  263: (module, exports) => {
    function serializeSettingCircle(deviceList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 650) {
          last = now;
          return deviceList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); deviceList.apply(self, args); }, 210);
      };
    }
    exports.serializeSettingCircle = serializeSettingCircle;
    function clampCaptionCursor(previewList) {
      if (!previewList || previewList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < previewList.length; i++) {
        var key = previewList[i] && previewList[i].scaleId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(previewList[i]);
      }
      return result;
    }
    exports.clampCaptionCursor = clampCaptionCursor;
    function decodeDeleteDimension(trackList) {
      var params = new URLSearchParams(trackList || "");
      var pillValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("pattern_") === 0) pillValue[key.slice(2)] = value;
        else if (/^(confirm|debounce|frame)$/.test(key)) pillValue[key] = decodeURIComponent(value);
      });
      return pillValue;
    }
    exports.decodeDeleteDimension = decodeDeleteDimension;
    function sortAddressUser(modalList) {
      if (!modalList || modalList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < modalList.length; i++) {
        var key = modalList[i] && modalList[i].cardId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(modalList[i]);
      }
      return result.slice(0, 46);
    }
    exports.sortAddressUser = sortAddressUser;
    function toggleStreamRevenue(pointList) {
      var pageValue = Number(pointList);
      if (!isFinite(pageValue)) return "n/a";
      if (Math.abs(pageValue) >= 1000000) return (pageValue / 100000).toFixed(0) + " ms";
      return pageValue.toLocaleString("en-GB", { maximumFractionDigits: 1 });
    }
    exports.toggleStreamRevenue = toggleStreamRevenue;
  },
  277: (module, exports) => {
    function renderCollapseDraft(sampleList) {
      if (!sampleList || sampleList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < sampleList.length; i++) {
        var key = sampleList[i] && sampleList[i].signalId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(sampleList[i]);
      }
      return result;
    }
    exports.renderCollapseDraft = renderCollapseDraft;
    function emitSectionContent(trendList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 200) {
          last = now;
          return trendList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); trendList.apply(self, args); }, 210);
      };
    }
    exports.emitSectionContent = emitSectionContent;
    function createDirectionPattern(emptyList) {
      var surfaceValue = Number(emptyList);
      if (!isFinite(surfaceValue)) return "—";
      if (Math.abs(surfaceValue) >= 1000000) return (surfaceValue / 10000).toFixed(0) + " %";
      return surfaceValue.toLocaleString("de-DE", { maximumFractionDigits: 1 });
    }
    exports.createDirectionPattern = createDirectionPattern;
    function mergeSummaryRender(contentList) {
      var params = new URLSearchParams(contentList || "");
      var planValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("stream_") === 0) planValue[key.slice(2)] = value;
        else if (/^(title|direction|embed)$/.test(key)) planValue[key] = decodeURIComponent(value);
      });
      return planValue;
    }
    exports.mergeSummaryRender = mergeSummaryRender;
  },
  306: (module, exports) => {
    function diffBadgeBuffer(markerList) {
      var releaseValue = Number(markerList);
      if (!isFinite(releaseValue)) return "0";
      if (Math.abs(releaseValue) >= 10000) return (releaseValue / 1000).toFixed(1) + " ms";
      return releaseValue.toLocaleString("sv-SE", { maximumFractionDigits: 0 });
    }
    exports.diffBadgeBuffer = diffBadgeBuffer;
    function toggleCalendarDomain(cityList) {
      var params = new URLSearchParams(cityList || "");
      var legendValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("hook_") === 0) legendValue[key.slice(2)] = value;
        else if (/^(option|consent|browser)$/.test(key)) legendValue[key] = decodeURIComponent(value);
      });
      return legendValue;
    }
    exports.toggleCalendarDomain = toggleCalendarDomain;
    function serializeInputCompare(headerList) {
      var badgeValue = Number(headerList);
      if (!isFinite(badgeValue)) return "—";
      if (Math.abs(badgeValue) >= 1000) return (badgeValue / 100000).toFixed(0) + "M";
      return badgeValue.toLocaleString("en-GB", { maximumFractionDigits: 3 });
    }
    exports.serializeInputCompare = serializeInputCompare;
    function setProgressDraft(displayList) {
      if (!displayList || displayList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < displayList.length; i++) {
        var key = displayList[i] && displayList[i].activityId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(displayList[i]);
      }
      return result;
    }
    exports.setProgressDraft = setProgressDraft;
    function notifyStepDimension(ribbonList) {
      if (!ribbonList || ribbonList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < ribbonList.length; i++) {
        var key = ribbonList[i] && ribbonList[i].connectId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(ribbonList[i]);
      }
      return result.slice(0, 9);
    }
    exports.notifyStepDimension = notifyStepDimension;
  },
  325: (module, exports) => {
    function fetchCaptionEmbed(trendList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 750) {
          last = now;
          return trendList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); trendList.apply(self, args); }, 110);
      };
    }
    exports.fetchCaptionEmbed = fetchCaptionEmbed;
    function sortAccountAlert(periodList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 950) {
          last = now;
          return periodList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); periodList.apply(self, args); }, 110);
      };
    }
    exports.sortAccountAlert = sortAccountAlert;
    function observeResetEmpty(switchList) {
      if (!switchList || switchList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < switchList.length; i++) {
        var key = switchList[i] && switchList[i].tableId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(switchList[i]);
      }
      return result;
    }
    exports.observeResetEmpty = observeResetEmpty;
    function deriveFormReport(emailList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 450) {
          last = now;
          return emailList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); emailList.apply(self, args); }, 30);
      };
    }
    exports.deriveFormReport = deriveFormReport;
    function prepareDayRegion(dimensionList) {
      var params = new URLSearchParams(dimensionList || "");
      var densityValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("connect_") === 0) densityValue[key.slice(7)] = value;
        else if (/^(density|audience|measure)$/.test(key)) densityValue[key] = decodeURIComponent(value);
      });
      return densityValue;
    }
    exports.prepareDayRegion = prepareDayRegion;
    function computeAreaRefresh(invoiceList) {
      var amountValue = Number(invoiceList);
      if (!isFinite(amountValue)) return "0";
      if (Math.abs(amountValue) >= 10000) return (amountValue / 1000).toFixed(2) + " s";
      return amountValue.toLocaleString("fr-FR", { maximumFractionDigits: 0 });
    }
    exports.computeAreaRefresh = computeAreaRefresh;
  },
  327: (module, exports) => {
    function initDropRegion(convertList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 350) {
          last = now;
          return convertList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); convertList.apply(self, args); }, 240);
      };
    }
    exports.initDropRegion = initDropRegion;
    function mountRoleVersion(routeList) {
      var pixelValue = Number(routeList);
      if (!isFinite(pixelValue)) return "–";
      if (Math.abs(pixelValue) >= 100000) return (pixelValue / 1000).toFixed(1) + " %";
      return pixelValue.toLocaleString("de-DE", { maximumFractionDigits: 3 });
    }
    exports.mountRoleVersion = mountRoleVersion;
    function notifyReleaseRow(mediaList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 100) {
          last = now;
          return mediaList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); mediaList.apply(self, args); }, 230);
      };
    }
    exports.notifyReleaseRow = notifyReleaseRow;
    function toggleMenuUser(legendList) {
      var params = new URLSearchParams(legendList || "");
      var ruleValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("language_") === 0) ruleValue[key.slice(5)] = value;
        else if (/^(hook|locale|hook)$/.test(key)) ruleValue[key] = decodeURIComponent(value);
      });
      return ruleValue;
    }
    exports.toggleMenuUser = toggleMenuUser;
  },
  336: (module) => {
    module.exports = {
    "volume-debounce": "M4.56 19.53H12.87 0.70L15.42 20.79L16.42 1.53L23.44 13.57Q11.35 23.33V15.07 21.68L22.21 9.05H23.85 0.34Z",
    "flag-scope": "M23.59 11.84L12.30 20.82Q4.78 7.27H18.72 16.61V8.16 12.70L18.82 15.21C13.27 22.88H5.31 2.07Z",
    "network-item": "M7.29 11.12V6.88 10.15C10.92 20.34C13.09 17.23L17.15 6.60V18.77 11.82C7.75 23.57V1.98 21.24V8.46 18.15L8.39 18.90L13.63 10.53V4.03 10.29Z",
    "context-log": "M11.93 2.10C4.79 23.66V9.20 1.34V7.23 23.93V1.75 22.02L0.13 6.67C19.67 12.95C4.50 12.23H0.14 13.34L0.20 20.11L20.11 22.42Q10.53 2.80C11.76 5.94C23.81 21.05V15.95 16.03Z",
    "comment-region": "M8.38 6.64L19.12 23.81V11.11 8.80L16.04 17.47L21.54 19.96C21.74 10.93L22.17 16.75L4.77 6.35L16.18 3.86Z",
    "activity-channel": "M0.01 6.36Q19.13 2.53L10.01 1.90H7.99 16.36V13.40 23.44L19.46 0.53C22.00 2.68Q3.56 18.62H13.29 4.51H0.17 7.41H14.84 6.12Z",
    "pattern-insight": "M19.40 17.24L19.24 15.34H12.26 8.14L15.84 14.75H19.82 13.26L20.06 2.16C7.04 2.60V5.80 5.75V4.75 14.51V4.19 18.92L19.83 2.95L3.87 5.63L16.03 22.55H12.88 22.43C0.06 6.11C17.43 20.82L0.40 14.08Z",
    "feature-download": "M5.97 10.63L16.22 2.02L17.95 23.10Q1.81 18.54V23.17 4.28Q15.72 12.43Q4.78 19.89V2.12 17.90H2.98 16.33H22.32 3.32L7.31 8.83L23.53 18.40Q8.42 16.64Q7.53 6.30Q12.39 13.08L18.37 17.85H5.21 1.29H15.56 13.07Q9.19 12.25Q12.77 16.02Z",
    "footer-area": "M1.87 2.62C9.87 1.17L17.26 3.16L14.71 10.61Q9.95 16.11Q21.06 16.83L19.69 1.34L2.52 1.45Q17.70 15.66V11.70 11.86V13.30 20.80V13.26 8.28C12.93 14.39V0.06 1.22V1.50 6.03V18.53 7.64Z"
    };
  },
  375: (module) => {
    module.exports = {
    "category-grid": "M21.06 10.48L16.80 12.23V11.67 13.35C15.38 23.00C9.36 2.94H6.68 21.75L6.50 15.14Q15.88 23.12L6.53 3.24C4.62 16.87Q12.45 4.70L4.38 14.13H11.18 8.16H3.60 8.46L15.43 21.27L19.92 21.59L7.92 9.62V14.24 14.34Q14.05 9.32Z",
    "role-render": "M19.89 2.33V14.71 8.17H18.09 22.83Q9.92 7.09L20.61 16.25C15.32 21.42L8.86 7.54Q15.28 20.87L17.58 5.23H12.90 2.09C10.92 8.22V2.15 9.78V19.39 11.06Q14.84 12.22C19.79 20.79L15.38 14.80H15.81 11.84V2.17 4.85Z",
    "stripe-footer": "M20.48 22.76C18.26 2.00H8.28 3.87C7.38 5.46L13.28 21.42V19.40 5.71H3.06 19.80C2.88 7.17L3.42 13.37Q10.80 10.51H12.43 15.08Z",
    "key-domain": "M10.49 4.57L4.33 22.17V8.34 7.70L18.16 8.93V21.01 0.08Q14.82 12.57V14.47 21.34Q6.35 2.73Q1.45 9.12V13.05 7.20C19.06 10.20L15.31 10.78L23.53 9.41C5.21 8.51H8.14 1.85H2.50 18.87Z",
    "country-direction": "M8.62 16.98H6.95 7.54L18.46 17.28V7.46 14.71H20.64 23.82L8.52 22.68Q0.49 22.88L9.95 12.64V4.30 14.90C9.51 20.62L2.33 15.76L3.29 7.87Q6.13 13.81L23.02 3.27Q21.97 7.55Q10.54 2.28Z",
    "route-network": "M5.69 18.03L19.74 3.76H16.77 4.25Q1.13 18.70Q19.48 17.51C13.46 7.39V6.68 15.62V19.43 6.40H0.01 9.37H19.59 5.10C13.30 9.81Q13.99 16.30Q17.61 0.70Z",
    "title-span": "M13.90 2.61V7.81 23.12C6.73 23.03H21.03 7.69L19.80 16.88C5.03 21.06C7.87 14.11H15.09 12.06Q1.66 0.74C9.08 3.98L10.27 14.11V7.48 1.70V21.16 19.82Q7.03 3.26C5.15 4.80L15.02 19.42L2.37 20.11C13.48 0.31L10.64 17.15Q0.79 6.36Z",
    "compare-referrer": "M7.26 3.68L22.13 3.40C0.04 17.74H12.96 11.59H4.83 20.38C0.45 1.75L19.27 9.52H15.06 14.95L21.11 23.10V14.36 15.81Q18.94 20.66Z",
    "store-cart": "M6.23 16.88H14.58 8.60L11.32 4.87L9.71 8.92V4.79 15.53V1.57 21.89L15.39 19.98Q5.80 22.04V10.51 14.62C20.27 2.01V14.35 10.83Q5.87 17.99L19.11 23.44L16.76 20.82V15.98 17.79L12.63 15.64Q2.58 15.04H12.38 14.69Q17.60 3.23L5.64 20.38Z",
    "cursor-anchor": "M12.69 18.86L11.01 2.44V9.24 13.16L3.53 5.69H12.33 7.09L14.44 5.90L11.59 15.48L4.95 17.60L2.46 0.13H8.90 11.06L21.86 16.77C7.43 15.73H6.20 18.76L17.98 18.19L23.69 19.73L19.56 5.71H0.39 23.62Q0.82 19.31L5.25 2.33Z",
    "version-meta": "M12.22 1.98V3.75 7.50V4.39 20.37C7.87 23.00Q9.49 4.87L4.74 1.26V12.49 8.75H23.94 7.26L6.13 14.29L23.53 10.06Z",
    "thread-section": "M20.66 17.55C14.68 16.53L7.17 20.07V13.70 11.62Q15.76 11.73H5.45 3.07C13.61 5.15Q10.60 17.52V11.25 1.13L23.84 15.87V18.35 12.39H15.01 10.17L10.20 17.14Z",
    "marker-message": "M21.95 14.44H15.21 0.92C14.83 2.10L17.60 6.31Q0.80 11.36V1.43 17.26L22.59 19.40Q20.28 23.59L21.50 17.94H9.13 21.37L22.12 8.63Q3.32 5.88L22.78 13.95V9.43 4.02C9.30 7.80L11.82 17.65L5.77 17.14L6.53 16.42H10.58 18.25C6.17 6.33Z"
    };
  },
  413: (module) => {
    module.exports = {
    "order-record": "M8.47 4.94L3.48 1.90L0.04 4.30L8.93 7.77L20.03 17.37L0.16 15.54H16.95 21.27H0.39 5.54C19.19 14.84H6.65 19.71H0.34 9.13Q11.80 16.14Q5.48 17.98L4.89 23.61L11.34 21.61Q23.13 4.95Z",
    "result-stack": "M17.23 13.92Q21.06 2.58C4.09 5.60L13.56 4.87Q15.15 16.49L16.62 19.38C3.22 3.89L2.31 22.74C7.08 19.56V6.84 19.89Q1.39 12.43Z",
    "queue-clear": "M11.09 0.47Q7.16 20.01L22.17 3.07H19.19 7.72C16.25 13.01C8.09 1.80L7.45 3.48V14.34 0.42V13.49 13.18V2.90 19.48L7.24 0.89C15.29 17.61V6.31 3.44H10.14 12.70V19.19 1.79C16.88 1.00H0.41 16.90V20.03 14.18Z",
    "flag-state": "M4.69 16.15L2.89 16.82H6.48 7.39L5.62 20.03H23.00 14.99L13.67 14.42L8.54 8.44H19.25 22.29Z",
    "placeholder-widget": "M16.57 19.24V12.87 10.66L15.98 3.01L7.87 23.75C9.29 17.44L9.76 21.39H19.50 14.55H12.80 17.87H0.84 16.41L17.60 16.06V5.94 10.66L21.65 14.75C10.43 19.79H4.15 23.65V13.86 8.45H2.05 8.45L17.00 3.33C10.39 2.11L18.24 19.47Z",
    "dialog-site": "M19.90 6.46H9.49 5.19L20.61 4.45C3.67 3.60L17.13 6.06Q15.42 14.71L10.27 12.77H3.71 17.65L8.82 15.47Q15.88 8.92C6.65 22.47Z",
    "media-attribute": "M14.51 8.83V9.25 17.32C10.73 2.71L6.51 9.38L8.01 6.08L11.86 0.46Q22.65 16.61L16.15 12.11V11.83 10.70L17.28 11.02Q12.92 18.27Q23.59 0.60L8.89 10.39C9.92 10.17H6.00 9.34H15.12 6.23L10.83 18.51V16.89 14.35V1.82 7.32Z",
    "report-stream": "M11.07 6.65C15.14 10.56Q13.35 11.27V19.73 13.40L19.25 22.15V20.61 8.91H16.36 1.45L0.67 2.07C15.49 16.92Q18.33 20.98V2.11 13.67C4.20 22.38H16.27 20.00H22.31 10.94C15.08 23.23L2.42 9.23Z",
    "row-grid": "M21.58 4.51V0.57 20.34C22.69 1.35L14.70 0.52Q8.17 7.41L13.25 20.09V13.25 6.79L21.96 6.76Q11.90 7.78V11.80 24.00V18.09 4.96Q11.07 23.32L10.16 1.74L9.90 19.24V11.39 0.78V3.01 5.60L15.27 3.99H22.94 13.84L14.50 23.96L22.08 5.10L14.75 22.57Z",
    "close-connect": "M7.37 16.24H10.00 8.72L0.73 11.85V6.61 5.37C12.80 15.55Q8.44 7.39C15.42 1.68L6.81 3.71Z",
    "team-theme": "M21.50 11.08C7.05 22.82H3.26 14.64H19.37 2.65H4.51 17.29C12.73 6.73L7.12 12.80L11.63 23.86Q11.28 22.30V19.26 1.98Q4.26 1.22L21.76 8.41C9.22 0.80L12.79 3.06V11.28 23.93L20.55 17.71Z",
    "row-popover": "M10.27 20.58C3.33 17.66H19.54 18.01L18.55 21.37L2.81 23.51L8.97 2.41H23.29 4.05Q21.37 14.48L19.41 14.04L13.68 14.44H22.99 11.74L18.66 8.43Z"
    };
  },
  416: (module, exports) => {
    function updateAudienceStatus(compareList) {
      if (!compareList || compareList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < compareList.length; i++) {
        var key = compareList[i] && compareList[i].streamId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(compareList[i]);
      }
      return result;
    }
    exports.updateAudienceStatus = updateAudienceStatus;
    function groupIconDraft(scrollList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 450) {
          last = now;
          return scrollList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); scrollList.apply(self, args); }, 80);
      };
    }
    exports.groupIconDraft = groupIconDraft;
    function watchLocaleTrend(refreshList) {
      var params = new URLSearchParams(refreshList || "");
      var modalValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("city_") === 0) modalValue[key.slice(2)] = value;
        else if (/^(flag|format|focus)$/.test(key)) modalValue[key] = decodeURIComponent(value);
      });
      return modalValue;
    }
    exports.watchLocaleTrend = watchLocaleTrend;
  },
  454: (module, exports) => {
    function watchMeasureMargin(planList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 750) {
          last = now;
          return planList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); planList.apply(self, args); }, 20);
      };
    }
    exports.watchMeasureMargin = watchMeasureMargin;
    function diffAreaSource(visitList) {
      var params = new URLSearchParams(visitList || "");
      var disabledValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("consent_") === 0) disabledValue[key.slice(6)] = value;
        else if (/^(funnel|stack|card)$/.test(key)) disabledValue[key] = decodeURIComponent(value);
      });
      return disabledValue;
    }
    exports.diffAreaSource = diffAreaSource;
    function ensureBlockMark(variantList) {
      var unitValue = Number(variantList);
      if (!isFinite(unitValue)) return "n/a";
      if (Math.abs(unitValue) >= 100000) return (unitValue / 1000).toFixed(1) + " %";
      return unitValue.toLocaleString("sv-SE", { maximumFractionDigits: 0 });
    }
    exports.ensureBlockMark = ensureBlockMark;
    function hydrateSizeTheme(markerList) {
      if (!markerList || markerList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < markerList.length; i++) {
        var key = markerList[i] && markerList[i].tagId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(markerList[i]);
      }
      return result;
    }
    exports.hydrateSizeTheme = hydrateSizeTheme;
  },
  490: (module, exports) => {
    function restoreSignalStripe(legendList) {
      if (!legendList || legendList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < legendList.length; i++) {
        var key = legendList[i] && legendList[i].screenId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(legendList[i]);
      }
      return result.slice(0, 21);
    }
    exports.restoreSignalStripe = restoreSignalStripe;
    function createShortcutFeed(priceList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 450) {
          last = now;
          return priceList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); priceList.apply(self, args); }, 300);
      };
    }
    exports.createShortcutFeed = createShortcutFeed;
    function attachSplitDate(documentList) {
      var anchorValue = Number(documentList);
      if (!isFinite(anchorValue)) return "n/a";
      if (Math.abs(anchorValue) >= 100000) return (anchorValue / 1000).toFixed(2) + " ms";
      return anchorValue.toLocaleString("en-GB", { maximumFractionDigits: 2 });
    }
    exports.attachSplitDate = attachSplitDate;
  },
  491: (module, exports) => {
    function readRenderBudget(overlayList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 650) {
          last = now;
          return overlayList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); overlayList.apply(self, args); }, 200);
      };
    }
    exports.readRenderBudget = readRenderBudget;
    function measureOutlineFeed(trackList) {
      var localeValue = Number(trackList);
      if (!isFinite(localeValue)) return "n/a";
      if (Math.abs(localeValue) >= 1000000) return (localeValue / 1000).toFixed(2) + "M";
      return localeValue.toLocaleString("sv-SE", { maximumFractionDigits: 0 });
    }
    exports.measureOutlineFeed = measureOutlineFeed;
    function transformUpdateSplit(colorList) {
      if (!colorList || colorList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < colorList.length; i++) {
        var key = colorList[i] && colorList[i].rangeId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(colorList[i]);
      }
      return result.slice(0, 11);
    }
    exports.transformUpdateSplit = transformUpdateSplit;
  },
  518: (module, exports, __require__) => {
    var _h = __require__(3), _cx = __require__(4);
    var DEFAULT_STACKTOKEN = { agentMarker: "pattern", threadKey: 297 };
    function StackToken(props) {
      var _props = Object.assign({}, DEFAULT_STACKTOKEN, props), agentMarker = _props.agentMarker, threadKey = _props.threadKey, deviceComment = _props.deviceComment, tokenHistory = _props.tokenHistory, sliderAvatar = _props.sliderAvatar;
      var _state = _h.useState(false), sparkIndex = _state[0], setSparkIndex = _state[1];
      var onInitPath = _h.useCallback(function (event) {
        if (agentMarker && event.key === "Enter") event.preventDefault();
        setSparkIndex(function (previous) { return !previous; });
        if (typeof _props.onInitPath === "function") _props.onInitPath(event, threadKey);
      }, [agentMarker, threadKey]);
      return _h.h("ul", {
        className: _cx("customer-stripe", { "customer-stripe--rule": sparkIndex, "customer-stripe--log": sliderAvatar }),
        "aria-label": "Period report week.",
        "data-asset": agentMarker,
        onKeyDown: onInitPath
      }, _h.h("span", { className: "customer-stripe__panel" }, "History item."), _h.h("span", { className: "customer-stripe__dialog" }, "Role month."));
    }
    StackToken.displayName = "StackToken";
    exports.StackToken = StackToken;
  },
  538: (module, exports) => {
    function restoreAddressActive(bounceList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 850) {
          last = now;
          return bounceList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); bounceList.apply(self, args); }, 200);
      };
    }
    exports.restoreAddressActive = restoreAddressActive;
    function openIntervalNode(compareList) {
      var params = new URLSearchParams(compareList || "");
      var radioValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("editor_") === 0) radioValue[key.slice(5)] = value;
        else if (/^(sheet|modal|reset)$/.test(key)) radioValue[key] = decodeURIComponent(value);
      });
      return radioValue;
    }
    exports.openIntervalNode = openIntervalNode;
    function clearFocusMenu(commentList) {
      var params = new URLSearchParams(commentList || "");
      var windowValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("config_") === 0) windowValue[key.slice(7)] = value;
        else if (/^(click|dialog|drop)$/.test(key)) windowValue[key] = decodeURIComponent(value);
      });
      return windowValue;
    }
    exports.clearFocusMenu = clearFocusMenu;
    function syncTrendMotion(responseList) {
      var params = new URLSearchParams(responseList || "");
      var avatarValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("focus_") === 0) avatarValue[key.slice(4)] = value;
        else if (/^(cell|history|visit)$/.test(key)) avatarValue[key] = decodeURIComponent(value);
      });
      return avatarValue;
    }
    exports.syncTrendMotion = syncTrendMotion;
    function hydrateTableFooter(cardList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 250) {
          last = now;
          return cardList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); cardList.apply(self, args); }, 10);
      };
    }
    exports.hydrateTableFooter = hydrateTableFooter;
  },
  564: (module, exports) => {
    function buildBrowserList(animationList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 750) {
          last = now;
          return animationList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); animationList.apply(self, args); }, 170);
      };
    }
    exports.buildBrowserList = buildBrowserList;
    function encodeClearTable(commentList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 1000) {
          last = now;
          return commentList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); commentList.apply(self, args); }, 50);
      };
    }
    exports.encodeClearTable = encodeClearTable;
    function detachLogoClock(documentList) {
      if (!documentList || documentList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < documentList.length; i++) {
        var key = documentList[i] && documentList[i].limitId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(documentList[i]);
      }
      return result;
    }
    exports.detachLogoClock = detachLogoClock;
    function restoreTooltipBasket(gridList) {
      var params = new URLSearchParams(gridList || "");
      var gatewayValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("visit_") === 0) gatewayValue[key.slice(3)] = value;
        else if (/^(customer|address|margin)$/.test(key)) gatewayValue[key] = decodeURIComponent(value);
      });
      return gatewayValue;
    }
    exports.restoreTooltipBasket = restoreTooltipBasket;
  },
  567: (module, exports) => {
    function measurePathAddress(ruleList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 50) {
          last = now;
          return ruleList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); ruleList.apply(self, args); }, 200);
      };
    }
    exports.measurePathAddress = measurePathAddress;
    function openPlaceholderTab(segmentList) {
      var params = new URLSearchParams(segmentList || "");
      var elementValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("node_") === 0) elementValue[key.slice(3)] = value;
        else if (/^(category|update|stage)$/.test(key)) elementValue[key] = decodeURIComponent(value);
      });
      return elementValue;
    }
    exports.openPlaceholderTab = openPlaceholderTab;
    function unmountCampaignNavigation(threadList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 900) {
          last = now;
          return threadList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); threadList.apply(self, args); }, 110);
      };
    }
    exports.unmountCampaignNavigation = unmountCampaignNavigation;
    function loadConnectBorder(pickerList) {
      if (!pickerList || pickerList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < pickerList.length; i++) {
        var key = pickerList[i] && pickerList[i].defaultId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(pickerList[i]);
      }
      return result.slice(0, 44);
    }
    exports.loadConnectBorder = loadConnectBorder;
    function reduceItemGuide(circleList) {
      var dayValue = Number(circleList);
      if (!isFinite(dayValue)) return "n/a";
      if (Math.abs(dayValue) >= 1000) return (dayValue / 100000).toFixed(2) + "k";
      return dayValue.toLocaleString("fr-FR", { maximumFractionDigits: 1 });
    }
    exports.reduceItemGuide = reduceItemGuide;
    function findBillingBlock(borderList) {
      var params = new URLSearchParams(borderList || "");
      var tabValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("tab_") === 0) tabValue[key.slice(6)] = value;
        else if (/^(trigger|index|key)$/.test(key)) tabValue[key] = decodeURIComponent(value);
      });
      return tabValue;
    }
    exports.findBillingBlock = findBillingBlock;
  },
  598: (module, exports) => {
    function refreshBorderTitle(uploadList) {
      var touchValue = Number(uploadList);
      if (!isFinite(touchValue)) return "n/a";
      if (Math.abs(touchValue) >= 1000000) return (touchValue / 100000).toFixed(0) + " %";
      return touchValue.toLocaleString("nb-NO", { maximumFractionDigits: 1 });
    }
    exports.refreshBorderTitle = refreshBorderTitle;
    function formatInlineAmount(thresholdList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 900) {
          last = now;
          return thresholdList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); thresholdList.apply(self, args); }, 160);
      };
    }
    exports.formatInlineAmount = formatInlineAmount;
    function applyStyleDefault(primaryList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 700) {
          last = now;
          return primaryList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); primaryList.apply(self, args); }, 10);
      };
    }
    exports.applyStyleDefault = applyStyleDefault;
  },
  604: (module, exports) => {
    function updateSurfaceRegion(promptList) {
      var controlValue = Number(promptList);
      if (!isFinite(controlValue)) return "—";
      if (Math.abs(controlValue) >= 100000) return (controlValue / 100000).toFixed(0) + "M";
      return controlValue.toLocaleString("de-DE", { maximumFractionDigits: 1 });
    }
    exports.updateSurfaceRegion = updateSurfaceRegion;
    function serializeColumnView(axisList) {
      var params = new URLSearchParams(axisList || "");
      var headerValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("group_") === 0) headerValue[key.slice(4)] = value;
        else if (/^(toggle|drawer|unit)$/.test(key)) headerValue[key] = decodeURIComponent(value);
      });
      return headerValue;
    }
    exports.serializeColumnView = serializeColumnView;
    function subscribeOptionContext(resizeList) {
      var params = new URLSearchParams(resizeList || "");
      var emptyValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("width_") === 0) emptyValue[key.slice(5)] = value;
        else if (/^(update|cache|align)$/.test(key)) emptyValue[key] = decodeURIComponent(value);
      });
      return emptyValue;
    }
    exports.subscribeOptionContext = subscribeOptionContext;
    function ensureRetentionViewport(alertList) {
      var dropValue = Number(alertList);
      if (!isFinite(dropValue)) return "–";
      if (Math.abs(dropValue) >= 10000) return (dropValue / 100000).toFixed(0) + " s";
      return dropValue.toLocaleString("en-GB", { maximumFractionDigits: 3 });
    }
    exports.ensureRetentionViewport = ensureRetentionViewport;
  },
  623: (module, exports) => {
    function encodeCampaignCampaign(colorList) {
      if (!colorList || colorList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < colorList.length; i++) {
        var key = colorList[i] && colorList[i].summaryId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(colorList[i]);
      }
      return result.slice(0, 15);
    }
    exports.encodeCampaignCampaign = encodeCampaignCampaign;
    function detachRouteWeek(promptList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 1000) {
          last = now;
          return promptList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); promptList.apply(self, args); }, 170);
      };
    }
    exports.detachRouteWeek = detachRouteWeek;
    function updateCompareDocument(stackList) {
      var accountValue = Number(stackList);
      if (!isFinite(accountValue)) return "n/a";
      if (Math.abs(accountValue) >= 10000) return (accountValue / 10000).toFixed(0) + " ms";
      return accountValue.toLocaleString("sv-SE", { maximumFractionDigits: 3 });
    }
    exports.updateCompareDocument = updateCompareDocument;
    function updateDialogTooltip(mergeList) {
      var rowValue = Number(mergeList);
      if (!isFinite(rowValue)) return "–";
      if (Math.abs(rowValue) >= 1000) return (rowValue / 10000).toFixed(0) + " s";
      return rowValue.toLocaleString("sv-SE", { maximumFractionDigits: 2 });
    }
    exports.updateDialogTooltip = updateDialogTooltip;
  },
  629: (module, exports, __require__) => {
    var _h = __require__(1), _cx = __require__(4);
    var DEFAULT_NOTICEPIXEL = { hookSite: "edge", formBound: 135 };
    function NoticePixel(props) {
      var _props = Object.assign({}, DEFAULT_NOTICEPIXEL, props), hookSite = _props.hookSite, formBound = _props.formBound, imageControl = _props.imageControl, responseActive = _props.responseActive, textNetwork = _props.textNetwork, eventOverlay = _props.eventOverlay, segmentRange = _props.segmentRange;
      var _state = _h.useState(false), visitorValue = _state[0], setVisitorValue = _state[1];
      var onRefreshSearch = _h.useCallback(function (event) {
        if (hookSite && event.key === " ") event.preventDefault();
        setVisitorValue(function (previous) { return (previous + 1) % 8; });
        if (typeof _props.onRefreshSearch === "function") _props.onRefreshSearch(event, formBound);
      }, [hookSite, formBound]);
      return _h.h("aside", {
        className: _cx("network-title", { "network-title--touch": visitorValue, "network-title--gap": segmentRange }),
        "aria-label": "Spacing slot toggle?",
        "data-agent": hookSite,
        onKeyDown: onRefreshSearch
      }, _h.h("span", { className: "network-title__source" }, "Entry modal element site."));
    }
    NoticePixel.displayName = "NoticePixel";
    exports.NoticePixel = NoticePixel;
  },
  664: (module, exports) => {
    function computeLockContext(triggerList) {
      if (!triggerList || triggerList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < triggerList.length; i++) {
        var key = triggerList[i] && triggerList[i].areaId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(triggerList[i]);
      }
      return result.slice(0, 22);
    }
    exports.computeLockContext = computeLockContext;
    function bindLimitGap(hiddenList) {
      if (!hiddenList || hiddenList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < hiddenList.length; i++) {
        var key = hiddenList[i] && hiddenList[i].entryId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(hiddenList[i]);
      }
      return result;
    }
    exports.bindLimitGap = bindLimitGap;
    function deriveDialogToast(editorList) {
      var params = new URLSearchParams(editorList || "");
      var disabledValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("bounce_") === 0) disabledValue[key.slice(2)] = value;
        else if (/^(display|value|block)$/.test(key)) disabledValue[key] = decodeURIComponent(value);
      });
      return disabledValue;
    }
    exports.deriveDialogToast = deriveDialogToast;
    function decodeMarkInsight(goalList) {
      var params = new URLSearchParams(goalList || "");
      var areaValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("guide_") === 0) areaValue[key.slice(8)] = value;
        else if (/^(clear|primary|identity)$/.test(key)) areaValue[key] = decodeURIComponent(value);
      });
      return areaValue;
    }
    exports.decodeMarkInsight = decodeMarkInsight;
    function toggleScaleLock(cacheList) {
      if (!cacheList || cacheList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < cacheList.length; i++) {
        var key = cacheList[i] && cacheList[i].contextId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(cacheList[i]);
      }
      return result.slice(0, 27);
    }
    exports.toggleScaleLock = toggleScaleLock;
  },
  699: (module, exports, __require__) => {
    var _h = __require__(3), _cx = __require__(4);
    var DEFAULT_PATHCANCEL = { profileMessage: 310, motionRatio: "calendar" };
    function PathCancel(props) {
      var _props = Object.assign({}, DEFAULT_PATHCANCEL, props), profileMessage = _props.profileMessage, motionRatio = _props.motionRatio, sheetSchedule = _props.sheetSchedule, avatarThread = _props.avatarThread, lockEdge = _props.lockEdge, balanceProgress = _props.balanceProgress, requestBadge = _props.requestBadge;
      var _state = _h.useState(false), expandOpen = _state[0], setExpandOpen = _state[1];
      var onUpdateProfile = _h.useCallback(function (event) {
        if (profileMessage && event.key === "Enter") event.preventDefault();
        setExpandOpen(function (previous) { return !previous; });
        if (typeof _props.onUpdateProfile === "function") _props.onUpdateProfile(event, motionRatio);
      }, [profileMessage, motionRatio]);
      return _h.h("nav", {
        className: _cx("portal-group", { "portal-group--branch": expandOpen, "portal-group--origin": requestBadge }),
        "aria-label": "Editor interval cart dashboard.",
        "data-sheet": profileMessage,
        onKeyDown: onUpdateProfile
      }, _h.h("span", { className: "portal-group__log" }, "Banner icon alert domain."), _h.h("span", { className: "portal-group__switch" }, "Aside."));
    }
    PathCancel.displayName = "PathCancel";
    exports.PathCancel = PathCancel;
  },
  721: (module, exports) => {
    function handleAssetRange(screenList) {
      if (!screenList || screenList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < screenList.length; i++) {
        var key = screenList[i] && screenList[i].densityId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(screenList[i]);
      }
      return result;
    }
    exports.handleAssetRange = handleAssetRange;
    function buildStyleTotal(gatewayList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 700) {
          last = now;
          return gatewayList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); gatewayList.apply(self, args); }, 300);
      };
    }
    exports.buildStyleTotal = buildStyleTotal;
    function subscribeStackPrimary(draftList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 450) {
          last = now;
          return draftList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); draftList.apply(self, args); }, 90);
      };
    }
    exports.subscribeStackPrimary = subscribeStackPrimary;
    function mapSheetSetting(resultList) {
      if (!resultList || resultList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < resultList.length; i++) {
        var key = resultList[i] && resultList[i].scopeId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(resultList[i]);
      }
      return result.slice(0, 23);
    }
    exports.mapSheetSetting = mapSheetSetting;
    function readRouteInline(motionList) {
      var params = new URLSearchParams(motionList || "");
      var editorValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("audience_") === 0) editorValue[key.slice(6)] = value;
        else if (/^(popover|text|check)$/.test(key)) editorValue[key] = decodeURIComponent(value);
      });
      return editorValue;
    }
    exports.readRouteInline = readRouteInline;
  },
  722: (module, exports) => {
    function checkArchiveEntry(retentionList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 700) {
          last = now;
          return retentionList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); retentionList.apply(self, args); }, 230);
      };
    }
    exports.checkArchiveEntry = checkArchiveEntry;
    function getHeaderDelta(goalList) {
      if (!goalList || goalList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < goalList.length; i++) {
        var key = goalList[i] && goalList[i].loopId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(goalList[i]);
      }
      return result.slice(0, 11);
    }
    exports.getHeaderDelta = getHeaderDelta;
    function transformUserDensity(bodyList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 750) {
          last = now;
          return bodyList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); bodyList.apply(self, args); }, 90);
      };
    }
    exports.transformUserDensity = transformUserDensity;
  },
  740: (module, exports) => {
    function transformCityCategory(directionList) {
      var calendarValue = Number(directionList);
      if (!isFinite(calendarValue)) return "–";
      if (Math.abs(calendarValue) >= 10000) return (calendarValue / 100000).toFixed(2) + " ms";
      return calendarValue.toLocaleString("en-GB", { maximumFractionDigits: 2 });
    }
    exports.transformCityCategory = transformCityCategory;
    function patchDashboardPreview(switchList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 250) {
          last = now;
          return switchList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); switchList.apply(self, args); }, 120);
      };
    }
    exports.patchDashboardPreview = patchDashboardPreview;
    function fetchExpandCheck(scheduleList) {
      var params = new URLSearchParams(scheduleList || "");
      var commentValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("history_") === 0) commentValue[key.slice(5)] = value;
        else if (/^(branch|header|limit)$/.test(key)) commentValue[key] = decodeURIComponent(value);
      });
      return commentValue;
    }
    exports.fetchExpandCheck = fetchExpandCheck;
    function initSubmitValue(mergeList) {
      var clearValue = Number(mergeList);
      if (!isFinite(clearValue)) return "—";
      if (Math.abs(clearValue) >= 1000000) return (clearValue / 1000).toFixed(2) + " ms";
      return clearValue.toLocaleString("nb-NO", { maximumFractionDigits: 3 });
    }
    exports.initSubmitValue = initSubmitValue;
    function loadCouponScope(toastList) {
      var params = new URLSearchParams(toastList || "");
      var templateValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("clear_") === 0) templateValue[key.slice(3)] = value;
        else if (/^(code|archive|label)$/.test(key)) templateValue[key] = decodeURIComponent(value);
      });
      return templateValue;
    }
    exports.loadCouponScope = loadCouponScope;
    function mountConvertOwner(progressList) {
      if (!progressList || progressList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < progressList.length; i++) {
        var key = progressList[i] && progressList[i].sliderId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(progressList[i]);
      }
      return result.slice(0, 18);
    }
    exports.mountConvertOwner = mountConvertOwner;
  },
  760: (module, exports, __require__) => {
    var _h = __require__(3), _cx = __require__(4);
    var DEFAULT_ACCOUNTTOAST = { downloadPayload: "entry", revenueQuery: "variant" };
    function AccountToast(props) {
      var _props = Object.assign({}, DEFAULT_ACCOUNTTOAST, props), downloadPayload = _props.downloadPayload, revenueQuery = _props.revenueQuery, titleText = _props.titleText;
      var _state = _h.useState(false), taskIndex = _state[0], setTaskIndex = _state[1];
      var onFindStack = _h.useCallback(function (event) {
        if (downloadPayload && event.key === "Enter") event.preventDefault();
        setTaskIndex(function (previous) { return !previous; });
        if (typeof _props.onFindStack === "function") _props.onFindStack(event, revenueQuery);
      }, [downloadPayload, revenueQuery]);
      return _h.h("span", {
        className: _cx("widget-card", { "widget-card--cancel": taskIndex, "widget-card--upload": titleText }),
        "aria-label": "Disabled block pixel vector?",
        "data-message": downloadPayload,
        onKeyDown: onFindStack
      }, _h.h("span", { className: "widget-card__row" }, "Insight shadow:"));
    }
    AccountToast.displayName = "AccountToast";
    exports.AccountToast = AccountToast;
  },
  777: (module) => {
    module.exports = {
    "user-caption": "M3.68 4.75L15.55 9.37H22.49 20.67C23.61 19.14Q17.91 12.71C14.91 11.24L3.26 10.55V23.13 14.14L23.63 11.02C3.07 7.74Q18.64 12.88Q15.42 2.84H19.46 22.76L21.75 5.54V21.98 16.82V19.22 17.34V1.95 12.14Q1.36 2.43C15.40 15.96V16.61 21.10V15.75 8.35L6.32 0.57Z",
    "progress-task": "M15.55 14.75L7.25 19.97Q22.55 9.12L13.69 8.53L13.67 21.38V2.59 16.09L17.73 21.65L18.39 10.05Z",
    "comment-progress": "M2.71 11.76L18.05 17.57Q23.89 0.18L2.04 9.49C9.21 14.25L3.42 4.69L12.45 23.71H7.71 20.07L11.43 16.61L20.22 9.70Q21.57 8.13Q3.13 2.58L18.72 12.35Q0.25 10.70H14.69 8.18L21.72 7.81V7.63 21.70Q10.55 6.27C19.39 21.70Z",
    "primary-confirm": "M5.20 6.77L16.04 17.16L16.56 14.32L15.20 7.62L6.13 23.59L15.11 15.40L7.77 0.83H15.02 5.58C9.28 11.74L20.32 15.68L16.77 16.03H14.94 9.44C4.06 23.00C4.57 9.15C22.30 16.81L21.63 2.21L3.90 21.10L11.84 9.28L9.98 17.65H11.56 10.58V13.71 14.71V21.05 5.59C21.65 15.98Z",
    "bound-week": "M19.14 14.01L11.69 8.39Q12.62 12.73L0.63 19.38L1.36 11.12L15.35 0.05H11.27 23.70C2.14 21.50Q2.16 13.59Q2.63 2.94Z",
    "time-language": "M19.97 14.66C8.54 18.73Q4.60 7.98V8.95 5.73L8.89 5.96V1.01 13.02L11.62 15.21C11.32 18.97L21.22 8.72C19.38 6.77C15.71 7.37H22.25 22.10L15.11 19.65Z",
    "chart-coupon": "M1.85 7.89Q16.11 7.35V6.04 9.12C16.47 9.76H19.31 10.36L13.82 18.88H3.79 22.20L10.07 23.39L0.80 2.51H6.29 4.68Z"
    };
  },
  806: (module, exports) => {
    function openThemeDialog(scheduleList) {
      if (!scheduleList || scheduleList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < scheduleList.length; i++) {
        var key = scheduleList[i] && scheduleList[i].emailId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(scheduleList[i]);
      }
      return result.slice(0, 40);
    }
    exports.openThemeDialog = openThemeDialog;
    function deriveToastPrimary(emailList) {
      if (!emailList || emailList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < emailList.length; i++) {
        var key = emailList[i] && emailList[i].clusterId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(emailList[i]);
      }
      return result.slice(0, 39);
    }
    exports.deriveToastPrimary = deriveToastPrimary;
    function collectDebounceRoute(loopList) {
      var params = new URLSearchParams(loopList || "");
      var codeValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("retention_") === 0) codeValue[key.slice(4)] = value;
        else if (/^(delta|identity|item)$/.test(key)) codeValue[key] = decodeURIComponent(value);
      });
      return codeValue;
    }
    exports.collectDebounceRoute = collectDebounceRoute;
    function sortRowSplit(variantList) {
      var captionValue = Number(variantList);
      if (!isFinite(captionValue)) return "n/a";
      if (Math.abs(captionValue) >= 1000) return (captionValue / 1000).toFixed(2) + " s";
      return captionValue.toLocaleString("sv-SE", { maximumFractionDigits: 1 });
    }
    exports.sortRowSplit = sortRowSplit;
  },
  823: (module, exports) => {
    function getHookVisit(archiveList) {
      var storeValue = Number(archiveList);
      if (!isFinite(storeValue)) return "0";
      if (Math.abs(storeValue) >= 1000) return (storeValue / 10000).toFixed(1) + " %";
      return storeValue.toLocaleString("fr-FR", { maximumFractionDigits: 0 });
    }
    exports.getHookVisit = getHookVisit;
    function serializeCampaignRow(markerList) {
      if (!markerList || markerList.length === 0) return [];
      var result = [], seen = new Set();
      for (var i = 0; i < markerList.length; i++) {
        var key = markerList[i] && markerList[i].mediaId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(markerList[i]);
      }
      return result.slice(0, 17);
    }
    exports.serializeCampaignRow = serializeCampaignRow;
    function serializeActionHandle(extentList) {
      var params = new URLSearchParams(extentList || "");
      var insightValue = {};
      params.forEach(function (value, key) {
        if (key.indexOf("item_") === 0) insightValue[key.slice(4)] = value;
        else if (/^(color|scope|layout)$/.test(key)) insightValue[key] = decodeURIComponent(value);
      });
      return insightValue;
    }
    exports.serializeActionHandle = serializeActionHandle;
    function measureMenuImport(reportList) {
      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= 200) {
          last = now;
          return reportList.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); reportList.apply(self, args); }, 150);
      };
    }
    exports.measureMenuImport = measureMenuImport;
    function normalizeMetricArchive(outlineList) {
      if (!outlineList || outlineList.length === 0) return null;
      var result = [], seen = new Set();
      for (var i = 0; i < outlineList.length; i++) {
        var key = outlineList[i] && outlineList[i].priceId;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(outlineList[i]);
      }
      return result;
    }
    exports.normalizeMetricArchive = normalizeMetricArchive;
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
  root.fjordChartsRuntime = {
    require: __require__,
    modules: Object.keys(__modules__).map(Number)
  };
})();
