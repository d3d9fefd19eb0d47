'use strict';
// The cache of encoded streams (`cache`, `cacheMaxBytes`) and the shards of
// a run (`shard`), each run in a child process of its own: a second build
// into a fresh output takes every stream from the cache and writes the same
// siblings; damaged entries are never copied out; processes share one cache;
// a cache that cannot be used costs one warning and no sibling; the size
// limit holds; and four shards merged make a last run of hits only.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const { makeTree, removeTree, sampleText, runNode, reports, packageRoot } = require('../boundary/fixtures/helpers.js');
const { tempDir } = require('../support/tree.js');
const { assertSibling } = require('./fixtures/formats.js');

const runScript = path.join(__dirname, 'fixtures', 'cache-run.js');
const EXTS = ['br', 'gz', 'zst'];
const base = { gzip: true, brotli: true, zstd: true, fileExtensions: ['.js', '.css'], batchSize: 4, skipLarger: true };

const FILES = {
  'a.js': sampleText(40_000),
  'css/b.css': sampleText(8000, 2),
  'c.js': sampleText(900, 3),
  'deep/er/d.js': sampleText(70_000, 4),
  // No stream of an empty file is smaller: no sibling, from the cache or not.
  'empty.js': '',
};

// One run in a child; its log lines, each pass's last report and outcome.
async function run(options, dir, env = {}) {
  const child = await runNode([runScript, JSON.stringify(options), dir], {
    env: { NO_COLOR: '1', TAMBLE_LOG: 'info', ...env },
  });
  const passes = {};
  let outcome = null;
  for (const line of reports(child.stdout)) {
    if (line.startsWith('pass ')) {
      const report = JSON.parse(line.slice(5));
      passes[report.pass] = report;
    } else outcome = line;
  }
  const lines = child.stdout
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('@@ '))
    .map((line) => line.replace(/^\S+Z /, ''));
  return { lines, passes, outcome, stderr: child.stderr };
}

const counts = (result) =>
  Object.fromEntries(Object.values(result.passes).map((p) => [p.pass, [p.cacheHits, p.cacheMisses]]));

// Every sibling beneath `dir`, by its path below it.
function siblingsOf(dir) {
  const found = {};
  const visit = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const full = path.join(d, e.name);
      if (e.isDirectory()) visit(full);
      else if (/\.(br|gz|zst)$/.test(e.name)) found[path.relative(dir, full)] = fs.readFileSync(full);
    }
  };
  visit(dir);
  return found;
}

function entriesOf(cache) {
  const found = [];
  for (const digit of fs.readdirSync(cache)) {
    for (const name of fs.readdirSync(path.join(cache, digit))) found.push(path.join(cache, digit, name));
  }
  return found.sort();
}

