'use strict';
// A run killed with SIGKILL at any moment leaves only complete siblings:
// every .br and .gz present decodes to its source, the sources are as they
// were, and a later run completes the tree.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const {
  fixtures, text, noise, makeTree, removeTree, snapshot, checkSiblings, runNode, reports,
} = require('./fixtures/hardening/helpers.js');

// A few hundred files of mixed sizes, so that reads, encodings and writes
// of different files overlap whenever the kill comes.
function treeFiles() {
  const files = {};
  for (let i = 0; i < 320; i += 1) {
    const size = [0, 90, 1_500, 6_000, 20_000][i % 5];
    const ext = i % 3 === 0 ? 'css' : 'js';
    files[`d${i % 12}/f${i}.${ext}`] = i % 7 === 0 ? noise(size, i) : text(size, i);
  }
  files['d0/skipped.txt'] = 'not listed';
  return files;
}

// When to kill: at a log line of the run (or at the start), plus a delay.
const moments = [
  ['start', 0], ['start', 30],
  ['starting brotli compression', 0], ['starting brotli compression', 20], ['starting brotli compression', 80],
  ['starting brotli compression', 250],
  ['brotli   compressed', 0],
  ['starting gzip compression', 0], ['starting gzip compression', 3], ['starting gzip compression', 15],
  ['starting gzip compression', 40],
  ['gzip     compressed', 0],
];

function killedRun(dir, [trigger, delay]) {
  let armed = false;
  const arm = (child) => {
    if (armed) return;
    armed = true;
    setTimeout(() => child.kill('SIGKILL'), delay);
  };
  return runNode([path.join(fixtures, 'run.js'), JSON.stringify({ runs: [{ dir }] })], {
    onSpawn: (child) => { if (trigger === 'start') arm(child); },
    onStdout: (stdout, child) => { if (stdout.includes(trigger)) arm(child); },
  });
}

describe('SIGKILL during a run', () => {
  it(`leaves only complete siblings at ${moments.length} moments, and a later run completes the tree`, async (t) => {
    const dir = makeTree(treeFiles());
    t.after(() => removeTree(dir));
    const sources = snapshot(dir);
    let killed = 0;
    for (const moment of moments) {
      const result = await killedRun(dir, moment);
      if (result.signal === 'SIGKILL') killed += 1;
      const counts = checkSiblings(dir);
      assert.deepEqual(snapshot(dir), sources, `sources changed after a kill at ${moment}`);
      t.diagnostic(`kill at ${moment.join('+')}ms: ${result.signal ?? `exit ${result.status}`}, `
        + `${counts.br} .br, ${counts.gz} .gz, ${counts.temporaries.length} temporaries`);
    }
    // Most kills must land while the run was going on, or the test shows
    // nothing; a run that finished first is possible on a fast machine.
    assert.ok(killed >= moments.length - 2, `only ${killed} of ${moments.length} runs were killed`);

    const last = await runNode([path.join(fixtures, 'run.js'), JSON.stringify({ runs: [{ dir }] })]);
    assert.deepEqual(reports(last.stdout), ['settled 0 fulfilled undefined', 'done'], last.stderr);
    const counts = checkSiblings(dir);
    const listed = [...sources.keys()].filter((file) => /\.(js|css)$/.test(file)).length;
    assert.deepEqual([counts.br, counts.gz], [listed, listed]);
  });
});
