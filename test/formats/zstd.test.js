'use strict';
// zstd siblings: a third pass after gzip, frames any HTTP client may decode
// (window at most 8 MiB), its own log lines, the failure rules of the others.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const { makeTree, removeTree } = require('../support/tree.js');
const { sampleText } = require('../support/text.js');
const { runOnce, zstdFrameInfo, assertSibling } = require('./fixtures/formats.js');

const base = { gzip: true, brotli: true, fileExtensions: ['.js', '.css'], batchSize: 4 };
const MiB = 1024 * 1024;

describe('zstd siblings', () => {
  it('a third pass after gzip writes one checked frame per file, window at most 8 MiB', async (t) => {
    const files = {
      'empty.js': '',
      'one.css': 'a',
      'app.js': sampleText(40_000),
      'deep/b.js': sampleText(3000, 7),
      'skip.txt': 'not listed',
    };
    const dir = makeTree(files);
    t.after(() => removeTree(dir));
    const run = await runOnce({ ...base, zstd: true }, dir);
    assert.deepEqual(run.outcome, ['resolved undefined']);
    assert.deepEqual(
      run.lines.map((line) => line.replace(/in \d+ms$/, 'in Tms')),
      [
        ' INFO orvel_tamble: starting brotli compression',
        ' INFO compress{compression_type=Brotli}: orvel_tamble::compressor: brotli   compressed 4 files in Tms',
        ' INFO orvel_tamble: starting gzip compression',
        ' INFO compress{compression_type=Gzip}: orvel_tamble::compressor: gzip     compressed 4 files in Tms',
        ' INFO orvel_tamble: starting zstd compression',
        ' INFO compress{compression_type=Zstd}: orvel_tamble::compressor: zstd     compressed 4 files in Tms',
      ],
    );
    for (const name of Object.keys(files).filter((n) => n !== 'skip.txt')) {
      const file = path.join(dir, name);
      for (const ext of ['br', 'gz', 'zst']) assertSibling(file, ext);
      const info = zstdFrameInfo(`${file}.zst`);
      assert.equal(info.frames, 1, name);
      assert.ok(info.windowBytes <= 8 * MiB, `${name}: window ${info.windowBytes}`);
      assert.match(info.check, /^XXH64 /, name);
      assert.equal(info.contentBytes, files[name].length, name);
    }
    assert.equal(fs.existsSync(path.join(dir, 'skip.txt.zst')), false);
  });

  it('a file larger than the window still gets a frame asking for 8 MiB at most', async (t) => {
    // Random text: level 19 finds few matches in it and stays quick.
    const dir = makeTree({ 'big.js': crypto.randomBytes(7 * MiB).toString('base64') });
    t.after(() => removeTree(dir));
    await runOnce({ ...base, gzip: false, brotli: false, zstd: true }, dir);
    assertSibling(path.join(dir, 'big.js'), 'zst');
    assert.equal(zstdFrameInfo(path.join(dir, 'big.js.zst')).windowBytes, 8 * MiB);
  });

  it('the same bytes again give the same frame', async (t) => {
    const dir = makeTree({ 'a.js': sampleText(200_000, 3) });
    t.after(() => removeTree(dir));
    const options = { ...base, gzip: false, brotli: false, zstd: true };
    await runOnce(options, dir);
    const first = fs.readFileSync(path.join(dir, 'a.js.zst'));
    await runOnce(options, dir);
    assert.ok(fs.readFileSync(path.join(dir, 'a.js.zst')).equals(first));
  });

  it('a failed file is logged in the zstd span and the others still get theirs', async (t) => {
    const dir = makeTree({ 'a.js': sampleText(1000), 'b.js': sampleText(1000, 2), 'a.js.zst/keep': 'x' });
    t.after(() => removeTree(dir));
    const run = await runOnce({ ...base, brotli: false, zstd: true }, dir);
    assert.deepEqual(run.outcome, ['resolved undefined']);
    assert.deepEqual(
      run.lines.slice(2).map((line) => line.replace(/in \d+ms$/, 'in Tms')),
      [
        ' INFO orvel_tamble: starting zstd compression',
        'ERROR compress{compression_type=Zstd}: orvel_tamble::compressor: Error compressing file: ' +
          'Io(Os { code: 21, kind: IsADirectory, message: "Is a directory" })',
        ' INFO compress{compression_type=Zstd}: orvel_tamble::compressor: zstd     compressed 2 files in Tms',
      ],
    );
    assertSibling(path.join(dir, 'b.js'), 'zst');
    assert.equal(fs.readFileSync(path.join(dir, 'a.js.zst/keep'), 'utf8'), 'x');
  });

  it('a zstd-only run that finds no file rejects as the other passes do', async (t) => {
    const dir = makeTree({ 'a.txt': 'x' });
    t.after(() => removeTree(dir));
    const run = await runOnce({ ...base, gzip: false, brotli: false, zstd: true }, dir);
    assert.deepEqual(run.outcome, ['rejected Panic in async function GenericFailure']);
    assert.deepEqual(run.lines, [
      ' INFO orvel_tamble: starting zstd compression',
      'ERROR compress{compression_type=Zstd}: orvel_tamble::compressor: error=No files found to compress',
    ]);
    assert.match(run.stderr, /compressor zstd: NoFiles/);
  });
});
