'use strict';
// Dictionary-compressed siblings: <file>.<SHA-256 of the dictionary>.dcb
// (and .dcz with zstd) for given pairs, checked with independent decoders
// (zstd's command; the vendored Brotli decoder through a small tool, since
// Node's zlib takes no Brotli dictionary).
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const { makeTree, removeTree } = require('../support/tree.js');
const { sampleText, noise } = require('../support/text.js');
const { runOnce } = require('./fixtures/formats.js');

const root = path.resolve(__dirname, '..', '..');
const dcbDecoder = path.join(process.env.TAMBLE_BUILD_DIR || path.join(root, 'build'), 'test/cpp/tamble_dcb_decode');
const base = { gzip: false, brotli: true, fileExtensions: ['.js', '.css'], batchSize: 4 };

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest();
const edited = (text) => text.slice(0, text.length / 2) + '/* changed */' + text.slice(text.length / 2 + 13);

// The content a delta decodes to against `dictionary`, after checking its
// header: the magic, then the dictionary's raw SHA-256.
function decodeDelta(delta, dictionary) {
  const body = fs.readFileSync(delta);
  const dcb = delta.endsWith('.dcb');
  const magic = dcb ? 'ff444342' : '5e2a4d1820000000';
  assert.equal(body.subarray(0, magic.length / 2).toString('hex'), magic, delta);
  assert.deepEqual(body.subarray(magic.length / 2, magic.length / 2 + 32), sha256(fs.readFileSync(dictionary)));
  const result = dcb
    ? spawnSync(dcbDecoder, [dictionary], { input: body, maxBuffer: 1 << 30 })
    : spawnSync('zstd', ['-q', '-d', '-c', '-D', dictionary], { input: body, maxBuffer: 1 << 30 });
  assert.equal(result.status, 0, `${delta}: ${result.stderr}`);
  return result.stdout;
}

const deltaName = (file, dictionary, ext) => `${file}.${sha256(fs.readFileSync(dictionary)).toString('hex')}.${ext}`;

