'use strict';
// Standard output that cannot take the log lines: the run completes, its
// siblings are written, and each lost line gives the documented diagnostic
// on standard error (none where there is no standard output at all).
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const {
  fixtures,
  text,
  makeTree,
  removeTree,
  tempDir,
  checkSiblings,
  spawnChild,
  reports,
} = require('./fixtures/helpers.js');

const diagnostic = (error) =>
  `[tamble-log] Unable to write an event to the Writer for this Subscriber! Error: ${error}\n\n`;

// Each row: how the shell connects the child's standard output, what the
// child waits for, and what its standard error then holds. Four lines are
// written: two "starting" records and two summaries.
const cases = [
  // The run starts once `true` has exited and the pipe has no reader.
  ['a pipe to `true`', '| true', { awaitBrokenStdout: true }, diagnostic('Broken pipe (os error 32)').repeat(4)],
  ['/dev/full', '> /dev/full', {}, diagnostic('No space left on device (os error 28)').repeat(4)],
  // Node.js opens /dev/null in place of a closed descriptor: lines vanish.
  ['closed', '>&-', {}, ''],
];

describe('standard output that fails', () => {
  for (const [name, redirect, wait, expected] of cases) {
    it(`${name}: the run completes`, async (t) => {
      const dir = makeTree({ 'a.js': text(4_000), 'b/c.css': 'c { margin: 0 }' });
      const scratch = tempDir();
      t.after(() => {
        removeTree(dir);
        removeTree(scratch);
      });
      const reportFile = path.join(scratch, 'report');
      const config = JSON.stringify({ runs: [{ dir }], reportFile, ...wait });
      const child = await spawnChild(
        'bash',
        [
          '-c',
          `"$@" ${redirect}; exit \${PIPESTATUS[0]}`,
          'bash',
          process.execPath,
          path.join(fixtures, 'run.js'),
          config,
        ],
        { env: { NO_COLOR: '1' } },
      );
      assert.equal(child.status, 0, child.stderr);
      assert.equal(child.stderr, expected);
      assert.deepEqual(reports(fs.readFileSync(reportFile, 'utf8')), ['settled 0 fulfilled undefined', 'done']);
      assert.deepEqual(checkSiblings(dir), { br: 2, gz: 2, temporaries: [] });
    });
  }
});

// Closed numbers are reused by the next open, which may be a temporary
// sibling: log lines (and the reports of runs that find nothing) must go
// elsewhere. The host opens two files of its own that take the numbers 1
// and 2 at once, and many runs write siblings meanwhile: the lines reach
// the streams the module was loaded with, never those files or a sibling.
it('fds 1 and 2 closed by the host after loading: every sibling decodes', async (t) => {
  const files = {};
  for (let i = 0; i < 40; i += 1) files[`f${i}.js`] = text(2_000 + i * 50, i);
  const dirs = Array.from({ length: 12 }, () => makeTree(files));
  const empty = Array.from({ length: 4 }, () => tempDir());
  const scratch = tempDir();
  t.after(() => {
    for (const dir of [...dirs, ...empty, scratch]) removeTree(dir);
  });
  const reportFile = path.join(scratch, 'report');
  const taken = [path.join(scratch, 'fd1'), path.join(scratch, 'fd2')];
  const runs = [...dirs, ...empty].map((dir) => ({ dir, options: { batchSize: 1 } }));
  const child = await spawnChild(
    process.execPath,
    [
      path.join(fixtures, 'run.js'),
      JSON.stringify({ runs, reportFile, closeStandardStreams: true, standardNumbersTaken: taken }),
    ],
    { env: { TAMBLE_LOG: 'info', NO_COLOR: '1' } },
  );
  assert.equal(child.status, 0, child.stderr);
  const settled = reports(fs.readFileSync(reportFile, 'utf8'));
  assert.equal(settled.filter((line) => / fulfilled /.test(line)).length, dirs.length);
  assert.equal(settled.filter((line) => / rejected /.test(line)).length, empty.length);
  for (const dir of dirs) assert.deepEqual(checkSiblings(dir), { br: 40, gz: 40, temporaries: [] });
  for (const file of taken) assert.equal(fs.readFileSync(file, 'utf8'), '', `${file} got the module's output`);
  const starts = child.stdout.match(/ INFO orvel_tamble: starting brotli compression$/gm) ?? [];
  assert.equal(starts.length, runs.length, child.stdout);
  const stops = child.stderr.match(/^orvel-tamble: run stopped at /gm) ?? [];
  assert.equal(stops.length, empty.length, child.stderr);
});
