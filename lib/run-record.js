'use strict';
// What a run's onProgress reports tell, gathered for the command and the
// plugins: each pass's totals from its last report, and every file and
// directory that failed or was skipped, named by the engine itself.

const { performance } = require('node:perf_hooks');

const { SUFFIXES } = require('./formats.js');

// A path as the engine reported it: its bytes, which need not be UTF-8.
function bytesOf(entry) {
  return entry.pathBytes ?? Buffer.from(entry.path, 'utf8');
}

/**
 * Returns `{ onProgress, passes, failed, failedDirectories, skipped,
 * orphansRemoved, orphansFailed, cacheWarning, warnings }`.
 * Pass `onProgress` to runTambler (chain `listener` to see every report
 * too). `passes`: [{ pass, suffix, ended, elapsedMs, filesDone, filesTotal,
 * bytesDone, bytesTotal, bytesRead, bytesWritten, filesUnchanged,
 * filesNotSmaller, filesBelowThreshold, failed, orphansRemoved,
 * orphansFailed, cacheHits, cacheMisses }] in run order (the last five
 * counts; the cache's null without a cache, filesBelowThreshold null
 * without a threshold), `elapsedMs` from the end of the
 * pass before (or the record's making) to this one's end; `failed`: [{ path,
 * pathBytes, pass, suffix, error }]; `failedDirectories`: [{ path,
 * pathBytes, pass, error }]; `skipped`: [{ path, pathBytes, error,
 * directory }], each path once whichever passes skipped it; `orphansRemoved`:
 * [{ path, pathBytes, pass, suffix }] and `orphansFailed`: the same with
 * `error` (removeOrphans); `written`: [{ path, pathBytes, pass, suffix,
 * bytesRead, bytesWritten }], each sibling written (reportFiles only);
 * `cacheWarning`: why the run went on without its
 * cache, or null; `warnings`: what the portable engine said of itself and
 * of the options it left out (each once in a process).
 */
function createRunRecord(listener, { now = () => performance.now() } = {}) {
  const record = {
    passes: [],
    failed: [],
    failedDirectories: [],
    skipped: [],
    orphansRemoved: [],
    orphansFailed: [],
    written: [],
    cacheWarning: null,
    warnings: [],
  };
  const byName = new Map();
  const skippedPaths = new Set();
  let lastEnd = now();
  record.onProgress = (report) => {
    let pass = byName.get(report.pass);
    if (!pass) {
      pass = {
        pass: report.pass,
        suffix: SUFFIXES[report.pass] ?? `.${report.pass}`,
        failed: 0,
        elapsedMs: 0,
        orphansRemoved: 0,
        orphansFailed: 0,
      };
      byName.set(report.pass, pass);
      record.passes.push(pass);
    }
    Object.assign(pass, {
      ended: report.ended,
      filesDone: report.filesDone,
      filesTotal: report.filesTotal,
      bytesDone: report.bytesDone ?? 0,
      bytesTotal: report.bytesTotal ?? 0,
      bytesRead: report.bytesRead,
      bytesWritten: report.bytesWritten,
      filesUnchanged: report.filesUnchanged ?? 0,
      filesNotSmaller: report.filesNotSmaller ?? 0,
      // null: the run was given no threshold.
      filesBelowThreshold: report.filesBelowThreshold ?? null,
      // null: the run was given no cache.
      cacheHits: report.cacheHits ?? null,
      cacheMisses: report.cacheMisses ?? null,
    });
    if (report.cacheWarning !== undefined) record.cacheWarning ??= report.cacheWarning;
    if (report.warnings !== undefined) record.warnings.push(...report.warnings);
    if (report.ended) {
      const at = now();
      pass.elapsedMs = at - lastEnd;
      lastEnd = at;
    }
    for (const f of report.failed) {
      pass.failed += 1;
      record.failed.push({
        path: f.path,
        pathBytes: bytesOf(f),
        pass: report.pass,
        suffix: pass.suffix,
        error: f.error,
      });
    }
    for (const d of report.failedDirectories)
      record.failedDirectories.push({ path: d.path, pathBytes: bytesOf(d), pass: report.pass, error: d.error });
    for (const s of report.skipped ?? []) {
      const bytes = bytesOf(s);
      const key = bytes.toString('latin1');
      if (skippedPaths.has(key)) continue;
      skippedPaths.add(key);
      record.skipped.push({ path: s.path, pathBytes: bytes, error: s.error, directory: s.directory });
    }
    // reportFiles: every sibling written, with its file's bytes and its own.
    for (const w of report.written ?? []) {
      record.written.push({
        path: w.path,
        pathBytes: bytesOf(w),
        pass: report.pass,
        suffix: pass.suffix,
        bytesRead: w.bytesRead,
        bytesWritten: w.bytesWritten,
      });
    }
    for (const o of report.orphansRemoved ?? []) {
      pass.orphansRemoved += 1;
      record.orphansRemoved.push({ path: o.path, pathBytes: bytesOf(o), pass: report.pass, suffix: pass.suffix });
    }
    for (const o of report.orphansFailed ?? []) {
      pass.orphansFailed += 1;
      record.orphansFailed.push({
        path: o.path,
        pathBytes: bytesOf(o),
        pass: report.pass,
        suffix: pass.suffix,
        error: o.error,
      });
    }
    if (listener) listener(report);
  };
  return record;
}

/** Whether a rejected run is the one case of a pass that found no file. */
function foundNothing(record) {
  const last = record.passes.at(-1);
  return last !== undefined && last.ended && last.filesTotal === 0;
}

module.exports = { createRunRecord, foundNothing };
