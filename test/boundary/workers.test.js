'use strict';
// Worker threads: each environment loads the addon and runs on the one
// shared runtime, and environments end mid-run without harm to the others.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const {
  makeTree,
  removeTree,
  sampleText,
  assertDecodes,
  runNode,
  reports,
  crashPattern,
} = require('./fixtures/helpers.js');

const fixtures = path.join(__dirname, 'fixtures');

function tree(t, files) {
  const dir = makeTree(files);
  t.after(() => removeTree(dir));
  return dir;
}

const manyFiles = (count, size) =>
  Object.fromEntries(Array.from({ length: count }, (_, i) => [`part${i}/f${i}.js`, sampleText(size, i + 1)]));

function assertCleanExit(child) {
  assert.equal(child.signal, null, child.stderr);
  assert.doesNotMatch(child.stderr, crashPattern);
  assert.equal(child.status, 0, child.stderr);
}

describe('worker threads', () => {
  it('the main thread and workers loading at once each run to fulfilment', async (t) => {
    const dirs = Array.from({ length: 5 }, (_, i) => tree(t, { 'a.js': sampleText(30_000, i), 'b/c.js': 'c' }));
    const child = await runNode([path.join(fixtures, 'workers-together.js'), ...dirs]);
    assertCleanExit(child);
    assert.deepEqual(reports(child.stdout), [
      'main fulfilled undefined',
      ...[1, 2, 3, 4].map((i) => `worker${i} started, fulfilled undefined, exit 0`),
    ]);
    for (const dir of dirs) {
      assertDecodes(path.join(dir, 'a.js'), ['br', 'gz']);
      assertDecodes(path.join(dir, 'b', 'c.js'), ['br', 'gz']);
    }
  });

  it("workers that leave mid-run leave the main thread's run unharmed", async (t) => {
    const mainDir = tree(t, manyFiles(12, 60_000));
    const workerDir = tree(t, manyFiles(10, 20_000));
    const child = await runNode([path.join(fixtures, 'workers-exit-mid-run.js'), mainDir, workerDir, '12']);
    assertCleanExit(child);
    assert.deepEqual(reports(child.stdout), ['workers true', 'main undefined']);
    for (let i = 0; i < 12; i += 1) assertDecodes(path.join(mainDir, `part${i}`, `f${i}.js`), ['br', 'gz']);
  });

  it('after every environment has gone, a new worker gets a new runtime', async (t) => {
    const longDir = tree(t, manyFiles(8, 100_000));
    const rounds = 3;
    const shortFiles = {};
    for (let round = 0; round < rounds; round += 1) shortFiles[`${round}/a.js`] = sampleText(10_000, round);
    const shortDir = tree(t, shortFiles);
    const child = await runNode([path.join(fixtures, 'worker-alone.js'), longDir, shortDir, String(rounds)]);
    assertCleanExit(child);
    assert.deepEqual(reports(child.stdout), [
      // Even rounds end the worker in a progress report, odd ones by process.exit().
      ...Array.from(
        { length: rounds },
        (_, round) => `round${round} started${round % 2 === 0 ? ', blocked' : ''} | started, fulfilled undefined`,
      ),
      'threads true',
    ]);
    for (let round = 0; round < rounds; round += 1)
      assertDecodes(path.join(shortDir, String(round), 'a.js'), ['br', 'gz']);
  });
});
