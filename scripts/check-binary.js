'use strict';
// Checks a prebuilt addon with readelf: built for the expected machine, needs
// only the libraries every glibc system has, exports only the module entry,
// imports no encoder symbol (weak hooks aside: it would bind to the one node
// exports), and asks for no glibc symbol version above the loader's floor; on
// arm64, with objdump, that no fused multiply-add was compiled in (Brotli's
// cost model would then choose other bytes than on x64). Returns the facts
// and a list of problems (empty when the binary is fit to ship).

const { spawnSync } = require('node:child_process');
const { GLIBC_FLOOR, compareVersions } = require('../lib/native/choose-binary.js');

const MACHINES = { x64: 'Advanced Micro Devices X86-64', arm64: 'AArch64' };
const ALLOWED_LIBRARIES = new Set([
  'libc.so.6',
  'libm.so.6',
  'libpthread.so.0',
  'libdl.so.2',
  'libgcc_s.so.1',
  'ld-linux-x86-64.so.2',
  'ld-linux-aarch64.so.1',
]);

function readelf(args, file) {
  const result = spawnSync('readelf', ['-W', ...args, file], { encoding: 'utf8' });
  if (result.error || result.status !== 0) {
    throw new Error(`readelf ${args.join(' ')} ${file} failed: ${result.error ? result.error.message : result.stderr}`);
  }
  return result.stdout;
}

// The fused multiply-add instructions in an arm64 binary.
function fusedMultiplyAdds(file) {
  const result = spawnSync('aarch64-linux-gnu-objdump', ['-d', file], { encoding: 'utf8', maxBuffer: 1 << 30 });
  if (result.error || result.status !== 0) {
    throw new Error(
      `aarch64-linux-gnu-objdump -d ${file} failed: ${result.error ? result.error.message : result.stderr}`,
    );
  }
  return (result.stdout.match(/\sf(n)?m(add|sub)\s/g) || []).length;
}

function checkBinary(file, arch) {
  const machine = (readelf(['-h'], file).match(/Machine:\s+(.+)/) || [])[1]?.trim();
  const needed = [...readelf(['-d'], file).matchAll(/\(NEEDED\)\s+Shared library: \[([^\]]+)\]/g)].map((m) => m[1]);
  const symbols = readelf(['--dyn-syms'], file)
    .split('\n')
    .map((line) => line.trim().split(/\s+/))
    .filter((f) => f.length >= 8 && /^\d+:$/.test(f[0]));
  const exported = symbols
    .filter((f) => f[6] !== 'UND' && f[4] !== 'LOCAL' && f[7])
    .map((f) => f[7].replace(/@.*/, ''));
  const encoderImports = symbols
    .filter((f) => f[6] === 'UND' && f[4] !== 'WEAK' && /^(Brotli|ZSTD_|libdeflate_)/.test(f[7] || ''))
    .map((f) => f[7]);
  const versions = [
    ...new Set(symbols.flatMap((f) => [...(f[7] || '').matchAll(/@GLIBC_([\d.]+)/g)].map((m) => m[1]))),
  ];
  const glibc = versions.sort(compareVersions).at(-1) || '0';

  const problems = [];
  if (machine !== MACHINES[arch]) problems.push(`built for ${machine}, not ${arch}`);
  const extra = needed.filter((lib) => !ALLOWED_LIBRARIES.has(lib));
  if (extra.length) problems.push(`needs shared libraries a bare system may lack: ${extra.join(', ')}`);
  if (exported.join() !== 'napi_register_module_v1')
    problems.push(`exports ${exported.join(', ') || 'nothing'}, not only napi_register_module_v1`);
  if (encoderImports.length) problems.push(`imports encoder symbols: ${encoderImports.join(', ')}`);
  if (arch === 'arm64') {
    const fused = fusedMultiplyAdds(file);
    if (fused)
      problems.push(`has ${fused} fused multiply-add instructions (build the encoders with -ffp-contract=off)`);
  }
  if (compareVersions(glibc, GLIBC_FLOOR) > 0) {
    const over = symbols
      .filter(
        (f) =>
          (f[7] || '').match(/@GLIBC_([\d.]+)/) && compareVersions(f[7].match(/@GLIBC_([\d.]+)/)[1], GLIBC_FLOOR) > 0,
      )
      .map((f) => f[7]);
    problems.push(`needs glibc ${glibc}, above the floor ${GLIBC_FLOOR}: ${over.join(', ')}`);
  }
  return { machine, needed, exported, glibc, problems };
}

module.exports = { ALLOWED_LIBRARIES, checkBinary };
