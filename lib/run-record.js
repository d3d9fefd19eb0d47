'use strict';
// What a run's onProgress reports tell, gathered for the command and the
// plugins: each pass's totals from its last report, and every file and
// directory that failed, named by the engine itself.

const SUFFIXES = { brotli: '.br', gzip: '.gz', zstd: '.zst' };

/**
 * Returns `{ onProgress, passes, failed, failedDirectories }`. Pass
 * `onProgress` to runTambler (chain `listener` to see every report too).
 * `passes`: [{ pass, suffix, ended, filesDone, filesTotal, bytesRead,
 * bytesWritten, filesUnchanged, filesNotSmaller, failed }] in run order; `failed`: [{ path, pass, suffix,
 * error }]; `failedDirectories`: [{ path, pass, error }].
 */
function createRunRecord(listener) {
  const record = { passes: [], failed: [], failedDirectories: [] };
  const byName = new Map();
  record.onProgress = (report) => {
    let pass = byName.get(report.pass);
    if (!pass) {
      pass = { pass: report.pass, suffix: SUFFIXES[report.pass] ?? `.${report.pass}`, failed: 0 };
      byName.set(report.pass, pass);
      record.passes.push(pass);
    }
    Object.assign(pass, {
      ended: report.ended,
      filesDone: report.filesDone,
      filesTotal: report.filesTotal,
      bytesRead: report.bytesRead,
      bytesWritten: report.bytesWritten,
      filesUnchanged: report.filesUnchanged ?? 0,
      filesNotSmaller: report.filesNotSmaller ?? 0,
    });
    for (const f of report.failed) {
      pass.failed += 1;
      record.failed.push({ path: f.path, pass: report.pass, suffix: pass.suffix, error: f.error });
    }
    for (const d of report.failedDirectories)
      record.failedDirectories.push({ path: d.path, pass: report.pass, error: d.error });
    if (listener) listener(report);
  };
  return record;
}

/** Whether a rejected run is the one case of a pass that found no file. */
function foundNothing(record) {
  const last = record.passes.at(-1);
  return last !== undefined && last.ended && last.filesTotal === 0;
}

module.exports = { createRunRecord, foundNothing, SUFFIXES };
