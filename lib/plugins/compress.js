'use strict';
// One run of the engine over a bundler's output directory, for the plugins:
// the engine's two environment variables set first, and the outcome as
// values the plugins hand to their bundler.

const path = require('node:path');

const { createRunRecord, foundNothing } = require('../run-record.js');

let environmentSet = false;

/**
 * Sets NO_COLOR (when the bundler's output is no terminal) and TAMBLE_LOG
 * (to the bundler's quiet level, if it has one) where the user has set
 * neither. Only the first call in a process counts: the engine reads both
 * once, when its first run starts.
 */
function setEngineEnvironment({ colour, logFilter }) {
  if (environmentSet) return;
  environmentSet = true;
  if (!colour && process.env.NO_COLOR === undefined) process.env.NO_COLOR = '1';
  if (logFilter !== undefined && process.env.TAMBLE_LOG === undefined) process.env.TAMBLE_LOG = logFilter;
}

/** A path for messages: relative to the working directory when below it. */
function shownPath(file) {
  const relative = path.relative(process.cwd(), file);
  return relative.startsWith('..') || path.isAbsolute(relative) ? file : relative;
}

/**
 * Compresses `directory` with runTambler's options. Resolves to
 * `{ found, failed: [{ file, format, error }] }`: how many files the run
 * found (0: the output held no listed file) and every sibling that was not
 * written, as the engine reported them; directories it could not list count
 * as failed too. Rejects only when the addon cannot be loaded or the run
 * failed otherwise.
 */
async function compressOutput(directory, runOptions) {
  if (!runOptions.brotli && !runOptions.gzip && !runOptions.zstd) return { found: 0, failed: [] };
  const { runTambler } = require('../../index.js');
  const record = createRunRecord();
  try {
    await runTambler({ ...runOptions, onProgress: record.onProgress }, directory);
  } catch (error) {
    if (foundNothing(record)) return { found: 0, failed: [] };
    throw error;
  }
  const failed = [
    ...record.failed.map((f) => ({ file: shownPath(f.path), format: f.suffix, error: f.error })),
    ...record.failedDirectories.map((d) => ({ file: `${shownPath(d.path)}/`, format: 'directory', error: d.error })),
  ];
  return { found: Math.max(...record.passes.map((p) => p.filesTotal)), failed };
}

/** One line per failed sibling, for the bundler's error report. */
function describeFailures(pluginName, failed) {
  const plural = failed.length === 1 ? 'sibling' : 'siblings';
  return [
    `${pluginName}: ${failed.length} ${plural} not written:`,
    ...failed.map((f) => `  ${f.file} (${f.format}): ${f.error}`),
  ].join('\n');
}

module.exports = { setEngineEnvironment, compressOutput, describeFailures, shownPath };
