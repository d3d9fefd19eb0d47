'use strict';
// Dictionary deltas end to end: a real Vite app and a real webpack app, each
// built twice with the plugin (one module edited in between), served with
// createDictionaryServer under Express on localhost. Headless Chromium
// loads the first build, the server switches to the second, and the second
// load must ask for the changed chunk with Available-Dictionary (the first
// build's chunk), get it as dcb (and in a second browser, as dcz), run the
// new code, and take far fewer bytes over the wire than the chunk's .br.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { makeProject, removeProject, runIn } = require('../plugins/fixtures/project.js');
const { noise } = require('../support/text.js');
const { stop, startChromium } = require('../support/chromium.js');
const { createDictionaryServer } = require('../../lib/dictionaries/index.js');

// A module that stays large after minifying, and the one line that changes.
const table = JSON.stringify(noise(24_000, 31).toString('base64'));
const message = (version) => `export const table = ${table};\nexport const message = 'version ${version}';\n`;
// The table kept by a side effect: a minifier would fold its length alone.
const entry = `import { table, message } from './message.js';\nwindow.table = table;\ndocument.title = message + ' ' + window.table.length;\n`;
const tamble = { dictionaries: true, zstd: true, gzip: false, cache: '.tamble-cache' };

const apps = {
  async vite() {
    const dir = makeProject(
      {
        'index.html':
          '<!doctype html><html><head><title>t</title><script type="module" src="/src/main.js"></script></head><body></body></html>\n',
        'src/main.js': entry,
        'src/message.js': message(1),
        'vite.config.mjs': `import tamble from 'orvel-tamble/vite';\nexport default { logLevel: 'warn', plugins: [tamble(${JSON.stringify(tamble)})] };\n`,
      },
      ['vite'],
    );
    return { dir, build: () => runIn(dir, 'vite/bin/vite.js', ['build']), page: () => {} };
  },
  async webpack() {
    const dir = makeProject(
      {
        'src/index.js': entry,
        'src/message.js': message(1),
        'webpack.config.js': `const TamblePlugin = require('orvel-tamble/webpack');
module.exports = {
  mode: 'production',
  entry: './src/index.js',
  output: { path: require('node:path').join(__dirname, 'dist'), filename: '[name].[contenthash:6].js', clean: true },
  plugins: [new TamblePlugin(${JSON.stringify(tamble)})],
};
`,
      },
      ['webpack', 'webpack-cli'],
    );
    // The page, written beside the output: express.static serves it.
    const page = (dist) => {
      const script = fs.readdirSync(dist).find((name) => /^main\.[0-9a-f]+\.js$/.test(name));
      fs.writeFileSync(
        path.join(dist, 'index.html'),
        `<!doctype html><html><head><title>t</title><script src="/${script}"></script></head><body></body></html>\n`,
      );
    };
    return { dir, build: () => runIn(dir, 'webpack-cli/bin/cli.js', ['build']), page };
  },
};

// Loads `url` in a new tab of `browser`, with the cache on (the dictionary
// is kept from a cached response): every response's URL, headers and bytes
// on the wire, and the headers its request was sent with.
async function load(browser, url) {
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  const byId = new Map();
  const entry = (id) => byId.get(id) ?? byId.set(id, {}).get(id);
  browser.on('Network.responseReceived', (params, session) => {
    if (session !== sessionId) return;
    const headers = Object.fromEntries(Object.entries(params.response.headers).map(([k, v]) => [k.toLowerCase(), v]));
    Object.assign(entry(params.requestId), { url: params.response.url, headers });
  });
  // The request's headers as the network stack sent them (Available-Dictionary among them).
  browser.on('Network.requestWillBeSentExtraInfo', (params, session) => {
    if (session !== sessionId) return;
    const sent = Object.fromEntries(Object.entries(params.headers).map(([k, v]) => [k.toLowerCase(), v]));
    entry(params.requestId).sent = sent;
  });
  browser.on('Network.loadingFinished', (params, session) => {
    if (session === sessionId) entry(params.requestId).encodedBytes = params.encodedDataLength;
  });
  const loaded = new Promise((resolve) =>
    browser.on('Page.loadEventFired', (params, session) => session === sessionId && resolve()),
  );
  await browser.send('Network.enable', {}, sessionId);
  await browser.send('Page.enable', {}, sessionId);
  await browser.send('Page.navigate', { url }, sessionId);
  let timer;
  await Promise.race([
    loaded,
    new Promise((_, reject) => (timer = setTimeout(() => reject(new Error(`${url} did not load`)), 30_000))),
  ]);
  clearTimeout(timer);
  const title = (
    await browser.send('Runtime.evaluate', { expression: 'document.title', returnByValue: true }, sessionId)
  ).result.value;
  await browser.send('Target.closeTarget', { targetId });
  return { responses: [...byId.values()].filter((r) => r.url), title };
}

