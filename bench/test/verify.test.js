'use strict';
// The output check is what lets a benchmark figure count, so it must catch
// every way a contender's output can be wrong.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const zlib = require('node:zlib');

const { verifyTree } = require('../lib/verify');
const { BROTLI_OPTIONS, sha1 } = require('../lib/reference');

const CONTENT = Buffer.from('export const answer = 42;\n'.repeat(50));
const OTHER = Buffer.from('something else entirely\n');

// A master tree with one listed file, and a work copy with its siblings
// made by `siblings(path)`.
function trees(siblings) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-verify-'));
  const master = path.join(root, 'master');
  const work = path.join(root, 'work');
  for (const dir of [master, work]) {
    fs.mkdirSync(path.join(dir, 'lib'), { recursive: true });
    fs.writeFileSync(path.join(dir, 'lib', 'a.js'), CONTENT);
  }
  siblings(path.join(work, 'lib', 'a.js'));
  return { root, master, work, files: [{ rel: path.join('lib', 'a.js'), size: CONTENT.length }] };
}

function goodSiblings(file) {
  fs.writeFileSync(`${file}.br`, zlib.brotliCompressSync(CONTENT, BROTLI_OPTIONS));
  fs.writeFileSync(`${file}.gz`, zlib.gzipSync(CONTENT, { level: 9 }));
}

test('a faithful output tree passes and its sizes are totalled', (t) => {
  const tree = trees(goodSiblings);
  t.after(() => fs.rmSync(tree.root, { recursive: true, force: true }));
  const result = verifyTree(tree.master, tree.work, tree.files, null);
  assert.equal(result.ok, true, result.failures.join('; '));
  assert.equal(result.brBytes, fs.statSync(path.join(tree.work, 'lib', 'a.js.br')).size);
  assert.equal(result.gzBytes, fs.statSync(path.join(tree.work, 'lib', 'a.js.gz')).size);
});

test('every kind of wrong output fails the check', async (t) => {
  const cases = [
    [
      'missing .gz',
      (f) => {
        goodSiblings(f);
        fs.rmSync(`${f}.gz`);
      },
      /a\.js\.gz: missing/,
    ],
    [
      'truncated .br',
      (f) => {
        goodSiblings(f);
        const br = fs.readFileSync(`${f}.br`);
        fs.writeFileSync(`${f}.br`, br.subarray(0, br.length - 3));
      },
      /a\.js\.br: does not decode/,
    ],
    [
      '.gz of other bytes',
      (f) => {
        goodSiblings(f);
        fs.writeFileSync(`${f}.gz`, zlib.gzipSync(OTHER));
      },
      /a\.js\.gz: decodes to other bytes/,
    ],
    [
      '.br that is not Brotli',
      (f) => {
        goodSiblings(f);
        fs.writeFileSync(`${f}.br`, CONTENT);
      },
      /a\.js\.br: does not decode/,
    ],
    [
      'source file changed',
      (f) => {
        goodSiblings(f);
        fs.writeFileSync(f, OTHER);
      },
      /source file changed/,
    ],
  ];
  for (const [name, siblings, expected] of cases) {
    await t.test(name, (tt) => {
      const tree = trees(siblings);
      tt.after(() => fs.rmSync(tree.root, { recursive: true, force: true }));
      const result = verifyTree(tree.master, tree.work, tree.files, null);
      assert.equal(result.ok, false);
      assert.match(result.failures.join('\n'), expected);
    });
  }
});

test('a valid .br that differs from the reference bytes is counted, not failed', (t) => {
  const tree = trees((f) => {
    goodSiblings(f);
    // Decodes to the same bytes, but is another stream (quality 5).
    fs.writeFileSync(
      `${f}.br`,
      zlib.brotliCompressSync(CONTENT, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 5 } }),
    );
  });
  t.after(() => fs.rmSync(tree.root, { recursive: true, force: true }));
  const reference = zlib.brotliCompressSync(CONTENT, BROTLI_OPTIONS);
  const byRel = new Map([[tree.files[0].rel, { brSha: sha1(reference), brBytes: reference.length }]]);
  const result = verifyTree(tree.master, tree.work, tree.files, byRel);
  assert.equal(result.ok, true);
  assert.equal(result.brMismatches, 1);
  assert.equal(result.firstBrMismatch.rel, tree.files[0].rel);
});

test('a build tool may leave out only the siblings that would not have paid', async (t) => {
  const br = zlib.brotliCompressSync(CONTENT, BROTLI_OPTIONS);
  const size = CONTENT.length;
  const onlyGz = (f) => {
    goodSiblings(f);
    fs.rmSync(`${f}.br`);
  };
  // [name, keeps, reference .br bytes, passes]
  const cases = [
    ['kept where smaller, reference not smaller', 'smaller', size, true],
    ['kept where smaller, reference smaller', 'smaller', size - 1, false],
    ['kept below 0.8, reference at 0.8', { minRatio: 0.8 }, Math.ceil(size * 0.8), true],
    ['kept below 0.8, reference below', { minRatio: 0.8 }, br.length, false],
    ['keeps every sibling', null, size, false],
  ];
  for (const [name, keeps, brBytes, passes] of cases) {
    await t.test(name, (tt) => {
      const tree = trees(onlyGz);
      tt.after(() => fs.rmSync(tree.root, { recursive: true, force: true }));
      const byRel = new Map([[tree.files[0].rel, { brSha: sha1(br), brBytes, gzBytes: 1 }]]);
      const result = verifyTree(tree.master, tree.work, tree.files, byRel, keeps);
      assert.equal(result.ok, passes, result.failures.join('; '));
      assert.equal(result.skipped, passes ? 1 : 0);
    });
  }
});

test('above the split size a .br other than the reference is weighed against it, not compared', (t) => {
  const reference = zlib.brotliCompressSync(CONTENT, BROTLI_OPTIONS);
  // [name, .br written, over the allowance]
  const cases = [
    ['the reference itself', reference, false],
    [
      'another stream, smaller',
      zlib.brotliCompressSync(CONTENT, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 3 } }),
      false,
    ],
    [
      'another stream, larger',
      zlib.brotliCompressSync(CONTENT, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 1 } }),
      true,
    ],
  ];
  for (const [name, br, over] of cases) {
    const tree = trees((f) => {
      goodSiblings(f);
      fs.writeFileSync(`${f}.br`, br);
    });
    t.after(() => fs.rmSync(tree.root, { recursive: true, force: true }));
    const byRel = new Map([[tree.files[0].rel, { brSha: sha1(reference), brBytes: reference.length }]]);
    const split = verifyTree(tree.master, tree.work, tree.files, byRel, null, CONTENT.length - 1);
    assert.equal(split.ok, true, name);
    assert.equal(split.brMismatches, 0, name);
    // The reference itself: a file the plan left whole.
    assert.equal(split.brSplit, br.equals(reference) ? 0 : 1, name);
    assert.equal(split.brSplitOver, over ? 1 : 0, `${name}: ${br.length} vs ${reference.length}`);
    // At the split size itself the file is not split.
    const whole = verifyTree(tree.master, tree.work, tree.files, byRel, null, CONTENT.length);
    assert.equal(whole.brSplit, 0, name);
    assert.equal(whole.brMismatches, br.equals(reference) ? 0 : 1, name);
  }
});
