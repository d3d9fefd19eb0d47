'use strict';
// runTambler in JavaScript, for where no native engine loads: the same
// arguments and errors, passes, log lines, progress reports and siblings,
// on Node's own zlib and a pool of worker threads. What it does not keep
// of the native engine is in docs/guarantees.md.

const { performance } = require('node:perf_hooks');

const { decodeArguments } = require('./decode.js');
const { FORMATS, hasZstd, encodeCost } = require('./formats.js');
const { walk, removeOrphan } = require('./walk.js');
const { Pool } = require('./pool.js');
const { availableCpus } = require('./cpus.js');
const { openCache, trimCache, xxh3 } = require('./cache.js');
const { errorValue, displayText, debugText } = require('./io-error.js');
const {
  log,
  debugString,
  writeBestEffort,
  RUN_TARGET,
  COMPRESSOR_TARGET,
  CACHE_TARGET,
  PORTABLE_TARGET,
} = require('./log.js');

const PROGRESS_INTERVAL_MS = 100;
const HEARTBEAT_MS = 250;
const PASSES = Object.keys(FORMATS);

// What the process was told once: the engine itself, and each option it
// leaves out.
const told = new Set();
let engineNotice = null;

/**
 * What a process that runs the portable engine is told at its first run:
 * a warning, or (where the user chose this engine) an INFO line.
 */
function setEngineNotice(text, { warning }) {
  engineNotice = { text, warning };
}

// Logs each warning the process was not given yet; returns their texts.
function warnOnce(warnings) {
  const news = warnings.filter(([key]) => !told.has(key));
  for (const [key, text] of news) {
    told.add(key);
    log('WARN', PORTABLE_TARGET, text);
  }
  return news.map(([, text]) => text);
}

function entry(path, error) {
  const value = { path: path.toString('utf8'), pathBytes: Buffer.from(path) };
  if (error !== undefined) value.error = displayText(error);
  return value;
}

class FatalStop extends Error {}

// Written as the native engine's report, then the Promise rejects as its does.
function stop(text) {
  writeBestEffort(2, `orvel-tamble: run stopped at ${__filename}:\n${text}\n`);
  const error = new Error('Panic in async function');
  error.code = 'GenericFailure';
  throw Object.assign(new FatalStop(), { rejection: error });
}

function callListener(listener, report) {
  try {
    listener(report);
  } catch (error) {
    // As from an event listener: an uncaught exception, and the run goes on.
    process.nextTick(() => {
      throw error;
    });
  }
}

// The reports of one pass: what changed, every 100 ms, at least every
// 250 ms while it runs (its estimate goes on while a large file is being
// encoded), and once at its end.
class Progress {
  constructor(listener, pass, files, cache, threshold, reportFiles) {
    this.listener = listener;
    this.cache = cache;
    this.threshold = threshold;
    this.pass = pass;
    this.counts = {
      filesDone: 0,
      bytesRead: 0,
      bytesWritten: 0,
      filesUnchanged: 0,
      filesNotSmaller: 0,
      filesBelowThreshold: 0,
      bytesDone: 0,
      bytesAdmitted: 0,
      cacheHits: 0,
      cacheMisses: 0,
    };
    this.filesTotal = files.length;
    this.bytesTotal = files.reduce((sum, f) => sum + f.size, 0);
    this.reportFiles = reportFiles;
    this.lists = this.emptyLists();
    this.warnings = undefined;
    // The engine's estimate (src/engine/pass/time_left.h): one core's
    // nanoseconds for each file, against the CPU time spent since the start.
    this.work = { total: files.reduce((sum, f) => sum + encodeCost(pass, f.size), 0), admitted: 0, finished: 0 };
    this.startedCpu = process.cpuUsage();
    this.started = performance.now();
    this.reportedAt = -Infinity;
    this.reportedDone = -1;
    this.ended = false;
    this.timer = setInterval(() => this.tick(), PROGRESS_INTERVAL_MS);
  }

