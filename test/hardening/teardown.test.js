'use strict';
// Ends of environments while runs are in flight: process.exit() at random
// moments, and a hundred workers terminated at random moments while the
// main thread keeps running. No crash, and whatever was written is whole.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const {
  fixtures,
  random,
  text,
  noise,
  makeTree,
  removeTree,
  checkSiblings,
  runNode,
  reports,
  crashPattern,
} = require('./fixtures/helpers.js');

function treeFiles(count, seed, sizes = [50, 3_000, 15_000]) {
  const files = {};
  for (let i = 0; i < count; i += 1) {
    files[`d${i % 6}/f${i}.js`] = i % 5 === 0 ? noise(4_000, seed + i) : text(sizes[i % sizes.length], seed + i);
  }
  return files;
}

function assertClean(child) {
  assert.doesNotMatch(child.stderr, crashPattern);
  assert.equal(child.signal, null, child.stderr);
}

describe('teardown during runs', () => {
  const seed = Number(process.env.TAMBLE_TEARDOWN_SEED ?? 7);

  it('process.exit() at random moments of runs: exit status 0, no crash, whole siblings', async (t) => {
    const next = random(seed);
    const trees = Array.from({ length: 3 }, (_, i) => makeTree(treeFiles(80, i * 1000)));
    t.after(() => trees.forEach(removeTree));
    const rounds = 6;
    const delays = [];
    for (let round = 0; round < rounds; round += 1) {
      // Three processes at once, each ending itself at its own moment; two
      // runs in each, one over its own tree and one over the next one's.
      const exits = trees.map((dir, i) => {
        const delay = Math.floor(next() * 700);
        delays.push(delay);
        const config = { runs: [{ dir }, { dir: trees[(i + 1) % trees.length] }], exitAfterMs: delay };
        return runNode([path.join(fixtures, 'run.js'), JSON.stringify(config)]);
      });
      for (const child of await Promise.all(exits)) {
        assertClean(child);
        assert.equal(child.status, 0, child.stderr);
      }
      for (const dir of trees) checkSiblings(dir);
    }
    t.diagnostic(`seed ${seed}: exits after ${delays.join(', ')} ms`);
  });

  it('100 workers terminated at random moments while the main thread runs: its runs all fulfil', async (t) => {
    const mainDir = makeTree(treeFiles(40, 1));
    // Runs of terminated workers go on to their end on the shared runtime:
    // a small tree keeps a hundred of them cheap.
    const workerDir = makeTree(treeFiles(12, 2, [50, 2_000]));
    t.after(() => {
      removeTree(mainDir);
      removeTree(workerDir);
    });
    const child = await runNode([
      path.join(fixtures, 'workers-terminated.js'),
      mainDir,
      workerDir,
      '100',
      String(seed),
    ]);
    assertClean(child);
    assert.equal(child.status, 0, child.stderr);
    assert.deepEqual(reports(child.stdout), [
      'workers terminated 100',
      'main runs fulfilled undefined',
      'after fulfilled undefined',
    ]);
    assert.deepEqual(checkSiblings(mainDir), { br: 40, gz: 40, temporaries: [] });
    checkSiblings(workerDir);
  });
});