for (const [name, makeApp] of Object.entries(apps)) {
  describe(`dictionary deltas in Chromium: a ${name} app built twice`, () => {
    let app;
    const builds = [];
    let home;

    before(async () => {
      app = await makeApp();
      home = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-dictionaries-home-'));
      for (const version of [1, 2]) {
        fs.writeFileSync(path.join(app.dir, 'src/message.js'), message(version));
        const result = await app.build();
        assert.equal(result.status, 0, result.stdout + result.stderr);
        const dist = path.join(home, `build-${version}`);
        fs.cpSync(path.join(app.dir, 'dist'), dist, { recursive: true });
        app.page(dist);
        builds.push(dist);
      }
    });
    after(() => {
      if (app) removeProject(app.dir);
      if (home) fs.rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    });

    for (const coding of ['dcb', 'dcz']) {
      it(`the second load gets the changed chunk as ${coding} against the first build's`, async (t) => {
        const manifest = JSON.parse(fs.readFileSync(path.join(builds[1], 'tamble-dictionaries.json'), 'utf8'));
        const [chunkUrl, chunk] = Object.entries(manifest.assets).find(([, asset]) => asset.deltas);
        const [oldUrl] = Object.entries(
          JSON.parse(fs.readFileSync(path.join(builds[0], 'tamble-dictionaries.json'), 'utf8')).assets,
        ).find(([, a]) => a.useAsDictionary && a.file.endsWith('.js'));
        const oldDigest = crypto
          .createHash('sha256')
          .update(fs.readFileSync(path.join(builds[0], oldUrl.slice(1))))
          .digest('base64');
        assert.deepEqual(Object.keys(chunk.deltas), [oldDigest]);

        const express = require('express');
        let root = builds[0];
        let served = createDictionaryServer({ root, encodings: [coding] });
        const asked = new Map();
        const server = express();
        server.use((req, res, next) => {
          asked.set(req.url, req.headers);
          served.middleware(req, res, next);
        });
        server.use((req, res, next) => express.static(root)(req, res, next));
        const listener = await new Promise((resolve) => {
          const l = server.listen(0, '127.0.0.1', () => resolve(l));
        });
        const profile = fs.mkdtempSync(path.join(home, 'profile-'));
        const { chromium, browser } = await startChromium(profile, home);
        try {
          // A secure context: http://localhost is one, http://127.0.0.1 is not.
          const url = `http://localhost:${listener.address().port}/`;
          const first = await load(browser, url);
          assert.match(first.title, /^version 1 /);
          const oldResponse = first.responses.find((r) => r.url.endsWith(oldUrl));
          assert.equal(
            oldResponse.headers['use-as-dictionary'],
            JSON.parse(fs.readFileSync(path.join(builds[0], 'tamble-dictionaries.json'), 'utf8')).assets[oldUrl]
              .useAsDictionary,
          );

          root = builds[1];
          served = createDictionaryServer({ root, encodings: [coding] });
          const second = await load(browser, url);
          assert.match(second.title, /^version 2 /, 'the page ran the new code');
          assert.equal(asked.get(chunkUrl)['available-dictionary'], `:${oldDigest}:`);
          assert.match(asked.get(chunkUrl)['accept-encoding'], new RegExp(`\\b${coding}\\b`));
          const response = second.responses.find((r) => r.url.endsWith(chunkUrl));
          assert.equal(response.sent['available-dictionary'], `:${oldDigest}:`, 'as DevTools saw the request');
          assert.equal(response.headers['content-encoding'], coding);
          const delta = fs.statSync(path.join(builds[1], chunk.deltas[oldDigest][coding].file)).size;
          const br = fs.statSync(path.join(builds[1], `${chunk.file}.br`)).size;
          t.diagnostic(
            `${name} ${coding}: ${response.encodedBytes} bytes on the wire, the delta ${delta}, the .br ${br}`,
          );
          // The body is the delta; headers take a few hundred bytes more.
          assert.ok(
            response.encodedBytes < delta + 1500 && delta * 10 < br,
            `${response.encodedBytes} bytes on the wire, delta ${delta}, .br ${br}`,
          );
        } finally {
          browser.close();
          await stop(chromium);
          await new Promise((resolve) => listener.close(resolve));
        }
      });
    }
  });
}
