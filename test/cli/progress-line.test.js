'use strict';
// The progress line's share and time left, from reports on a clock of the
// test's own.

const test = require('node:test');
const assert = require('node:assert/strict');

const { ProgressLine, ERASE } = require('../../lib/cli/progress-line.js');

function drawn(reports) {
  let written = '';
  const stream = { columns: 200, write: (text) => (written = text) };
  let clock = 0;
  const line = new ProgressLine(stream, { delayMs: 0, now: () => clock, timers: false });
  for (const [at, report] of reports) {
    clock = at;
    line.update({ pass: 'brotli', filesDone: 0, filesTotal: 0, bytesDone: 0, bytesTotal: 0, ...report });
  }
  return written.replace(ERASE, '');
}

test('the share and the time left follow the bytes done, not the files', () => {
  const cases = [
    // Half the files but a tenth of the bytes after 1 s: 9 s more, not 1 s.
    [
      [
        [0, { filesTotal: 20, bytesTotal: 1000 }],
        [1000, { filesDone: 10, filesTotal: 20, bytesDone: 100, bytesTotal: 1000 }],
      ],
      'tamble: brotli 10/20 files 10%, 1.0 s, about 9.0 s left',
    ],
    // The largest file done first: most of the bytes, few of the files.
    [
      [
        [0, { filesTotal: 20, bytesTotal: 1000 }],
        [3000, { filesDone: 1, filesTotal: 20, bytesDone: 750, bytesTotal: 1000 }],
      ],
      'tamble: brotli 1/20 files 75%, 3.0 s, about 1.0 s left',
    ],
    // Nothing done yet, or everything: no estimate.
    [[[500, { filesTotal: 3, bytesTotal: 30 }]], 'tamble: brotli 0/3 files 0%, 0.5 s'],
    [[[500, { filesDone: 3, filesTotal: 3, bytesDone: 30, bytesTotal: 30 }]], 'tamble: brotli 3/3 files 100%, 0.5 s'],
    // Files of zero bytes: by files.
    [
      [
        [0, { filesTotal: 4 }],
        [800, { filesDone: 1, filesTotal: 4 }],
      ],
      'tamble: brotli 1/4 files 25%, 0.8 s, about 2.4 s left',
    ],
  ];
  for (const [reports, text] of cases) assert.equal(drawn(reports), text);
});

test("the engine's estimate, counted down between its reports; the clock moves without one", () => {
  const writes = [];
  const stream = { columns: 200, write: (text) => writes.push(text.replace(ERASE, '')) };
  let clock = 0;
  const line = new ProgressLine(stream, { delayMs: 500, now: () => clock, timers: false });
  const report = { pass: 'brotli', filesDone: 0, filesTotal: 1, bytesDone: 0, bytesTotal: 6e6 };
  const at = (ms, draw) => {
    clock = ms;
    draw();
    return writes.at(-1);
  };
  // Before half a second nothing; then the line, even before any report.
  assert.equal(
    at(300, () => line.draw()),
    undefined,
  );
  assert.equal(
    at(500, () => line.draw()),
    'tamble: listing files, 0.5 s',
  );
  assert.equal(
    at(600, () => line.update({ ...report, msLeft: 3000 })),
    'tamble: brotli 0/1 files 0%, 0.6 s, about 3.0 s left',
  );
  assert.equal(
    at(1600, () => line.draw()),
    'tamble: brotli 0/1 files 0%, 1.6 s, about 2.0 s left',
  );
  assert.equal(
    at(4000, () => line.draw()),
    'tamble: brotli 0/1 files 0%, 4.0 s, about 0.0 s left',
  );
  assert.equal(
    at(4100, () => line.update({ ...report, msLeft: 900 })),
    'tamble: brotli 0/1 files 0%, 4.1 s, about 0.9 s left',
  );
  assert.equal(
    at(5000, () => line.update({ ...report, filesDone: 1, bytesDone: 6e6, ended: true, msLeft: 0 })),
    'tamble: brotli 1/1 files 100%, 5.0 s',
  );
  line.clear();
});