describe('the cache', () => {
  it('a second build into a fresh output takes every stream from the cache and writes the same siblings', async (t) => {
    const first = makeTree(FILES);
    const second = makeTree(FILES);
    const home = tempDir();
    t.after(() => [first, second, home].forEach(removeTree));
    const cache = path.join(home, 'not/yet/there');
    const options = { ...base, cache };

    const cold = await run(options, first);
    assert.equal(cold.outcome, 'resolved undefined');
    // Gzip streams of files up to 4 KiB (c.js, empty.js) are made anew each
    // time, and counted neither way.
    assert.deepEqual(counts(cold), { brotli: [0, 5], gzip: [0, 3], zstd: [0, 5] });
    assert.deepEqual(
      cold.lines.filter((line) => /cache hits/.test(line)).map((line) => line.replace(/^.*compressor: /, '')),
      [
        'brotli   0 files unchanged, 1 files not smaller, 0 cache hits, 5 cache misses',
        'gzip     0 files unchanged, 1 files not smaller, 0 cache hits, 3 cache misses',
        'zstd     0 files unchanged, 1 files not smaller, 0 cache hits, 5 cache misses',
      ],
    );
    assert.equal(fs.statSync(cache).mode & 0o777, 0o700, 'created private to its owner');
    assert.equal(entriesOf(cache).length, 13);
    for (const entry of entriesOf(cache)) assert.equal(fs.statSync(entry).mode & 0o777, 0o600, entry);

    fs.chmodSync(path.join(second, 'a.js'), 0o640);
    const warm = await run(options, second);
    assert.equal(warm.outcome, 'resolved undefined');
    assert.deepEqual(counts(warm), { brotli: [5, 0], gzip: [3, 0], zstd: [5, 0] });
    assert.deepEqual(siblingsOf(second), siblingsOf(first));
    assert.equal(Object.keys(siblingsOf(second)).length, 12);
    for (const name of Object.keys(FILES).filter((n) => n !== 'empty.js')) {
      for (const ext of EXTS) assertSibling(path.join(second, name), ext);
    }
    for (const ext of EXTS) assert.equal(fs.statSync(path.join(second, `a.js.${ext}`)).mode & 0o777, 0o640);
    for (const pass of Object.values(warm.passes)) {
      assert.equal(pass.bytesRead, cold.passes[pass.pass].bytesRead);
      assert.equal(pass.bytesWritten, cold.passes[pass.pass].bytesWritten);
    }

    // Without the key, reports and lines are as they always were.
    const plain = await run({ ...base, skipLarger: undefined }, makeTree({ 'a.js': FILES['a.js'] }));
    assert.equal(plain.outcome, 'resolved undefined');
    for (const pass of Object.values(plain.passes)) {
      assert.equal('cacheHits' in pass, false);
      assert.equal('cacheMisses' in pass, false);
    }
    assert.deepEqual(
      plain.lines.filter((line) => / files unchanged/.test(line)),
      [],
    );
  });

  it('a truncated, altered or emptied entry is removed and its file encoded again, never copied out', async (t) => {
    const first = makeTree(FILES);
    const second = makeTree(FILES);
    const home = tempDir();
    t.after(() => [first, second, home].forEach(removeTree));
    const options = { ...base, zstd: false, cache: path.join(home, 'cache') };
    assert.equal((await run(options, first)).outcome, 'resolved undefined');
    const entries = entriesOf(options.cache);
    assert.equal(entries.length, 8);
    const damages = [
      (bytes) => bytes.subarray(0, bytes.length - 3), // a partial restore
      (bytes) => Buffer.concat([bytes.subarray(0, -1), Buffer.from([bytes.at(-1) ^ 1])]), // a hand edit
      () => Buffer.alloc(0), // a full disk
    ];
    damages.forEach((damage, i) => fs.writeFileSync(entries[i], damage(fs.readFileSync(entries[i]))));

    const again = await run(options, second);
    assert.equal(again.outcome, 'resolved undefined');
    const [brotli, gzip] = [again.passes.brotli, again.passes.gzip];
    assert.equal(brotli.cacheMisses + gzip.cacheMisses, 3);
    assert.equal(brotli.cacheHits + gzip.cacheHits, 5);
    for (const name of Object.keys(FILES).filter((n) => n !== 'empty.js')) {
      for (const ext of ['br', 'gz']) assertSibling(path.join(second, name), ext);
    }
    // Stored again, whole.
    const third = await run(options, makeTree(FILES));
    assert.deepEqual(counts(third), { brotli: [5, 0], gzip: [3, 0] });
  });

  it('two processes that share one cache at the same time both write every sibling, and leave whole entries', async (t) => {
    const files = {};
    // Above 4 KiB, so that every stream of every format is kept.
    for (let i = 0; i < 60; i++) files[`f${i}.js`] = sampleText(5000 + 997 * i, i);
    const trees = [makeTree(files), makeTree(files), makeTree(files)];
    const home = tempDir();
    t.after(() => [...trees, home].forEach(removeTree));
    const options = { ...base, zstd: false, cache: path.join(home, 'shared') };

    const both = await Promise.all([run(options, trees[0]), run(options, trees[1])]);
    for (const [i, result] of both.entries()) {
      assert.equal(result.outcome, 'resolved undefined');
      for (const pass of Object.values(result.passes)) assert.equal(pass.cacheHits + pass.cacheMisses, 60);
      for (const name of Object.keys(files))
        for (const ext of ['br', 'gz']) assertSibling(path.join(trees[i], name), ext);
    }
    assert.equal(entriesOf(options.cache).length, 120, 'one entry per key, whoever wrote it');
    assert.equal(
      entriesOf(options.cache).some((e) => path.basename(e).startsWith('.')),
      false,
      'no temporary file left',
    );
    const last = await run(options, trees[2]);
    assert.deepEqual(counts(last), { brotli: [60, 0], gzip: [60, 0] });
    assert.deepEqual(siblingsOf(trees[2]), siblingsOf(trees[0]));
  });

  it('a cache that cannot be created gives one warning, and every file its sibling', async (t) => {
    const dir = makeTree(FILES);
    const home = makeTree({ file: 'not a directory' });
    t.after(() => [dir, home].forEach(removeTree));
    const cache = path.join(home, 'file', 'cache');
    const result = await run({ ...base, cache }, dir);
    assert.equal(result.outcome, 'resolved undefined');
    assert.deepEqual(
      result.lines.filter((line) => /WARN/.test(line)),
      [` WARN orvel_tamble::cache: cache ${JSON.stringify(cache)} not used: Not a directory (os error 20)`],
    );
    for (const name of Object.keys(FILES).filter((n) => n !== 'empty.js')) {
      for (const ext of EXTS) assertSibling(path.join(dir, name), ext);
    }
    const warning = `cache ${JSON.stringify(cache)} not used: Not a directory (os error 20)`;
    for (const pass of Object.values(result.passes)) {
      assert.deepEqual([pass.cacheHits, pass.cacheMisses, pass.cacheWarning], [0, 0, warning]);
    }
  });

  it('a cache that may not be written gives one warning, and every file its sibling', async (t) => {
    const dir = makeTree(FILES);
    const home = tempDir();
    t.after(() => [dir, home].forEach(removeTree));
    const cache = path.join(home, 'cache');
    // Made by an earlier run, then shared read-only (a volume of another job).
    assert.equal((await run({ ...base, cache }, makeTree({ 'x.js': 'x' }))).outcome, 'resolved undefined');
    for (const e of entriesOf(cache)) fs.rmSync(e);
    for (const digit of fs.readdirSync(cache)) fs.chmodSync(path.join(cache, digit), 0o555);
    t.after(() => spawnSync('chmod', ['-R', 'u+w', cache]));
    // Root writes every directory: as root, the run goes without that override.
    const prefix = process.getuid() === 0 ? ['setpriv', '--bounding-set=-dac_override,-dac_read_search'] : [];
    const child = spawnSync(
      prefix[0] ?? process.execPath,
      [
        ...prefix.slice(1),
        ...(prefix.length ? [process.execPath] : []),
        runScript,
        JSON.stringify({ ...base, cache }),
        dir,
      ],
      { encoding: 'utf8', env: { ...process.env, NO_COLOR: '1', TAMBLE_LOG: 'warn' } },
    );
    const warnings = child.stdout
      .split('\n')
      .filter((line) => / WARN /.test(line))
      .map((line) => line.replace(/^\S+Z /, ''));
    const warning = `cache ${JSON.stringify(cache)} not used for the rest of the run: Permission denied (os error 13)`;
    assert.deepEqual(warnings, [` WARN orvel_tamble::cache: ${warning}`]);
    const passes = Object.fromEntries(
      reports(child.stdout)
        .filter((line) => line.startsWith('pass '))
        .map((line) => JSON.parse(line.slice(5)))
        .map((p) => [p.pass, p]),
    );
    // Looked up before the first store failed; left alone after it.
    assert.equal(passes.brotli.cacheHits, 0);
    assert.ok(passes.brotli.cacheMisses >= 1);
    assert.deepEqual([passes.gzip.cacheHits, passes.gzip.cacheMisses, passes.gzip.cacheWarning], [0, 0, warning]);
    for (const name of Object.keys(FILES).filter((n) => n !== 'empty.js')) {
      for (const ext of EXTS) assertSibling(path.join(dir, name), ext);
    }
    assert.deepEqual(entriesOf(cache), []);
  });

  it('keeps the entries to cacheMaxBytes after the run, the least recently used removed first', async (t) => {
    const first = makeTree(FILES);
    const home = tempDir();
    t.after(() => [first, home].forEach(removeTree));
    const cache = path.join(home, 'cache');
    const options = { ...base, zstd: false, cache };
    await run(options, first);
    const size = (entries) => entries.reduce((sum, e) => sum + fs.statSync(e).size, 0);
    const full = size(entriesOf(cache));
    // Older than anything of the next run.
    const past = new Date(Date.now() - 3600_000);
    for (const e of entriesOf(cache)) fs.utimesSync(e, past, past);

    const changed = makeTree({ ...FILES, 'a.js': sampleText(40_000, 9) });
    t.after(() => removeTree(changed));
    const limit = Math.floor(full / 2);
    const result = await run({ ...options, cacheMaxBytes: limit }, changed);
    assert.equal(result.outcome, 'resolved undefined');
    assert.deepEqual(counts(result), { brotli: [4, 1], gzip: [2, 1] });
    const left = entriesOf(cache);
    assert.ok(size(left) <= limit, `${size(left)} bytes left, limit ${limit}`);
    // What this run used (hits refresh their entries) outlives the rest.
    const recent = left.filter((e) => fs.statSync(e).mtimeMs > past.getTime() + 1000);
    assert.equal(recent.length, left.length);
    assert.ok(left.length > 0);

    // A run of hits alone has not grown the cache and leaves it as it is;
    // the next one that stores keeps it to its limit.
    const fresh = { ...options, cache: path.join(home, 'fresh') };
    const one = { 'a.js': FILES['a.js'] };
    await run(fresh, makeTree(one));
    const hits = await run({ ...fresh, cacheMaxBytes: 0 }, makeTree(one));
    assert.deepEqual(counts(hits), { brotli: [1, 0], gzip: [1, 0] });
    assert.equal(entriesOf(fresh.cache).length, 2);
    const stored = await run({ ...fresh, cacheMaxBytes: 0 }, makeTree({ 'new.js': sampleText(9000, 7) }));
    assert.deepEqual(counts(stored), { brotli: [0, 1], gzip: [0, 1] });
    assert.deepEqual(entriesOf(fresh.cache), []);
  });
});

