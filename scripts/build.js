#!/usr/bin/env node
// Builds the addon with CMake into build/Release/orvel_tamble.node. Runs on
// `npm install`; downloads nothing (Node-API headers come from the npm
// package node-api-headers).
'use strict';

const { spawnSync } = require('node:child_process');
const os = require('node:os');
const path = require('node:path');

const root = path.join(__dirname, '..');
const buildDir = process.env.TAMBLE_BUILD_DIR || path.join(root, 'build');
const jobs = String(typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length);

function run(command, args) {
  const result = spawnSync(command, args, { cwd: root, stdio: 'inherit' });
  if (result.error && result.error.code === 'ENOENT') {
    console.error(`orvel-tamble: '${command}' not found. On Debian: apt-get install cmake g++ libbrotli-dev libdeflate-dev libasio-dev`);
    process.exit(1);
  }
  if (result.status !== 0) process.exit(result.status ?? 1);
}

run('cmake', ['-S', root, '-B', buildDir, '-DCMAKE_BUILD_TYPE=Release', ...process.argv.slice(2)]);
run('cmake', ['--build', buildDir, '--parallel', jobs]);
