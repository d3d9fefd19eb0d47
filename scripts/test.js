#!/usr/bin/env node
// The whole test suite: the incremental build, the C++ units through CTest,
// then the JavaScript tests through node --test. Fails when any fails.
// With --js-only, only the JavaScript tests, against the build there is (CI
// runs them so once more under another Node.js major).
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { jsTests } = require('./js-tests.js');

const root = path.join(__dirname, '..');
const buildDir = process.env.TAMBLE_BUILD_DIR || path.join(root, 'build');
const jobs = typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length;

function run(command, args, options = {}) {
  const result = spawnSync(command, args, { cwd: root, stdio: 'inherit', ...options });
  if (result.error) throw result.error;
  return result.status === 0;
}

const jsOnly = process.argv.includes('--js-only');

// Always the incremental build first (a no-op when nothing changed), so that
// the tests never run an addon or a unit binary older than the sources.
const built =
  jsOnly ||
  (fs.existsSync(path.join(buildDir, 'CMakeCache.txt'))
    ? run('cmake', ['--build', buildDir, '--parallel', String(jobs)])
    : run(process.execPath, [path.join(__dirname, 'build.js')]));
if (!built) process.exit(1);

const cppOk = jsOnly || run('ctest', ['--test-dir', buildDir, '--output-on-failure', '--parallel', '4']);
// The benchmark's own output check is tested with the rest.
const benchTests = path.join(root, 'bench', 'test');
const jsFiles = [...jsTests(path.join(root, 'test')), ...(fs.existsSync(benchTests) ? jsTests(benchTests) : [])];
const jsOk = run(process.execPath, ['--test', ...jsFiles.sort()]);
process.exit(cppOk && jsOk ? 0 : 1);
