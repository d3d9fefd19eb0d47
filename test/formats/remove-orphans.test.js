'use strict';
// removeOrphans: each pass removes the siblings of its own format whose file
// is gone, and nothing else; without the key nothing is ever removed.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { makeTree, removeTree } = require('../boundary/fixtures/helpers.js');
const { runOnce } = require('./fixtures/formats.js');

const options = { gzip: true, brotli: true, zstd: true, fileExtensions: ['.js', '.css'], batchSize: 4 };
const removedLines = (run) =>
  run.lines.filter((line) => / removed \d+ orphan/.test(line)).map((line) => line.replace(/^.*compressor: /, ''));

describe('removeOrphans', () => {
  it('removes the regular files <name>.br, .gz and .zst whose listed <name> is gone, beneath the root only', async (t) => {
    const dir = makeTree({
      'app.js': 'let a = 1;\n'.repeat(50),
      // Left by a build before: their files are gone.
      'old.js.br': 'stale',
      'old.js.gz': 'stale',
      'old.js.zst': 'stale',
      'css/old.css.gz': 'stale',
      // Not orphans: a listed file's sibling, an unlisted extension, a
      // sibling of a sibling, a directory and a link in an orphan's place.
      'photo.png.gz': 'shipped as it is',
      'old.js.br.gz': 'not a listed name',
      'dir.js.gz/keep': 'x',
    });
    const outside = makeTree({ 'far.js.gz': 'outside the tree', 'target.txt': 'a link points here' });
    t.after(() => {
      removeTree(dir);
      removeTree(outside);
    });
    fs.symlinkSync(path.join(outside, 'target.txt'), path.join(dir, 'link.js.br'));
    fs.symlinkSync(outside, path.join(dir, 'out'));
    const stale = ['old.js.br', 'old.js.gz', 'old.js.zst', 'css/old.css.gz'];
    const kept = ['photo.png.gz', 'old.js.br.gz', 'dir.js.gz/keep', 'link.js.br'];

    // Without the key: nothing is removed, and no line says otherwise.
    const plain = await runOnce(options, dir);
    assert.deepEqual(plain.outcome, ['resolved undefined']);
    for (const rel of [...stale, ...kept]) assert.ok(fs.existsSync(path.join(dir, rel)), rel);
    assert.deepEqual(removedLines(plain), []);

    const run = await runOnce({ ...options, removeOrphans: true }, dir);
    assert.deepEqual(run.outcome, ['resolved undefined']);
    for (const rel of stale) assert.equal(fs.existsSync(path.join(dir, rel)), false, rel);
    for (const rel of [...kept, 'app.js', 'app.js.br', 'app.js.gz', 'app.js.zst'])
      assert.ok(fs.lstatSync(path.join(dir, rel)), rel);
    assert.equal(fs.readFileSync(path.join(outside, 'far.js.gz'), 'utf8'), 'outside the tree');
    assert.equal(fs.readFileSync(path.join(outside, 'target.txt'), 'utf8'), 'a link points here');
    assert.deepEqual(removedLines(run), [
      'brotli   removed 1 orphan',
      'gzip     removed 2 orphans',
      'zstd     removed 1 orphan',
    ]);
    assert.deepEqual(
      run.lines.filter((line) => /ERROR/.test(line)),
      [],
    );
  });
});
