'use strict';
// One run of the engine over a bundler's output directory, for the plugins:
// the engine's two environment variables set first, and the outcome as
// values the plugins hand to their bundler, every path escaped for printing.

const fs = require('node:fs');
const path = require('node:path');

const { createRunRecord, foundNothing } = require('../run-record.js');
const { FORMATS, SUFFIXES } = require('../formats.js');
const {
  DEFAULT_KEEP,
  STORE_NAME,
  planDictionaries,
  finishDictionaries,
  keepListed,
} = require('../dictionaries/previous.js');
const { escapePath, bytesBelow } = require('../escape-path.js');

let environmentSet = false;

/**
 * Sets NO_COLOR (when the bundler's output is no terminal) and TAMBLE_LOG
 * to "off" where the user has set neither: everything the engine would log
 * (a failed file, a directory it could not list, the cache's warning)
 * reaches the bundler's report from the progress reports, once, through the
 * bundler. Only the first call in a process counts: the engine reads both
 * once, when its first run starts.
 */
function setEngineEnvironment({ colour }) {
  if (environmentSet) return;
  environmentSet = true;
  if (!colour && process.env.NO_COLOR === undefined) process.env.NO_COLOR = '1';
  if (process.env.TAMBLE_LOG === undefined) process.env.TAMBLE_LOG = 'off';
}

/**
 * Whether `directory` holds a file the engine would list: a regular file
 * below it, reached without following links, whose name's last dot (not its
 * first character) starts a listed extension. Stops at the first. A run over
 * a tree without one is the engine's fatal stop, whose report would reach
 * the console around the bundler's own; the plugins warn instead.
 */
function holdsListedFile(directory, extensions) {
  const wanted = new Set(extensions);
  const pending = [directory];
  while (pending.length > 0) {
    const dir = pending.pop();
    let entries;
    try {
      entries = fs.readdirSync(dir, { withFileTypes: true });
    } catch {
      // What cannot be read is the engine's to report.
      return true;
    }
    for (const entry of entries) {
      if (entry.isDirectory()) pending.push(path.join(dir, entry.name));
      else if (entry.isFile()) {
        const dot = entry.name.lastIndexOf('.');
        if (dot > 0 && wanted.has(entry.name.slice(dot))) return true;
      }
    }
  }
  return false;
}

/** A path for messages (a string or its bytes), escaped: relative to the working directory when below it. */
function shownPath(file) {
  const bytes = typeof file === 'string' ? Buffer.from(file, 'utf8') : file;
  return escapePath(bytesBelow(bytes, Buffer.from(process.cwd(), 'utf8')));
}

/**
 * Compresses `directory` with runTambler's options. Resolves to `{ found,
 * failed: [{ file, format, error }], skipped: [{ file, error }],
 * orphansFailed: [{ file, error }], passes, cacheWarning, warnings }`:
 * how many files the run found (0: the output held no listed file), every
 * sibling that was not written, as the engine reported them (directories it
 * could not list count as failed too), what its walk skipped, the orphans
 * it could not remove, each pass's totals (lib/run-record.js) and why the
 * run went on without its cache (or null), and what the portable engine
 * said of itself (where no native addon fits this machine, a teammate's
 * Mac say) and of the options it left out, once in a process.
 * Rejects when a local build does not load or the run failed otherwise.
 */
