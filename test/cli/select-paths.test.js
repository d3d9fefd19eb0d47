'use strict';
// lib/select-paths.js: the files the JavaScript side lists below a root, as
// the engine's walk meets them, and the command's globs.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { listFiles, globMatcher } = require('../../lib/select-paths.js');
const { makeTree, removeTree } = require('../support/tree.js');

test('listFiles: regular files below the root, links neither followed nor listed, names that are not UTF-8 left out', (t) => {
  const outside = makeTree({ 'x.js': 'x' });
  t.after(() => removeTree(outside));
  const dir = makeTree({ 'a.js': 'a', 'sub/.b.js': 'b', 'é/c.js': 'c', 'empty/': null });
  t.after(() => removeTree(dir));
  fs.symlinkSync(outside, path.join(dir, 'link'));
  fs.symlinkSync(path.join(outside, 'x.js'), path.join(dir, 'x.js'));
  fs.writeFileSync(Buffer.concat([Buffer.from(`${dir}/`), Buffer.from([0x62, 0xff, 0x2e, 0x6a, 0x73])]), 'd');
  assert.deepEqual(listFiles(dir).sort(), ['a.js', 'sub/.b.js', 'é/c.js']);
  assert.deepEqual(listFiles(path.join(dir, 'a.js')), ['a.js']);
  assert.deepEqual(listFiles(path.join(dir, 'missing')), []);
});

test('globMatcher: a glob without a slash matches a name at any depth, one with a slash the path; includes, then excludes', () => {
  const cases = [
    [['*.js'], [], { 'a.js': true, 'x/y/a.js': true, 'a.css': false, '.hidden/a.js': true }],
    [['assets/**'], [], { 'assets/a.js': true, 'assets/x/b.js': true, 'other/assets/a.js': false }],
    [
      [],
      ['*.map', 'vendor/**'],
      { 'a.js': true, 'a.js.map': false, 'x/a.js.map': false, 'vendor/v.js': false, 'x/vendor/v.js': true },
    ],
    [['**/*.js'], ['**/vendor/**'], { 'a.js': true, 'x/vendor/v.js': false, 'vendor/v.js': false, 'a.css': false }],
  ];
  for (const [includes, excludes, expected] of cases) {
    const matches = globMatcher(includes, excludes);
    for (const [file, kept] of Object.entries(expected))
      assert.equal(matches(file), kept, `${includes} ${excludes} ${file}`);
  }
  assert.equal(globMatcher([], []), null);
});
