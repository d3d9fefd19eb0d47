'use strict';
// A run killed with SIGKILL at any moment leaves only complete siblings:
// every .br and .gz present decodes to its source, the sources are as they
// were, and a later run completes the tree. Also where unnamed temporary
// files cannot be linked (no /proc), so that named ones are used.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');

const {
  fixtures,
  text,
  noise,
  makeTree,
  removeTree,
  snapshot,
  checkSiblings,
  isTemporary,
  spawnChild,
  runNode,
  reports,
  logLines,
} = require('./fixtures/helpers.js');

// Runs node in a mount namespace whose /proc is an empty tmpfs: an
// O_TMPFILE file cannot be given a name there, so every sibling goes
// through a hidden named temporary file.
const withoutProc = ['unshare', '--mount', 'bash', '-c', 'mount -t tmpfs none /proc && exec "$@"', 'bash'];
function withoutProcUnavailable() {
  const probe = spawnSync(withoutProc[0], [...withoutProc.slice(1), 'true'], { encoding: 'utf8' });
  if (probe.error) return `unshare is not available (${probe.error.message})`;
  return probe.status === 0 ? null : `cannot make a mount namespace here (${probe.stderr.trim()})`;
}

function runChild(prefix, args, options) {
  if (!prefix) return runNode(args, options);
  return spawnChild(prefix[0], [...prefix.slice(1), process.execPath, ...args], {
    ...options,
    env: { NO_COLOR: '1', ...options?.env },
  });
}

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
  ['start', 0],
  ['start', 30],
  ['starting brotli compression', 0],
  ['starting brotli compression', 20],
  ['starting brotli compression', 80],
  ['starting brotli compression', 250],
  ['brotli   compressed', 0],
  ['starting gzip compression', 0],
  ['starting gzip compression', 3],
  ['starting gzip compression', 15],
  ['starting gzip compression', 40],
  ['gzip     compressed', 0],
];

function killedRun(dir, [trigger, delay], prefix) {
  let armed = false;
  const arm = (child) => {
    if (armed) return;
    armed = true;
    setTimeout(() => child.kill('SIGKILL'), delay);
  };
  return runChild(prefix, [path.join(fixtures, 'run.js'), JSON.stringify({ runs: [{ dir }] })], {
    onSpawn: (child) => {
      if (trigger === 'start') arm(child);
    },
    onStdout: (stdout, child) => {
      if (stdout.includes(trigger)) arm(child);
    },
  });
}

async function killAndRecover(t, prefix, when) {
  const dir = makeTree(treeFiles());
  t.after(() => removeTree(dir));
  const sources = snapshot(dir);
  let killed = 0;
  for (const moment of when) {
    const result = await killedRun(dir, moment, prefix);
    if (result.signal === 'SIGKILL') killed += 1;
    const counts = checkSiblings(dir);
    assert.deepEqual(snapshot(dir), sources, `sources changed after a kill at ${moment}`);
    t.diagnostic(
      `kill at ${moment.join('+')}ms: ${result.signal ?? `exit ${result.status}`}, ` +
        `${counts.br} .br, ${counts.gz} .gz, ${counts.temporaries.length} temporaries`,
    );
  }
  // Most kills must land while the run was going on, or the test shows
  // nothing; a run that finished first is possible on a fast machine.
  assert.ok(killed >= when.length - 2, `only ${killed} of ${when.length} runs were killed`);

  const last = await runChild(prefix, [path.join(fixtures, 'run.js'), JSON.stringify({ runs: [{ dir }] })]);
  assert.deepEqual(reports(last.stdout), ['settled 0 fulfilled undefined', 'done'], last.stderr);
  const counts = checkSiblings(dir);
  const listed = [...sources.keys()].filter((file) => /\.(js|css)$/.test(file)).length;
  assert.deepEqual([counts.br, counts.gz], [listed, listed]);
  // Whatever a kill left between creating and renaming is hidden and
  // never selected.
  assert.ok(counts.temporaries.every((file) => isTemporary(path.basename(file))));
}

describe('SIGKILL during a run', () => {
  it(`leaves only complete siblings at ${moments.length} moments, and a later run completes the tree`, async (t) => {
    await killAndRecover(t, null, moments);
  });

  const someMoments = moments.filter((_, i) => i % 2 === 1);
  it(`the same at ${someMoments.length} moments with named temporary files (no /proc to link unnamed ones)`, async (t) => {
    const reason = withoutProcUnavailable();
    if (reason) {
      t.skip(reason);
      return;
    }
    await killAndRecover(t, withoutProc, someMoments);
  });

  it('temporary files a killed process of the same PID left do not make later writes fail', async (t) => {
    const reason = withoutProcUnavailable();
    if (reason) {
      t.skip(reason);
      return;
    }
    const dir = makeTree({ 'a.js': text(3_000), 'b.js': text(200, 2), 'c.css': '' });
    t.after(() => removeTree(dir));
    const config = { runs: [{ dir }], staleTemporaries: 300 };
    const child = await runChild(withoutProc, [path.join(fixtures, 'run.js'), JSON.stringify(config)]);
    assert.deepEqual(reports(child.stdout), ['settled 0 fulfilled undefined', 'done'], child.stderr);
    assert.deepEqual(
      logLines(child.stdout).filter((line) => line.startsWith('ERROR')),
      [],
    );
    const counts = checkSiblings(dir);
    assert.deepEqual([counts.br, counts.gz, counts.temporaries.length], [3, 3, 300]);
  });
});
