#!/usr/bin/env node
// Writes the generated files of examples/site: two JavaScript bundles of
// realistic size, the documentation search index, the PNG on the home page
// and the favicon. Everything is derived from a fixed seed and the committed
// pages, so running it again gives the same bytes (the PNG and the icon are
// deflated by the zlib that Node bundles).
//
//   node examples/build-site-assets.js
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
// Seeded, so the bundles never change between runs.
const { random: prng } = require('../test/support/random.js');

const site = path.join(__dirname, 'site');

const WORDS = `account action active activity address agent alert align amount anchor
animation archive area arrow aside asset attribute audience author avatar axis
badge balance banner basket batch billing block board body border bounce bound
branch breadcrumb browser bucket budget buffer button cache calendar campaign
cancel canvas caption card cart category cell channel chart check chip circle
city clear click client clock close cluster code cohort collapse color column
comment compare config confirm connect consent content context control convert
country coupon cursor customer dashboard data date day debounce default delay
delete delta density detail device dialog digest dimension direction disabled
display document domain download draft drawer drop duration edge editor element
email embed empty entry error event expand export extent feature feed field
file filter flag focus footer form format frame funnel gap gateway goal grid
group guide handle header height hidden highlight history hook host hover icon
identity image import index inline input insight interval invoice item key
label language layer layout legend level limit line link list load locale lock
log logo loop margin mark marker measure media menu merge message meta metric
minute mobile modal mode month motion navigation network node notice number
offset option order origin outline overlay owner padding page panel param path
pattern pause payload period picker pill pixel placeholder plan point popover
portal position preview price primary profile progress prompt query queue radio
range rate ratio reader record referrer refresh region release render report
request reset resize response result retention revenue ribbon role root route
row rule sample scale schedule scope screen scroll search section segment select
series session setting shadow sheet shortcut sidebar signal site size slider
slot sort source spacing span spark split stack stage state status step store
stream stripe style submit summary surface switch tab table tag target task
team template tenant text theme thread threshold tick time timeline title toast
toggle token tooltip total touch track trend trigger type unit update upload
user value variant vector version view viewport visit visitor volume week
widget width window word zone`.split(/\s+/);

const VERBS = `apply attach bind build check clamp clear collect compute create decode
derive detach diff emit encode ensure fetch find flush format get group handle
hydrate init load map measure merge mount normalize notify observe open parse
patch pick prepare read reduce refresh register release render resolve restore
schedule select serialize set sort split subscribe sync toggle track transform
unmount update validate watch write`.split(/\s+/);

function generator(seed) {
  const random = prng(seed);
  const int = (n) => Math.floor(random() * n);
  const pick = (list) => list[int(list.length)];
  const cap = (w) => w[0].toUpperCase() + w.slice(1);
  const camel = (...ws) => ws[0] + ws.slice(1).map(cap).join('');
  const kebab = (...ws) => ws.join('-');
  const num = (max, digits) => (random() * max).toFixed(digits);
  const sentence = (min, max) => {
    const n = min + int(max - min + 1);
    const words = Array.from({ length: n }, () => pick(WORDS));
    return cap(words.join(' ')) + pick(['.', '.', '.', '?', ':']);
  };
  return { random, int, pick, cap, camel, kebab, num, sentence };
}

