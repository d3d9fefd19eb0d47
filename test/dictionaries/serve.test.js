'use strict';
// The serving side: a real run writes deltas, writeManifest describes them,
// and createDictionaryServer serves them under Express and Fastify on
// 127.0.0.1: the delta for a request naming its dictionary, the ordinary
// sibling or the file otherwise, the dictionary headers on every asset, and
// every other path handed on to the framework.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const { makeTree, removeTree } = require('../support/tree.js');
const { request } = require('../support/http.js');
const { sampleText } = require('../support/text.js');
const { fastifySkip } = require('../support/node-support.js');
const { runOnce } = require('../formats/fixtures/formats.js');
const { createDictionaryServer, writeManifest, pairByName, MANIFEST_NAME } = require('../../lib/dictionaries/index.js');
const { listFiles } = require('../../lib/dictionaries/names.js');

const old = sampleText(60_000, 11);
const current = `${old.slice(0, 30_000)}/* changed */${old.slice(30_013)}`;

describe('createDictionaryServer', () => {
  let dir;
  let site;
  let digest;
  before(async () => {
    dir = makeTree({
      'prev/assets/app-AAAA1111.js': old,
      'site/assets/app-BBBB2222.js': current,
      'site/index.html': '<script src="/assets/app-BBBB2222.js"></script>'.repeat(20),
      'site/other.png': 'not an asset of the manifest',
    });
    site = path.join(dir, 'site');
    const pairs = pairByName(listFiles(site), listFiles(path.join(dir, 'prev')));
    assert.deepEqual(pairs, [{ file: 'assets/app-BBBB2222.js', previous: 'assets/app-AAAA1111.js' }]);
    const dictionaries = pairs.map(({ file, previous }) => ({ file, dictionary: path.join(dir, 'prev', previous) }));
    const run = await runOnce(
      { gzip: true, brotli: true, zstd: true, fileExtensions: ['.js', '.html'], batchSize: 4, dictionaries },
      site,
    );
    assert.deepEqual(run.outcome, ['resolved undefined']);
    const files = listFiles(site, (name) => /\.(js|html)$/.test(name));
    writeManifest(site, files, { deltaFiles: listFiles(site, (name) => /\.dc[bz]$/.test(name)) });
    digest = crypto.createHash('sha256').update(old).digest();
  });
  after(() => removeTree(dir));

  const frameworks = {
    async express(server) {
      const express = require('express');
      const app = express();
      app.use(server.middleware);
      app.use(express.static(site));
      const listener = await new Promise((resolve) => {
        const l = app.listen(0, '127.0.0.1', () => resolve(l));
      });
      return { port: listener.address().port, close: () => new Promise((resolve) => listener.close(resolve)) };
    },
    async fastify(server) {
      const Fastify = require('fastify');
      const app = Fastify();
      app.addHook('onRequest', server.fastifyHook);
      await app.register(require('@fastify/static'), { root: site });
      await app.listen({ host: '127.0.0.1', port: 0 });
      return { port: app.server.address().port, close: () => app.close() };
    },
  };

  for (const [name, start] of Object.entries(frameworks)) {
    it(`serves deltas, siblings and headers under ${name}`, { skip: name === 'fastify' && fastifySkip }, async () => {
      const server = createDictionaryServer({ root: site });
      const { port, close } = await start(server);
      try {
        const asset = '/assets/app-BBBB2222.js';
        const file = path.join(site, 'assets/app-BBBB2222.js');
        const delta = (ext) => fs.readFileSync(`${file}.${digest.toString('hex')}.${ext}`);
        const holding = { 'available-dictionary': `:${digest.toString('base64')}:` };
        const cases = [
          ['both deltas accepted: the smaller', { ...holding, 'accept-encoding': 'gzip, br, zstd, dcb, dcz' }],
          ['dcz only', { ...holding, 'accept-encoding': 'br, dcz' }, 'dcz', delta('dcz')],
          ['dcb only', { ...holding, 'accept-encoding': 'br, dcb' }, 'dcb', delta('dcb')],
          ['dcb refused by q=0', { ...holding, 'accept-encoding': 'br, dcb;q=0' }, 'br', fs.readFileSync(`${file}.br`)],
          [
            'another dictionary',
            { 'available-dictionary': `:${Buffer.alloc(32).toString('base64')}:`, 'accept-encoding': 'br, dcb' },
            'br',
            fs.readFileSync(`${file}.br`),
          ],
          [
            'a malformed header',
            { 'available-dictionary': digest.toString('base64'), 'accept-encoding': 'gzip, dcb' },
            'gzip',
            fs.readFileSync(`${file}.gz`),
          ],
          ['zstd', { 'accept-encoding': 'zstd' }, 'zstd', fs.readFileSync(`${file}.zst`)],
          ['identity', {}, undefined, fs.readFileSync(file)],
        ];
        const smaller = delta('dcb').length <= delta('dcz').length ? 'dcb' : 'dcz';
        cases[0].push(smaller, delta(smaller));
        for (const [what, headers, encoding, body] of cases) {
          const response = await request(port, asset, headers);
          assert.equal(response.status, 200, what);
          assert.equal(response.headers['content-encoding'], encoding, what);
          assert.deepEqual(response.body, body, what);
          assert.equal(response.headers['vary'], 'accept-encoding, available-dictionary', what);
          assert.equal(response.headers['use-as-dictionary'], 'match="/assets/app-*.js", match-dest=("script")', what);
          assert.equal(response.headers['cache-control'], 'public, max-age=31536000, immutable', what);
          assert.equal(response.headers['content-type'], 'text/javascript; charset=utf-8', what);
        }
        const head = await request(port, asset, { ...holding, 'accept-encoding': 'dcb' }, 'HEAD');
        assert.equal(head.headers['content-length'], String(delta('dcb').length));
        assert.equal(head.body.length, 0);

        // An unhashed page: no dictionary header, asked again each time.
        const page = await request(port, '/index.html', { 'accept-encoding': 'br' });
        assert.equal(page.headers['content-encoding'], 'br');
        assert.equal(page.headers['cache-control'], 'no-cache');
        assert.equal(page.headers['use-as-dictionary'], undefined);
        // Paths the manifest does not hold are the framework's.
        const other = await request(port, '/other.png', { 'accept-encoding': 'br' });
        assert.equal(other.status, 200);
        assert.equal(other.body.toString(), 'not an asset of the manifest');
        assert.equal(other.headers['use-as-dictionary'], undefined);
        assert.equal((await request(port, '/missing.js')).status, 404);
      } finally {
        await close();
      }
    });
  }

  it('reads the manifest from where it was written, and refuses a server without a root', () => {
    assert.ok(fs.existsSync(path.join(site, MANIFEST_NAME)));
    assert.throws(() => createDictionaryServer({}), /"root" must be the directory of the build/);
  });
});
