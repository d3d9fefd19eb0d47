'use strict';
// skipLarger: no sibling that is not smaller than its file, and no stale one
// left where the current stream would not be smaller either.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { makeTree, removeTree } = require('../support/tree.js');
const { sampleText } = require('../support/text.js');
const { runOnce, assertSibling } = require('./fixtures/formats.js');
const { filesCompressed } = require('../support/pass-summaries.js');

const options = { gzip: true, brotli: true, zstd: true, fileExtensions: ['.js'], batchSize: 4 };
const EXTS = ['br', 'gz', 'zst'];
const present = (file) => EXTS.filter((ext) => fs.existsSync(`${file}.${ext}`));
const skippedLines = (run) =>
  run.lines.filter((line) => / files unchanged, /.test(line)).map((line) => line.replace(/^.*compressor: /, ''));

describe('skipLarger', () => {
  it('writes no sibling that is not smaller and removes the stale ones, links included', async (t) => {
    const dir = makeTree({
      'empty.js': '',
      'tiny.js': 'a',
      // 200 random bytes: Brotli and zstd frame them in more, gzip too.
      'noise.js': require('node:crypto').randomBytes(200),
      'text.js': sampleText(20_000),
      'outside.txt': 'the target of a link',
    });
    t.after(() => removeTree(dir));
    // Siblings of an earlier run without the option.
    assert.deepEqual((await runOnce(options, dir)).outcome, ['resolved undefined']);
    for (const name of ['empty.js', 'tiny.js', 'noise.js']) assert.deepEqual(present(path.join(dir, name)), EXTS, name);
    fs.rmSync(path.join(dir, 'tiny.js.gz'));
    fs.symlinkSync(path.join(dir, 'outside.txt'), path.join(dir, 'tiny.js.gz'));

    const run = await runOnce({ ...options, skipLarger: true }, dir);
    assert.deepEqual(run.outcome, ['resolved undefined']);
    assert.deepEqual(
      run.lines.filter((line) => /ERROR/.test(line)),
      [],
    );
    for (const name of ['empty.js', 'tiny.js', 'noise.js']) assert.deepEqual(present(path.join(dir, name)), [], name);
    assert.equal(fs.existsSync(path.join(dir, 'tiny.js.gz')), false);
    assert.equal(fs.readFileSync(path.join(dir, 'outside.txt'), 'utf8'), 'the target of a link');
    for (const ext of EXTS) {
      assertSibling(path.join(dir, 'text.js'), ext);
      assert.ok(fs.statSync(path.join(dir, `text.js.${ext}`)).size < 20_000);
    }
    assert.deepEqual(skippedLines(run), [
      'brotli   0 files unchanged, 3 files not smaller',
      'gzip     0 files unchanged, 3 files not smaller',
      'zstd     0 files unchanged, 3 files not smaller',
    ]);
    // The summary still counts every listed file.
    assert.equal(filesCompressed(run.lines.join('\n'), 'brotli'), 4);
  });

  it('a directory where a sibling would be removed fails that file alone and stays', async (t) => {
    const dir = makeTree({ 'tiny.js': 'a', 'tiny.js.gz/keep': 'x', 'text.js': sampleText(5000) });
    t.after(() => removeTree(dir));
    const run = await runOnce({ ...options, brotli: false, zstd: false, skipLarger: true }, dir);
    assert.deepEqual(run.outcome, ['resolved undefined']);
    assert.deepEqual(
      run.lines.filter((line) => /ERROR/.test(line)).map((line) => line.replace(/^.*compressor: /, '')),
      ['Error compressing file: Io(Os { code: 21, kind: IsADirectory, message: "Is a directory" })'],
    );
    assert.equal(fs.readFileSync(path.join(dir, 'tiny.js.gz/keep'), 'utf8'), 'x');
    assertSibling(path.join(dir, 'text.js'), 'gz');
    assert.deepEqual(skippedLines(run), ['gzip     0 files unchanged, 0 files not smaller']);
  });

  it('with incremental, a file that was not smaller is encoded again and still gets none', async (t) => {
    const dir = makeTree({ 'tiny.js': 'ab', 'text.js': sampleText(5000) });
    t.after(() => removeTree(dir));
    const both = { ...options, incremental: true, skipLarger: true };
    await runOnce(both, dir);
    const run = await runOnce(both, dir);
    assert.deepEqual(present(path.join(dir, 'tiny.js')), []);
    assert.deepEqual(skippedLines(run), [
      'brotli   1 files unchanged, 1 files not smaller',
      'gzip     1 files unchanged, 1 files not smaller',
      'zstd     1 files unchanged, 1 files not smaller',
    ]);
  });
});