// One module of the UI runtime: a component with its props, class names,
// handlers and labels, in the shape that a bundler emits for JSX.
function componentModule(g, id) {
  const name = g.cap(g.pick(WORDS)) + g.cap(g.pick(WORDS));
  const props = Array.from({ length: 3 + g.int(5) }, () => g.camel(g.pick(WORDS), g.pick(WORDS)));
  const unique = [...new Set(props)];
  const base = g.kebab(g.pick(WORDS), g.pick(WORDS));
  const handler = g.camel('on', g.pick(VERBS), g.pick(WORDS));
  const stateName = g.camel(g.pick(WORDS), g.pick(['open', 'active', 'value', 'index', 'count']));
  const lines = [
    `  ${id}: (module, exports, __require__) => {`,
    `    var _h = __require__(${1 + g.int(3)}), _cx = __require__(4);`,
    `    var DEFAULT_${name.toUpperCase()} = { ${unique
      .slice(0, 2)
      .map((p) => `${p}: ${g.random() < 0.5 ? g.int(400) : JSON.stringify(g.pick(WORDS))}`)
      .join(', ')} };`,
    `    function ${name}(props) {`,
    `      var _props = Object.assign({}, DEFAULT_${name.toUpperCase()}, props), ${unique.map((p) => `${p} = _props.${p}`).join(', ')};`,
    `      var _state = _h.useState(${g.random() < 0.5 ? 'false' : g.int(10)}), ${stateName} = _state[0], set${g.cap(stateName)} = _state[1];`,
    `      var ${handler} = _h.useCallback(function (event) {`,
    `        if (${unique[0]} && event.key === ${JSON.stringify(g.pick(['Enter', 'Escape', 'ArrowDown', 'Tab', ' ']))}) event.preventDefault();`,
    `        set${g.cap(stateName)}(function (previous) { return ${g.random() < 0.5 ? '!previous' : `(previous + 1) % ${2 + g.int(8)}`}; });`,
    `        if (typeof _props.${handler} === "function") _props.${handler}(event, ${unique[1] ?? unique[0]});`,
    `      }, [${unique.slice(0, 2).join(', ')}]);`,
    `      return _h.h("${g.pick(['div', 'section', 'nav', 'ul', 'button', 'label', 'span', 'aside'])}", {`,
    `        className: _cx("${base}", { "${base}--${g.pick(WORDS)}": ${stateName}, "${base}--${g.pick(WORDS)}": ${unique[unique.length - 1]} }),`,
    `        "aria-label": ${JSON.stringify(g.sentence(2, 5))},`,
    `        "data-${g.pick(WORDS)}": ${unique[0]},`,
    `        onKeyDown: ${handler}`,
    `      }, ${Array.from({ length: 1 + g.int(3) }, () => `_h.h("span", { className: "${base}__${g.pick(WORDS)}" }, ${JSON.stringify(g.sentence(1, 4))})`).join(', ')});`,
    `    }`,
    `    ${name}.displayName = "${name}";`,
    `    exports.${name} = ${name};`,
    `  },`,
  ];
  return lines.join('\n');
}

// A module of plain helpers, each a small function with a real body.
function helperModule(g, id) {
  const fns = [];
  for (let i = 0; i < 3 + g.int(4); i += 1) {
    const fn = g.camel(g.pick(VERBS), g.pick(WORDS), g.pick(WORDS));
    const a = g.camel(g.pick(WORDS), 'value');
    const b = g.camel(g.pick(WORDS), 'list');
    const kind = g.int(4);
    let body;
    if (kind === 0) {
      body = `      if (!${b} || ${b}.length === 0) return ${g.random() < 0.5 ? 'null' : '[]'};
      var result = [], seen = new Set();
      for (var i = 0; i < ${b}.length; i++) {
        var key = ${b}[i] && ${b}[i].${g.pick(WORDS)}Id;
        if (key == null || seen.has(key)) continue;
        seen.add(key);
        result.push(${b}[i]);
      }
      return result${g.random() < 0.5 ? `.slice(0, ${5 + g.int(45)})` : ''};`;
    } else if (kind === 1) {
      body = `      var ${a} = Number(${b});
      if (!isFinite(${a})) return "${g.pick(['–', '—', 'n/a', '0'])}";
      if (Math.abs(${a}) >= ${10 ** (3 + g.int(4))}) return (${a} / ${10 ** (3 + g.int(3))}).toFixed(${g.int(3)}) + "${g.pick(['k', 'M', ' %', ' ms', ' s'])}";
      return ${a}.toLocaleString(${JSON.stringify(g.pick(['en-GB', 'de-DE', 'nb-NO', 'sv-SE', 'fr-FR']))}, { maximumFractionDigits: ${g.int(4)} });`;
    } else if (kind === 2) {
      body = `      var timer = null, last = 0;
      return function () {
        var self = this, args = arguments, now = Date.now();
        clearTimeout(timer);
        if (now - last >= ${50 * (1 + g.int(20))}) {
          last = now;
          return ${b}.apply(self, args);
        }
        timer = setTimeout(function () { last = Date.now(); ${b}.apply(self, args); }, ${10 * (1 + g.int(30))});
      };`;
    } else {
      body = `      var params = new URLSearchParams(${b} || "");
      var ${a} = {};
      params.forEach(function (value, key) {
        if (key.indexOf("${g.pick(WORDS)}_") === 0) ${a}[key.slice(${2 + g.int(8)})] = value;
        else if (/^(${g.pick(WORDS)}|${g.pick(WORDS)}|${g.pick(WORDS)})$/.test(key)) ${a}[key] = decodeURIComponent(value);
      });
      return ${a};`;
    }
    fns.push(`    function ${fn}(${b}) {\n${body}\n    }\n    exports.${fn} = ${fn};`);
  }
  return `  ${id}: (module, exports) => {\n${fns.join('\n')}\n  },`;
}

