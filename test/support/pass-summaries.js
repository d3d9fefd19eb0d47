'use strict';
// The summary line each pass logs at its end ("brotli   compressed 42 files
// in 1234ms": the format's name padded to 8 columns, the files the pass
// listed, its time), read back from a run's output for the tests.

const { FORMATS } = require('../../lib/formats.js');

const SUMMARY = new RegExp(`(${FORMATS.map((f) => f.name).join('|')}) +compressed (\\d+) files in (\\d+)ms`, 'gm');

/**
 * Every pass summary in `output` (log lines, with or without their level
 * and span), in order: [{ format, files, ms }]. A name not padded to the
 * engine's column is no summary.
 */
function passSummaries(output) {
  return [...output.matchAll(SUMMARY)]
    .filter((m) => m[0].indexOf(' compressed') === Math.max(8, m[1].length))
    .map((m) => ({ format: m[1], files: Number(m[2]), ms: Number(m[3]) }));
}

/** How many files the first summary of `format` in `output` counts; undefined without one. */
function filesCompressed(output, format) {
  return passSummaries(output).find((s) => s.format === format)?.files;
}

module.exports = { passSummaries, filesCompressed };
