'use strict';
// The tests of the plugins and of the command, which write siblings, once
// more with the portable engine forced (TAMBLE_ENGINE=portable): every
// sibling they check decodes as before, and every .br holds the native
// engine's bytes for its file (test/support/engine.js); what that engine
// leaves out (split Brotli, incremental, a zstd this Node.js lacks) is
// skipped by name.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { runNode } = require('../support/child.js');

const root = path.join(__dirname, '..', '..');
// Every test of the plugins, and the command's own (its other files test
// pure functions).
const FILES = [
  ...fs
    .readdirSync(path.join(root, 'test', 'plugins'))
    .filter((name) => name.endsWith('.test.js'))
    .map((name) => `test/plugins/${name}`),
  'test/cli/cli.test.js',
];

test('the plugins and the command, once more on the portable engine: the same tests pass, .br bytes as native', async () => {
  // A runner of its own, not a child reporting to this one.
  const env = { TAMBLE_ENGINE: 'portable', NODE_OPTIONS: '', NODE_TEST_CONTEXT: undefined };
  const run = await runNode(['--test', '--test-reporter=tap', ...FILES], { env, cwd: root });
  const count = (name) => Number(new RegExp(`^# ${name} (\\d+)$`, 'm').exec(run.stdout)?.[1]);
  assert.equal(
    run.status,
    0,
    run.stdout
      .split('\n')
      .filter((l) => /not ok|error:|Error/.test(l))
      .join('\n'),
  );
  assert.equal(count('fail'), 0);
  assert.ok(count('pass') > 40, run.stdout.slice(-2000));
});
