#!/usr/bin/env node
// Builds the addon from source with CMake into build/Release/orvel_tamble.node.
// Downloads nothing (Node-API headers come from the npm package
// node-api-headers). Before CMake runs it checks for every tool and library
// and names all that are missing, with their packages.
'use strict';

const { spawnSync } = require('node:child_process');
const os = require('node:os');
const path = require('node:path');
const { missingBuildTools } = require('./check-build-tools.js');
const { describe, installCommands } = require('../lib/native/requirements.js');
const { REMEDY } = require('../lib/native/load.js');

const root = path.join(__dirname, '..');
const buildDir = process.env.TAMBLE_BUILD_DIR || path.join(root, 'build');
const jobs = String(typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length);

function run(command, args) {
  const result = spawnSync(command, args, { cwd: root, stdio: 'inherit' });
  if (result.error) throw result.error;
  if (result.status !== 0) process.exit(result.status ?? 1);
}

const missing = missingBuildTools();
// In a clone the developer runs the build script; in an installed package, the bin.
const again = root.split(path.sep).includes('node_modules') ? REMEDY : 'npm run build';
if (missing.length > 0) {
  console.error(
    `orvel-tamble: cannot build the native addon from source; missing: ${describe(missing)}.\n` +
      `Install them, then run ${again}:\n${installCommands(missing)}`,
  );
  process.exit(1);
}

run('cmake', ['-S', root, '-B', buildDir, '-DCMAKE_BUILD_TYPE=Release', ...process.argv.slice(2)]);
run('cmake', ['--build', buildDir, '--parallel', jobs]);
