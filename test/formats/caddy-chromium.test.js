'use strict';
// The .zst siblings as servers and browsers take them: a real Caddy on
// 127.0.0.1 with `precompressed zstd br gzip` sends each sibling byte for
// byte to a client that asks for its encoding, and headless Chromium, which
// asks for zstd, gets every resource of a page zstd-encoded. A second site
// (`precompressed br gzip`) serves a page whose largest script is a split
// Brotli stream, which Chromium decodes and runs.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { makeTree, removeTree } = require('../support/tree.js');
const { sampleText } = require('../support/text.js');
const { runOnce, unzstd } = require('./fixtures/formats.js');
const { get } = require('../support/http.js');
const { freePort, startChild, stop, startChromium } = require('../support/chromium.js');
const { largeScript, wholeBrotli, SPLIT_SIZE, TWO_CPUS } = require('../support/large-script.js');

const page = {
  'index.html': `<!doctype html><html><head><meta charset="utf-8"><title>t</title>
<link rel="stylesheet" href="style.css"><script src="app.js"></script></head>
<body><img src="logo.svg" alt="">${'<p>hello tamble</p>\n'.repeat(60)}</body></html>\n`,
  'style.css': 'body { color: #123; margin: 0 auto; }\n'.repeat(80),
  'app.js': sampleText(20_000),
  'logo.svg': `<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">${'<rect width="1" height="1"/>'.repeat(40)}</svg>\n`,
};

// The largest script, split with splitBrotli on two CPUs. It sets the
// page's title once it has run.
const bigScript = largeScript(SPLIT_SIZE);
const splitPage = {
  'index.html': `<!doctype html><html><head><meta charset="utf-8"><title>t</title>
<script src="small.js"></script><script src="big.js"></script></head><body>${'<p>split</p>\n'.repeat(40)}</body></html>\n`,
  'small.js': sampleText(5_000),
  'big.js': bigScript,
};

