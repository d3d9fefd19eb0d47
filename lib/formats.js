'use strict';
// The formats runTambler writes, in the order of its passes: the name its
// progress reports give a pass (and the option that turns it on), and the
// suffix of its siblings. The engine's own table of formats
// (src/engine/base/format_table.h) holds the rest of their facts.

const FORMATS = Object.freeze([
  Object.freeze({ name: 'brotli', suffix: '.br' }),
  Object.freeze({ name: 'gzip', suffix: '.gz' }),
  Object.freeze({ name: 'zstd', suffix: '.zst' }),
]);

// { brotli: '.br', gzip: '.gz', zstd: '.zst' }
const SUFFIXES = Object.freeze(Object.fromEntries(FORMATS.map((f) => [f.name, f.suffix])));

module.exports = { FORMATS, SUFFIXES };
