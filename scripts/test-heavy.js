#!/usr/bin/env node
// The expensive hardening cases, kept out of npm test: large trees (100,000
// files, 50,000 entries in one directory, a 1 GiB sparse file) and a wider
// run of the argument fuzzer (three seeds of 100,000 calls). Uses the addon
// that npm test uses (or TAMBLE_TEST_ADDON's, test/support/addon-override.js).
'use strict';

const { spawnSync } = require('node:child_process');
const path = require('node:path');
const { JS_CONCURRENCY } = require('./js-tests.js');

const root = path.join(__dirname, '..');
const result = spawnSync(
  process.execPath,
  [
    '--test',
    `--test-concurrency=${JS_CONCURRENCY}`,
    path.join(root, 'test', 'hardening', 'heavy.test.js'),
    path.join(root, 'test', 'hardening', 'fuzz-args.test.js'),
  ],
  {
    cwd: root,
    stdio: 'inherit',
    env: {
      ...process.env,
      TAMBLE_HEAVY_TESTS: '1',
      TAMBLE_FUZZ_CALLS: process.env.TAMBLE_FUZZ_CALLS ?? '100000',
      TAMBLE_FUZZ_SEED: process.env.TAMBLE_FUZZ_SEED ?? '3,4,5',
    },
  },
);
if (result.error) throw result.error;
process.exit(result.status ?? 1);
