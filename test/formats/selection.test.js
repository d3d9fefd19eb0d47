'use strict';
// threshold and minRatio: which files keep a sibling of each format, and the
// stale siblings they remove, alone, together with skipLarger, with
// incremental and with the cache. One table of trees and settings; each row
// runs once without the options (so that every file has its siblings) and
// then with them.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { makeTree, removeTree, tempDir } = require('../support/tree.js');
const { indexPath } = require('../support/child.js');
const { sampleText, noise } = require('../support/text.js');
const { runOnce, assertSibling } = require('./fixtures/formats.js');
const { filesCompressed } = require('../support/pass-summaries.js');

const base = { gzip: true, brotli: true, zstd: true, fileExtensions: ['.js'], batchSize: 4 };
const EXTS = ['br', 'gz', 'zst'];
const present = (dir, name) => EXTS.filter((ext) => fs.existsSync(path.join(dir, `${name}.${ext}`)));
const skippedLines = (run) =>
  run.lines.filter((line) => / files unchanged, /.test(line)).map((line) => line.replace(/^.*compressor: /, ''));
const sizeOf = (dir, name) => fs.statSync(path.join(dir, name)).size;

// Above 4 KiB, so that the cache keeps the gzip streams too.
const tree = () => ({
  'below.js': sampleText(4999, 1),
  'at.js': sampleText(5000, 2),
  'above.js': sampleText(5001, 3),
  'noise.js': noise(6000),
  'sub/empty.js': '',
});
const ALL = ['above.js', 'at.js', 'below.js', 'noise.js', 'sub/empty.js'];

// Each row: the options of the second run (`settings(dir)`: from the
// siblings of the first), which files then have which siblings, and the
// line after each pass's summary (null: none).
const rows = [
  {
    name: 'threshold: a file one byte below it loses every sibling, one at it keeps them',
    settings: () => ({ threshold: 5000 }),
    expect: { 'above.js': EXTS, 'at.js': EXTS, 'noise.js': EXTS },
    line: '0 files unchanged, 0 files not smaller, 2 files below threshold',
  },
  {
    name: 'threshold 0 changes nothing, and says nothing more',
    settings: () => ({ threshold: 0 }),
    expect: Object.fromEntries(ALL.map((name) => [name, EXTS])),
    line: null,
  },
  {
    name: 'minRatio: a sibling at exactly r times its file is kept, and each is kept by its own ratio',
    // r is at.js's own .gz ratio, which the division gives alike here and in the engine.
    settings: (dir) => ({ minRatio: sizeOf(dir, 'at.js.gz') / 5000 }),
    expect: (siblings, sources) =>
      Object.fromEntries(
        ALL.map((name) => [
          name,
          EXTS.filter((ext) => siblings[`${name}.${ext}`] / sources[name] <= siblings['at.js.gz'] / 5000),
        ]),
      ),
    check: (siblings) => assert.ok(siblings['at.js.br'] < siblings['at.js.gz']),
  },
  {
    name: 'minRatio just below a sibling ratio drops that sibling',
    settings: (dir) => ({ minRatio: sizeOf(dir, 'at.js.gz') / 5000 - 1e-12 }),
    absent: { 'at.js': ['gz'] },
  },
  {
    name: 'minRatio 1 keeps no stream larger than its file; the empty file gets none',
    settings: () => ({ minRatio: 1 }),
    expect: { 'above.js': EXTS, 'at.js': EXTS, 'below.js': EXTS },
    line: '0 files unchanged, 2 files not smaller',
  },
  {
    name: 'threshold, minRatio and skipLarger together: each drops what it would alone',
    settings: () => ({ threshold: 5000, minRatio: 0.9, skipLarger: true }),
    expect: { 'above.js': EXTS, 'at.js': EXTS },
    line: '0 files unchanged, 1 files not smaller, 2 files below threshold',
  },
  {
    name: 'incremental: a file below the threshold loses the siblings its records would keep',
    first: { incremental: true },
    settings: () => ({ incremental: true, threshold: 5001 }),
    expect: { 'above.js': EXTS, 'noise.js': EXTS },
    line: '2 files unchanged, 0 files not smaller, 3 files below threshold',
  },
  {
    name: 'incremental: a kept sibling above minRatio goes, a file below the threshold is not encoded again',
    first: { incremental: true },
    settings: () => ({ incremental: true, minRatio: 0.99, threshold: 1 }),
    expect: { 'above.js': EXTS, 'at.js': EXTS, 'below.js': EXTS },
    line: '3 files unchanged, 1 files not smaller, 1 files below threshold',
  },
  {
    name: 'cache: a file below the threshold is neither looked up nor stored, a hit above minRatio is dropped',
    first: { cache: true },
    settings: () => ({ cache: true, threshold: 5000, minRatio: 0.99 }),
    expect: { 'above.js': EXTS, 'at.js': EXTS },
    // The empty file's and below.js's streams were stored by the first run, yet count neither way.
    line: '0 files unchanged, 1 files not smaller, 2 files below threshold, 3 cache hits, 0 cache misses',
  },
];

