'use strict';
// The summary that `tamble` prints after a run, from the engine's own
// progress reports: one aligned row per format with its bytes and the share
// saved, then every sibling that was not written, with the engine's error;
// or all of it as one JSON document.

const { escapePath, bytesBelow } = require('../escape-path.js');

const NAME_WIDTH_MAX = 48;
// Skipped paths named in the summary; the rest are counted.
const SKIPPED_SHOWN = 5;

function formatBytes(n) {
  if (n < 1024) return `${n} B`;
  const units = ['KiB', 'MiB', 'GiB', 'TiB'];
  let value = n / 1024;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return `${value.toFixed(1)} ${units[unit]}`;
}

function saved(original, compressed) {
  return original === 0 ? null : 1 - compressed / original;
}

function formatSaved(original, compressed) {
  const share = saved(original, compressed);
  return share === null ? '-' : `${(share * 100).toFixed(1)}%`;
}

function formatDuration(ms) {
  return ms < 1000 ? `${Math.round(ms)} ms` : `${(ms / 1000).toFixed(2)} s`;
}

// The units of an escaped path that a cut must not split.
const UNITS = /\\x[0-9a-f]{2}|\\\\|[\s\S]/gu;

// The end of an escaped path in at most `width` characters, after an ellipsis.
function shorten(text, width) {
  if (text.length <= width) return text;
  const units = text.match(UNITS);
  let kept = '';
  for (let i = units.length - 1; i >= 0 && kept.length + units[i].length < width; i -= 1) kept = units[i] + kept;
  return `…${kept}`;
}

function makeStyle(colour) {
  const wrap = (code) => (text) => (colour ? `\x1b[${code}m${text}\x1b[0m` : text);
  return { bold: wrap(1), dim: wrap(2), red: wrap(31) };
}

/** A path the engine reported (an entry of the run record), escaped, relative to the root the user gave. */
function relativeName(entry, directory) {
  return escapePath(bytesBelow(entry.pathBytes, Buffer.from(directory, 'utf8')));
}

/** How many files the run listed: the most any pass found. */
function filesListed(run) {
  return Math.max(0, ...run.passes.map((p) => p.filesTotal));
}

/** The files of a pass whose sibling it wrote. */
function written(p) {
  return p.filesDone - p.failed - p.filesUnchanged - p.filesNotSmaller - (p.filesBelowThreshold ?? 0);
}

/** Whether the run was given a threshold: its passes count the files below it. */
function usedThreshold(run) {
  return run.passes.some((p) => p.filesBelowThreshold !== null && p.filesBelowThreshold !== undefined);
}

/** Whether the run was given a cache: its passes count hits and misses. */
function usedCache(run) {
  return run.passes.some((p) => p.cacheHits !== null && p.cacheHits !== undefined);
}

/**
 * The distinct files with a sibling not written. A file moved between two
 * passes (a directory renamed or swapped meanwhile) fails under each path
 * it had, and is named so; counted, no more files fail than were listed.
 */
function failedFiles(run) {
  return Math.min(new Set(run.failed.map((f) => f.pathBytes.toString('latin1'))).size, filesListed(run));
}

function align(table, paints) {
  const widths = table[0].map((_, c) => Math.max(...table.map((cells) => cells[c].length)));
  return table
    .map((cells, r) =>
      cells
        .map((cell, c) => (c === 0 ? cell.padEnd(widths[c]) : cell.padStart(widths[c])))
        .join('   ')
        .trimEnd(),
    )
    .map((line, r) => (paints[r] ? paints[r](line) : line));
}

/**
 * The summary lines. run: { directory, elapsedMs, passes, failed,
 * failedDirectories } (see lib/run-record.js).
 */
