'use strict';
// Before CMake runs: finds every tool and library a source build needs that
// is missing, so one message can name them all with their packages, instead
// of CMake stopping at the first with output npm hides or rolls back.

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

function onPath(command, env) {
  if (command.includes('/')) return fs.existsSync(command) ? command : null;
  for (const dir of (env.PATH || '').split(':')) {
    if (!dir) continue;
    const full = path.join(dir, command);
    try {
      fs.accessSync(full, fs.constants.X_OK);
      if (fs.statSync(full).isFile()) return full;
    } catch {
      // not here
    }
  }
  return null;
}

function splitList(value) {
  return (value || '').split(':').filter(Boolean);
}

// The directories the compiler and CMake look in by default, plus the ones
// the environment adds.
function searchDirs(env) {
  const triples = { x64: 'x86_64-linux-gnu', arm64: 'aarch64-linux-gnu' };
  const triple = triples[process.arch];
  const prefixes = splitList(env.CMAKE_PREFIX_PATH);
  const include = [
    ...splitList(env.CPLUS_INCLUDE_PATH),
    ...splitList(env.CPATH),
    ...prefixes.map((p) => path.join(p, 'include')),
    '/usr/local/include',
    '/usr/include',
  ];
  const lib = [
    ...splitList(env.LIBRARY_PATH),
    ...prefixes.map((p) => path.join(p, 'lib')),
    '/usr/local/lib',
    '/usr/local/lib64',
    ...(triple ? [`/usr/lib/${triple}`, `/lib/${triple}`] : []),
    '/usr/lib64',
    '/usr/lib',
    '/lib64',
    '/lib',
  ];
  return { include, lib };
}

function anyExists(dirs, names) {
  return dirs.some((dir) => names.some((name) => fs.existsSync(path.join(dir, name))));
}

function compilerMissing(env) {
  const compiler = onPath(env.CXX || 'c++', env) || (env.CXX ? null : onPath('g++', env));
  if (!compiler) return true;
  const result = spawnSync(compiler, ['-dumpfullversion', '-dumpversion'], { encoding: 'utf8' });
  const version = (result.stdout || '').trim();
  const isGcc = /Free Software Foundation/.test(spawnSync(compiler, ['--version'], { encoding: 'utf8' }).stdout || '');
  // std::expected, which the engine uses throughout, arrived in g++ 12.
  return isGcc && Number(version.split('.')[0]) < 12;
}

/** The names (requirements.js) of what a source build lacks here. */
function missingBuildTools(env = process.env) {
  const { include, lib } = searchDirs(env);
  const missing = [];
  if (!onPath('cmake', env)) missing.push('cmake');
  if (!env.CMAKE_GENERATOR && !onPath('make', env)) missing.push('make');
  if (compilerMissing(env)) missing.push('g++');
  if (!anyExists(include, ['libdeflate.h']) || !anyExists(lib, ['libdeflate.so', 'libdeflate.a']))
    missing.push('libdeflate');
  if (!anyExists(include, ['zstd.h']) || !anyExists(lib, ['libzstd.a'])) missing.push('zstd');
  if (!anyExists(include, ['xxhash.h'])) missing.push('xxhash');
  if (!anyExists(include, ['asio.hpp'])) missing.push('asio');
  if (!anyExists(include, ['sha2.h']) || !anyExists(lib, ['libmd.so', 'libmd.a'])) missing.push('libmd');
  return missing;
}

module.exports = { missingBuildTools, onPath };