describe('served by Caddy, taken by Chromium', () => {
  let dir;
  let splitDir;
  let home;
  let caddy;
  let port;
  let splitPort;

  before(async () => {
    dir = makeTree(page, 'tamble-serve-');
    home = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-serve-home-'));
    const run = await runOnce(
      { gzip: true, brotli: true, zstd: true, fileExtensions: ['.html', '.css', '.js', '.svg'], batchSize: 4 },
      dir,
    );
    assert.deepEqual(run.outcome, ['resolved undefined']);
    splitDir = makeTree(splitPage, 'tamble-serve-split-');
    const splitRun = await runOnce(
      { gzip: true, brotli: true, splitBrotli: true, fileExtensions: ['.html', '.js'], batchSize: 4 },
      splitDir,
      TWO_CPUS,
    );
    assert.deepEqual(splitRun.outcome, ['resolved undefined']);
    port = await freePort();
    splitPort = await freePort();
    const caddyfile = path.join(home, 'Caddyfile');
    fs.writeFileSync(
      caddyfile,
      `{
\tadmin off
\tauto_https off
}
http://127.0.0.1:${port} {
\troot * ${dir}
\tfile_server {
\t\tprecompressed zstd br gzip
\t}
}
http://127.0.0.1:${splitPort} {
\troot * ${splitDir}
\tfile_server {
\t\tprecompressed br gzip
\t}
}
`,
    );
    const env = {
      PATH: process.env.PATH,
      HOME: home,
      XDG_CONFIG_HOME: path.join(home, 'config'),
      XDG_DATA_HOME: path.join(home, 'data'),
      XDG_CACHE_HOME: path.join(home, 'cache'),
    };
    ({ child: caddy } = await startChild(
      'caddy',
      ['run', '--config', caddyfile, '--adapter', 'caddyfile'],
      { env, cwd: home },
      // Printed once every site's listener is up ("server running" comes
      // once for each site, the first before the second listens).
      /serving initial configuration/,
    ));
  });

  after(async () => {
    await stop(caddy);
    if (dir) removeTree(dir);
    if (splitDir) removeTree(splitDir);
    if (home) fs.rmSync(home, { recursive: true, force: true });
  });

  it('sends each sibling byte for byte to a client that asks for its encoding', async () => {
    for (const name of Object.keys(page)) {
      for (const [accept, encoding, ext] of [
        ['zstd', 'zstd', 'zst'],
        ['br', 'br', 'br'],
        ['gzip', 'gzip', 'gz'],
        ['gzip, br, zstd', 'zstd', 'zst'],
      ]) {
        const response = await get(port, `/${name}`, accept);
        assert.equal(response.status, 200, `${name} ${accept}`);
        assert.equal(response.headers['content-encoding'], encoding, `${name} ${accept}`);
        assert.ok(response.body.equals(fs.readFileSync(path.join(dir, `${name}.${ext}`))), `${name} ${accept}`);
      }
      assert.ok(unzstd(path.join(dir, `${name}.zst`)).equals(fs.readFileSync(path.join(dir, name))), name);
      const plain = await get(port, `/${name}`, 'identity');
      assert.equal(plain.headers['content-encoding'], undefined, name);
      assert.ok(plain.body.equals(fs.readFileSync(path.join(dir, name))), name);
    }
  });

  describe('headless Chromium', () => {
    let profile;
    let chromium;
    let browser;

    before(async () => {
      profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-chromium-'));
      ({ chromium, browser } = await startChromium(profile, home));
    });

    after(async () => {
      if (browser) browser.close();
      await stop(chromium);
      // Chromium's helper processes may still be writing there for a moment.
      if (profile) fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    });

    // Loads `url` in a new tab without a cache: the responses by URL, with
    // their headers in lower case, and a function that evaluates an
    // expression in the page.
    async function load(url) {
      const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
      const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
      const responses = new Map();
      browser.on('Network.responseReceived', (params, session) => {
        if (session !== sessionId) return;
        const headers = Object.fromEntries(
          Object.entries(params.response.headers).map(([k, v]) => [k.toLowerCase(), v]),
        );
        responses.set(params.response.url, { status: params.response.status, headers });
      });
      const loaded = new Promise((resolve) =>
        browser.on('Page.loadEventFired', (params, session) => {
          if (session === sessionId) resolve();
        }),
      );
      await browser.send('Network.enable', {}, sessionId);
      await browser.send('Network.setCacheDisabled', { cacheDisabled: true }, sessionId);
      await browser.send('Page.enable', {}, sessionId);
      await browser.send('Page.navigate', { url }, sessionId);
      let timer;
      await Promise.race([
        loaded,
        new Promise((_, reject) => {
          timer = setTimeout(() => reject(new Error('page did not load')), 30_000);
        }),
      ]);
      clearTimeout(timer);
      const evaluate = async (expression) =>
        (await browser.send('Runtime.evaluate', { expression, returnByValue: true }, sessionId)).result.value;
      return { responses, evaluate };
    }

    it('gets every resource of the page zstd-encoded', async () => {
      const { responses } = await load(`http://127.0.0.1:${port}/index.html`);
      for (const name of Object.keys(page)) {
        const response = responses.get(`http://127.0.0.1:${port}/${name}`);
        assert.ok(response, `${name} was not loaded`);
        assert.equal(response.status, 200, name);
        assert.equal(response.headers['content-encoding'], 'zstd', name);
      }
    });

    it('runs a page whose largest script is a split Brotli stream', async () => {
      const stream = fs.readFileSync(path.join(splitDir, 'big.js.br'));
      assert.ok(!stream.equals(wholeBrotli(bigScript)), 'big.js.br is split, not the whole-file stream');
      const { responses, evaluate } = await load(`http://127.0.0.1:${splitPort}/index.html`);
      for (const name of Object.keys(splitPage)) {
        const response = responses.get(`http://127.0.0.1:${splitPort}/${name}`);
        assert.ok(response, `${name} was not loaded`);
        assert.equal(response.status, 200, name);
        assert.equal(response.headers['content-encoding'], 'br', name);
      }
      const count = Number(/\/\/ (\d+)\n$/.exec(bigScript.toString())[1]);
      assert.equal(await evaluate('document.title'), `loaded ${count}`, 'the script ran whole');
    });
  });
});
