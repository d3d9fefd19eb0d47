'use strict';
// The `tamble` command: a front for runTambler. It parses the arguments,
// calls runTambler (the only thing that compresses) with a progress line on
// a terminal, then prints the savings and every sibling not written, all
// from the engine's own progress reports.

const fs = require('node:fs');
const path = require('node:path');
const { performance } = require('node:perf_hooks');

const { USAGE, UsageError, parseCommandLine, runOptions } = require('./args.js');
const { globMatcher, selectPaths } = require('../select-paths.js');
const { createRunRecord, foundNothing } = require('../run-record.js');
const { ProgressLine } = require('./progress-line.js');
const {
  renderSummary,
  renderWritten,
  jsonSummary,
  jsonFailure,
  skippedName,
  filesListed,
  failedFiles,
  SKIPPED_SHOWN,
} = require('./summary.js');
const { escapePath } = require('../escape-path.js');
const { STORE_NAME, planDictionaries, finishDictionaries, keepListed } = require('../dictionaries/previous.js');
const { createOutput } = require('./output.js');

const EXIT_OK = 0;
const EXIT_FAILED = 1;
const EXIT_USAGE = 2;

const EXTENSIONS_SHOWN = 6;

// The codes of the command's own failures in a --json document; a rejected
// run keeps the engine's code, a missing engine the loader's.
const CODES = {
  usage: 'ORVEL_TAMBLE_USAGE',
  unreadable: 'ORVEL_TAMBLE_UNREADABLE',
  noFiles: 'ORVEL_TAMBLE_NO_FILES',
  runFailed: 'ORVEL_TAMBLE_RUN_FAILED',
};

// Whether the arguments ask for --json, for a usage error found before they
// are understood: an argument after "--" is a directory, not an option.
function jsonWanted(argv) {
  const end = argv.indexOf('--');
  return (end === -1 ? argv : argv.slice(0, end)).includes('--json');
}

function noColourWanted(env) {
  return env.NO_COLOR !== undefined && env.NO_COLOR !== '';
}

