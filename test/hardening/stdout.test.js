'use strict';
// Standard output that cannot take the log lines: the run completes, its
// siblings are written, and each lost line gives the documented diagnostic
// on standard error (none where there is no standard output at all).
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const {
  fixtures, text, makeTree, removeTree, tempDir, checkSiblings, spawnChild, reports,
} = require('./fixtures/helpers.js');

const diagnostic = (error) => `[tamble-log] Unable to write an event to the Writer for this Subscriber! Error: ${error}\n\n`;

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
      t.after(() => { removeTree(dir); removeTree(scratch); });
      const reportFile = path.join(scratch, 'report');
      const config = JSON.stringify({ runs: [{ dir }], reportFile, ...wait });
      const child = await spawnChild('bash', ['-c', `"$@" ${redirect}; exit \${PIPESTATUS[0]}`, 'bash',
        process.execPath, path.join(fixtures, 'run.js'), config], { env: { NO_COLOR: '1' } });
      assert.equal(child.status, 0, child.stderr);
      assert.equal(child.stderr, expected);
      assert.deepEqual(reports(fs.readFileSync(reportFile, 'utf8')), ['settled 0 fulfilled undefined', 'done']);
      assert.deepEqual(checkSiblings(dir), { br: 2, gz: 2, temporaries: [] });
    });
  }
});
