'use strict';
// The progress line as a terminal shows it (tmux): drawn from the first half
// second, before any file has ended, with a clock that moves every second
// and an estimate of the time left meanwhile. Every check reads the clock
// the line itself shows, never the test's own, so that the machine's load
// cannot change an outcome; how close the estimate comes is the
// benchmark's (bench/progress-estimate.js).

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const { makeTree, removeTree, writeFiles } = require('../support/tree.js');
const { largeScript, TWO_CPUS } = require('../support/large-script.js');
const { haveTmux, runOnTerminal, progressLines } = require('../support/terminal.js');

const bin = path.join(__dirname, '..', '..', 'bin', 'tamble.js');

test('one 6 MiB file: a line within the first second, a clock that moves every second, the time left meanwhile', async (t) => {
  if (!haveTmux()) {
    t.skip('tmux(1) is not installed');
    return;
  }
  const dir = makeTree({});
  t.after(() => removeTree(dir));
  writeFiles(dir, { 'app.js': largeScript(6 * 2 ** 20) });
  // Two CPUs: the Brotli stream takes seconds, in parts or whole.
  const { status, output } = await runOnTerminal([...TWO_CPUS, process.execPath, bin, dir], {
    env: { NO_COLOR: '1' },
  });
  assert.equal(status, 0, output);
  const lines = progressLines(output);
  const brotli = lines.filter((l) => l.pass === 'brotli');
  assert.ok(brotli.length > 0, JSON.stringify(output.slice(0, 500)));
  // Drawn at half a second, not when the file ends: its first line shows
  // it not done, at the clock the line was given to start at.
  assert.ok(lines[0].clockMs >= 500 && lines[0].clockMs <= 1000, lines[0].text);
  assert.ok(lines[0].pass === null || lines[0].done === 0, lines[0].text);
  // While the one file is encoded, the clock goes on and so does the estimate.
  const encoding = brotli.filter((l) => l.done === 0);
  assert.ok(encoding.length >= 2, lines.map((l) => l.text).join('\n'));
  assert.ok(
    encoding.some((l) => l.leftMs !== null),
    'an estimate of the time left before the file ends',
  );
  // Every second from the first line to the last shows up in its clock.
  const clocks = lines.map((l) => l.clockMs);
  for (let i = 1; i < clocks.length; i += 1)
    assert.ok(clocks[i] >= clocks[i - 1], `${clocks[i - 1]} then ${clocks[i]}`);
  const seconds = new Set(clocks.map((ms) => Math.floor(ms / 1000)));
  for (let s = Math.floor(clocks[0] / 1000); s <= Math.floor(clocks.at(-1) / 1000); s += 1) {
    assert.ok(seconds.has(s), `a line drawn in second ${s}: ${clocks.join(' ')}`);
  }
  // Erased before the summary.
  assert.match(output, /\r\x1b\[K[\r\n]*tamble: 1 file in /);
});
