'use strict';
// The plugins' cache option: where it resolves against the bundler's root,
// and the values it refuses before a build starts; the defaults of the
// switches they pass on.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { tamblerOptions, withCache } = require('../../lib/plugins/options.js');
const { makeTree, removeTree } = require('../support/tree.js');

test('the cache: by default in node_modules/.cache of the nearest project at or above the root; a directory from the root; false for none', (t) => {
  const dir = makeTree({ 'app/package.json': '{}', 'app/packages/web/src/index.js': '', 'bare/index.js': '' });
  t.after(() => removeTree(dir));
  const resolved = (options, root) => withCache(tamblerOptions(options, 'test'), path.join(dir, root)).cache;
  const cases = [
    [{}, 'app', path.join(dir, 'app/node_modules/.cache/orvel-tamble')],
    [{}, 'app/packages/web', path.join(dir, 'app/node_modules/.cache/orvel-tamble')],
    [{ cache: 'tmp/streams' }, 'app/packages/web', path.join(dir, 'app/packages/web/tmp/streams')],
    [{ cache: '/var/cache/site' }, 'app', '/var/cache/site'],
    [{ cache: false }, 'app', undefined],
  ];
  for (const [options, root, expected] of cases)
    assert.equal(resolved(options, root), expected, JSON.stringify(options));
  // No package.json up to the file system's root: no cache (unless the
  // temporary directory lies in a project).
  const above = [];
  for (let d = path.join(dir, 'bare'); above.at(-1) !== d; d = path.dirname(d)) above.push(d);
  if (!above.some((d) => fs.existsSync(path.join(d, 'package.json')))) assert.equal(resolved({}, 'bare'), undefined);
  assert.equal(withCache(tamblerOptions({ cacheMaxBytes: 1024 }, 'test'), dir).cacheMaxBytes, 1024);
});

test("the cache options refuse what runTambler would, at the bundler's start", () => {
  for (const options of [
    { cache: true },
    { cache: '' },
    { cache: 7 },
    { cacheMaxBytes: -1 },
    { cacheMaxBytes: '1G' },
    { cacheMaxBytes: 1.5 },
  ]) {
    assert.throws(
      () => tamblerOptions(options, 'orvel-tamble/vite'),
      /^TypeError: orvel-tamble\/vite: "cache(MaxBytes)?" must be/,
      JSON.stringify(options),
    );
  }
});

test('splitBrotli: on unless the option says false; anything but a boolean refused', () => {
  assert.equal(tamblerOptions({}, 'test').splitBrotli, true);
  assert.equal(tamblerOptions({ splitBrotli: false }, 'test').splitBrotli, false);
  assert.throws(
    () => tamblerOptions({ splitBrotli: 'no' }, 'orvel-tamble/webpack'),
    /^TypeError: orvel-tamble\/webpack: "splitBrotli" must be a boolean/,
  );
});

test('only own keys are options: a name every object inherits is unknown, an inherited value is not read', () => {
  for (const options of [{ toString: 5 }, { constructor: 'x' }, { valueOf: 1 }, JSON.parse('{"__proto__": 1}')]) {
    assert.throws(
      () => tamblerOptions(options, 'orvel-tamble/vite'),
      /^TypeError: orvel-tamble\/vite: unknown option "(toString|constructor|valueOf|__proto__)"/,
      Object.keys(options)[0],
    );
  }
  const inherited = tamblerOptions(Object.create({ gzip: 'no', extensions: 3, cache: 7 }), 'test');
  assert.equal(inherited.gzip, true);
  assert.equal(inherited.cache, undefined);
});
