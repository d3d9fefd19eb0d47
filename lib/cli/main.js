'use strict';
// The `tamble` command: a front for runTambler. It parses the arguments,
// lists the files the run will select, calls runTambler (the only thing that
// compresses), then prints the savings and names every file that got no
// fresh sibling, since the engine's own error lines do not.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { performance } = require('node:perf_hooks');

const { USAGE, UsageError, parseCommandLine } = require('./args.js');
const { selectFiles } = require('./select.js');
const { snapshotSiblings, collectResults } = require('./siblings.js');
const { renderSummary, failures } = require('./summary.js');
const { createOutput } = require('./output.js');

const EXIT_OK = 0;
const EXIT_FAILED = 1;
const EXIT_USAGE = 2;

const EXTENSIONS_SHOWN = 6;

function noColourWanted(env) {
  return env.NO_COLOR !== undefined && env.NO_COLOR !== '';
}

function listExtensions(extensions) {
  if (extensions.length <= EXTENSIONS_SHOWN) return extensions.join(', ');
  return `${extensions.slice(0, EXTENSIONS_SHOWN).join(', ')}, … (${extensions.length} extensions)`;
}

function describeReadError(error) {
  const reasons = { ENOENT: 'no such file or directory', EACCES: 'permission denied', ENOTDIR: 'not a directory' };
  return reasons[error.code] ?? error.message;
}

// The engine skips a directory it may not read without a word, and would
// then say that nothing matched: tell what is wrong with the root itself.
function rootError(directory) {
  try {
    if (fs.statSync(directory).isDirectory()) fs.opendirSync(directory).closeSync();
    return null;
  } catch (error) {
    return error;
  }
}

// A name for the summary, relative to the root the user gave.
function displayName(file, rootBytes) {
  if (file.length === rootBytes.length) return file.toString('utf8');
  let rest = file.subarray(rootBytes.length);
  while (rest[0] === 0x2f) rest = rest.subarray(1);
  return rest.toString('utf8');
}

// The loader's own error names the remedy that fits this machine; any other
// (a local or ORVEL_TAMBLE_ADDON build that does not load) gets the rebuild.
function describeLoadError(error) {
  const { REMEDY } = require('../native/load.js');
  if (error.code === 'ORVEL_TAMBLE_NO_ADDON') {
    return `cannot load the native addon: ${error.message.replace(/^orvel-tamble: /, '')}`.trimEnd();
  }
  return `cannot load the native addon (${error.message.split('\n')[0]}).\nRebuild it with: ${REMEDY}`;
}

function loadEngine() {
  // Required late so that --help, --version and usage errors work without
  // the native addon.
  return require('../../index.js').runTambler;
}

/**
 * Runs the command with the arguments after `tamble` and resolves to its
 * exit status. Writes to process.stdout and process.stderr.
 */
async function main(argv, env = process.env) {
  const fail = (line) => process.stderr.write(`tamble: ${line}\n`);
  const output = createOutput(process.stdout, fail);
  const status = await runCommand(argv, env, output, fail);
  return output.finish(status);
}

async function runCommand(argv, env, output, fail) {
  const out = (line) => output.write(`${line}\n`);

  let options;
  try {
    options = parseCommandLine(argv);
  } catch (error) {
    if (!(error instanceof UsageError)) throw error;
    if (error.showUsage) {
      fail(error.message);
      process.stderr.write(`\n${USAGE}`);
    } else {
      fail(`${error.message} (see tamble --help)`);
    }
    return EXIT_USAGE;
  }
  if (options.help) {
    output.write(USAGE);
    return EXIT_OK;
  }
  if (options.version) {
    out(require('../../package.json').version);
    return EXIT_OK;
  }

  const { directory, extensions, quiet } = options;
  const encodings = [];
  if (options.brotli) encodings.push({ name: 'brotli', label: '.br' });
  if (options.gzip) encodings.push({ name: 'gzip', label: '.gz' });
  if (options.zstd) encodings.push({ name: 'zstd', label: '.zst' });
  const suffixes = encodings.map((e) => e.label);

  const unreadable = rootError(directory);
  if (unreadable) {
    fail(`cannot read ${directory}: ${describeReadError(unreadable)}`);
    return EXIT_FAILED;
  }
  const selection = selectFiles(directory, extensions);
  if (selection.files === null) {
    fail(`cannot read ${directory}: ${describeReadError(selection.error)}`);
    return EXIT_FAILED;
  }
  if (selection.files.length === 0) {
    // The engine would reject the run too; saying it here keeps the engine's
    // own error report off the screen.
    fail(`no file in ${directory} matches ${listExtensions(extensions)}`);
    return EXIT_FAILED;
  }

  let runTambler;
  try {
    runTambler = loadEngine();
  } catch (error) {
    fail(describeLoadError(error));
    return EXIT_FAILED;
  }

  // The engine reads both variables once per process, when its first run
  // starts: set them before calling it.
  if (quiet && env.TAMBLE_LOG === undefined) env.TAMBLE_LOG = 'error';
  const colour = Boolean(process.stdout.isTTY) && !noColourWanted(env);
  if (!process.stdout.isTTY && !noColourWanted(env)) env.NO_COLOR = '1';

  const before = snapshotSiblings(selection.files, suffixes);
  const started = performance.now();
  try {
    await runTambler({
      brotli: options.brotli,
      gzip: options.gzip,
      ...(options.zstd ? { zstd: true } : {}),
      fileExtensions: extensions,
      // Required by the API, without effect: the engine keeps twice the
      // available CPUs of files in flight.
      batchSize: os.availableParallelism() * 2,
    }, directory);
  } catch (error) {
    const again = selectFiles(directory, extensions);
    if (again.files !== null && again.files.length === 0) {
      fail(`no file in ${directory} matches ${listExtensions(extensions)}`);
    } else {
      fail(`the run failed: ${error.message}${error.code ? ` (${error.code})` : ''}`);
    }
    return EXIT_FAILED;
  }
  const elapsedMs = performance.now() - started;

  const rootBytes = Buffer.from(directory);
  const results = collectResults(selection.files, suffixes, before)
    .map((r) => ({ ...r, name: displayName(r.path, rootBytes) }));
  const run = { directory, elapsedMs, encodings, results };
  const failed = failures(run);

  if (!quiet) {
    for (const line of renderSummary(run, { colour })) out(line);
  }
  if (failed.length > 0) {
    if (quiet) {
      for (const f of failed) fail(`no fresh ${f.missing.join(' ')} sibling for ${path.join(directory, f.name)}`);
    }
    fail(`${failed.length} of ${results.length} files failed`);
    return EXIT_FAILED;
  }
  return EXIT_OK;
}

module.exports = { main };
