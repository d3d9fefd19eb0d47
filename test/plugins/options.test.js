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

test('the options of compression-webpack-plugin and vite-plugin-compression2 without a counterpart: one line saying what to do instead', () => {
  const { WAY_OVER } = require('../../lib/plugins/options.js');
  const cases = [
    ['algorithm', 'gzip', /writes \.br and \.gz .* brotli: false or gzip: false$/],
    ['algorithms', ['gzip'], /writes \.br and \.gz/],
    ['compressionOptions', { level: 9 }, /fixed: Brotli quality 11 \(window 22\), gzip level 9, zstd level 19$/],
    ['level', 9, /fixed: Brotli quality 11/],
    ['filename', '[path][base].gz', /always named <file>\.br, <file>\.gz or <file>\.zst/],
    ['deleteOriginalAssets', true, /no file is ever removed or changed/],
    ['skipIfLargerOrEqual', false, /write skipLarger/],
    ['logLevel', 'silent', /the bundler's own log level/],
  ];
  assert.deepEqual(cases.map(([name]) => name).sort(), Object.keys(WAY_OVER).sort());
  for (const [name, value, says] of cases) {
    assert.throws(
      () => tamblerOptions({ threshold: 10240, [name]: value }, 'orvel-tamble/webpack'),
      (error) => {
        assert.ok(error instanceof TypeError);
        assert.ok(error.message.startsWith(`orvel-tamble/webpack: "${name}" is not an option of orvel-tamble: `));
        assert.match(error.message, says);
        assert.doesNotMatch(error.message, /\n/);
        return true;
      },
      name,
    );
  }
});

test('threshold, minRatio and the patterns: what the plugins take and refuse', () => {
  const { splitPatterns } = require('../../lib/plugins/options.js');
  const taken = splitPatterns(
    tamblerOptions({ threshold: 10240, minRatio: 0.8, include: ['**/*.js', /\.css$/], test: /\.js$/ }, 'test'),
  );
  assert.equal(taken.runOptions.threshold, 10240);
  assert.equal(taken.runOptions.minRatio, 0.8);
  assert.deepEqual(taken.patterns, { include: ['**/*.js', /\.css$/], exclude: undefined, test: /\.js$/ });
  assert.ok(!('include' in taken.runOptions) && !('test' in taken.runOptions));
  assert.equal(splitPatterns(tamblerOptions({}, 'test')).patterns, null);
  for (const [options, message] of [
    [{ threshold: -1 }, '"threshold" must be a whole number of bytes'],
    [{ threshold: '10k' }, '"threshold" must be a whole number of bytes'],
    [{ minRatio: 0 }, '"minRatio" must be a number r with 0 < r <= 1'],
    [{ minRatio: 1.5 }, '"minRatio" must be a number r with 0 < r <= 1'],
    [{ include: 5 }, '"include" must be a string, a regular expression or an array of them'],
    [{ exclude: [/a/, 1] }, '"exclude" must be a string, a regular expression or an array of them'],
    [{ test: () => true }, '"test" must be a string, a regular expression or an array of them'],
  ]) {
    assert.throws(() => tamblerOptions(options, 'p'), { name: 'TypeError', message: `p: ${message}` });
  }
  // Vite takes include, as vite-plugin-compression2 does; test is webpack's.
  assert.throws(() => require('../../lib/plugins/vite.js')({ test: /\.js$/ }), {
    message: 'orvel-tamble/vite: "test" is webpack\'s option: write include (globs or regular expressions) instead',
  });
});

test('extensions: with or without the dot, as the command takes them; what can never match refused', () => {
  const ok = [
    [
      ['html', '.css', 'js'],
      ['.html', '.css', '.js'],
    ],
    [['.js', 'js'], ['.js']],
    [['map'], ['.map']],
  ];
  for (const [extensions, expected] of ok) {
    assert.deepEqual(tamblerOptions({ extensions }, 'test').fileExtensions, expected, JSON.stringify(extensions));
  }
  const refused = [
    [['.'], /"\." alone is not an extension/],
    [['tar.gz'], /"tar\.gz" can never match/],
    [['a/b'], /is not a file extension/],
    [['br'], /the extension of the siblings themselves/],
    [[''], /must be an array of extensions/],
    ['.js', /must be an array of extensions/],
    [[3], /must be an array of extensions/],
  ];
  for (const [extensions, message] of refused) {
    assert.throws(
      () => tamblerOptions({ extensions }, 'orvel-tamble/vite'),
      (error) => {
        assert.ok(error instanceof TypeError);
        assert.match(error.message, /^orvel-tamble\/vite: "extensions"/);
        assert.match(error.message, message);
        return true;
      },
    );
  }
});

test('shard: "k/n" as the command takes it, passed on; anything else refused', () => {
  assert.equal(tamblerOptions({ shard: '2/4' }, 'test').shard, '2/4');
  assert.equal('shard' in tamblerOptions({}, 'test'), false);
  for (const shard of ['5/4', '0/2', '2', 2, '1/0', ' 1/2']) {
    assert.throws(
      () => tamblerOptions({ shard }, 'orvel-tamble/webpack'),
      /^TypeError: orvel-tamble\/webpack: "shard" must be "k\/n"/,
      String(shard),
    );
  }
});

test("cpus: a whole number from 1 to 1024, passed on as the command's --cpus", () => {
  const { parseCommandLine, runOptions } = require('../../lib/cli/args.js');
  assert.equal(runOptions(parseCommandLine(['--cpus', '2', 'dist'])).cpus, 2);
  assert.equal('cpus' in runOptions(parseCommandLine(['dist'])), false);
  assert.equal(tamblerOptions({ cpus: 4 }, 'test').cpus, 4);
  assert.equal('cpus' in tamblerOptions({}, 'test'), false);
  for (const cpus of [0, 1025, 1.5, '2']) {
    assert.throws(
      () => tamblerOptions({ cpus }, 'orvel-tamble/vite'),
      /^TypeError: orvel-tamble\/vite: "cpus" must be a whole number from 1 to 1024/,
      String(cpus),
    );
  }
});
