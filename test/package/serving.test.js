'use strict';
// What we write is what a server sends: compress a copy of examples/site
// with the tamble command, serve it with @fastify/static and its
// preCompressed option on 127.0.0.1, and fetch every compressed file with
// Accept-Encoding br and gzip. Each response must carry the right
// Content-Encoding, be byte for byte our sibling, and decode to the file.

const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const { get } = require('../support/http.js');
const { fastifySkip } = require('../support/node-support.js');

const root = path.join(__dirname, '..', '..');
const bin = path.join(root, require('../../package.json').bin.tamble);

function filesUnder(dir) {
  return fs
    .readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => path.relative(dir, path.join(entry.parentPath ?? entry.path, entry.name)));
}

test('@fastify/static with preCompressed serves our siblings as they are', { skip: fastifySkip }, async (t) => {
  const Fastify = require('fastify');
  const fastifyStatic = require('@fastify/static');
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-serve-'));
  t.after(() => fs.rmSync(work, { recursive: true, force: true }));
  const site = path.join(work, 'site');
  fs.cpSync(path.join(root, 'examples', 'site'), site, { recursive: true });
  const env = { ...process.env };
  delete env.TAMBLE_LOG;
  execFileSync(process.execPath, [bin, '--quiet', site], { env, stdio: ['ignore', 'inherit', 'inherit'] });

  const all = filesUnder(site);
  const compressed = all.filter((rel) => all.includes(`${rel}.br`) && all.includes(`${rel}.gz`));
  const pages = compressed.filter((rel) => rel.endsWith('.html'));
  assert.ok(
    pages.length >= 5 && compressed.length > pages.length,
    `pages and assets compressed: ${compressed.join(', ')}`,
  );

  const server = Fastify();
  await server.register(fastifyStatic, { root: site, preCompressed: true });
  await server.listen({ host: '127.0.0.1', port: 0 });
  t.after(() => server.close());
  const { port } = server.server.address();

  const decoders = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };
  const suffix = { br: '.br', gzip: '.gz' };
  for (const encoding of ['br', 'gzip']) {
    await t.test(`Accept-Encoding: ${encoding}`, async () => {
      const requests = compressed.map((rel) => [`/${rel.split(path.sep).join('/')}`, rel]);
      requests.push(['/', 'index.html'], ['/docs/', path.join('docs', 'index.html')]);
      for (const [urlPath, rel] of requests) {
        const response = await get(port, urlPath, encoding);
        assert.equal(response.status, 200, urlPath);
        assert.equal(response.headers['content-encoding'], encoding, urlPath);
        assert.ok(
          response.body.equals(fs.readFileSync(path.join(site, rel + suffix[encoding]))),
          `${urlPath} is our ${suffix[encoding]} sibling`,
        );
        assert.ok(
          decoders[encoding](response.body).equals(fs.readFileSync(path.join(site, rel))),
          `${urlPath} decodes to the file`,
        );
      }
    });
  }

  await t.test('a file that was not compressed is sent as it is', async () => {
    const image = path.join('img', 'hero.png');
    assert.ok(all.includes(image) && !all.includes(`${image}.br`) && !all.includes(`${image}.gz`));
    const response = await get(port, '/img/hero.png', 'br, gzip');
    assert.equal(response.status, 200);
    assert.equal(response.headers['content-encoding'], undefined);
    assert.ok(response.body.equals(fs.readFileSync(path.join(site, image))));
  });
});
