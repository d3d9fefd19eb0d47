#!/usr/bin/env node
// The suite under the sanitizers and valgrind:
//
//   asan      C++ units built with AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)
//   tsan      C++ units built with ThreadSanitizer (build-tsan/)
//   js        the JavaScript suites that reach native code against the
//             ASan+UBSan addon, with the ASan runtime preloaded into node
//             (leak detection off: Node's own allocations are not ours to
//             judge); not the bundler, packaging and docs suites, whose own
//             code is JavaScript and which reach the addon only through
//             what the others test
//   valgrind  the C++ units of the plain build under memcheck, zero errors,
//             each unit its own process, the slowest first
//
//   node scripts/test-sanitize.js [--build-only | --configure-only] [step ...]    (all four when none is named)
//
// --build-only builds what the steps need and runs nothing; --configure-only
// configures the sanitizer trees and stops (CI builds them beside its other
// builds, then runs them).
// TAMBLE_ASAN_BUILD_DIR, TAMBLE_TSAN_BUILD_DIR and TAMBLE_BUILD_DIR (the
// plain build, for valgrind) put the builds elsewhere; CMAKE_BUILD_PARALLEL_LEVEL
// sets the compile jobs (the CPUs by default).
//
// Fails when any step fails; every step runs even after one failed.
'use strict';

const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { JS_CONCURRENCY, jsTests, isJavaScriptOnly } = require('./js-tests.js');
const { overrideEnv } = require('../test/support/addon-override.js');

const root = path.join(__dirname, '..');
const jobs = typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length;
const buildJobs = process.env.CMAKE_BUILD_PARALLEL_LEVEL || String(jobs);
const tsanSuppressions = path.join(root, 'test', 'sanitizers', 'tsan.supp');

function run(command, args, options = {}) {
  const started = Date.now();
  const result = spawnSync(command, args, { cwd: root, stdio: 'inherit', ...options });
  if (result.error) throw result.error;
  const ok = result.status === 0;
  if (!ok) console.error(`test-sanitize: ${command} ${args.join(' ')} exited with ${result.status ?? result.signal}`);
  return { ok, seconds: (Date.now() - started) / 1000 };
}

const configureOnly = process.argv.includes('--configure-only');
function build(dir, sanitize, targets) {
  const configured = run('cmake', [
    '-S',
    root,
    '-B',
    dir,
    `-DTAMBLE_SANITIZE=${sanitize}`,
    '-DCMAKE_BUILD_TYPE=RelWithDebInfo',
  ]);
  if (!configured.ok || configureOnly) return configured.ok;
  const targetArgs = targets ? ['--target', ...targets] : [];
  return run('cmake', ['--build', dir, '--parallel', buildJobs, ...targetArgs]).ok;
}

function ctest(dir, env) {
  return run('ctest', ['--test-dir', dir, '--output-on-failure', '--parallel', String(jobs)], {
    env: { ...process.env, ...env },
  }).ok;
}

const sanitizerEnv = {
  ASAN_OPTIONS:
    'detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1',
  UBSAN_OPTIONS: 'print_stacktrace=1:halt_on_error=1',
  TSAN_OPTIONS: `suppressions=${tsanSuppressions}:halt_on_error=1:second_deadlock_stack=1`,
};

const asanDir = process.env.TAMBLE_ASAN_BUILD_DIR || path.join(root, 'build-asan');
const tsanDir = process.env.TAMBLE_TSAN_BUILD_DIR || path.join(root, 'build-tsan');
let asanBuilt = null;
function ensureAsan() {
  if (asanBuilt === null) asanBuilt = build(asanDir, 'address');
  return asanBuilt;
}

// The units' times from the last CTest run of the build (CTest keeps them
// to start its own slowest tests first), by name.
function unitCosts(dir) {
  const costs = new Map();
  const file = path.join(dir, 'Testing', 'Temporary', 'CTestCostData.txt');
  if (!fs.existsSync(file)) return costs;
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (line === '---') break;
    const [name, , cost] = line.split(' ');
    if (name && Number.isFinite(Number(cost))) costs.set(name, Number(cost));
  }
  return costs;
}