function renderSummary(run, { colour }) {
  const style = makeStyle(colour);
  const files = filesListed(run);
  const plural = files === 1 ? 'file' : 'files';
  // Kept (incremental) and not-smaller files get columns only when a pass had some.
  const skips = run.passes.some((p) => p.filesUnchanged > 0 || p.filesNotSmaller > 0);
  const cached = usedCache(run);
  const below = run.passes.some((p) => p.filesBelowThreshold > 0);
  const table = [
    [
      'format',
      'files',
      'original',
      'compressed',
      'saved',
      ...(skips ? ['unchanged', 'not smaller'] : []),
      ...(below ? ['below threshold'] : []),
      ...(cached ? ['cache hits', 'misses'] : []),
    ],
  ];
  for (const p of run.passes) {
    table.push([
      p.suffix,
      String(written(p)),
      formatBytes(p.bytesRead),
      formatBytes(p.bytesWritten),
      formatSaved(p.bytesRead, p.bytesWritten),
      ...(skips ? [String(p.filesUnchanged), String(p.filesNotSmaller)] : []),
      ...(below ? [String(p.filesBelowThreshold)] : []),
      ...(cached ? [String(p.cacheHits ?? 0), String(p.cacheMisses ?? 0)] : []),
    ]);
  }
  const lines = [
    '',
    `${style.bold('tamble')}: ${files} ${plural} in ${escapePath(run.directory)}${run.shard ? ` (shard ${run.shard})` : ''}, ${run.passes.map((p) => p.pass).join(' + ')}, ${formatDuration(run.elapsedMs)}`,
    '',
    ...align(table, [style.dim]).map((line) => `  ${line}`),
  ];
  if (run.failed.length > 0) {
    const count = run.failed.length;
    lines.push('', `  ${style.red(`${count} ${count === 1 ? 'sibling' : 'siblings'} not written`)}:`);
    const rows = [...run.failed]
      .map((f) => [shorten(relativeName(f, run.directory), NAME_WIDTH_MAX), f.suffix, f.error])
      .sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
    const width = Math.max(...rows.map((r) => r[0].length));
    for (const [name, suffix, error] of rows) lines.push(`    ${name.padEnd(width)}   ${suffix.padEnd(4)}   ${error}`);
  }
  if (run.failedDirectories.length > 0) {
    lines.push('', `  ${style.red('directories that could not be read')} (their files were not compressed):`);
    const seen = new Set();
    for (const d of run.failedDirectories) {
      const name = relativeName(d, run.directory);
      if (seen.has(name)) continue;
      seen.add(name);
      lines.push(`    ${name}   ${d.error}`);
    }
  }
  const removed = run.orphansRemoved.length;
  if (removed > 0) {
    const byFormat = run.passes.filter((p) => p.orphansRemoved > 0).map((p) => `${p.orphansRemoved} ${p.suffix}`);
    lines.push(
      '',
      `  ${removed} ${removed === 1 ? 'orphan' : 'orphans'} removed (${byFormat.join(', ')}): their files are gone`,
    );
  }
  if (run.orphansFailed.length > 0) {
    const count = run.orphansFailed.length;
    lines.push('', `  ${style.red(`${count} ${count === 1 ? 'orphan' : 'orphans'} not removed`)}:`);
    const rows = run.orphansFailed.map((o) => [shorten(relativeName(o, run.directory), NAME_WIDTH_MAX), o.error]);
    const width = Math.max(...rows.map((r) => r[0].length));
    for (const [name, error] of rows) lines.push(`    ${name.padEnd(width)}   ${error}`);
  }
  if (run.skipped.length > 0) {
    const count = run.skipped.length;
    lines.push('', `  ${style.red(`${count} skipped`)} (their files were not compressed):`);
    const rows = run.skipped
      .slice(0, SKIPPED_SHOWN)
      .map((s) => [shorten(skippedName(s, run.directory), NAME_WIDTH_MAX), s.error]);
    const width = Math.max(...rows.map((r) => r[0].length));
    for (const [name, error] of rows) lines.push(`    ${name.padEnd(width)}   ${error}`);
    if (count > SKIPPED_SHOWN) lines.push(`    … and ${count - SKIPPED_SHOWN} more`);
  }
  lines.push('');
  return lines;
}

/** A skipped path as the summary names it: a directory with its slash. */
function skippedName(entry, directory) {
  return `${relativeName(entry, directory)}${entry.directory ? '/' : ''}`;
}

/**
 * The summary as one JSON document, for CI dashboards. Every path in it is
 * escaped as on the terminal (lib/escape-path.js), so that a name that is
 * not UTF-8 still names its file.
 */