  // What each report names since the one before; `written` only with reportFiles.
  emptyLists() {
    return {
      failed: [],
      failedDirectories: [],
      skipped: [],
      orphansRemoved: [],
      orphansFailed: [],
      ...(this.reportFiles ? { written: [] } : {}),
    };
  }

  admitted(file) {
    this.counts.bytesAdmitted += file.size;
    this.work.admitted += encodeCost(this.pass, file.size);
  }

  finished(file) {
    this.counts.filesDone += 1;
    this.counts.bytesDone += file.size;
    this.work.finished += encodeCost(this.pass, file.size);
  }

  estimate(now) {
    const elapsed = (now - this.started) * 1e6;
    if (this.work.total === 0 || elapsed <= 0) return null;
    const used = process.cpuUsage(this.startedCpu);
    const cpu = (used.user + used.system) * 1000;
    // A file in flight is never counted as done: its estimate may be short.
    const { finished } = this.work;
    const begun = Math.max(finished, this.work.admitted);
    const done = Math.min(Math.max(cpu, finished), finished + Math.floor((begun - finished) / 10) * 9);
    if (done <= 0) return null;
    if (done >= this.work.total) return { shareDone: 1, msLeft: 0 };
    const share = done / this.work.total;
    return { shareDone: share, msLeft: Math.floor((elapsed * (1 - share)) / share / 1e6) };
  }

  changed(now) {
    return (
      this.counts.filesDone !== this.reportedDone ||
      Object.values(this.lists).some((list) => list.length > 0) ||
      now - this.reportedAt >= HEARTBEAT_MS
    );
  }

  // In the native engine's order of keys.
  send(now) {
    const c = this.counts;
    const report = {
      pass: this.pass,
      ended: this.ended,
      filesDone: c.filesDone,
      filesTotal: this.filesTotal,
      bytesRead: c.bytesRead,
      bytesWritten: c.bytesWritten,
      failed: this.lists.failed,
      failedDirectories: this.lists.failedDirectories,
      filesUnchanged: c.filesUnchanged,
      filesNotSmaller: c.filesNotSmaller,
      ...(this.threshold ? { filesBelowThreshold: c.filesBelowThreshold } : {}),
      bytesTotal: this.bytesTotal,
      bytesDone: c.bytesDone,
      bytesAdmitted: c.bytesAdmitted,
      ...(this.estimate(now) ?? {}),
      skipped: this.lists.skipped,
      orphansRemoved: this.lists.orphansRemoved,
      orphansFailed: this.lists.orphansFailed,
      ...(this.reportFiles ? { written: this.lists.written } : {}),
      ...(this.cache ? { cacheHits: c.cacheHits, cacheMisses: c.cacheMisses } : {}),
      ...(this.cache?.warning ? { cacheWarning: this.cache.warning } : {}),
      ...(this.warnings ? { warnings: this.warnings } : {}),
    };
    this.reportedDone = c.filesDone;
    this.reportedAt = now;
    this.lists = this.emptyLists();
    this.warnings = undefined;
    callListener(this.listener, report);
  }

  tick() {
    const now = performance.now();
    if (this.changed(now)) this.send(now);
  }

  end() {
    clearInterval(this.timer);
    this.ended = true;
    this.send(performance.now());
  }
}

function label(pass) {
  return pass.padEnd(8, ' ');
}

