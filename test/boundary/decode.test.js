'use strict';
// runTambler's arguments: what is rejected, with which message and code,
// what is accepted, and that a rejected call starts nothing.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const { indexPath, makeTree, removeTree, siblings, assertDecodes, runNode, reports } = require('./fixtures/helpers.js');
const { errorCases, passThroughCases, undescribableCases, valid, withKeys } = require('./fixtures/decode-cases.js');

const { runTambler } = require(indexPath);

describe('malformed arguments throw at once', () => {
  let dir;
  before(() => {
    dir = makeTree({ 'a.js': 'const a = 1;\n' });
  });
  after(() => removeTree(dir));

  describe('as a plain Error with message and code', () => {
    for (const [name, args, message, code] of errorCases) {
      it(name, () => {
        assert.throws(
          () => runTambler(...args(dir)),
          (error) => {
            assert.equal(Object.getPrototypeOf(error), Error.prototype);
            assert.equal(error.message, message);
            assert.equal(error.code, code);
            return true;
          },
        );
      });
    }
  });

  describe('as the very value a getter, trap or toJSON threw', () => {
    for (const [name, make] of passThroughCases) {
      it(name, () => {
        const [args, expected] = make(dir);
        assert.throws(
          () => runTambler(...args),
          (error) => error === expected,
        );
      });
    }
  });

  describe('as the TypeError raised while reading or describing the value', () => {
    for (const [name, args, pattern] of undescribableCases) {
      it(name, () => {
        assert.throws(
          () => runTambler(...args(dir)),
          (error) => error instanceof TypeError && pattern.test(error.message),
        );
      });
    }
  });

  it('starting nothing and logging nothing', async () => {
    const child = await runNode([path.join(__dirname, 'fixtures', 'decode-child.js'), dir]);
    assert.equal(child.stderr, '');
    const calls = errorCases.length + passThroughCases.length + undescribableCases.length;
    assert.equal(child.stdout, `${JSON.stringify({ calls, thrown: calls })}\n`);
    assert.equal(child.status, 0);
    // A run that had started would have kept the child alive until it wrote these.
    assert.deepEqual(siblings(path.join(dir, 'a.js')), []);
  });
});

describe('keys are read in order, each completely before the next', () => {
  // Records every property read of the options and of the extension list.
  function recorded(options, reads) {
    const list = [...options.fileExtensions];
    options.fileExtensions.forEach((ext, i) => {
      Object.defineProperty(list, i, {
        get() {
          reads.push(`fileExtensions[${i}]`);
          return ext;
        },
      });
    });
    return new Proxy(
      { ...options, fileExtensions: list },
      {
        get(target, key) {
          if (typeof key === 'string') reads.push(key);
          return target[key];
        },
      },
    );
  }

  const cases = [
    [
      'a valid call',
      withKeys({ fileExtensions: ['.js', '.css'] }),
      true,
      [
        'gzip',
        'brotli',
        'fileExtensions',
        'fileExtensions[0]',
        'fileExtensions[1]',
        'batchSize',
        'onProgress',
        'zstd',
        'incremental',
        'skipLarger',
        'removeOrphans',
        'cache',
        'cacheMaxBytes',
        'shard',
        'splitBrotli',
        'dictionaries',
        'threshold',
        'minRatio',
        'paths',
        'keepOrphansSince',
        'cpus',
        'reportFiles',
      ],
    ],
    [
      'cache wrong',
      withKeys({ cache: 7 }),
      false,
      [
        'gzip',
        'brotli',
        'fileExtensions',
        'fileExtensions[0]',
        'batchSize',
        'onProgress',
        'zstd',
        'incremental',
        'skipLarger',
        'removeOrphans',
        'cache',
      ],
    ],
    [
      'zstd wrong',
      withKeys({ zstd: 'yes' }),
      false,
      ['gzip', 'brotli', 'fileExtensions', 'fileExtensions[0]', 'batchSize', 'onProgress', 'zstd'],
    ],
    [
      'onProgress wrong',
      withKeys({ onProgress: 0 }),
      false,
      ['gzip', 'brotli', 'fileExtensions', 'fileExtensions[0]', 'batchSize', 'onProgress'],
    ],
    ['brotli wrong', withKeys({ brotli: 1 }), false, ['gzip', 'brotli']],
    [
      'an element wrong',
      withKeys({ fileExtensions: [5, '.js'] }),
      false,
      ['gzip', 'brotli', 'fileExtensions', 'fileExtensions[0]'],
    ],
  ];
  for (const [name, options, accepted, expected] of cases) {
    it(name, async (t) => {
      const dir = makeTree({ 'a.js': 'let a;\n' });
      t.after(() => removeTree(dir));
      const reads = [];
      const proxy = recorded(options, reads);
      if (accepted) {
        const promise = runTambler(proxy, dir);
        assert.deepEqual(reads, expected);
        assert.equal(await promise, undefined);
      } else {
        assert.throws(() => runTambler(proxy, dir));
        assert.deepEqual(reads, expected);
      }
    });
  }
});

