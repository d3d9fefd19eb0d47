'use strict';
// Which build of the native addon this process should load. The order: a
// local source build (build/Release) wins; then the prebuilt binary in
// prebuilds/<platform>-<arch>/ (the layout node-gyp-build reads) when this is
// glibc Linux at or above the binaries' glibc floor; otherwise nothing, with
// the reason. Shared by the loader and the source-build command.

const fs = require('node:fs');
const path = require('node:path');

// The newest glibc symbol version the prebuilt binaries may need;
// scripts/prebuild.js refuses a binary that needs more.
const GLIBC_FLOOR = '2.34';
const PREBUILT_ARCHES = ['x64', 'arm64'];
const PREBUILT_NAME = 'node.napi.glibc.node';
const PLATFORM_NAMES = { darwin: 'macOS', win32: 'Windows' };

function compareVersions(a, b) {
  const pa = a.split('.').map(Number);
  const pb = b.split('.').map(Number);
  for (let i = 0; i < Math.max(pa.length, pb.length); i += 1) {
    const d = (pa[i] || 0) - (pb[i] || 0);
    if (d !== 0) return d;
  }
  return 0;
}

// The running C library: glibc's version, or 'musl' / 'unknown' elsewhere.
// Node reports glibcVersionRuntime only on glibc.
function runtimeLibc() {
  if (process.platform !== 'linux') return { libc: 'none' };
  const report = process.report;
  const excluded = report.excludeNetwork;
  report.excludeNetwork = true; // the network part of a report is slow and unneeded
  try {
    const { glibcVersionRuntime } = report.getReport().header;
    if (glibcVersionRuntime) return { libc: 'glibc', glibc: glibcVersionRuntime };
  } finally {
    report.excludeNetwork = excluded;
  }
  return { libc: hasMuslLoader() ? 'musl' : 'unknown' };
}

function hasMuslLoader() {
  try {
    return fs.readdirSync('/lib').some((name) => name.startsWith('ld-musl-'));
  } catch {
    return false;
  }
}

function prebuiltPath(root, platform, arch) {
  return path.join(root, 'prebuilds', `${platform}-${arch}`, PREBUILT_NAME);
}

function localBuildPath(root) {
  return path.join(root, 'build', 'Release', 'orvel_tamble.node');
}

/**
 * Chooses the addon file for `root` (the package directory). `facts` holds
 * platform, arch and the result of runtimeLibc(); the default reads this
 * process. `local` false skips the source build (the source-build
 * command's question: can a build run here at all?). Returns { file, kind: 'local' |
 * 'prebuilt' } or { file: null, target, reason, linuxOnly }: linuxOnly where
 * no build of the engine can run at all (macOS, Windows), else a source build
 * may fit.
 */
function chooseBinary(root, { local = true, facts } = {}) {
  const { platform, arch } = facts || { platform: process.platform, arch: process.arch };
  // Checked before the local build: a node_modules copied from Linux may
  // hold one, and it cannot load here.
  if (platform !== 'linux') {
    const name = PLATFORM_NAMES[platform];
    return {
      file: null,
      target: name ? `${name} (${platform}-${arch})` : `${platform}-${arch}`,
      reason: 'the engine runs on Linux only',
      linuxOnly: true,
    };
  }
  if (local && fs.existsSync(localBuildPath(root))) return { file: localBuildPath(root), kind: 'local' };
  const { libc, glibc } = facts && facts.libc ? facts : runtimeLibc();
  const target = `${platform}-${arch}` + (libc === 'glibc' ? ` (glibc ${glibc})` : ` (${libc})`);
  if (!PREBUILT_ARCHES.includes(arch)) {
    return {
      file: null,
      target,
      reason: `no prebuilt binary is made for ${platform}-${arch} (only linux-x64 and linux-arm64 with glibc)`,
    };
  }
  if (libc !== 'glibc') {
    return {
      file: null,
      target,
      reason: `the prebuilt binaries need glibc ${GLIBC_FLOOR} or later, and this system's C library is ${libc}`,
    };
  }
  if (compareVersions(glibc, GLIBC_FLOOR) < 0) {
    return {
      file: null,
      target,
      reason: `the prebuilt binaries need glibc ${GLIBC_FLOOR} or later, and this system has glibc ${glibc}`,
    };
  }
  const file = prebuiltPath(root, platform, arch);
  if (!fs.existsSync(file)) {
    return {
      file: null,
      target,
      reason: `this copy of the package has no prebuilt binary (prebuilds/${platform}-${arch}/) and no source build (build/Release/)`,
    };
  }
  return { file, kind: 'prebuilt' };
}

module.exports = {
  GLIBC_FLOOR,
  PREBUILT_ARCHES,
  PREBUILT_NAME,
  chooseBinary,
  compareVersions,
  localBuildPath,
  prebuiltPath,
  runtimeLibc,
};