async function runPass(run, pass) {
  const { options, directory } = run;
  const span = FORMATS[pass].debug;
  const inSpan = (level, text, field) => log(level, COMPRESSOR_TARGET, text, { span, field });
  const suffix = FORMATS[pass].suffix;
  const walked = await walk(directory, options.fileExtensions, options.removeOrphans ? suffix : '');
  for (const failed of walked.errors) {
    inSpan('ERROR', `Error reading directory ${debugString(failed.path)}: Io(${debugText(errorValue(failed.error))})`);
  }
  const removed = [];
  const notRemoved = [];
  for (const orphan of walked.orphans) {
    try {
      if (removeOrphan(orphan, suffix.length, options.keepOrphansSince)) removed.push(orphan);
    } catch (error) {
      notRemoved.push({ path: orphan, error: errorValue(error) });
      inSpan('ERROR', `Error removing orphan ${debugString(orphan)}: Io(${debugText(errorValue(error))})`);
    }
  }
  let files = walked.files;
  // A shard, or a list of paths, without files of its own is done: only a
  // tree without any is NoFiles.
  const foundNone = files.length === 0;
  if (options.paths) files = files.filter((f) => options.paths.has(f.path.subarray(f.belowRoot).toString('latin1')));
  if (options.shard) {
    const { index, count } = options.shard;
    const kept = [];
    for (const file of files) {
      if ((await xxh3(file.path.subarray(file.belowRoot))) % BigInt(count) === BigInt(index - 1)) kept.push(file);
    }
    files = kept;
  }
  // Largest first, so that the longest encodings start at once.
  files = files.map((f, i) => ({ ...f, i })).sort((a, b) => b.size - a.size || a.i - b.i);

  let progress = null;
  if (options.onProgress) {
    progress = new Progress(options.onProgress, pass, files, run.cache, options.threshold > 0, options.reportFiles);
    if (run.warnings.length > 0) progress.warnings = run.warnings;
    run.warnings = [];
    Object.assign(progress.lists, {
      failedDirectories: walked.errors.map((d) => entry(d.path, errorValue(d.error))),
      skipped: walked.skipped.map((s) => ({ ...entry(s.path, errorValue(s.error)), directory: s.directory })),
      orphansRemoved: removed.map((p) => entry(p)),
      orphansFailed: notRemoved.map((o) => entry(o.path, o.error)),
    });
  }
  if (options.removeOrphans) {
    inSpan('INFO', `${label(pass)} removed ${removed.length} ${removed.length === 1 ? 'orphan' : 'orphans'}`);
  }
  if (foundNone) {
    progress?.end();
    inSpan('ERROR', 'No files found to compress', 'error');
    stop(`compressor ${pass}: NoFiles`);
  }

  const start = performance.now();
  // A cap lowers the CPUs, never raises them.
  run.pool ??= new Pool(Math.min(availableCpus(), options.cpus ?? Infinity));
  const counts = { unchanged: 0, notSmaller: 0, belowThreshold: 0, hits: 0, misses: 0 };
  await Promise.all(
    files.map(async (file) => {
      const job = {
        path: file.path,
        source: file.source ?? file.path,
        size: file.size,
        format: pass,
        skipLarger: options.skipLarger,
        threshold: options.threshold,
        minRatio: options.minRatio,
        cache: run.cache && !run.cache.warning ? run.cache.directory : null,
      };
      // Admitted when a thread takes it.
      const outcome = await run.pool
        .run(job, () => progress?.admitted(file))
        .catch(() => ({
          kind: 'failed',
          cache: null,
          error: { text: 'background task failed' },
        }));
      if (outcome.cacheError && run.cache && !run.cache.warning) {
        run.cache.warning = `cache ${debugString(run.cache.directory)} not used for the rest of the run: ${displayText(outcome.cacheError)}`;
        log('WARN', CACHE_TARGET, run.cache.warning);
      }
      // A file that failed counts for the cache neither way.
      const cacheUse = outcome.kind === 'failed' ? null : outcome.cache;
      if (cacheUse === 'hit') counts.hits += 1;
      if (cacheUse === 'miss') counts.misses += 1;
      if (outcome.cache === 'miss' && !outcome.cacheError) run.cache.storedAny = true;
      if (outcome.kind === 'notSmaller') counts.notSmaller += 1;
      if (outcome.kind === 'belowThreshold') counts.belowThreshold += 1;
      if (outcome.kind === 'failed') inSpan('ERROR', `Error compressing file: Io(${debugText(outcome.error)})`);
      if (!progress) return;
      const r = progress.counts;
      progress.finished(file);
      if (cacheUse === 'hit') r.cacheHits += 1;
      if (cacheUse === 'miss') r.cacheMisses += 1;
      if (outcome.kind === 'written') {
        r.bytesRead += outcome.read;
        r.bytesWritten += outcome.written;
        progress.lists.written?.push({ ...entry(file.path), bytesRead: outcome.read, bytesWritten: outcome.written });
      } else if (outcome.kind === 'notSmaller') {
        r.filesNotSmaller += 1;
      } else if (outcome.kind === 'belowThreshold') {
        r.filesBelowThreshold += 1;
      } else {
        progress.lists.failed.push(entry(file.path, outcome.error));
      }
    }),
  );
  const elapsed = Math.max(0, Math.floor(performance.now() - start));
  progress?.end();
  inSpan('INFO', `${label(pass)} compressed ${files.length} files in ${elapsed}ms`);
  const threshold = options.threshold > 0;
  if (options.incremental || options.skipLarger || options.minRatio !== undefined || threshold || run.cache) {
    const below = threshold ? `, ${counts.belowThreshold} files below threshold` : '';
    const cached = run.cache ? `, ${counts.hits} cache hits, ${counts.misses} cache misses` : '';
    inSpan(
      'INFO',
      `${label(pass)} ${counts.unchanged} files unchanged, ${counts.notSmaller} files not smaller${below}${cached}`,
    );
  }
}