describe('dictionary-compressed siblings', () => {
  it('writes a checked dcb and dcz per pair, named by the dictionary, far smaller than .br and .zst', async (t) => {
    const old = { app: sampleText(120_000, 1), css: sampleText(30_000, 2) };
    const dir = makeTree({
      'dist/assets/app-NEW.js': edited(old.app),
      'dist/style.css': edited(old.css),
      'prev/assets/app-OLD.js': old.app,
      'prev/style.css': old.css,
    });
    t.after(() => removeTree(dir));
    const dist = path.join(dir, 'dist');
    fs.chmodSync(path.join(dist, 'style.css'), 0o640);
    const dictionaries = [
      { file: 'assets/app-NEW.js', dictionary: path.join(dir, 'prev/assets/app-OLD.js') },
      { file: 'style.css', dictionary: path.join(dir, 'prev/style.css') },
    ];
    const before = fs.statSync(dictionaries[0].dictionary);
    const run = await runOnce({ ...base, zstd: true, dictionaries }, dist);
    assert.deepEqual(run.outcome, ['resolved undefined']);
    assert.deepEqual(
      run.lines.slice(4).map((line) => line.replace(/in \d+ms$/, 'in Tms')),
      [
        ' INFO orvel_tamble: starting dictionary compression',
        ' INFO compress{compression_type=Dictionary}: orvel_tamble::compressor: deltas   compressed 2 files in Tms',
        ' INFO compress{compression_type=Dictionary}: orvel_tamble::compressor: dcb      2 deltas written, 0 not smaller',
        ' INFO compress{compression_type=Dictionary}: orvel_tamble::compressor: dcz      2 deltas written, 0 not smaller',
      ],
    );
    for (const { file, dictionary } of dictionaries) {
      const source = path.join(dist, file);
      for (const [ext, ordinary] of [
        ['dcb', 'br'],
        ['dcz', 'zst'],
      ]) {
        const delta = deltaName(source, dictionary, ext);
        assert.deepEqual(decodeDelta(delta, dictionary), fs.readFileSync(source));
        assert.ok(fs.statSync(delta).size * 10 < fs.statSync(`${source}.${ordinary}`).size, delta);
        assert.equal(fs.statSync(delta).mode & 0o777, fs.statSync(source).mode & 0o777, delta);
      }
    }
    // The dictionary is only read; nothing is written beside it.
    const after = fs.statSync(dictionaries[0].dictionary);
    assert.equal(after.mtimeMs, before.mtimeMs);
    assert.deepEqual(fs.readdirSync(path.join(dir, 'prev/assets')), ['app-OLD.js']);
  });

  it('keeps no delta that is not smaller than the ordinary sibling, and removes a stale one', async (t) => {
    // Unrelated random bytes: the dictionary cannot help, and the stream
    // is not smaller than the .br.
    const dir = makeTree({ 'dist/a.js': noise(20_000, 5), 'old.js': noise(20_000, 6) });
    t.after(() => removeTree(dir));
    const dist = path.join(dir, 'dist');
    const dictionary = path.join(dir, 'old.js');
    const stale = deltaName(path.join(dist, 'a.js'), dictionary, 'dcb');
    fs.writeFileSync(stale, 'a delta of an earlier a.js');
    const run = await runOnce({ ...base, dictionaries: [{ file: 'a.js', dictionary }] }, dist);
    assert.deepEqual(run.outcome, ['resolved undefined']);
    assert.match(run.lines.at(-1), /dcb {6}0 deltas written, 1 not smaller$/);
    assert.deepEqual(fs.readdirSync(dist).sort(), ['a.js', 'a.js.br']);
  });

  it('threshold, paths and minRatio hold for deltas as for every sibling', async (t) => {
    const old = sampleText(20_000, 8);
    const dir = makeTree({ 'dist/a.js': edited(old), 'dist/b.js': edited(old), 'old.js': old });
    t.after(() => removeTree(dir));
    const dist = path.join(dir, 'dist');
    const dictionary = path.join(dir, 'old.js');
    const dictionaries = ['a.js', 'b.js'].map((file) => ({ file, dictionary }));
    const deltas = () => fs.readdirSync(dist).filter((name) => name.endsWith('.dcb'));
    for (const [what, more, expected] of [
      ['threshold above both', { threshold: 30_000 }, []],
      ['paths with b.js only', { paths: ['b.js'] }, ['b.js']],
      ['minRatio below any delta', { minRatio: 0.0001 }, []],
      ['all', {}, ['a.js', 'b.js']],
    ]) {
      for (const name of deltas()) fs.rmSync(path.join(dist, name));
      const run = await runOnce({ ...base, ...more, dictionaries }, dist);
      assert.deepEqual(run.outcome, ['resolved undefined'], what);
      assert.deepEqual(
        deltas(),
        expected.map((file) => path.basename(deltaName(path.join(dist, file), dictionary, 'dcb'))),
        what,
      );
    }
  });

  it('with a cache, a second run takes every delta from it and encodes none', async (t) => {
    const old = sampleText(40_000, 4);
    const dir = makeTree({ 'dist/a.js': edited(old), 'old.js': old, 'cache/.keep': '' });
    t.after(() => removeTree(dir));
    const dist = path.join(dir, 'dist');
    const dictionary = path.join(dir, 'old.js');
    const options = {
      ...base,
      zstd: true,
      cache: path.join(dir, 'cache'),
      dictionaries: [{ file: 'a.js', dictionary }],
    };
    const tail = (run) => run.lines.slice(-2).map((line) => line.replace(/^.*compressor: /, ''));
    const first = await runOnce(options, dist);
    assert.deepEqual(tail(first), [
      'dcb      1 deltas written, 0 not smaller, 0 cache hits, 1 cache misses',
      'dcz      1 deltas written, 0 not smaller, 0 cache hits, 1 cache misses',
    ]);
    const delta = deltaName(path.join(dist, 'a.js'), dictionary, 'dcb');
    const bytes = fs.readFileSync(delta);
    fs.rmSync(delta);
    const second = await runOnce(options, dist);
    assert.deepEqual(tail(second), [
      'dcb      1 deltas written, 0 not smaller, 1 cache hits, 0 cache misses',
      'dcz      1 deltas written, 0 not smaller, 1 cache hits, 0 cache misses',
    ]);
    assert.deepEqual(fs.readFileSync(delta), bytes);
    assert.deepEqual(decodeDelta(delta, dictionary), fs.readFileSync(path.join(dist, 'a.js')));
  });

  it('fails a pair alone, with its paths, and writes the others', async (t) => {
    const old = sampleText(20_000, 3);
    const dir = makeTree({ 'dist/good.js': edited(old), 'dist/sub/x.js': old, 'old.js': old, 'outside.js': old });
    t.after(() => removeTree(dir));
    const dist = path.join(dir, 'dist');
    const dictionary = path.join(dir, 'old.js');
    fs.symlinkSync(path.join(dir, 'outside.js'), path.join(dist, 'link.js'));
    const pairs = [
      ['good.js', dictionary],
      ['missing.js', dictionary],
      ['good.js', path.join(dir, 'no-such-dictionary.js')],
      ['good.js', dir],
      ['../outside.js', dictionary],
      ['link.js', dictionary],
      ['sub', dictionary],
    ];
    const dictionaries = pairs.map(([file, dict]) => ({ file, dictionary: dict }));
    const run = await runOnce({ ...base, dictionaries }, dist);
    assert.deepEqual(run.outcome, ['resolved undefined']);
    const errors = run.lines
      .filter((line) => line.startsWith('ERROR'))
      .map((line) => line.replace(/^.*: Error/, 'Error'));
    const q = JSON.stringify;
    assert.deepEqual(
      errors.map((line) => line.replace(/: Io\(.*$/, '')).sort(),
      pairs
        .slice(1)
        .map(([file, dict]) => `Error compressing file ${q(file)} against ${q(dict)}`)
        .sort(),
    );
    assert.match(
      errors.find((e) => e.includes('missing.js')),
      /kind: NotFound/,
    );
    assert.match(
      errors.find((e) => e.includes('link.js')),
      /kind: FilesystemLoop/,
    );
    assert.match(
      errors.find((e) => e.includes('"sub"')),
      /kind: IsADirectory/,
    );
    assert.match(
      errors.find((e) => e.includes('../outside.js')),
      /not a file below the directory/,
    );
    assert.match(run.lines.at(-1), /dcb {6}1 deltas written, 0 not smaller$/);
    const good = path.join(dist, 'good.js');
    assert.deepEqual(decodeDelta(deltaName(good, dictionary, 'dcb'), dictionary), fs.readFileSync(good));
  });
});