describe('shards', () => {
  it('four shards in separate processes with separate caches, merged by copying: the last run is all hits and writes the siblings of a plain run', async (t) => {
    const files = {};
    for (let i = 0; i < 48; i++)
      files[`${['', 'js/', 'css/deep/'][i % 3]}f${i}.${i % 2 ? 'css' : 'js'}`] = sampleText(4200 + 1531 * i, i);
    const home = tempDir();
    t.after(() => removeTree(home));
    const options = { ...base, zstd: false };

    const shards = await Promise.all(
      [1, 2, 3, 4].map((k) => {
        const dir = makeTree(files);
        t.after(() => removeTree(dir));
        return run({ ...options, shard: `${k}/4`, cache: path.join(home, `cache-${k}`) }, dir);
      }),
    );
    let listed = 0;
    for (const result of shards) {
      assert.equal(result.outcome, 'resolved undefined');
      listed += result.passes.brotli.filesTotal;
      assert.equal(result.passes.brotli.cacheMisses, result.passes.brotli.filesTotal);
    }
    assert.equal(listed, 48, 'each file in exactly one shard');

    const merged = path.join(home, 'merged');
    for (const k of [1, 2, 3, 4]) fs.cpSync(path.join(home, `cache-${k}`), merged, { recursive: true });
    const last = makeTree(files);
    const plain = makeTree(files);
    t.after(() => [last, plain].forEach(removeTree));
    const merge = await run({ ...options, cache: merged }, last);
    assert.equal(merge.outcome, 'resolved undefined');
    assert.deepEqual(counts(merge), { brotli: [48, 0], gzip: [48, 0] });
    assert.equal((await run(options, plain)).outcome, 'resolved undefined');
    assert.deepEqual(siblingsOf(last), siblingsOf(plain));
    assert.equal(Object.keys(siblingsOf(last)).length, 96);
  });

  it('a shard that gets no file is fulfilled; a tree without any is still NoFiles', async (t) => {
    const results = [];
    for (const k of [1, 2, 3]) {
      const dir = makeTree({ 'index.html': sampleText(3000), 'skipped.txt': 'x' });
      t.after(() => removeTree(dir));
      const result = await run({ ...base, fileExtensions: ['.html'], shard: `${k}/3` }, dir);
      assert.equal(result.outcome, 'resolved undefined');
      results.push(fs.existsSync(path.join(dir, 'index.html.br')));
      assert.equal(result.passes.brotli.filesTotal, results.at(-1) ? 1 : 0);
    }
    assert.equal(results.filter(Boolean).length, 1, 'in exactly one of the three');

    const empty = makeTree({ 'skipped.txt': 'x' });
    t.after(() => removeTree(empty));
    const none = await run({ ...base, shard: '2/3' }, empty);
    assert.equal(none.outcome, 'rejected Panic in async function GenericFailure');
    assert.match(none.stderr, /compressor brotli: NoFiles/);
  });
});