async function compressOutput(directory, givenOptions, { base, patterns } = {}) {
  const { dictionaries: keepBuilds, manifest, ...runOptions } = givenOptions;
  const nothing = {
    found: 0,
    failed: [],
    skipped: [],
    orphansFailed: [],
    passes: [],
    cacheWarning: null,
    warnings: [],
    written: [],
  };
  if (FORMATS.every((format) => !runOptions[format.name])) return nothing;
  require('../../index.js');
  const { runTambler, portable } = require('../engine.js').chooseEngine();
  if (!holdsListedFile(directory, runOptions.fileExtensions)) return nothing;
  const record = createRunRecord();
  // dictionaries: the builds kept in the cache directory, paired by name.
  const dictionaryWarnings = [];
  let plan = null;
  if (keepBuilds && runOptions.cache === undefined) {
    dictionaryWarnings.push('"dictionaries" keeps the previous builds in the cache: no deltas without one');
  } else if (keepBuilds) {
    const store = path.join(runOptions.cache, STORE_NAME);
    plan = planDictionaries({ directory, fileExtensions: runOptions.fileExtensions, store, patterns });
    if (runOptions.paths) plan = keepListed(plan, runOptions.paths);
    plan = { ...plan, store, keep: keepBuilds === true ? DEFAULT_KEEP : keepBuilds };
    if (plan.pairs.length > 0) runOptions.dictionaries = plan.pairs;
  }
  // Split Brotli is the plugins' default where the engine has it: the
  // portable engine would only warn that it leaves it out.
  const options = portable ? { ...runOptions, splitBrotli: undefined } : runOptions;
  try {
    await runTambler({ ...options, onProgress: record.onProgress }, directory);
  } catch (error) {
    if (foundNothing(record)) {
      return {
        ...nothing,
        skipped: record.skipped.map(skippedEntry),
        cacheWarning: record.cacheWarning,
        warnings: record.warnings,
      };
    }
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
  let deltas = null;
  if (plan) {
    // The URL path the output is served under: an absolute public path, else the site's root.
    const root = typeof base === 'string' && base.startsWith('/') ? base.replace(/\/?$/, '/') : '/';
    deltas = finishDictionaries({ ...plan, directory, base: root, manifest });
  }
  return {
    found: Math.max(...record.passes.map((p) => p.filesTotal)),
    cacheWarning: record.cacheWarning,
    warnings: [...record.warnings, ...dictionaryWarnings],
    failed,
    skipped: record.skipped.map(skippedEntry),
    orphansFailed: record.orphansFailed.map((f) => ({ file: shownPath(f.pathBytes), error: f.error })),
    passes: record.passes,
    deltas,
    written: record.written.map((w) => ({
      file: `${shownPath(w.pathBytes)}${w.suffix}`,
      bytesRead: w.bytesRead,
      bytesWritten: w.bytesWritten,
    })),
  };
}

/** With dictionaries: the summary's line of the deltas in the output, and of the manifest. */
function describeDeltas(deltas, { size }) {
  const count = `${deltas.deltas} ${deltas.deltas === 1 ? 'delta' : 'deltas'}`;
  return `dictionaries ${count}, ${size(deltas.bytes)}, manifest ${shownPath(deltas.manifest)}`;
}

/**
 * The `verbose` option's lines: each sibling written with its file's size
 * and its own, in the bundler's way of writing sizes.
 */
function describeWritten(written, { size, arrow = '→' }) {
  const width = Math.max(0, ...written.map((w) => w.file.length));
  return written.map((w) => `${w.file.padEnd(width)}  ${size(w.bytesRead)} ${arrow} ${size(w.bytesWritten)}`);
}

function skippedEntry(s) {
  return { file: `${shownPath(s.pathBytes)}${s.directory ? '/' : ''}`, error: s.error };
}

/**
 * Of the files the bundler emitted in this build (`emitted`: their names
 * relative to `directory`), those that runTambler's `removeOrphans` would
 * remove: named `<name>.br` (or the suffix of another enabled format) where `<name>`
 * has a listed extension and is not there (a `public/data.json.gz` shipped
 * without its `data.json`). With any, the plugins leave every orphan of that
 * build alone.
 */
function emittedOrphans(directory, emitted, runOptions) {
  const suffixes = Object.entries(SUFFIXES)
    .filter(([format]) => runOptions[format])
    .map(([, suffix]) => suffix);
  return emitted.filter((name) => {
    const suffix = suffixes.find((s) => name.endsWith(s));
    if (suffix === undefined) return false;
    const file = name.slice(0, -suffix.length);
    const base = path.basename(file);
    const dot = base.lastIndexOf('.');
    if (dot <= 0 || !runOptions.fileExtensions.includes(base.slice(dot))) return false;
    try {
      fs.lstatSync(path.join(directory, file));
      return false;
    } catch (error) {
      return error.code === 'ENOENT';
    }
  });
}

// File systems keep coarse times (the kernel's clock tick, two seconds on
// FAT, a server's clock over NFS): a file written just after the build
// began may carry a time just before it.
const COARSE_TIMES_MS = 1000;

/**
 * runTambler's orphan keys for one build that started at `startedAt`
 * (Date.now()): none when the plugin's `removeOrphans` is off or the build
 * emitted a file the rule would take (`own`, of emittedOrphans), else
 * removal of the orphans changed before the build began.
 */
function orphanOptions(runOptions, own, startedAt) {
  if (!runOptions.removeOrphans || own.length > 0) return { removeOrphans: false };
  return { removeOrphans: true, keepOrphansSince: Math.max(0, startedAt - COARSE_TIMES_MS) };
}

/** The warning of an output where nothing matched the plugin's selection. */
function describeNothing(directory, extensions, patterns) {
  const also = patterns ? ' and the include and exclude patterns' : '';
  return `no file in ${escapePath(directory)} matches ${extensions.map(escapePath).join(', ')}${also}: nothing to compress`;
}

// A message's own prefix: none where the bundler names the plugin itself
// (Vite's "[plugin orvel-tamble]").
function prefix(pluginName) {
  return pluginName ? `${pluginName}: ` : '';
}

/** One line per failed sibling, for the bundler's error report. */
function describeFailures(pluginName, failed) {
  const plural = failed.length === 1 ? 'sibling' : 'siblings';
  return [
    `${prefix(pluginName)}${failed.length} ${plural} not written:`,
    ...failed.map((f) => `  ${f.file} (${f.format}): ${f.error}`),
  ].join('\n');
}

/** One line per orphan that could not be removed, for the bundler's warnings. */
function describeOrphansFailed(pluginName, orphans) {
  const plural = orphans.length === 1 ? 'orphan' : 'orphans';
  return [
    `${prefix(pluginName)}${orphans.length} ${plural} not removed:`,
    ...orphans.map((o) => `  ${o.file}: ${o.error}`),
  ].join('\n');
}

/** One line per skipped path, for the bundler's warnings. */
function describeSkipped(pluginName, skipped) {
  const plural = skipped.length === 1 ? 'path' : 'paths';
  return [
    `${prefix(pluginName)}${skipped.length} ${plural} skipped, their files got no sibling:`,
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
    const written = p.filesDone - p.failed - p.filesUnchanged - p.filesNotSmaller - (p.filesBelowThreshold ?? 0);
    const more = [
      ...(p.filesUnchanged > 0 ? [`${p.filesUnchanged} unchanged`] : []),
      ...(p.filesNotSmaller > 0 ? [`${p.filesNotSmaller} not smaller`] : []),
      ...(p.filesBelowThreshold > 0 ? [`${p.filesBelowThreshold} below threshold`] : []),
      ...(p.failed > 0 ? [`${p.failed} failed`] : []),
      ...(p.orphansRemoved > 0 ? [`${p.orphansRemoved} ${p.orphansRemoved === 1 ? 'orphan' : 'orphans'} removed`] : []),
      ...(p.cacheHits !== null && p.cacheHits !== undefined
        ? [
            `${p.cacheHits} cache ${p.cacheHits === 1 ? 'hit' : 'hits'}, ${p.cacheMisses} cache ${p.cacheMisses === 1 ? 'miss' : 'misses'}`,
          ]
        : []),
    ];
    const files = `${written} ${written === 1 ? 'file' : 'files'}`;
    return `${p.pass} ${files}, ${size(p.bytesRead)} ${arrow} ${size(p.bytesWritten)} in ${duration(p.elapsedMs)}${more.map((m) => `, ${m}`).join('')}`;
  });
}

module.exports = {
  setEngineEnvironment,
  compressOutput,
  emittedOrphans,
  orphanOptions,
  describeFailures,
  describeNothing,
  describeSkipped,
  describeOrphansFailed,
  describePasses,
  describeDeltas,
  describeWritten,
  shownPath,
};
