'use strict';
// The three formats on Node's own zlib, with the native engine's settings:
// Brotli quality 11, window 22, generic mode, no size hint (the same bytes
// as the native engine's whole-file stream); gzip level 9 with no time and
// no operating system in its header; zstd level 19 with a window of at most
// 8 MiB, the content size and a checksum, where this Node.js has zstd.

const zlib = require('node:zlib');

const ARCHITECTURES = { x64: 'x86_64', arm64: 'aarch64' };

const FORMATS = {
  brotli: {
    suffix: '.br',
    debug: 'Brotli',
    settings: 'brotli quality=11 window=22 mode=generic',
    encoder: () => `brotli-${process.versions.brotli}`,
    encode: (bytes) =>
      zlib.brotliCompressSync(bytes, {
        params: {
          [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
          [zlib.constants.BROTLI_PARAM_LGWIN]: 22,
          [zlib.constants.BROTLI_PARAM_MODE]: zlib.constants.BROTLI_MODE_GENERIC,
        },
      }),
  },
  gzip: {
    suffix: '.gz',
    debug: 'Gzip',
    settings: 'gzip level=9',
    // Other bytes than libdeflate's: entries of the two engines stay apart.
    encoder: () => `zlib-${process.versions.zlib}`,
    encode: (bytes) => {
      const stream = zlib.gzipSync(bytes, { level: 9 });
      stream[9] = 0xff; // no operating system stated, as the native engine writes
      return stream;
    },
  },
  zstd: {
    suffix: '.zst',
    debug: 'Zstd',
    settings: 'zstd level=19 window=23 checksum=1',
    encoder: () => `zstd-${process.versions.zstd} ${ARCHITECTURES[process.arch] ?? process.arch}`,
    encode: (bytes) =>
      zlib.zstdCompressSync(bytes, {
        pledgedSrcSize: bytes.length,
        params: {
          [zlib.constants.ZSTD_c_compressionLevel]: 19,
          [zlib.constants.ZSTD_c_windowLog]: Math.min(
            23,
            Math.max(10, Math.ceil(Math.log2(Math.max(bytes.length, 1)))),
          ),
          [zlib.constants.ZSTD_c_contentSizeFlag]: 1,
          [zlib.constants.ZSTD_c_checksumFlag]: 1,
        },
      }),
  },
};

/** Whether this Node.js's zlib has zstd (22.15 and 23.8 onwards). */
function hasZstd() {
  return typeof zlib.zstdCompressSync === 'function';
}

module.exports = { FORMATS, hasZstd };
