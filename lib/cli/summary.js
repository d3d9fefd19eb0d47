'use strict';
// The summary that `tamble` prints after a run, from the engine's own
// progress reports: one aligned row per format with its bytes and the share
// saved, then every sibling that was not written, with the engine's error;
// or all of it as one JSON document.

const NAME_WIDTH_MAX = 48;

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

// File names come from the disk: keep control characters out of the terminal.
function printable(text) {
  // eslint-disable-next-line no-control-regex
  return text.replace(/[\u0000-\u001f\u007f-\u009f]/g, '?');
}

function shorten(text, width) {
  return text.length <= width ? text : `…${text.slice(text.length - width + 1)}`;
}

function makeStyle(colour) {
  const wrap = (code) => (text) => (colour ? `\x1b[${code}m${text}\x1b[0m` : text);
  return { bold: wrap(1), dim: wrap(2), red: wrap(31) };
}

/** A path the engine reported, relative to the root the user gave. */
function relativeName(file, directory) {
  if (file === directory || !file.startsWith(directory)) return file;
  const rest = file.slice(directory.length).replace(/^\/+/, '');
  return rest === '' ? file : rest;
}

/** How many files the run listed: the most any pass found. */
function filesListed(run) {
  return Math.max(0, ...run.passes.map((p) => p.filesTotal));
}

/** The files of a pass whose sibling it wrote. */
function written(p) {
  return p.filesDone - p.failed - p.filesUnchanged - p.filesNotSmaller;
}

/** The distinct files with a sibling not written. */
function failedFiles(run) {
  return new Set(run.failed.map((f) => f.path)).size;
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
  const table = [
    ['format', 'files', 'original', 'compressed', 'saved', ...(skips ? ['unchanged', 'not smaller'] : [])],
  ];
  for (const p of run.passes) {
    table.push([
      p.suffix,
      String(written(p)),
      formatBytes(p.bytesRead),
      formatBytes(p.bytesWritten),
      formatSaved(p.bytesRead, p.bytesWritten),
      ...(skips ? [String(p.filesUnchanged), String(p.filesNotSmaller)] : []),
    ]);
  }
  const lines = [
    '',
    `${style.bold('tamble')}: ${files} ${plural} in ${printable(run.directory)}, ${run.passes.map((p) => p.pass).join(' + ')}, ${formatDuration(run.elapsedMs)}`,
    '',
    ...align(table, [style.dim]).map((line) => `  ${line}`),
  ];
  if (run.failed.length > 0) {
    const count = run.failed.length;
    lines.push('', `  ${style.red(`${count} ${count === 1 ? 'sibling' : 'siblings'} not written`)}:`);
    const rows = [...run.failed]
      .map((f) => [shorten(printable(relativeName(f.path, run.directory)), NAME_WIDTH_MAX), f.suffix, f.error])
      .sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
    const width = Math.max(...rows.map((r) => r[0].length));
    for (const [name, suffix, error] of rows) lines.push(`    ${name.padEnd(width)}   ${suffix.padEnd(4)}   ${error}`);
  }
  if (run.failedDirectories.length > 0) {
    lines.push('', `  ${style.red('directories that could not be read')} (their files were not compressed):`);
    const seen = new Set();
    for (const d of run.failedDirectories) {
      if (seen.has(d.path)) continue;
      seen.add(d.path);
      lines.push(`    ${printable(relativeName(d.path, run.directory))}   ${d.error}`);
    }
  }
  lines.push('');
  return lines;
}

/** The summary as one JSON document, for CI dashboards. */
function jsonSummary(run) {
  return JSON.stringify({
    directory: run.directory,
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
      bytesRead: p.bytesRead,
      bytesWritten: p.bytesWritten,
      saved: saved(p.bytesRead, p.bytesWritten),
    })),
    failed: run.failed.map((f) => ({
      file: relativeName(f.path, run.directory),
      path: f.path,
      format: f.pass,
      extension: f.suffix,
      error: f.error,
    })),
    failedDirectories: run.failedDirectories.map((d) => ({ path: d.path, format: d.pass, error: d.error })),
  });
}

module.exports = { renderSummary, jsonSummary, relativeName, filesListed, failedFiles };
