'use strict';
// One run of the engine over a bundler's output directory, for the plugins:
// the engine's two environment variables set first, and the outcome as
// values the plugins hand to their bundler, every path escaped for printing.

const { createRunRecord, foundNothing } = require('../run-record.js');
const { escapePath, bytesBelow } = require('../escape-path.js');

let environmentSet = false;

// The engine's log inside a bundler's output: its warnings and errors only.
// What it would say at INFO the plugins say once, through the bundler.
const DEFAULT_LOG_FILTER = 'warn';

/**
 * Sets NO_COLOR (when the bundler's output is no terminal) and TAMBLE_LOG
 * (to the bundler's quiet level, if it has one, else to warnings and errors)
 * where the user has set neither. Only the first call in a process counts:
 * the engine reads both once, when its first run starts.
 */
function setEngineEnvironment({ colour, logFilter }) {
  if (environmentSet) return;
  environmentSet = true;
  if (!colour && process.env.NO_COLOR === undefined) process.env.NO_COLOR = '1';
  if (process.env.TAMBLE_LOG === undefined) process.env.TAMBLE_LOG = logFilter ?? DEFAULT_LOG_FILTER;
}

/** A path for messages (a string or its bytes), escaped: relative to the working directory when below it. */
function shownPath(file) {
  const bytes = typeof file === 'string' ? Buffer.from(file, 'utf8') : file;
  return escapePath(bytesBelow(bytes, Buffer.from(process.cwd(), 'utf8')));
}

/**
 * Compresses `directory` with runTambler's options. Resolves to `{ found,
 * failed: [{ file, format, error }], skipped: [{ file, error }], passes }`:
 * how many files the run found (0: the output held no listed file), every
 * sibling that was not written, as the engine reported them (directories it
 * could not list count as failed too), what its walk skipped, and each
 * pass's totals (lib/run-record.js). Rejects only when the addon cannot be
 * loaded or the run failed otherwise.
 */
async function compressOutput(directory, runOptions) {
  if (!runOptions.brotli && !runOptions.gzip && !runOptions.zstd)
    return { found: 0, failed: [], skipped: [], passes: [] };
  const { runTambler } = require('../../index.js');
  const record = createRunRecord();
  try {
    await runTambler({ ...runOptions, onProgress: record.onProgress }, directory);
  } catch (error) {
    if (foundNothing(record)) return { found: 0, failed: [], skipped: record.skipped.map(skippedEntry), passes: [] };
    throw error;
  }
  const failed = [
    ...record.failed.map((f) => ({ file: shownPath(f.pathBytes), format: f.suffix, error: f.error })),
    ...record.failedDirectories.map((d) => ({
      file: `${shownPath(d.pathBytes)}/`,
      format: 'directory',
      error: d.error,
    })),
  ];
  return {
    found: Math.max(...record.passes.map((p) => p.filesTotal)),
    failed,
    skipped: record.skipped.map(skippedEntry),
    passes: record.passes,
  };
}

function skippedEntry(s) {
  return { file: `${shownPath(s.pathBytes)}${s.directory ? '/' : ''}`, error: s.error };
}

/** One line per failed sibling, for the bundler's error report. */
function describeFailures(pluginName, failed) {
  const plural = failed.length === 1 ? 'sibling' : 'siblings';
  return [
    `${pluginName}: ${failed.length} ${plural} not written:`,
    ...failed.map((f) => `  ${f.file} (${f.format}): ${f.error}`),
  ].join('\n');
}

/** One line per skipped path, for the bundler's warnings. */
function describeSkipped(pluginName, skipped) {
  const plural = skipped.length === 1 ? 'path' : 'paths';
  return [
    `${pluginName}: ${skipped.length} ${plural} skipped, their files got no sibling:`,
    ...skipped.map((s) => `  ${s.file}: ${s.error}`),
  ].join('\n');
}

/**
 * The summary's line of each pass, with the bundler's own ways of writing
 * sizes and times: `<format> N files, <before> → <after> in <time>` and
 * what the pass left alone, when it did.
 */
function describePasses(passes, { size, duration, arrow = '→' }) {
  return passes.map((p) => {
    const written = p.filesDone - p.failed - p.filesUnchanged - p.filesNotSmaller;
    const more = [
      ...(p.filesUnchanged > 0 ? [`${p.filesUnchanged} unchanged`] : []),
      ...(p.filesNotSmaller > 0 ? [`${p.filesNotSmaller} not smaller`] : []),
      ...(p.failed > 0 ? [`${p.failed} failed`] : []),
    ];
    const files = `${written} ${written === 1 ? 'file' : 'files'}`;
    return `${p.pass} ${files}, ${size(p.bytesRead)} ${arrow} ${size(p.bytesWritten)} in ${duration(p.elapsedMs)}${more.map((m) => `, ${m}`).join('')}`;
  });
}

module.exports = {
  setEngineEnvironment,
  compressOutput,
  describeFailures,
  describeSkipped,
  describePasses,
  shownPath,
};
