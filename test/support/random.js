'use strict';
// The one seeded generator of the tests, the benchmark's corpora and the
// sample site's generated files: mulberry32, small and fast, so that a
// failing case can be replayed from the seed it prints and generated files
// are the same bytes on every run.

// A function returning numbers in [0, 1), the same sequence for a seed.
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

module.exports = { random };
