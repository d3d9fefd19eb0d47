'use strict';
// The formats runTambler writes, in the order of its passes, with the facts
// that the command, the plugins and the portable engine share: the name of
// the pass (and of the option that turns it on), the span's debug name, the
// siblings' suffix, the settings text that keys the cache (with the level
// and window it names), and what the cache does with the format. The native
// engine's own table (src/engine/base/format_table.h) holds the same facts
// for C++; a test holds the two alike.

const FORMATS = Object.freeze(
  [
    {
      name: 'brotli',
      debugName: 'Brotli',
      suffix: '.br',
      settings: 'brotli quality=11 window=22 mode=generic',
      level: 11,
      windowLog: 22,
      cacheKeepsSmall: true,
      keyNamesArchitecture: false,
    },
    {
      name: 'gzip',
      debugName: 'Gzip',
      suffix: '.gz',
      settings: 'gzip level=9',
      level: 9,
      windowLog: 0,
      cacheKeepsSmall: false,
      keyNamesArchitecture: false,
    },
    {
      name: 'zstd',
      debugName: 'Zstd',
      suffix: '.zst',
      settings: 'zstd level=19 window=23 checksum=1',
      level: 19,
      windowLog: 23,
      cacheKeepsSmall: true,
      keyNamesArchitecture: true,
    },
  ].map(Object.freeze),
);

// Sources up to this size have no cache entry in a format that does not
// keep small streams (`cacheKeepsSmall`).
const SMALL_UNCACHED_SIZE = 4096;

/** The row of the format named `name`. */
function formatNamed(name) {
  return FORMATS.find((f) => f.name === name);
}

// { brotli: '.br', gzip: '.gz', zstd: '.zst' }
const SUFFIXES = Object.freeze(Object.fromEntries(FORMATS.map((f) => [f.name, f.suffix])));

module.exports = { FORMATS, SUFFIXES, SMALL_UNCACHED_SIZE, formatNamed };