// Runs every unit of `binary` as its own valgrind process, `jobs` at a time,
// the slowest first: memcheck runs a unit some twenty times slower, and the
// slowest (minutes) started last would run alone at the end.
async function valgrindUnits(binary, dir) {
  const listed = spawnSync(binary, ['--gtest_list_tests'], { encoding: 'utf8' });
  if (listed.status !== 0) {
    console.error(listed.stderr);
    return false;
  }
  const names = [];
  let suite = '';
  for (const line of listed.stdout.split('\n')) {
    if (!line.trim() || line.startsWith('Running main')) continue;
    if (!line.startsWith(' ')) suite = line.trim();
    else names.push(suite + line.trim().split(/\s+/)[0]);
  }
  const logDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-valgrind-'));
  const failed = [];
  const costs = unitCosts(dir);
  const queue = [...names].sort((a, b) => (costs.get(b) ?? 0) - (costs.get(a) ?? 0));
  async function worker() {
    while (queue.length > 0) {
      const name = queue.shift();
      const log = path.join(logDir, `${name.replace(/[^\w.]/g, '_')}.log`);
      const args = [
        '--tool=memcheck',
        '--error-exitcode=99',
        '--leak-check=full',
        '--show-leak-kinds=definite,indirect',
        '--errors-for-leak-kinds=definite,indirect',
        '--num-callers=40',
        `--log-file=${log}`,
        binary,
        `--gtest_filter=${name}`,
      ];
      const status = await new Promise((resolve) => {
        // The timeout only guards against a hang (the slowest unit takes
        // about three minutes under memcheck).
        const child = spawn('valgrind', args, { stdio: ['ignore', 'ignore', 'inherit'], timeout: 20 * 60_000 });
        child.on('error', (error) => {
          console.error(error.message);
          resolve(-1);
        });
        child.on('close', (code, signal) => resolve(code ?? signal));
      });
      if (status !== 0) failed.push({ name, status, log });
    }
  }
  await Promise.all(Array.from({ length: Math.min(jobs, names.length) }, worker));
  for (const { name, status, log } of failed) {
    console.error(`valgrind: ${name} exited with ${status}; log ${log}:`);
    console.error(fs.readFileSync(log, 'utf8'));
  }
  console.log(`valgrind memcheck: ${names.length - failed.length} passed, ${failed.length} failed`);
  if (failed.length === 0) fs.rmSync(logDir, { recursive: true, force: true });
  return failed.length === 0;
}

// The ASan runtime that node preloads for the js step.
function asanRuntime() {
  const runtime = spawnSync('gcc', ['-print-file-name=libasan.so'], { encoding: 'utf8' }).stdout.trim();
  if (path.isAbsolute(runtime) && fs.existsSync(runtime)) return runtime;
  console.error(`test-sanitize: the ASan runtime was not found (gcc -print-file-name=libasan.so gave '${runtime}')`);
  return null;
}

// The plain build that npm test uses; tests are part of it.
const plainDir = process.env.TAMBLE_BUILD_DIR || path.join(root, 'build');
function buildPlainTests() {
  if (
    !fs.existsSync(path.join(plainDir, 'CMakeCache.txt')) &&
    !run('cmake', ['-S', root, '-B', plainDir, '-DCMAKE_BUILD_TYPE=Release']).ok
  )
    return false;
  return configureOnly || run('cmake', ['--build', plainDir, '--parallel', buildJobs, '--target', 'tamble_tests']).ok;
}

// Each step: what it builds, then what it runs.
const steps = {
  asan: {
    build: ensureAsan,
    run: () => ctest(asanDir, sanitizerEnv),
  },
  tsan: {
    build: () => build(tsanDir, 'thread', ['tamble_tests']),
    run: () => ctest(tsanDir, sanitizerEnv),
  },
  js: {
    build: ensureAsan,
    run() {
      const runtime = asanRuntime();
      if (!runtime) return false;
      const files = jsTests(path.join(root, 'test')).filter((f) => !isJavaScriptOnly(f));
      return run(process.execPath, ['--test', `--test-concurrency=${JS_CONCURRENCY}`, ...files], {
        env: {
          ...process.env,
          LD_PRELOAD: runtime,
          ASAN_OPTIONS: 'detect_leaks=0:halt_on_error=1:abort_on_error=1',
          UBSAN_OPTIONS: sanitizerEnv.UBSAN_OPTIONS,
          ...overrideEnv(path.join(asanDir, 'Release', 'orvel_tamble.node')),
        },
      }).ok;
    },
  },
  valgrind: {
    build: buildPlainTests,
    run: () => valgrindUnits(path.join(plainDir, 'test', 'cpp', 'tamble_tests'), plainDir),
  },
};

async function main() {
  const args = process.argv.slice(2);
  const buildOnly = args.includes('--build-only') || configureOnly;
  const wanted = args.filter((a) => a !== '--build-only' && a !== '--configure-only');
  const unknown = wanted.filter((name) => !(name in steps));
  if (unknown.length > 0) {
    console.error(`test-sanitize: unknown step ${unknown.join(', ')}; steps: ${Object.keys(steps).join(', ')}`);
    process.exit(2);
  }
  const results = [];
  for (const name of wanted.length > 0 ? wanted : Object.keys(steps)) {
    const started = Date.now();
    console.log(`\n== test-sanitize: ${name}${buildOnly ? ' (build)' : ''}`);
    const ok = steps[name].build() && (buildOnly || (await steps[name].run()));
    results.push({ name, ok, seconds: Math.round((Date.now() - started) / 1000) });
  }
  console.log('\n== test-sanitize summary');
  for (const { name, ok, seconds } of results) console.log(`${ok ? 'ok  ' : 'FAIL'} ${name} (${seconds} s)`);
  process.exit(results.every((r) => r.ok) ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