describe('threshold and minRatio', () => {
  for (const row of rows) {
    it(row.name, async (t) => {
      const dir = makeTree(tree());
      t.after(() => removeTree(dir));
      const cache = tempDir();
      t.after(() => removeTree(cache));
      const withCache = (options) => (options.cache ? { ...options, cache: path.join(cache, 'c') } : options);
      const first = await runOnce(withCache({ ...base, ...row.first }), dir);
      assert.deepEqual(first.outcome, ['resolved undefined']);
      for (const name of ALL) assert.deepEqual(present(dir, name), EXTS, name);
      const siblings = Object.fromEntries(
        ALL.flatMap((name) => EXTS.map((ext) => [`${name}.${ext}`, sizeOf(dir, `${name}.${ext}`)])),
      );
      const sources = Object.fromEntries(ALL.map((name) => [name, sizeOf(dir, name)]));
      if (row.check) row.check(siblings);

      const run = await runOnce(withCache({ ...base, ...row.settings(dir) }), dir);
      assert.deepEqual(run.outcome, ['resolved undefined']);
      assert.deepEqual(
        run.lines.filter((line) => /ERROR/.test(line)),
        [],
      );
      if (row.expect) {
        const expect = typeof row.expect === 'function' ? row.expect(siblings, sources) : row.expect;
        for (const name of ALL) assert.deepEqual(present(dir, name), expect[name] ?? [], name);
      }
      for (const [name, gone] of Object.entries(row.absent ?? {})) {
        assert.deepEqual(
          present(dir, name).filter((ext) => gone.includes(ext)),
          [],
          name,
        );
      }
      for (const name of ALL) for (const ext of present(dir, name)) assertSibling(path.join(dir, name), ext);
      const { line } = row;
      if (line !== undefined) {
        const labels = ['brotli  ', 'gzip    ', 'zstd    '];
        assert.deepEqual(skippedLines(run), line === null ? [] : labels.map((label) => `${label} ${line}`));
      }
      // Every file is still counted by the summary.
      assert.equal(filesCompressed(run.lines.join('\n'), 'brotli'), 5);
    });
  }

  it('progress reports count the files below the threshold, and only with one', async (t) => {
    const dir = makeTree({ 'a.js': 'small', 'b.js': sampleText(3000) });
    t.after(() => removeTree(dir));
    const { runTambler } = require(indexPath);
    const ends = async (options) => {
      const reports = [];
      await runTambler({ ...base, zstd: false, ...options, onProgress: (p) => reports.push(p) }, dir);
      return reports.filter((p) => p.ended);
    };
    const ended = await ends({ threshold: 100 });
    assert.deepEqual(
      ended.map((p) => [p.pass, p.filesDone, p.filesBelowThreshold, p.filesNotSmaller]),
      [
        ['brotli', 2, 1, 0],
        ['gzip', 2, 1, 0],
      ],
    );
    assert.ok((await ends({})).every((p) => !('filesBelowThreshold' in p)));
  });
});

describe('paths', () => {
  it('keeps the listed files of the walk: each once, none reached through a link, none unlisted', async (t) => {
    const outside = makeTree({ 'x.js': sampleText(3000) });
    t.after(() => removeTree(outside));
    const dir = makeTree({ 'a.js': sampleText(3000), 'sub/b.js': sampleText(3000, 2), 'sub/c.css': sampleText(3000) });
    t.after(() => removeTree(dir));
    fs.symlinkSync(outside, path.join(dir, 'link'));
    fs.symlinkSync(path.join(outside, 'x.js'), path.join(dir, 'x.js'));
    const paths = ['sub/b.js', 'sub/b.js', 'link/x.js', 'x.js', 'missing.js', 'sub/c.css'];
    const run = await runOnce({ ...base, zstd: false, paths }, dir);
    assert.deepEqual(run.outcome, ['resolved undefined']);
    assert.equal(filesCompressed(run.lines.join('\n'), 'brotli'), 1);
    assert.deepEqual(present(dir, 'sub/b.js'), ['br', 'gz']);
    for (const name of ['a.js', 'sub/c.css', 'x.js']) assert.deepEqual(present(dir, name), [], name);
    assert.deepEqual(fs.readdirSync(outside), ['x.js']);
  });

  it('a list that names no file found fulfils; a tree without any file still rejects', async (t) => {
    const dir = makeTree({ 'a.js': sampleText(3000) });
    t.after(() => removeTree(dir));
    for (const paths of [[], ['b.js']]) {
      const run = await runOnce({ ...base, paths }, dir);
      assert.deepEqual(run.outcome, ['resolved undefined']);
      assert.deepEqual(present(dir, 'a.js'), []);
    }
    const empty = makeTree({ 'a.css': 'x' });
    t.after(() => removeTree(empty));
    assert.deepEqual((await runOnce({ ...base, paths: ['a.css'] }, empty)).outcome, [
      'rejected Panic in async function GenericFailure',
    ]);
  });

  it('a root that is a file is listed by its name', async (t) => {
    const dir = makeTree({ 'a.js': sampleText(3000) });
    t.after(() => removeTree(dir));
    const file = path.join(dir, 'a.js');
    await runOnce({ ...base, paths: ['b.js'] }, file);
    assert.deepEqual(present(dir, 'a.js'), []);
    await runOnce({ ...base, paths: ['a.js'] }, file);
    assert.deepEqual(present(dir, 'a.js'), EXTS);
  });
});
