'use strict';
// The command's count of failed files, from the run record's entries.

const test = require('node:test');
const assert = require('node:assert/strict');

const { failedFiles } = require('../../lib/cli/summary.js');

const run = (listed, ...passes) => ({
  passes: listed.map((filesTotal) => ({ filesTotal })),
  failed: passes.flatMap((paths) => paths.map((p) => ({ pathBytes: Buffer.isBuffer(p) ? p : Buffer.from(p) }))),
});

test('failedFiles: each file once, whichever passes it failed in, and never more than were listed', () => {
  const cases = [
    [run([3, 3], ['d/a.js'], ['d/a.js']), 1],
    [run([3, 3], ['d/a.js'], ['d/b.js', 'd/c.js']), 3],
    // Paths that are not UTF-8 stay apart.
    [run([3], [Buffer.from([0x61, 0xe9]), 'a\u00e9']), 2],
    // A directory swapped between the passes: the same three files under
    // two names ("6 of 3 files failed" before).
    [run([3, 3], ['d/a.js', 'd/b.js', 'd/c.js'], ['l/a.js', 'l/b.js', 'l/c.js']), 3],
    [run([3, 2], ['d/a.js', 'd/b.js'], ['l/a.js', 'l/b.js']), 3],
  ];
  for (const [record, failed] of cases) assert.equal(failedFiles(record), failed, JSON.stringify(record.failed));
});
