'use strict';
// The engine a test run uses: the native addon, or the portable engine that
// TAMBLE_ENGINE=portable forces (test/portable/rerun.test.js runs the
// plugins' and the command's tests so once more). Under the portable engine
// each Brotli sibling a test checks is compared with the native engine's
// bytes for the same file, and what that engine leaves out is skipped.
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const portable = process.env.TAMBLE_ENGINE === 'portable';
const portableZstd = typeof zlib.zstdCompressSync === 'function';
const indexPath = path.join(__dirname, '..', '..', 'index.js');

// A child that runs the native engine over the files given, whole (as the
// portable engine encodes every stream), and writes nothing but siblings.
const NATIVE_RUN = `
const { runTambler } = require(process.argv[1]);
runTambler({ brotli: true, gzip: false, fileExtensions: ['.source'], batchSize: 0 }, process.argv[2]).catch((e) => {
  console.error(e);
  process.exitCode = 1;
});`;

/** The native engine's .br bytes for each of `sources` (Buffers). */
function nativeBrotli(sources) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-native-'));
  try {
    sources.forEach((source, i) => fs.writeFileSync(path.join(dir, `${i}.source`), source));
    const env = { ...process.env, TAMBLE_LOG: 'off' };
    delete env.TAMBLE_ENGINE;
    delete env.NODE_OPTIONS;
    delete env.TAMBLE_TEST_PLATFORM;
    const run = spawnSync(process.execPath, ['-e', NATIVE_RUN, indexPath, dir], { env, encoding: 'utf8' });
    if (run.status !== 0) throw new Error(`the native engine failed: ${run.stderr}`);
    return sources.map((_, i) => fs.readFileSync(path.join(dir, `${i}.source.br`)));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

/**
 * Under the portable engine: throws unless each `.br` of `files` (paths of
 * files with a Brotli sibling) holds the native engine's bytes.
 */
function assertNativeBrotli(files) {
  if (!portable || files.length === 0) return;
  const expected = nativeBrotli(files.map((f) => fs.readFileSync(f)));
  files.forEach((file, i) => {
    if (!fs.readFileSync(`${file}.br`).equals(expected[i])) {
      throw new Error(`${file}.br: not the native engine's bytes`);
    }
  });
}

/**
 * Skips test `t` (returns true) under the portable engine when it checks
 * what that engine leaves out: `splitBrotli`, `incremental`, or `zstd`
 * where this Node.js's zlib lacks it.
 */
function skipWithoutNative(t, { split = false, incremental = false, zstd = false } = {}) {
  if (!portable) return false;
  const missing = [
    ...(split ? ['splitBrotli'] : []),
    ...(incremental ? ['incremental'] : []),
    ...(zstd && !portableZstd ? ['zstd'] : []),
  ];
  if (missing.length === 0) return false;
  t.skip(`the portable engine leaves out ${missing.join(' and ')}`);
  return true;
}

module.exports = { portable, portableZstd, nativeBrotli, assertNativeBrotli, skipWithoutNative };
