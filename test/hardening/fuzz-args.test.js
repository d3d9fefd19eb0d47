'use strict';
// Random arguments for runTambler, thousands of them: the process never
// crashes, every throw is an Error (or the very value one of the fuzzer's
// getters or traps threw), and every returned Promise settles properly.
// TAMBLE_FUZZ_SEED and TAMBLE_FUZZ_CALLS replay or widen a run.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const { fixtures, makeTree, removeTree, runNode, reports, crashPattern } = require('./fixtures/helpers.js');

const calls = Number(process.env.TAMBLE_FUZZ_CALLS ?? 20_000);
const seeds = (process.env.TAMBLE_FUZZ_SEED ?? '1,2').split(',').map(Number);

describe('fuzzed arguments', () => {
  for (const seed of seeds) {
    it(`${calls} calls from seed ${seed}`, async (t) => {
      const dir = makeTree({ 'a.js': 'export const a = 1;\n', 'b/c.css': 'c { margin: 0 }', 'd.txt': 'd' });
      t.after(() => removeTree(dir));
      const child = await runNode([path.join(fixtures, 'fuzz-args.js'), String(seed), String(calls), dir], {
        env: { TAMBLE_LOG: 'off' },
      });
      assert.doesNotMatch(child.stderr, crashPattern);
      assert.equal(child.signal, null, child.stderr);
      assert.equal(child.status, 0, child.stderr);
      const lines = reports(child.stdout);
      assert.deepEqual(
        lines.filter((line) => line.startsWith('violation')),
        [],
      );
      const [done] = lines.filter((line) => line.startsWith('done'));
      assert.ok(done, child.stdout);
      const [made, threw, promised] = done.split(' ').slice(1).map(Number);
      assert.ok(made >= calls && threw > 0 && promised > 0, done);
      t.diagnostic(`calls, throws, promises, fulfilled, rejected: ${done.slice(5)}`);
    });
  }
});
