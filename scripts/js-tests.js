'use strict';
// The JavaScript test files and the ways the scripts pick among them.
const fs = require('node:fs');
const path = require('node:path');

const root = path.join(__dirname, '..');
const skipped = new Set(['fixtures', 'cpp', 'fuzz', 'sanitizers']);

// Files run side by side: most of them wait on child processes, servers
// and the disk. Fixed, so that a run does not change shape with the
// machine's CPU count (a test must pass under this load on any machine).
const JS_CONCURRENCY = 8;

// Left out of npm run test:fast, which runs the rest: whole folders of
// bundler, packaging and type-checking runs, and the slow files of the
// others (each well over ten seconds of waiting). A new file joins the fast
// run unless it lands in one of these folders or is named here.
const SLOW_SUITES = ['plugins', 'package'];
const SLOW_FILES = [
  'test/cli/cli.test.js',
  'test/dictionaries/chromium.test.js',
  'test/formats/cache.test.js',
  'test/formats/split-brotli.test.js',
  'test/formats/zstd.test.js',
  'test/hardening/changing-files.test.js',
  'test/hardening/kill.test.js',
  'test/hardening/limits.test.js',
  'test/portable/rerun.test.js',
];

// The suites whose own code is JavaScript (bundlers, packaging, the docs'
// examples, the portable engine): they reach the addon only through what
// the other suites test, so the ASan run leaves them out.
const JAVASCRIPT_ONLY_SUITES = ['plugins', 'package', 'docs', 'portable'];

// The *.test.js and *.test.mjs files below a directory, sorted, outside the
// fixtures and the C++, fuzzing and sanitizer trees.
function jsTests(dir) {
  return fs
    .readdirSync(dir, { withFileTypes: true })
    .flatMap((entry) => {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) return skipped.has(entry.name) ? [] : jsTests(full);
      return entry.name.endsWith('.test.js') || entry.name.endsWith('.test.mjs') ? [full] : [];
    })
    .sort();
}

// Every test file of npm test: test/ and the benchmark's own checks.
function allJsTests() {
  const bench = path.join(root, 'bench', 'test');
  return [...jsTests(path.join(root, 'test')), ...(fs.existsSync(bench) ? jsTests(bench) : [])].sort();
}

// The files of the named folders of test/ (boundary, plugins, ...).
function suiteTests(suites) {
  const missing = suites.filter((s) => !fs.existsSync(path.join(root, 'test', s)));
  if (missing.length > 0) throw new Error(`no test folder ${missing.join(', ')}`);
  return suites.flatMap((s) => jsTests(path.join(root, 'test', s))).sort();
}

const relativeName = (file) => path.relative(root, file).split(path.sep).join('/');
const inSuites = (file, suites) => suites.some((s) => relativeName(file).startsWith(`test/${s}/`));

function isSlow(file) {
  return inSuites(file, SLOW_SUITES) || SLOW_FILES.includes(relativeName(file));
}

function isJavaScriptOnly(file) {
  return inSuites(file, JAVASCRIPT_ONLY_SUITES);
}

module.exports = { JS_CONCURRENCY, jsTests, allJsTests, suiteTests, isSlow, isJavaScriptOnly };