// Translated messages: text that compresses like prose does.
function messagesModule(g, id) {
  const locale = g.pick(['en', 'de', 'nb', 'sv', 'da', 'fi', 'fr', 'es', 'it', 'nl', 'pl', 'pt']);
  const entries = Array.from({ length: 20 + g.int(25) }, () => {
    const key = `${g.pick(WORDS)}.${g.pick(WORDS)}.${g.pick(WORDS)}`;
    return `      ${JSON.stringify(key)}: ${JSON.stringify(g.sentence(3, 12))}`;
  });
  return `  ${id}: (module) => {\n    module.exports = { locale: "${locale}", messages: {\n${entries.join(',\n')}\n    } };\n  },`;
}

// Icon outlines: path data, the least compressible part of a real bundle.
function iconModule(g, id) {
  const icons = Array.from({ length: 6 + g.int(8) }, () => {
    const steps = Array.from(
      { length: 8 + g.int(16) },
      (_, i) => `${i === 0 ? 'M' : g.pick(['L', 'C', 'L', 'Q', 'H', 'V'])}${g.num(24, 2)} ${g.num(24, 2)}`,
    );
    return `    ${JSON.stringify(g.kebab(g.pick(WORDS), g.pick(WORDS)))}: "${steps.join('')}Z"`;
  });
  return `  ${id}: (module) => {\n    module.exports = {\n${icons.join(',\n')}\n    };\n  },`;
}

function runtime(banner, globalName, modules) {
  return `/*! ${banner} */
(() => {
  "use strict";
  var __modules__ = {
${modules.join('\n')}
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
  root.${globalName} = {
    require: __require__,
    modules: Object.keys(__modules__).map(Number)
  };
})();
`;
}

// The fixed first modules every other one requires: a tiny element factory
// with hooks, and a class-name helper.
const CORE_MODULES = [
  `  1: (module, exports) => {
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
  },`,
  '  2: (module, exports, __require__) => { module.exports = __require__(1); },',
  '  3: (module, exports, __require__) => { module.exports = __require__(1); },',
  `  4: (module) => {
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
  },`,
];

function bundle({ seed, banner, globalName, targetBytes, mix }) {
  const g = generator(seed);
  const modules = [...CORE_MODULES];
  const makers = { component: componentModule, helper: helperModule, messages: messagesModule, icons: iconModule };
  const weighted = Object.entries(mix).flatMap(([kind, weight]) => Array(weight).fill(makers[kind]));
  let id = 100;
  let size = 0;
  while (size < targetBytes) {
    const text = g.pick(weighted)(g, id);
    id += 1 + g.int(40);
    modules.push(text);
    size += text.length + 1;
  }
  return runtime(banner, globalName, modules);
}

// The search index of the documentation: title, URL and the distinct words
// of every page, taken from the committed HTML.
function searchIndex() {
  const pages = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (entry.name.endsWith('.html') && entry.name !== '404.html') {
        const html = fs.readFileSync(full, 'utf8');
        const title = /<title>([^<]*)<\/title>/.exec(html)[1].replace(/ · .*$/, '');
        const text = html
          .replace(/<script[\s\S]*?<\/script>|<style[\s\S]*?<\/style>/g, ' ')
          .replace(/<[^>]+>/g, ' ')
          .replace(/&[a-z]+;/g, ' ');
        const words = [
          ...new Set(
            text
              .toLowerCase()
              .normalize('NFKD')
              .replace(/[\u0300-\u036f]/g, '')
              .split(/[^a-z0-9]+/)
              .filter((w) => w.length > 1),
          ),
        ].sort();
        let url = `/${path.relative(site, full).split(path.sep).join('/')}`;
        if (url.endsWith('/index.html')) url = url.slice(0, -'index.html'.length);
        pages.push({ url, title, words });
      }
    }
  };
  walk(site);
  return `${JSON.stringify({ version: 1, generated: '2024-10-14', pages }, null, 2)}\n`;
}

// A PNG chart illustration (RGB, 8 bits): a panel with bars and a line.
function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; k += 1) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function pngChunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

