'use strict';
// Child processes for the JavaScript tests of every folder: spawning one
// and collecting what it printed, the report lines a child script writes
// beside its log lines, and the texts a crash leaves.
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const packageRoot = path.resolve(__dirname, '..', '..');
const indexPath = path.join(packageRoot, 'index.js');

// Runs `command args` and resolves with {status, signal, stdout, stderr}.
// `onSpawn(child)` gets the child at once, `onStdout(text so far, child)`
// sees the output as it comes. The timeout only guards against a hang.
function spawnChild(command, args, { env = {}, timeout = 300_000, cwd = packageRoot, onSpawn, onStdout, stdio } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { cwd, env: { ...process.env, ...env }, stdio: stdio ?? 'pipe' });
    if (onSpawn) onSpawn(child);
    let stdout = '';
    let stderr = '';
    child.stdout?.setEncoding('utf8').on('data', (chunk) => {
      stdout += chunk;
      if (onStdout) onStdout(stdout, child);
    });
    child.stderr?.setEncoding('utf8').on('data', (chunk) => {
      stderr += chunk;
    });
    const timer = setTimeout(() => child.kill('SIGKILL'), timeout);
    child.on('error', reject);
    child.on('close', (status, signal) => {
      clearTimeout(timer);
      resolve({ status, signal, stdout, stderr });
    });
  });
}

// Runs `node args` (same options).
function runNode(args, options = {}) {
  return spawnChild(process.execPath, args, options);
}

// Child scripts report on lines of their own, told apart from log lines.
// Written with writeSync, so that a broken standard output cannot raise an
// error in the child.
const kMark = '@@ ';
function reports(output) {
  return output
    .split('\n')
    .filter((line) => line.startsWith(kMark))
    .map((line) => line.slice(kMark.length));
}
// One report line of `parts` joined by blanks, on standard output or on `fd`.
function report(...parts) {
  reportTo(1, ...parts);
}
function reportTo(fd, ...parts) {
  fs.writeSync(fd, `${kMark}${parts.map(String).join(' ')}\n`);
}
// Reports how a run's Promise settled.
function reportSettlement(promise) {
  return promise.then(
    (value) => report(`fulfilled ${value}`),
    (error) => report(`rejected ${error.code} ${error.message}`),
  );
}

// Texts a crash, an abort or a sanitizer leaves on standard error.
const crashPattern =
  /Segmentation fault|Aborted|core dumped|AddressSanitizer|LeakSanitizer|ThreadSanitizer|UndefinedBehaviorSanitizer|runtime error:|FATAL ERROR|Assertion|terminate called|SIGSEGV|SIGABRT/;

module.exports = {
  packageRoot,
  indexPath,
  spawnChild,
  runNode,
  reports,
  report,
  reportTo,
  reportSettlement,
  crashPattern,
};
