'use strict';
// index.d.ts as a TypeScript user meets it: a usage file, importing the
// package by its name, type-checks with the installed TypeScript, and the
// mistakes marked @ts-expect-error in it are errors.

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');

const root = path.join(__dirname, '..', '..');

// usage.ts: index.d.ts; plugins.ts: vite.d.ts and webpack.d.ts against the
// installed Vite and webpack.
for (const file of ['usage.ts', 'plugins.ts']) {
  test(`test/package/fixtures/${file} type-checks`, () => {
    const tsc = require.resolve('typescript/bin/tsc');
    const result = spawnSync(
      process.execPath,
      [
        tsc,
        '--noEmit',
        '--strict',
        '--target',
        'es2022',
        '--module',
        'nodenext',
        '--moduleResolution',
        'nodenext',
        '--types',
        'node',
        path.join(__dirname, 'fixtures', file),
      ],
      { cwd: root, encoding: 'utf8' },
    );
    assert.equal(result.status, 0, result.stdout + result.stderr);
  });
}
