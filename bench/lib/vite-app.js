'use strict';
// The benchmark's real Vite app, for the cache's and the dictionaries'
// benchmarks.

const fs = require('node:fs');
const path = require('node:path');

const ROOT = path.join(__dirname, '..', '..');

// A real Vite app: an entry and five routes loaded on demand, over packages
// of this checkout's node_modules (acorn, pkijs, ajv, semver, mime-db,
// terser), a stylesheet and a public directory; built by Vite 8 with this
// checkout's plugin and its default cache.
const VITE_APP_PACKAGES = [
  'vite',
  'acorn',
  'nanoid',
  'dequal',
  'pkijs',
  'asn1js',
  'pvtsutils',
  'pvutils',
  'bytestreamjs',
  '@noble',
  'tslib',
  'ajv',
  'fast-deep-equal',
  'json-schema-traverse',
  'fast-uri',
  'semver',
  'mime-db',
  'terser',
  'source-map-js',
  '@jridgewell',
  'commander',
  'source-map-support',
  'buffer-from',
  'source-map',
];
const ROUTES = {
  certs:
    "import * as pkijs from 'pkijs';\nexport function show(el) { el.textContent = Object.keys(pkijs).join(' '); }\n",
  schema:
    "import Ajv from 'ajv';\nexport function show(el) { el.textContent = String(new Ajv().validate({ type: 'string' }, 'x')); }\n",
  versions:
    "import semver from 'semver';\nexport function show(el) { el.textContent = semver.sort(['1.2.3', '1.10.0', '1.9.9']).join(', '); }\n",
  types:
    "import db from 'mime-db';\nexport function show(el) { el.textContent = Object.keys(db).filter((t) => db[t].compressible).join('\\n'); }\n",
  minify:
    "import { minify } from 'terser';\nexport async function show(el) { el.textContent = (await minify('function f(a){return a+1}')).code; }\n",
};

function makeViteApp(dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dir, 'src', 'routes'), { recursive: true });
  fs.mkdirSync(path.join(dir, 'node_modules'));
  fs.mkdirSync(path.join(dir, 'public'));
  for (const name of VITE_APP_PACKAGES) {
    fs.symlinkSync(path.join(ROOT, 'node_modules', name), path.join(dir, 'node_modules', name));
  }
  fs.symlinkSync(ROOT, path.join(dir, 'node_modules', 'orvel-tamble'));
  fs.writeFileSync(path.join(dir, 'package.json'), '{ "private": true, "type": "module" }\n');
  fs.writeFileSync(
    path.join(dir, 'index.html'),
    '<!doctype html><html><head><title>app</title><link rel="stylesheet" href="/src/style.css"></head>' +
      '<body><div id="app"></div><script type="module" src="/src/main.js"></script></body></html>\n',
  );
  fs.copyFileSync(path.join(ROOT, 'examples/site/css/site.css'), path.join(dir, 'src/style.css'));
  const routes = Object.keys(ROUTES)
    .map((name) => `  ${name}: () => import('./routes/${name}.js'),`)
    .join('\n');
  fs.writeFileSync(
    path.join(dir, 'src/main.js'),
    `import { parse } from 'acorn';\nimport { nanoid } from 'nanoid';\nimport { dequal } from 'dequal';\n` +
      `const routes = {\n${routes}\n};\nconst app = document.getElementById('app');\n` +
      `app.textContent = String(parse('let a = 1', { ecmaVersion: 2022 }).body.length) + nanoid() + dequal({}, {});\n` +
      `for (const [name, load] of Object.entries(routes)) {\n  const b = document.createElement('button');\n` +
      `  b.textContent = name;\n  b.onclick = () => load().then((m) => m.show(app));\n  app.append(b);\n}\n`,
  );
  for (const [name, source] of Object.entries(ROUTES))
    fs.writeFileSync(path.join(dir, `src/routes/${name}.js`), source);
  for (const file of ['data/plans.json', 'data/search-index.json', 'img/logo.svg', 'img/funnel.svg']) {
    fs.copyFileSync(path.join(ROOT, 'examples/site', file), path.join(dir, 'public', path.basename(file)));
  }
  fs.writeFileSync(
    path.join(dir, 'vite.config.js'),
    "import { defineConfig } from 'vite';\nimport tamble from 'orvel-tamble/vite';\n" +
      'export default defineConfig({ plugins: [tamble(JSON.parse(process.env.BENCH_TAMBLE ?? "{}"))] });\n',
  );
}

module.exports = { ROUTES, makeViteApp, VITE_APP_PACKAGES };
