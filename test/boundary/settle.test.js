'use strict';
// The Promise runTambler returns: how it settles, that the work runs off the
// JavaScript thread, and how a process ends while runs are in flight.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const {
  indexPath,
  makeTree,
  removeTree,
  sampleText,
  siblings,
  assertDecodes,
  runNode,
  crashPattern,
} = require('./fixtures/helpers.js');

const { runTambler } = require(indexPath);
const fixtures = path.join(__dirname, 'fixtures');
const options = (keys = {}) => ({ gzip: true, brotli: true, fileExtensions: ['.js', '.css'], batchSize: 4, ...keys });
const panic = { name: 'Error', message: 'Panic in async function', code: 'GenericFailure' };

function tree(t, files) {
  const dir = makeTree(files);
  t.after(() => removeTree(dir));
  return dir;
}

describe('settling', () => {
  const files = { 'a.js': sampleText(20_000, 1), 'sub/b.css': sampleText(5_000, 2), 'sub/deep/c.js': '', 'd.txt': 'x' };

  const passes = [
    ['both passes', {}, ['br', 'gz']],
    ['gzip only', { brotli: false }, ['gz']],
    ['brotli only', { gzip: false }, ['br']],
    ['neither pass', { gzip: false, brotli: false }, []],
  ];
  for (const [name, keys, written] of passes) {
    it(`fulfils with undefined after ${name}`, async (t) => {
      const dir = tree(t, files);
      const promise = runTambler(options(keys), dir);
      assert.ok(promise instanceof Promise);
      assert.equal(await promise, undefined);
      for (const file of ['a.js', 'sub/b.css', 'sub/deep/c.js']) {
        assert.deepEqual(siblings(path.join(dir, file)), written, file);
        assertDecodes(path.join(dir, file), written);
      }
      assert.deepEqual(siblings(path.join(dir, 'd.txt')), []);
    });
  }

  const noFiles = [
    ['an empty directory', {}, {}],
    ['no file with a listed extension', { 'a.txt': 'x', 'b.jsx': 'y' }, {}],
    ['the gzip pass alone finding no file', { 'a.txt': 'x' }, { brotli: false }],
    ['a directory that does not exist', null, {}],
  ];
  for (const [name, treeFiles, keys] of noFiles) {
    it(`rejects with GenericFailure after ${name}`, async (t) => {
      const dir = treeFiles ? tree(t, treeFiles) : path.join(tree(t, {}), 'missing');
      await assert.rejects(runTambler(options(keys), dir), (error) => {
        assert.equal(Object.getPrototypeOf(error), Error.prototype);
        assert.deepEqual({ name: error.name, message: error.message, code: error.code }, panic);
        return true;
      });
    });
  }

  it('calls in flight together settle independently', async (t) => {
    const full = tree(t, { 'a.js': sampleText(50_000, 3) });
    const empty = tree(t, {});
    const small = tree(t, { 'b.css': 'b { color: red }' });
    const results = await Promise.allSettled([
      runTambler(options(), full),
      runTambler(options(), empty),
      runTambler(options({ brotli: false }), small),
    ]);
    assert.deepEqual(
      results.map((r) => r.status),
      ['fulfilled', 'rejected', 'fulfilled'],
    );
    assert.equal(results[0].value, undefined);
    assert.equal(results[1].reason.code, 'GenericFailure');
    assertDecodes(path.join(full, 'a.js'), ['br', 'gz']);
    assert.deepEqual(siblings(path.join(small, 'b.css')), ['gz']);
  });

  it('many calls at once each get their own settlement', async (t) => {
    const dirs = Array.from({ length: 24 }, (_, i) =>
      tree(t, i % 3 === 0 ? {} : { [`f${i}.js`]: sampleText(2_000, i) }),
    );
    const results = await Promise.allSettled(dirs.map((dir) => runTambler(options(), dir)));
    results.forEach((result, i) => {
      assert.equal(result.status, i % 3 === 0 ? 'rejected' : 'fulfilled', `call ${i}`);
      if (i % 3 !== 0) assertDecodes(path.join(dirs[i], `f${i}.js`), ['br', 'gz']);
    });
  });
});

describe('the JavaScript thread only starts the run', () => {
  it('returns before the file is compressed, and the run goes on while this thread is blocked', async (t) => {
    const dir = tree(t, { 'big.js': sampleText(600_000, 7) });
    const file = path.join(dir, 'big.js');
    let settled = false;
    const promise = runTambler(options(), dir).finally(() => {
      settled = true;
    });
    // Brotli at quality 11 needs far longer than these few statements.
    assert.deepEqual(siblings(file), []);

    // Block this thread without returning to the event loop: the siblings
    // must still appear, written by runtime threads.
    const sleeper = new Int32Array(new SharedArrayBuffer(4));
    const giveUp = Date.now() + 120_000;
    while (siblings(file).length < 2 && Date.now() < giveUp) Atomics.wait(sleeper, 0, 0, 10);
    assert.deepEqual(siblings(file), ['br', 'gz']);
    // Settling needs this thread: it cannot have happened yet.
    assert.equal(settled, false);
    assert.equal(await promise, undefined);
    assertDecodes(file, ['br', 'gz']);
  });
});

describe('process lifetime', () => {
  const run = (args, env) => runNode([path.join(fixtures, ...args[0]), ...args.slice(1)], { env });

  const onlyRun = [
    ['a run that completes', { 'a.js': sampleText(200_000, 9) }, 0],
    ['a run that rejects (unhandled)', { 'a.txt': 'x' }, 1],
  ];
  for (const [name, files, status] of onlyRun) {
    it(`a script whose only work is ${name} stays alive until it settles`, async (t) => {
      const dir = tree(t, files);
      const child = await run([['only-run.js'], dir, JSON.stringify(options())]);
      assert.equal(child.signal, null);
      assert.equal(child.status, status, child.stderr);
      assert.doesNotMatch(child.stderr, crashPattern);
      if (status === 0) {
        assertDecodes(path.join(dir, 'a.js'), ['br', 'gz']);
      } else {
        // The unhandled rejection is what ended it: the run had to settle first.
        assert.match(child.stderr, /Panic in async function/);
      }
    });
  }

  // A mid-run process.exit() must end the process with its code: no crash
  // from runtime threads still encoding while the process unwinds.
  const exits = [
    ['in the same tick as the call', 'now', false],
    ['in the first progress report', 'report', false],
    ['as the gzip pass begins', 'gzip', false],
    ['in the first progress report with a worker thread running too', 'report', true],
    ['as the gzip pass begins with a worker thread running too', 'gzip', true],
  ];
  for (const [name, when, withWorker] of exits) {
    it(`process.exit() ${name} exits cleanly`, async (t) => {
      const files = Object.fromEntries(Array.from({ length: 6 }, (_, i) => [`f${i}.js`, sampleText(150_000, i)]));
      const dir = tree(t, files);
      const args = [['exit-mid-run.js'], dir, when];
      if (withWorker) args.push(tree(t, files));
      const child = await run(args);
      assert.equal(child.signal, null, child.stderr);
      assert.equal(child.status, 3, child.stderr);
      assert.doesNotMatch(child.stderr, crashPattern);
    });
  }
});
