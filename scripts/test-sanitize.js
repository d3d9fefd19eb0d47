#!/usr/bin/env node
// The suite under the sanitizers and valgrind:
//
//   asan      C++ units built with AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)
//   tsan      C++ units built with ThreadSanitizer (build-tsan/)
//   js        the JavaScript suite against the ASan+UBSan addon, with the ASan
//             runtime preloaded into node (leak detection off: Node's own
//             allocations are not ours to judge)
//   valgrind  the C++ units of the plain build under memcheck, zero errors
//
//   node scripts/test-sanitize.js [step ...]    (all four when none is named)
//
// TAMBLE_ASAN_BUILD_DIR, TAMBLE_TSAN_BUILD_DIR and TAMBLE_BUILD_DIR (the
// plain build, for valgrind) put the builds elsewhere.
//
// Fails when any step fails; every step runs even after one failed.
'use strict';

const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { JS_CONCURRENCY, jsTests } = require('./js-tests.js');
const { overrideEnv } = require('../test/support/addon-override.js');

const root = path.join(__dirname, '..');
const jobs = typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length;
const tsanSuppressions = path.join(root, 'test', 'sanitizers', 'tsan.supp');

function run(command, args, options = {}) {
  const started = Date.now();
  const result = spawnSync(command, args, { cwd: root, stdio: 'inherit', ...options });
  if (result.error) throw result.error;
  const ok = result.status === 0;
  if (!ok) console.error(`test-sanitize: ${command} ${args.join(' ')} exited with ${result.status ?? result.signal}`);
  return { ok, seconds: (Date.now() - started) / 1000 };
}

function build(dir, sanitize, targets) {
  const configured = run('cmake', [
    '-S',
    root,
    '-B',
    dir,
    `-DTAMBLE_SANITIZE=${sanitize}`,
    '-DCMAKE_BUILD_TYPE=RelWithDebInfo',
  ]);
  if (!configured.ok) return false;
  const targetArgs = targets ? ['--target', ...targets] : [];
  return run('cmake', ['--build', dir, '--parallel', String(jobs), ...targetArgs]).ok;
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

// Runs every unit of `binary` as its own valgrind process, `jobs` at a time.
async function valgrindUnits(binary) {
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
  const queue = [...names];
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

const steps = {
  asan() {
    return ensureAsan() && ctest(asanDir, sanitizerEnv);
  },
  tsan() {
    return build(tsanDir, 'thread', ['tamble_tests']) && ctest(tsanDir, sanitizerEnv);
  },
  js() {
    if (!ensureAsan()) return false;
    const runtime = spawnSync('gcc', ['-print-file-name=libasan.so'], { encoding: 'utf8' }).stdout.trim();
    if (!path.isAbsolute(runtime) || !fs.existsSync(runtime)) {
      console.error(
        `test-sanitize: the ASan runtime was not found (gcc -print-file-name=libasan.so gave '${runtime}')`,
      );
      return false;
    }
    return run(
      process.execPath,
      ['--test', `--test-concurrency=${JS_CONCURRENCY}`, ...jsTests(path.join(root, 'test'))],
      {
        env: {
          ...process.env,
          LD_PRELOAD: runtime,
          ASAN_OPTIONS: 'detect_leaks=0:halt_on_error=1:abort_on_error=1',
          UBSAN_OPTIONS: sanitizerEnv.UBSAN_OPTIONS,
          ...overrideEnv(path.join(asanDir, 'Release', 'orvel_tamble.node')),
        },
      },
    ).ok;
  },
  async valgrind() {
    // The plain build that npm test uses; tests are part of it.
    const dir = process.env.TAMBLE_BUILD_DIR || path.join(root, 'build');
    if (
      !fs.existsSync(path.join(dir, 'CMakeCache.txt')) &&
      !run('cmake', ['-S', root, '-B', dir, '-DCMAKE_BUILD_TYPE=Release']).ok
    )
      return false;
    if (!run('cmake', ['--build', dir, '--parallel', String(jobs), '--target', 'tamble_tests']).ok) return false;
    return valgrindUnits(path.join(dir, 'test', 'cpp', 'tamble_tests'));
  },
};

async function main() {
  const wanted = process.argv.slice(2);
  const unknown = wanted.filter((name) => !(name in steps));
  if (unknown.length > 0) {
    console.error(`test-sanitize: unknown step ${unknown.join(', ')}; steps: ${Object.keys(steps).join(', ')}`);
    process.exit(2);
  }
  const results = [];
  for (const name of wanted.length > 0 ? wanted : Object.keys(steps)) {
    const started = Date.now();
    console.log(`\n== test-sanitize: ${name}`);
    const ok = await steps[name]();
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