function listExtensions(extensions) {
  const shown = extensions.map(escapePath);
  if (shown.length <= EXTENSIONS_SHOWN) return shown.join(', ');
  return `${shown.slice(0, EXTENSIONS_SHOWN).join(', ')}, … (${shown.length} extensions)`;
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

// One line: a local build that does not load, and the rebuild (where no
// native addon fits, the portable engine runs instead).
function describeLoadError(error) {
  const { REMEDY } = require('../native/load.js');
  return `cannot load the native addon (${error.message.split('\n')[0]}); rebuild it with: ${REMEDY}`;
}

function loadEngine() {
  // Required late so that --help, --version and usage errors work without
  // the native addon.
  require('../../index.js');
  return require('../engine.js').chooseEngine();
}

/**
 * Runs the command with the arguments after `tamble` and resolves to its
 * exit status. Writes to process.stdout and process.stderr, and sets
 * TAMBLE_LOG and NO_COLOR in process.env where the user has not: the engine
 * reads them from the process environment, so no other object would do.
 */
async function main(argv) {
  const fail = (line) => process.stderr.write(`tamble: ${line}\n`);
  const output = createOutput(process.stdout, fail);
  const status = await runCommand(argv, process.env, output, fail);
  return output.finish(status);
}

async function runCommand(argv, env, output, fail) {
  const out = (line) => output.write(`${line}\n`);
  // A failure under --json is a document on standard output as well as the
  // line on standard error, so that the next step never parses nothing.
  let failWith = fail;
  const failJson = (directory) => (line, code) => {
    fail(line);
    out(jsonFailure({ directory, message: line, code }));
  };

  let options;
  try {
    options = parseCommandLine(argv);
  } catch (error) {
    if (!(error instanceof UsageError)) throw error;
    if (jsonWanted(argv)) out(jsonFailure({ message: error.message, code: CODES.usage }));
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

  const { directory, fileExtensions: extensions, quiet, json } = options;
  if (json) failWith = failJson(directory);
  const unreadable = rootError(directory);
  if (unreadable) {
    failWith(`cannot read ${escapePath(directory)}: ${describeReadError(unreadable)}`, CODES.unreadable);
    return EXIT_FAILED;
  }

  let engine;
  try {
    engine = loadEngine();
  } catch (error) {
    failWith(describeLoadError(error), error.code ?? CODES.runFailed);
    return EXIT_FAILED;
  }

  // The engine reads both variables once per process, when its first run
  // starts: set them before calling it. A progress line lets only warnings
  // and errors through; JSON on standard output lets nothing through, and
  // neither does --quiet, which names every failure itself.
  const progress = !quiet && process.stderr.isTTY ? new ProgressLine(process.stderr) : null;
  if (env.TAMBLE_LOG === undefined) {
    if (json || quiet) env.TAMBLE_LOG = 'off';
    else if (progress) env.TAMBLE_LOG = 'warn';
  }
  // A reader gone or a full disk ends the engine's lines quietly: the
  // command says once what became of its output.
  if (env.TAMBLE_LOG_WRITE_ERRORS === undefined) env.TAMBLE_LOG_WRITE_ERRORS = 'stop';
  const colour = Boolean(process.stdout.isTTY) && !noColourWanted(env);
  if (!process.stdout.isTTY && !noColourWanted(env)) env.NO_COLOR = '1';

  // --dictionaries: each file paired with its version in the previous output.
  let plan = null;
  if (options.previousOutput !== undefined) {
    const previousError = rootError(options.previousOutput);
    if (previousError) {
      failWith(
        `cannot read ${escapePath(options.previousOutput)}: ${describeReadError(previousError)}`,
        CODES.unreadable,
      );
      return EXIT_FAILED;
    }
    plan = planDictionaries({ directory, fileExtensions: extensions, previousDir: options.previousOutput });
  } else if (options.dictionaryBuilds !== undefined) {
    const store = path.join(options.cache, STORE_NAME);
    plan = {
      ...planDictionaries({ directory, fileExtensions: extensions, store }),
      store,
      keep: options.dictionaryBuilds,
    };
  }
  const dictionaries = plan && plan.pairs.length > 0 ? { dictionaries: plan.pairs } : {};

  const record = createRunRecord(progress ? (report) => progress.update(report) : undefined);
  const started = performance.now();
  try {
    // Split Brotli by default where the engine has it: the portable engine
    // would only warn that it leaves it out.
    const call = { ...runOptions(options), ...dictionaries, onProgress: record.onProgress };
    if (engine.portable) delete call.splitBrotli;
    // --include and --exclude: the files they keep, as runTambler's paths.
    const matches = globMatcher(options.include, options.exclude);
    if (matches) call.paths = selectPaths(directory, matches);
    if (matches && plan) {
      plan = keepListed(plan, call.paths);
      if (plan.pairs.length > 0) call.dictionaries = plan.pairs;
      else delete call.dictionaries;
    }
    await engine.runTambler(call, directory);
  } catch (error) {
    if (progress) progress.clear();
    if (foundNothing(record) && record.failedDirectories.length > 0) {
      // The root itself could not be taken: say why, not that nothing matched.
      const reasons = record.failedDirectories.map((d) => `cannot read ${escapePath(d.pathBytes)}: ${d.error}`);
      reasons.slice(0, -1).forEach((line) => fail(line));
      failWith(reasons.at(-1), CODES.unreadable);
    } else if (foundNothing(record)) {
      failWith(`no file in ${escapePath(directory)} matches ${listExtensions(extensions)}`, CODES.noFiles);
    } else {
      failWith(
        `the run failed: ${error.message}${error.code ? ` (${error.code})` : ''}`,
        error.code ?? CODES.runFailed,
      );
    }
    return EXIT_FAILED;
  }
  if (progress) progress.clear();
  const deltas = plan ? finishDictionaries({ directory, ...plan, manifest: options.manifest }) : null;
  const run = {
    directory,
    elapsedMs: performance.now() - started,
    shard: options.shard,
    verbose: options.reportFiles,
    ...record,
  };

  if (json) out(jsonSummary(run));
  else if (!quiet) {
    // --verbose: every sibling written, then the summary.
    if (options.reportFiles) for (const line of renderWritten(run)) out(line);
    for (const line of renderSummary(run, { colour })) out(line);
  }
  if (deltas && !json && !quiet) {
    out(
      `${deltas.deltas} dictionary ${deltas.deltas === 1 ? 'delta' : 'deltas'} (${deltas.bytes} bytes), manifest ${escapePath(deltas.manifest)}`,
    );
  }
  // The portable engine's warnings, which the log does not show here.
  if (json) for (const warning of run.warnings) fail(warning);
  if (quiet) {
    // A warning is no information to drop: the cache not used loses every
    // later run's savings without a sign.
    if (run.cacheWarning) fail(run.cacheWarning);
    for (const warning of run.warnings) fail(warning);
    for (const f of run.failed) fail(`no ${f.suffix} sibling for ${escapePath(f.pathBytes)}: ${f.error}`);
    for (const d of run.failedDirectories) fail(`cannot read directory ${escapePath(d.pathBytes)}: ${d.error}`);
    for (const s of run.skipped.slice(0, SKIPPED_SHOWN)) fail(`skipped ${skippedName(s, '')}: ${s.error}`);
    for (const o of run.orphansFailed) fail(`cannot remove ${escapePath(o.pathBytes)}: ${o.error}`);
  }
  const failed = failedFiles(run);
  if (failed > 0) fail(`${failed} of ${filesListed(run)} files failed`);
  // What the walk left out got no sibling either: as much a failure.
  const skipped = run.skipped.length;
  if (skipped > 0) fail(`${skipped} ${skipped === 1 ? 'path' : 'paths'} skipped`);
  const kept = run.orphansFailed.length;
  if (kept > 0) fail(`${kept} ${kept === 1 ? 'orphan' : 'orphans'} not removed`);
  return failed > 0 || run.failedDirectories.length > 0 || skipped > 0 || kept > 0 ? EXIT_FAILED : EXIT_OK;
}

module.exports = { main };