describe('accepted values', () => {
  const source = 'export const answer = 42;\n'.repeat(50);

  class OptionsWithGetters {
    get gzip() {
      return true;
    }
    get brotli() {
      return true;
    }
    get fileExtensions() {
      return ['.js'];
    }
    get batchSize() {
      return 2;
    }
  }

  const cases = [
    ['batchSize 0', withKeys({ batchSize: 0 })],
    ['batchSize -3', withKeys({ batchSize: -3 })],
    ['batchSize 2.9', withKeys({ batchSize: 2.9 })],
    ['batchSize 1e12', withKeys({ batchSize: 1e12 })],
    ['batchSize NaN', withKeys({ batchSize: NaN })],
    ['batchSize -Infinity', withKeys({ batchSize: -Infinity })],
    ['an extra key', withKeys({ verbose: true, level: 'max' })],
    ['a third argument', valid(), 'ignored', 42],
    ['keys inherited from the prototype', Object.create(valid())],
    ['keys that are getters on a class', new OptionsWithGetters()],
    ['a frozen extension list', withKeys({ fileExtensions: Object.freeze(['.js']) })],
    ['a function carrying the keys', Object.assign(() => {}, valid())],
    ['the opt-in flags undefined', withKeys({ zstd: undefined, incremental: undefined, skipLarger: undefined })],
    ['onProgress undefined', withKeys({ onProgress: undefined })],
    ['onProgress a bound method', withKeys({ onProgress: [].push.bind([]) })],
    ['the opt-in flags false', withKeys({ zstd: false, incremental: false, skipLarger: false })],
    [
      'the keys of this release undefined',
      withKeys({
        removeOrphans: undefined,
        cache: undefined,
        cacheMaxBytes: undefined,
        shard: undefined,
        splitBrotli: undefined,
        keepOrphansSince: undefined,
      }),
    ],
    ['the flags of this release false', withKeys({ removeOrphans: false, splitBrotli: false })],
    ['one shard of one, no cache room', withKeys({ shard: '1/1', cacheMaxBytes: 0 })],
    ['orphans kept since now, without removeOrphans', withKeys({ keepOrphansSince: Date.now() })],
  ];
  for (const [name, options, ...extra] of cases) {
    it(name, async (t) => {
      const dir = makeTree({ 'a.js': source });
      t.after(() => removeTree(dir));
      const promise = runTambler(options, dir, ...extra);
      assert.ok(promise instanceof Promise);
      assert.equal(await promise, undefined);
      assertDecodes(path.join(dir, 'a.js'), ['br', 'gz']);
    });
  }

  it('extensions kept exactly as passed: no case folding, no dot added', async (t) => {
    const dir = makeTree({ 'a.JS': source, 'b.js': source, 'c.gz': source, 'd.txt': source });
    t.after(() => removeTree(dir));
    assert.equal(await runTambler(withKeys({ fileExtensions: ['.JS', '.JS', 'gz'] }), dir), undefined);
    assertDecodes(path.join(dir, 'a.JS'), ['br', 'gz']);
    for (const name of ['b.js', 'c.gz', 'd.txt']) assert.deepEqual(siblings(path.join(dir, name)), [], name);
  });

  it('UTF-8 in the directory and the extensions', async (t) => {
    const dir = makeTree({ 'dïr-ü/naïve.ünï': source, 'dïr-ü/plain.js': source });
    t.after(() => removeTree(dir));
    const root = path.join(dir, 'dïr-ü');
    assert.equal(await runTambler(withKeys({ fileExtensions: ['.ünï'] }), root), undefined);
    assertDecodes(path.join(root, 'naïve.ünï'), ['br', 'gz']);
    assert.deepEqual(siblings(path.join(root, 'plain.js')), []);
  });

  it('an empty extension list is decoded, and the run finds no file', async (t) => {
    const dir = makeTree({ 'a.js': source });
    t.after(() => removeTree(dir));
    await assert.rejects(runTambler(withKeys({ fileExtensions: [] }), dir), {
      message: 'Panic in async function',
      code: 'GenericFailure',
    });
  });
});

describe('the module', () => {
  const source = 'module.exports = 1;\n'.repeat(40);

  it('exports runTambler and nothing else', () => {
    const addon = require(indexPath);
    assert.deepEqual(Object.keys(addon), ['runTambler']);
    assert.equal(typeof addon.runTambler, 'function');
    assert.equal(addon.runTambler.name, 'runTambler');
  });

  it('the shared object exports only the module entry', (t) => {
    const { spawnSync } = require('node:child_process');
    const addonFile = process.env.TAMBLE_TEST_ADDON
      ? path.resolve(process.env.TAMBLE_TEST_ADDON)
      : path.join(__dirname, '..', '..', 'build', 'Release', 'orvel_tamble.node');
    const nm = spawnSync('nm', ['-D', '--defined-only', addonFile], { encoding: 'utf8' });
    if (nm.error) return t.skip('nm is not installed');
    assert.equal(nm.status, 0, nm.stderr);
    const symbols = nm.stdout
      .trim()
      .split('\n')
      .map((line) => line.trim().split(/\s+/).pop());
    assert.deepEqual(symbols, ['napi_register_module_v1']);
  });

  it('works through require and import of the package name', async () => {
    const script = [
      "import { runTambler } from 'orvel-tamble';",
      "import { createRequire } from 'node:module';",
      "const cjs = createRequire(import.meta.url)('orvel-tamble');",
      'console.log(typeof runTambler, runTambler === cjs.runTambler);',
    ].join('\n');
    const child = await runNode(['--input-type=module', '-e', script]);
    assert.equal(child.stderr, '');
    assert.equal(child.stdout, 'function true\n');
  });

  it('loaded twice in one environment, both copies work and teardown is clean', async (t) => {
    const dir = makeTree({ 'a.js': source, 'b/c.js': source });
    t.after(() => removeTree(dir));
    const child = await runNode([path.join(__dirname, 'fixtures', 'load-twice.js'), dir]);
    assert.equal(child.stderr, '');
    assert.deepEqual(reports(child.stdout), ['distinct true', 'first undefined', 'second undefined']);
    assert.equal(child.status, 0);
    assertDecodes(path.join(dir, 'a.js'), ['br', 'gz']);
  });
});
