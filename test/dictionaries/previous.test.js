'use strict';
// Previous versions: the command pairs a tree with a previous output
// (--dictionaries <dir>); the plugins' run keeps the last builds in the
// cache by content and pairs each new file with every kept version.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const { makeTree, removeTree } = require('../support/tree.js');
const { sampleText } = require('../support/text.js');
const { compressOutput } = require('../../lib/plugins/compress.js');
const { keptBuilds } = require('../../lib/dictionaries/previous.js');

const root = path.resolve(__dirname, '..', '..');
const bin = path.join(root, 'bin', 'tamble.js');
const hex = (text) => crypto.createHash('sha256').update(text).digest('hex');
const version = (n) => `${sampleText(30_000, 21)}\nexport const version = ${n};\n`;

describe('previous versions', () => {
  it('tamble --dictionaries <previous output> writes the deltas and the manifest', (t) => {
    const dir = makeTree({
      'prev/assets/index-AAAA1111.js': version(1),
      'prev/index.html': '<p>old</p>',
      'dist/assets/index-BBBB2222.js': version(2),
      'dist/index.html': '<p>new</p>',
    });
    t.after(() => removeTree(dir));
    const dist = path.join(dir, 'dist');
    // A delta of an earlier run, against a dictionary this run does not pair: never in the manifest.
    fs.writeFileSync(path.join(dist, `assets/index-BBBB2222.js.${hex('another build')}.dcb`), 'stale');
    const args = [bin, '--zstd', '--dictionaries', path.join(dir, 'prev'), dist];
    const result = spawnSync(process.execPath, args, { encoding: 'utf8', env: { ...process.env, TAMBLE_LOG: 'off' } });
    assert.equal(result.status, 0, result.stderr);
    assert.match(result.stdout, /\n2 dictionary deltas \(\d+ bytes\), manifest .*tamble-dictionaries\.json\n$/);
    const delta = `assets/index-BBBB2222.js.${hex(version(1))}`;
    for (const ext of ['dcb', 'dcz']) assert.ok(fs.existsSync(path.join(dist, `${delta}.${ext}`)), ext);
    const manifest = JSON.parse(fs.readFileSync(path.join(dist, 'tamble-dictionaries.json'), 'utf8'));
    const asset = manifest.assets['/assets/index-BBBB2222.js'];
    const key = Buffer.from(hex(version(1)), 'hex').toString('base64');
    assert.deepEqual(Object.keys(asset.deltas), [key]);
    assert.equal(asset.deltas[key].dcb.file, `${delta}.dcb`);
    assert.equal(manifest.assets['/index.html'].useAsDictionary, undefined);

    // Run again over its own output: the manifest the run compressed was the
    // previous one, so no sibling of it is left to decode to that.
    assert.equal(spawnSync(process.execPath, [...args.slice(0, 1), '--quiet', ...args.slice(1)]).status, 0);
    const siblings = fs.readdirSync(dist).filter((name) => name.startsWith('tamble-dictionaries.json.'));
    assert.deepEqual(siblings, []);

    // --manifest: elsewhere, the same document.
    const elsewhere = path.join(dir, 'manifest.json');
    const again = [bin, '--quiet', '--zstd', '--dictionaries', path.join(dir, 'prev'), '--manifest', elsewhere, dist];
    assert.equal(spawnSync(process.execPath, again, { encoding: 'utf8' }).status, 0);
    assert.deepEqual(JSON.parse(fs.readFileSync(elsewhere, 'utf8')), manifest);
    const alone = spawnSync(process.execPath, [bin, '--manifest', elsewhere, dist], { encoding: 'utf8' });
    assert.equal(alone.status, 2);
    assert.match(alone.stderr, /give --dictionaries or --dictionary-builds as well/);

    const missing = spawnSync(process.execPath, [bin, '--dictionaries', path.join(dir, 'nowhere'), dist], {
      encoding: 'utf8',
    });
    assert.equal(missing.status, 1);
    assert.match(missing.stderr, /cannot read .*nowhere/);
  });

  it('tamble --cache <dir> --dictionary-builds <n> pairs against the outputs kept in the cache', (t) => {
    const dir = makeTree({ 'cache/.keep': '' });
    t.after(() => removeTree(dir));
    const dist = path.join(dir, 'dist');
    const build = (n, more = []) => {
      fs.rmSync(dist, { recursive: true, force: true });
      fs.mkdirSync(path.join(dist, 'assets'), { recursive: true });
      fs.writeFileSync(path.join(dist, `assets/app-${String(n).repeat(8)}.js`), version(n));
      const args = [bin, '--quiet', '--cache', path.join(dir, 'cache'), ...more, dist];
      return spawnSync(process.execPath, args, { encoding: 'utf8' });
    };
    for (const n of [1, 2]) assert.equal(build(n, ['--dictionary-builds', '2']).status, 0);
    assert.deepEqual(
      fs.readdirSync(path.join(dist, 'assets')).filter((name) => name.endsWith('.dcb')),
      [`app-22222222.js.${hex(version(1))}.dcb`],
    );
    for (const [more, message] of [
      [['--dictionary-builds', '0'], /not a number of builds/],
      [['--dictionary-builds', '2', '--dictionaries', dir], /give one of them/],
    ]) {
      const refused = build(3, more);
      assert.equal(refused.status, 2);
      assert.match(refused.stderr, message);
    }
    const noCache = spawnSync(process.execPath, [bin, '--dictionary-builds', '2', dist], { encoding: 'utf8' });
    assert.equal(noCache.status, 2);
    assert.match(noCache.stderr, /give --cache <dir> as well/);
  });

  it('the plugins keep the last builds by content and pair each file with every version kept', async (t) => {
    const dir = makeTree({ 'cache/.keep': '' });
    t.after(() => removeTree(dir));
    const cache = path.join(dir, 'cache');
    const dist = path.join(dir, 'dist');
    const options = { brotli: true, gzip: false, fileExtensions: ['.js'], batchSize: 4, cache, dictionaries: 2 };
    const build = async (n) => {
      fs.rmSync(dist, { recursive: true, force: true });
      fs.mkdirSync(path.join(dist, 'assets'), { recursive: true });
      fs.writeFileSync(path.join(dist, `assets/app-${String(n).repeat(8)}.js`), version(n));
      const outcome = await compressOutput(dist, options, { base: '/shop' });
      assert.deepEqual(outcome.failed, []);
      assert.equal(outcome.deltas.deltas, n - 1 > 2 ? 2 : n - 1);
      return fs.readdirSync(path.join(dist, 'assets')).filter((name) => name.endsWith('.dcb'));
    };
    assert.deepEqual(await build(1), []);
    assert.deepEqual(await build(2), [`app-22222222.js.${hex(version(1))}.dcb`]);
    assert.deepEqual(
      (await build(3)).sort(),
      [`app-33333333.js.${hex(version(1))}.dcb`, `app-33333333.js.${hex(version(2))}.dcb`].sort(),
    );
    // Two builds kept: version 1 is gone, from the lists and the objects.
    assert.deepEqual(
      await build(4),
      [`app-44444444.js.${hex(version(2))}.dcb`, `app-44444444.js.${hex(version(3))}.dcb`].sort(),
    );
    const store = path.join(cache, 'dictionaries');
    assert.equal(keptBuilds(store).length, 2);
    assert.deepEqual(fs.readdirSync(path.join(store, 'objects')).sort(), [hex(version(3)), hex(version(4))].sort());
    const manifest = JSON.parse(fs.readFileSync(path.join(dist, 'tamble-dictionaries.json'), 'utf8'));
    assert.equal(
      manifest.assets['/shop/assets/app-44444444.js'].useAsDictionary,
      'match="/shop/assets/app-*.js", match-dest=("script")',
    );
  });
});
