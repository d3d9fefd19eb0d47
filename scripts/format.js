#!/usr/bin/env node
// Formats the tree: clang-format for C++ (.clang-format), Prettier for
// JavaScript and TypeScript (.prettierrc.json). With --check it changes
// nothing and fails when a file is not formatted (CI runs it so).
'use strict';

const { spawnSync } = require('node:child_process');
const path = require('node:path');

const root = path.join(__dirname, '..');
const check = process.argv.includes('--check');

function run(command, args) {
  const result = spawnSync(command, args, { cwd: root, stdio: 'inherit' });
  if (result.error) {
    console.error(`format: cannot run ${command}: ${result.error.message}`);
    return false;
  }
  return result.status === 0;
}

// Our own C++ as git knows it; vendored code keeps its upstream layout.
const listed = spawnSync('git', ['ls-files', '-z', '--', '*.h', '*.cc', '*.c', ':!third_party'], {
  cwd: root,
  encoding: 'utf8',
});
if (listed.status !== 0) {
  console.error('format: git ls-files failed');
  process.exit(1);
}
const cxx = listed.stdout.split('\0').filter(Boolean);

const cxxOk = cxx.length === 0 || run('clang-format', [...(check ? ['--dry-run', '-Werror'] : ['-i']), ...cxx]);
const prettier = path.join(root, 'node_modules', '.bin', 'prettier');
const jsOk = run(prettier, [check ? '--check' : '--write', '--log-level', check ? 'warn' : 'log', '.']);
process.exit(cxxOk && jsOk ? 0 : 1);
