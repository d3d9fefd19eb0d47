'use strict';
// One run of the engine over a bundler's output directory, for the plugins:
// the engine's two environment variables set first, and the outcome as
// values the plugins hand to their bundler.

const path = require('node:path');

const { selectFiles } = require('../cli/select.js');
const { snapshotSiblings, collectResults } = require('../cli/siblings.js');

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

function encodingsOf(runOptions) {
  const encodings = [];
  if (runOptions.brotli) encodings.push('.br');
  if (runOptions.gzip) encodings.push('.gz');
  return encodings;
}

/** A path for messages: relative to the working directory when below it. */
function shownPath(file) {
  const relative = path.relative(process.cwd(), file);
  return relative.startsWith('..') || path.isAbsolute(relative) ? file : relative;
}

/**
 * Compresses `directory` with runTambler's options. Resolves to
 * `{ found, failed: [{ file, format, error }] }`: how many files the run
 * selected (0: the output held no listed file, and nothing ran) and every
 * sibling that was not written. Rejects only when the addon cannot be loaded
 * or the run itself failed.
 */
async function compressOutput(directory, runOptions) {
  const encodings = encodingsOf(runOptions);
  if (encodings.length === 0) return { found: 0, failed: [] };
  const selection = selectFiles(directory, runOptions.fileExtensions);
  if (selection.files === null || selection.files.length === 0) return { found: 0, failed: [] };
  const { runTambler } = require('../../index.js');
  const before = snapshotSiblings(selection.files, encodings);
  await runTambler(runOptions, directory);
  const failed = [];
  for (const result of collectResults(selection.files, encodings, before)) {
    result.siblings.forEach((size, j) => {
      if (size === null) {
        failed.push({ file: shownPath(result.path.toString()), format: encodings[j], error: 'no fresh sibling was written (the engine\'s ERROR line says why)' });
      }
    });
  }
  return { found: selection.files.length, failed };
}

/** One line per failed sibling, for the bundler's error report. */
function describeFailures(pluginName, failed) {
  const plural = failed.length === 1 ? 'sibling' : 'siblings';
  return [`${pluginName}: ${failed.length} ${plural} not written:`,
    ...failed.map((f) => `  ${f.file} (${f.format}): ${f.error}`)].join('\n');
}

module.exports = { setEngineEnvironment, compressOutput, describeFailures, shownPath };
