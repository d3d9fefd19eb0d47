'use strict';
// The formats on Node's own zlib, with the native engine's settings
// (lib/formats.js): Brotli quality 11, window 22, generic mode, no size hint
// (the same bytes as the native engine's whole-file stream); gzip level 9
// with no time and no operating system in its header; zstd level 19 with a
// window of at most 8 MiB, the content size and a checksum, where this
// Node.js has zstd.

const zlib = require('node:zlib');

const { FORMATS: SHARED, formatNamed: row } = require('../formats.js');

const ARCHITECTURES = { x64: 'x86_64', arm64: 'aarch64' };

// Each format's encoder: its library's version, as the cache key names it,
// and the encoding of a whole buffer.
const ENCODERS = {
  brotli: {
    version: () => `brotli-${process.versions.brotli}`,
    encode: (bytes) =>
      zlib.brotliCompressSync(bytes, {
        params: {
          [zlib.constants.BROTLI_PARAM_QUALITY]: row('brotli').level,
          [zlib.constants.BROTLI_PARAM_LGWIN]: row('brotli').windowLog,
          [zlib.constants.BROTLI_PARAM_MODE]: zlib.constants.BROTLI_MODE_GENERIC,
        },
      }),
  },
  gzip: {
    // Other bytes than libdeflate's: entries of the two engines stay apart.
    version: () => `zlib-${process.versions.zlib}`,
    encode: (bytes) => {
      const stream = zlib.gzipSync(bytes, { level: row('gzip').level });
      stream[9] = 0xff; // no operating system stated, as the native engine writes
      return stream;
    },
  },
  zstd: {
    version: () => `zstd-${process.versions.zstd}`,
    encode: (bytes) =>
      zlib.zstdCompressSync(bytes, {
        pledgedSrcSize: bytes.length,
        params: {
          [zlib.constants.ZSTD_c_compressionLevel]: row('zstd').level,
          [zlib.constants.ZSTD_c_windowLog]: Math.min(
            row('zstd').windowLog,
            Math.max(10, Math.ceil(Math.log2(Math.max(bytes.length, 1)))),
          ),
          [zlib.constants.ZSTD_c_contentSizeFlag]: 1,
          [zlib.constants.ZSTD_c_checksumFlag]: 1,
        },
      }),
  },
};

// By pass name, in the order of the passes: the shared facts (`suffix`,
// `debug`, `settings`, ...), `encoder()` (the version and, where the key
// names it, the architecture) and `encode`.
const FORMATS = Object.fromEntries(
  SHARED.map((f) => {
    const { version, encode } = ENCODERS[f.name];
    const architecture = ARCHITECTURES[process.arch] ?? process.arch;
    return [
      f.name,
      {
        ...f,
        debug: f.debugName,
        encoder: () => (f.keyNamesArchitecture ? `${version()} ${architecture}` : version()),
        encode,
      },
    ];
  }),
);

// One core's estimated nanoseconds for a byte, and for a file's own system
// calls: the native engine's figures (src/engine/base/encode_cost.h), for the
// time a pass has left.
const NANOS_PER_BYTE = { brotli: 1000, gzip: 25, zstd: 250 };
const FILE_NANOS = 30_000;

function encodeCost(format, size) {
  return size * NANOS_PER_BYTE[format] + FILE_NANOS;
}

/** Whether this Node.js's zlib has zstd (22.15 and 23.8 onwards). */
function hasZstd() {
  return typeof zlib.zstdCompressSync === 'function';
}

module.exports = { FORMATS, hasZstd, encodeCost };
