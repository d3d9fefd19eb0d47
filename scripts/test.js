#!/usr/bin/env node
// The whole test suite: the incremental build, the C++ units through CTest,
// then the JavaScript tests through node --test. Fails when any fails.
//
//   node scripts/test.js [--fast | --slow] [--js-only] [--suites=a,b] [-D...]
//
//   --fast        (npm run test:fast) the format check first, then the build,
//                 the C++ units and the JavaScript files outside the slow
//                 ones of js-tests.js: the common faults in a few minutes
//   --slow        only the JavaScript files that --fast leaves out (CI runs
//                 them after test:fast: the two together are npm test)
//   --js-only     only the JavaScript tests, against the build there is (CI
//                 runs some so once more under another Node.js major)
//   --suites=a,b  only the JavaScript files of these folders of test/
//   -D...         passed to the build, which then always configures
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { JS_CONCURRENCY, allJsTests, suiteTests, isSlow } = require('./js-tests.js');

const root = path.join(__dirname, '..');
const buildDir = process.env.TAMBLE_BUILD_DIR || path.join(root, 'build');
const jobs = typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length;

function run(command, args, options = {}) {
  const result = spawnSync(command, args, { cwd: root, stdio: 'inherit', ...options });
  if (result.error) throw result.error;
  return result.status === 0;
}

const args = process.argv.slice(2);
const fast = args.includes('--fast');
const slow = args.includes('--slow');
const suitesArg = args.find((a) => a.startsWith('--suites='));
const defines = args.filter((a) => a.startsWith('-D'));
const jsOnly = args.includes('--js-only') || slow;
const unknown = args.filter(
  (a) => !['--fast', '--slow', '--js-only'].includes(a) && a !== suitesArg && !a.startsWith('-D'),
);
if (unknown.length > 0 || (fast && slow)) {
  console.error(`test: usage: node scripts/test.js [--fast | --slow] [--js-only] [--suites=a,b] [-D...]`);
  process.exit(2);
}

if (fast && !run(process.execPath, [path.join(__dirname, 'format.js'), '--check'])) process.exit(1);

// Always the incremental build first (a no-op when nothing changed), so that
// the tests never run an addon or a unit binary older than the sources.
const built =
  jsOnly ||
  (fs.existsSync(path.join(buildDir, 'CMakeCache.txt')) && defines.length === 0
    ? run('cmake', ['--build', buildDir, '--parallel', String(jobs)])
    : run(process.execPath, [path.join(__dirname, 'build.js'), ...defines]));
if (!built) process.exit(1);

const cppOk = jsOnly || run('ctest', ['--test-dir', buildDir, '--output-on-failure', '--parallel', '4']);
let jsFiles = suitesArg ? suiteTests(suitesArg.slice('--suites='.length).split(',')) : allJsTests();
if (fast) jsFiles = jsFiles.filter((f) => !isSlow(f));
if (slow) jsFiles = jsFiles.filter(isSlow);
const jsOk =
  jsFiles.length === 0 || run(process.execPath, ['--test', `--test-concurrency=${JS_CONCURRENCY}`, ...jsFiles]);
process.exit(cppOk && jsOk ? 0 : 1);