function heroPng() {
  const width = 480;
  const height = 300;
  const g = generator(7);
  const values = Array.from({ length: 14 }, (_, i) => 0.35 + 0.25 * Math.sin(i / 2) + g.random() * 0.2);
  const rows = [];
  for (let y = 0; y < height; y += 1) {
    const row = Buffer.alloc(1 + width * 3);
    for (let x = 0; x < width; x += 1) {
      let rgb = [0xe8, 0xf1, 0xf8];
      const inPanel = x > 20 && x < width - 20 && y > 20 && y < height - 20;
      if (inPanel) rgb = [0xff, 0xff, 0xff];
      if (inPanel && y % 40 === 0) rgb = [0xd5, 0xdd, 0xe8];
      const slot = Math.floor((x - 40) / 30);
      if (inPanel && slot >= 0 && slot < values.length && (x - 40) % 30 < 18) {
        const top = height - 40 - values[slot] * (height - 100);
        if (y > top && y < height - 40) rgb = [0x7f, 0xb8, 0xe0];
      }
      const t = (x - 40) / 30;
      if (inPanel && t >= 0 && t < values.length - 1) {
        const i = Math.floor(t);
        const v = values[i] + (values[i + 1] - values[i]) * (t - i);
        const lineY = height - 60 - v * (height - 120);
        if (Math.abs(y - lineY) < 2) rgb = [0x12, 0x4c, 0x78];
      }
      row[1 + x * 3] = rgb[0];
      row[2 + x * 3] = rgb[1];
      row[3 + x * 3] = rgb[2];
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // colour type: RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pngChunk('IHDR', header),
    pngChunk('IDAT', zlib.deflateSync(Buffer.concat(rows), { level: 9 })),
    pngChunk('IEND', Buffer.alloc(0)),
  ]);
}

// A 32x32 icon in the ICO container, as a 32-bit bottom-up bitmap.
function favicon() {
  const size = 32;
  const pixels = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; y += 1) {
    for (let x = 0; x < size; x += 1) {
      const row = size - 1 - y;
      const offset = (row * size + x) * 4;
      const corner = Math.min(x, size - 1 - x) + Math.min(y, size - 1 - y) < 5;
      let [r, gr, b, a] = [0x1b, 0x6c, 0xa8, 0xff];
      if (y > 20 - Math.abs(x - 16) / 2) [r, gr, b] = [0x0d, 0x3a, 0x5c];
      if (y > 24) [r, gr, b] = [0xe8, 0xf1, 0xf8];
      if (corner) a = 0;
      pixels[offset] = b;
      pixels[offset + 1] = gr;
      pixels[offset + 2] = r;
      pixels[offset + 3] = a;
    }
  }
  const info = Buffer.alloc(40);
  info.writeUInt32LE(40, 0);
  info.writeInt32LE(size, 4);
  info.writeInt32LE(size * 2, 8); // colour bitmap plus mask
  info.writeUInt16LE(1, 12);
  info.writeUInt16LE(32, 14);
  info.writeUInt32LE(pixels.length + (size * size) / 8, 20);
  const mask = Buffer.alloc((size * size) / 8);
  const image = Buffer.concat([info, pixels, mask]);
  const dir = Buffer.alloc(6 + 16);
  dir.writeUInt16LE(1, 2); // type: icon
  dir.writeUInt16LE(1, 4); // one image
  dir[6] = size;
  dir[7] = size;
  dir.writeUInt16LE(1, 10);
  dir.writeUInt16LE(32, 12);
  dir.writeUInt32LE(image.length, 14);
  dir.writeUInt32LE(22, 18);
  return Buffer.concat([dir, image]);
}

const outputs = {
  'js/vendor.bundle.js': bundle({
    seed: 20241014,
    banner: 'Fjord UI runtime 3.8.2 | (c) 2024 Fjord Analytics AS | MIT',
    globalName: 'fjordUi',
    targetBytes: 175_000,
    mix: { component: 4, helper: 3, messages: 3, icons: 2 },
  }),
  'js/charts.bundle.js': bundle({
    seed: 71,
    banner: 'Fjord charts 1.4.0 | (c) 2024 Fjord Analytics AS | MIT',
    globalName: 'fjordChartsRuntime',
    targetBytes: 68_000,
    mix: { helper: 6, icons: 1, component: 2 },
  }),
  'data/search-index.json': searchIndex(),
  'img/hero.png': heroPng(),
  'favicon.ico': favicon(),
};

for (const [name, content] of Object.entries(outputs)) {
  const target = path.join(site, name);
  fs.mkdirSync(path.dirname(target), { recursive: true });
  fs.writeFileSync(target, content);
  console.log(`${name.padEnd(24)} ${String(Buffer.byteLength(content)).padStart(7)} bytes`);
}
