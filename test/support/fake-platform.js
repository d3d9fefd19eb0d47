'use strict';
// Preloaded (NODE_OPTIONS=--require) into a child whose package loader is to
// see another machine: TAMBLE_TEST_PLATFORM is "<platform> <arch> [<libc>
// [<glibc version>]]", as "darwin arm64", "linux x64 musl" or "linux x64
// glibc 2.31". The loader then chooses for that machine, which has no build
// of this checkout's; nothing else in the process sees a difference, so the
// bundlers' own native parts still load.
const Module = require('node:module');

const machine = process.env.TAMBLE_TEST_PLATFORM;
if (machine) {
  const [platform, arch, libc = 'none', glibc] = machine.split(' ');
  const facts = { platform, arch, libc, glibc };
  const faces = new Map();
  const load = Module._load;
  Module._load = function loadSeeingAnotherMachine(request, ...rest) {
    const exports = load.call(this, request, ...rest);
    if (typeof request !== 'string' || !request.endsWith('/choose-binary.js')) return exports;
    if (!faces.has(exports)) {
      faces.set(exports, {
        ...exports,
        chooseBinary: (root, options = {}) => exports.chooseBinary(root, { ...options, local: false, facts }),
      });
    }
    return faces.get(exports);
  };
}

// The environment that makes a child see `machine`.
function platformEnv(machineSpec) {
  const preload = `--require ${JSON.stringify(__filename)}`;
  return { NODE_OPTIONS: preload, TAMBLE_TEST_PLATFORM: machineSpec };
}

module.exports = { platformEnv };