// The engine itself, and each option of the run it leaves out.
function runWarnings(options) {
  return [
    ...(engineNotice?.warning ? [['engine', engineNotice.text]] : []),
    ...(options.incremental
      ? [
          [
            'incremental',
            'incremental is left out by the portable engine (it keeps no extended attributes): every file is compressed',
          ],
        ]
      : []),
    ...(options.splitBrotli
      ? [['splitBrotli', 'splitBrotli is left out by the portable engine: each Brotli stream is encoded whole']]
      : []),
    ...(options.dictionaries.length > 0
      ? [
          [
            'dictionaries',
            'dictionaries are left out by the portable engine: no dictionary-compressed sibling is written',
          ],
        ]
      : []),
    ...(options.zstd && !hasZstd()
      ? [
          [
            'zstd',
            `zstd is left out by the portable engine on Node.js ${process.version}: its zlib has zstd from 22.15 and 23.8`,
          ],
        ]
      : []),
  ];
}

async function run(decoded) {
  const { options } = decoded;
  if (engineNotice && !engineNotice.warning && !told.has('engine')) {
    told.add('engine');
    log('INFO', PORTABLE_TARGET, engineNotice.text);
  }
  // Said once in a process, in the log and in the run's first report.
  const warnings = warnOnce(runWarnings(options));
  const passes = PASSES.filter((p) => options[p] && (p !== 'zstd' || hasZstd()));
  if (passes.length === 0) return;
  const state = { ...decoded, cache: null, pool: null, warnings };
  if (options.cache) {
    state.cache = { directory: options.cache, warning: null, maxBytes: options.cacheMaxBytes };
    try {
      openCache(options.cache);
    } catch (error) {
      state.cache.warning = `cache ${debugString(options.cache)} not used: ${displayText(errorValue(error))}`;
      log('WARN', CACHE_TARGET, state.cache.warning);
    }
  }
  try {
    for (const pass of passes) {
      log('INFO', RUN_TARGET, `starting ${pass} compression`);
      await runPass(state, pass);
    }
    if (state.cache?.storedAny) await trimCache(state.cache.directory, state.cache.maxBytes);
  } catch (error) {
    if (error instanceof FatalStop) throw error.rejection;
    throw error;
  } finally {
    await state.pool?.close();
  }
}

/** runTambler(options, directory): throws at once for malformed arguments, else returns the run's Promise. */
function runTambler(options, directory) {
  const decoded = decodeArguments(options, directory);
  return run(decoded);
}

module.exports = { runTambler, setEngineNotice };