function jsonSummary(run) {
  const cached = usedCache(run);
  return JSON.stringify({
    directory: escapePath(run.directory),
    ...(run.shard ? { shard: run.shard } : {}),
    ...(cached ? { cacheWarning: run.cacheWarning ?? null } : {}),
    // Only from the portable engine, where no native addon loads.
    ...(run.warnings?.length > 0 ? { warnings: run.warnings } : {}),
    elapsedMs: Math.round(run.elapsedMs),
    files: filesListed(run),
    failedFiles: failedFiles(run),
    formats: run.passes.map((p) => ({
      format: p.pass,
      extension: p.suffix,
      files: p.filesTotal,
      written: written(p),
      failed: p.failed,
      unchanged: p.filesUnchanged,
      notSmaller: p.filesNotSmaller,
      ...(usedThreshold(run) ? { belowThreshold: p.filesBelowThreshold ?? 0 } : {}),
      bytesRead: p.bytesRead,
      bytesWritten: p.bytesWritten,
      saved: saved(p.bytesRead, p.bytesWritten),
      orphansRemoved: p.orphansRemoved,
      ...(cached ? { cacheHits: p.cacheHits ?? 0, cacheMisses: p.cacheMisses ?? 0 } : {}),
    })),
    failed: run.failed.map((f) => ({
      file: relativeName(f, run.directory),
      path: escapePath(f.pathBytes),
      format: f.pass,
      extension: f.suffix,
      error: f.error,
    })),
    failedDirectories: run.failedDirectories.map((d) => ({
      path: escapePath(d.pathBytes),
      format: d.pass,
      error: d.error,
    })),
    orphansRemoved: run.orphansRemoved.map((o) => ({
      file: relativeName(o, run.directory),
      path: escapePath(o.pathBytes),
      format: o.pass,
    })),
    orphansFailed: run.orphansFailed.map((o) => ({
      file: relativeName(o, run.directory),
      path: escapePath(o.pathBytes),
      format: o.pass,
      error: o.error,
    })),
    skipped: run.skipped.map((s) => ({
      file: relativeName(s, run.directory),
      path: escapePath(s.pathBytes),
      directory: s.directory,
      error: s.error,
    })),
    // --verbose only.
    ...(run.verbose
      ? {
          written: run.written.map((w) => ({
            file: relativeName(w, run.directory),
            path: escapePath(w.pathBytes),
            format: w.pass,
            extension: w.suffix,
            bytesRead: w.bytesRead,
            bytesWritten: w.bytesWritten,
          })),
        }
      : {}),
  });
}

/**
 * --verbose: one aligned line per sibling written, in the order they were
 * written: its name below the root with its suffix, its file's size and its
 * own (`  assets/app.js.br   12.1 KiB → 3.2 KiB`).
 */
function renderWritten(run) {
  const rows = run.written.map((w) => [
    shorten(`${relativeName(w, run.directory)}${w.suffix}`, NAME_WIDTH_MAX),
    formatBytes(w.bytesRead),
    formatBytes(w.bytesWritten),
  ]);
  if (rows.length === 0) return [];
  const widths = [0, 1, 2].map((c) => Math.max(...rows.map((r) => r[c].length)));
  return rows.map(
    ([name, before, after]) =>
      `  ${name.padEnd(widths[0])}   ${before.padStart(widths[1])} → ${after.padStart(widths[2])}`,
  );
}

/**
 * The one JSON document of a command that failed before a summary could be
 * made (nothing matched, the directory cannot be read, no engine, the run
 * rejected, a usage error): `{ directory, error: { message, code } }`, the
 * directory left out when the arguments gave none.
 */
function jsonFailure({ directory, message, code }) {
  return JSON.stringify({
    ...(directory !== undefined ? { directory: escapePath(directory) } : {}),
    error: { message, code },
  });
}

module.exports = {
  renderSummary,
  renderWritten,
  jsonSummary,
  jsonFailure,
  relativeName,
  skippedName,
  filesListed,
  failedFiles,
  SKIPPED_SHOWN,
};
