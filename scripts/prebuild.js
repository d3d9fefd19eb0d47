#!/usr/bin/env node
// npm run prebuilds [-- --arch=x64,arm64] [-- --configure-only]: builds the portable addons that the
// npm package ships, prebuilds/linux-<arch>/node.napi.glibc.node, with every
// library linked statically, and checks each with readelf before it is kept.
// arm64 is cross-built with Debian's g++-aarch64-linux-gnu. Runs before
// `npm pack` (prepack). --configure-only configures the build trees and stops
// (CI then builds them beside its other builds).
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { PREBUILT_ARCHES, prebuiltPath } = require('../lib/native/choose-binary.js');
const { checkBinary } = require('./check-binary.js');
const { onPath } = require('./check-build-tools.js');

const root = path.join(__dirname, '..');
// CMAKE_BUILD_PARALLEL_LEVEL sets the compile jobs (CI builds beside others).
const jobs =
  process.env.CMAKE_BUILD_PARALLEL_LEVEL ||
  String(typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length);
const archArg = process.argv.slice(2).find((a) => a.startsWith('--arch='));
const arches = archArg ? archArg.slice('--arch='.length).split(',') : PREBUILT_ARCHES;
const configureOnly = process.argv.includes('--configure-only');

const CROSS = {
  arm64: {
    toolchain: 'cmake/aarch64-linux-gnu.cmake',
    compiler: 'aarch64-linux-gnu-g++',
    // check-binary.js looks for fused multiply-adds with it.
    objdump: 'aarch64-linux-gnu-objdump',
    libdir: '/usr/lib/aarch64-linux-gnu',
    packages:
      'dpkg --add-architecture arm64 && apt-get update && apt-get install g++-aarch64-linux-gnu libdeflate-dev:arm64 libzstd-dev:arm64 libmd-dev:arm64',
  },
};

function fail(message) {
  console.error(`prebuild: ${message}`);
  process.exit(1);
}

function run(command, args) {
  const result = spawnSync(command, args, { cwd: root, stdio: 'inherit' });
  if (result.error) fail(`${command}: ${result.error.message}`);
  if (result.status !== 0) fail(`${command} ${args.join(' ')} failed`);
}

function configureArgs(arch) {
  if (arch === process.arch) return [];
  const cross = process.arch === 'x64' && CROSS[arch];
  if (!cross) fail(`cannot build for ${arch} on ${process.arch}`);
  const missing = [
    !onPath(cross.compiler, process.env) && cross.compiler,
    !onPath(cross.objdump, process.env) && cross.objdump,
    ...['libdeflate.a', 'libzstd.a', 'libmd.a'].filter((f) => !fs.existsSync(path.join(cross.libdir, f))),
  ].filter(Boolean);
  if (missing.length) fail(`the ${arch} cross build lacks ${missing.join(', ')}; on Debian: ${cross.packages}`);
  return [`-DCMAKE_TOOLCHAIN_FILE=${path.join(root, cross.toolchain)}`];
}

for (const arch of arches) {
  if (!PREBUILT_ARCHES.includes(arch)) fail(`unknown architecture ${arch} (one of ${PREBUILT_ARCHES.join(', ')})`);
  const buildDir = path.join(root, `build-prebuild-${arch}`);
  run('cmake', [
    '-S',
    root,
    '-B',
    buildDir,
    '-DCMAKE_BUILD_TYPE=Release',
    '-DTAMBLE_PORTABLE=ON',
    '-DTAMBLE_BUILD_TESTS=OFF',
    ...configureArgs(arch),
  ]);
  if (configureOnly) continue;
  run('cmake', ['--build', buildDir, '--target', 'orvel_tamble', '--parallel', jobs]);
  const built = path.join(buildDir, 'Release', 'orvel_tamble.node');
  const { needed, glibc, problems } = checkBinary(built, arch);
  if (problems.length) fail(`${built}: ${problems.join('; ')}`);
  const target = prebuiltPath(root, 'linux', arch);
  fs.mkdirSync(path.dirname(target), { recursive: true });
  // Renamed into place: a process that has the previous binary loaded keeps
  // its pages (rewriting it in place would crash it with SIGBUS).
  fs.copyFileSync(built, `${target}.tmp`);
  fs.renameSync(`${target}.tmp`, target);
  const size = (fs.statSync(target).size / 1048576).toFixed(1);
  console.log(`prebuild: ${path.relative(root, target)}: ${size} MiB, glibc ${glibc}, needs ${needed.join(' ')}`);
}
