'use strict';
// The savings summary that `tamble` prints after a run: one aligned table
// with the largest files, the rest folded into one row, and the totals;
// then the files that got no fresh sibling.

const LARGEST_SHOWN = 5;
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

function formatSaved(original, compressed) {
  if (original === 0) return '-';
  return `${((1 - compressed / original) * 100).toFixed(1)}%`;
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
  return { bold: wrap(1), dim: wrap(2), red: wrap(31), green: wrap(32) };
}

// Sums a group of results: the originals, and per encoding the fresh
// siblings together with the originals they came from, so that the
// percentage saved compares like with like even when some files failed.
function total(results, encodings) {
  return {
    size: results.reduce((sum, r) => sum + (r.size ?? 0), 0),
    siblings: encodings.map((_, j) => {
      const done = results.filter((r) => r.siblings[j] !== null);
      return {
        count: done.length,
        size: done.reduce((sum, r) => sum + r.siblings[j], 0),
        original: done.reduce((sum, r) => sum + (r.size ?? 0), 0),
      };
    }),
  };
}

/**
 * Builds the summary lines.
 * run: { directory, elapsedMs, encodings: [{ name: 'brotli', label: '.br' }, ...],
 *        results: [{ name, size, siblings: [size|null, ...] }] }
 */
function renderSummary(run, { colour }) {
  const style = makeStyle(colour);
  const { encodings, results } = run;
  const byName = (a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0);
  const largest = [...results].sort((a, b) => (b.size ?? 0) - (a.size ?? 0) || byName(a, b));
  const shown = largest.slice(0, LARGEST_SHOWN);
  const rest = largest.slice(LARGEST_SHOWN);

  const header = ['file', 'original'];
  for (const { label } of encodings) header.push(label, 'saved');

  let partial = false;
  const row = (name, group) => {
    const cells = [shorten(printable(name), NAME_WIDTH_MAX), formatBytes(group.size)];
    for (const sibling of group.siblings) {
      if (sibling.count === 0) {
        cells.push({ text: 'failed', paint: style.red }, '');
        continue;
      }
      // A row of several files where some failed: its sizes cover fewer
      // files than its original does.
      const mark = sibling.count < group.count ? '*' : '';
      if (mark) partial = true;
      cells.push(`${formatBytes(sibling.size)}${mark}`, formatSaved(sibling.original, sibling.size));
    }
    return cells;
  };
  const groupOf = (items) => ({ ...total(items, encodings), count: items.length });

  const body = shown.map((r) => row(r.name, groupOf([r])));
  if (rest.length > 0) body.push(row(`… ${rest.length} more`, groupOf(rest)));
  const plural = results.length === 1 ? 'file' : 'files';
  const totals = row(`total (${results.length} ${plural})`, groupOf(results));

  const table = [header, ...body, totals];
  const text = (cell) => (typeof cell === 'string' ? cell : cell.text);
  // Keep the digits of a column with a '*' aligned: the others get a blank.
  for (let c = 1; c < header.length; c += 1) {
    if (!table.some((cells) => text(cells[c]).endsWith('*'))) continue;
    for (const cells of table) {
      if (typeof cells[c] === 'string' && cells[c] !== '' && !cells[c].endsWith('*')) cells[c] += ' ';
    }
  }
  const widths = header.map((_, c) => Math.max(...table.map((cells) => text(cells[c]).length)));
  const layout = (cells, paintRow) => cells
    .map((cell, c) => {
      const raw = text(cell);
      const padded = c === 0 ? raw.padEnd(widths[c]) : raw.padStart(widths[c]);
      const paint = typeof cell === 'string' ? paintRow : cell.paint;
      return paint ? paint(padded) : padded;
    })
    .join('   ')
    .trimEnd();

  const passes = encodings.map((e) => e.name).join(' + ');
  const lines = [
    '',
    `${style.bold('tamble')}: ${results.length} ${plural} in ${printable(run.directory)}, ${passes}, ${formatDuration(run.elapsedMs)}`,
    '',
    `  ${layout(header, style.dim)}`,
    ...body.map((cells) => `  ${layout(cells)}`),
    `  ${layout(totals, style.bold)}`,
  ];

  if (partial) lines.push('  * only the files whose sibling was written');

  const failed = failures(run);
  if (failed.length > 0) {
    lines.push('', `  ${style.red(`${failed.length} ${failed.length === 1 ? 'file' : 'files'} got no fresh sibling in this run`)} (the engine's ERROR lines above say why):`);
    const width = Math.max(...failed.map((f) => f.name.length));
    for (const f of failed) lines.push(`    ${f.name.padEnd(width)}   ${f.missing.join(' ')}`);
  }
  lines.push('');
  return lines;
}

/** The files with at least one sibling missing: [{ name, missing: ['.gz'] }]. */
function failures(run) {
  return run.results
    .map((r) => ({
      name: printable(r.name),
      missing: run.encodings.filter((_, j) => r.siblings[j] === null).map((e) => e.label),
    }))
    .filter((f) => f.missing.length > 0)
    .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
}

module.exports = { renderSummary, failures };
