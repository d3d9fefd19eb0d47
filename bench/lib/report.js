'use strict';
// The terminal table, the Markdown table for the README and the SVG chart.

const fmt = {
  s: (ms) => (ms == null ? '-' : (ms / 1000).toFixed(2)),
  ms: (ms) => (ms == null ? '-' : ms < 1 ? ms.toFixed(3) : ms < 100 ? ms.toFixed(1) : ms.toFixed(0)),
  ratio: (x) => (x == null ? '-' : x.toFixed(2)),
  mb: (kb) => (kb == null ? '-' : (kb / 1024).toFixed(0)),
  bytes: (b) => (b == null ? '-' : b.toLocaleString('en-US')),
};

function range(summary, f) {
  if (!summary) return '-';
  if (summary.min === summary.max) return f(summary.median);
  return `${f(summary.median)} (${f(summary.min)}-${f(summary.max)})`;
}

const COLUMNS = [
  ['corpus', (r) => r.corpus],
  ['contender', (r) => r.label],
  ['wall s', (r) => range(r.wallMs, fmt.s)],
  ['CPU s', (r) => range(r.cpuMs, fmt.s)],
  ['efficiency', (r) => range(r.efficiency, fmt.ratio)],
  ['wall/ideal', (r) => (r.wallMs && r.idealMs ? fmt.ratio(r.wallMs.median / r.idealMs) : '-')],
  ['peak RSS MB', (r) => range(r.maxRssKB, fmt.mb)],
  ['.br bytes', (r) => fmt.bytes(r.brBytes)],
  ['.gz bytes', (r) => fmt.bytes(r.gzBytes)],
  ['left out', (r) => (r.siblingsSkipped ? fmt.bytes(r.siblingsSkipped) : '-')],
  ['loop p99 ms', (r) => range(r.loopDelayP99Ms, fmt.ms)],
  ['loop max ms', (r) => range(r.loopDelayMaxMs, fmt.ms)],
  ['returns ms', (r) => range(r.returnMs, fmt.ms)],
  ['other load', (r) => (r.otherLoad ? `${(r.otherLoad.median * 100).toFixed(0)}%` : '-')],
  ['checked', (r) => `${r.okRuns}/${r.runs}`],
];

function rowsOf(summary) {
  return summary.rows.map((row) => COLUMNS.map(([, f]) => String(f(row))));
}

function textTable(summary) {
  const header = COLUMNS.map(([name]) => name);
  const rows = rowsOf(summary);
  const widths = header.map((h, i) => Math.max(h.length, ...rows.map((r) => r[i].length)));
  const line = (cells) => cells.map((c, i) => (i < 2 ? c.padEnd(widths[i]) : c.padStart(widths[i]))).join('  ');
  return [line(header), widths.map((w) => '-'.repeat(w)).join('  '), ...rows.map(line)].join('\n');
}

function markdownTable(summary) {
  const header = COLUMNS.map(([name]) => name);
  const rows = rowsOf(summary);
  const align = header.map((_, i) => (i < 2 ? '---' : '---:'));
  const escape = (cell) => cell.replace(/\|/g, '\\|');
  return [header, align, ...rows].map((cells) => `| ${cells.map(escape).join(' | ')} |`).join('\n');
}

function targetLines(summary) {
  return summary.targets.map(
    (t) => `${t.met === true ? 'met ' : t.met === false ? 'MISS' : 'note'}  ${t.name}: ${t.detail}`,
  );
}

function escapeXml(text) {
  return String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
}

// One panel per corpus, each with its own scale: a bar per contender at the
// median wall time, a whisker from the fastest to the slowest round.
function svgChart(summary) {
  const colours = ['#2b7bba', '#e07b39', '#d4a017', '#5a9e57', '#8e6bbf', '#c44e52', '#7f7f7f', '#17becf'];
  const corpora = [...new Set(summary.rows.map((r) => r.corpus))];
  const contenders = [...new Set(summary.rows.map((r) => r.label))];
  const panelW = 260;
  const panelH = 220;
  const top = 60;
  const left = 50;
  const width = left + corpora.length * (panelW + 30) + 10;
  const height = top + panelH + 70 + contenders.length * 18;
  const parts = [
    `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}" font-family="sans-serif" font-size="12">`,
    `<rect width="${width}" height="${height}" fill="#fff"/>`,
    `<text x="${left}" y="22" font-size="15" font-weight="bold">Wall time per contender and corpus (median, whiskers min-max; lower is better)</text>`,
    `<text x="${left}" y="40" fill="#555">${escapeXml(summary.machine.description)}</text>`,
  ];
  corpora.forEach((corpus, p) => {
    const x0 = left + p * (panelW + 30);
    const rows = summary.rows.filter((r) => r.corpus === corpus && r.wallMs);
    const max = Math.max(...rows.map((r) => r.wallMs.max), 1) * 1.1;
    const y = (ms) => top + panelH - (ms / max) * panelH;
    parts.push(`<line x1="${x0}" y1="${top + panelH}" x2="${x0 + panelW}" y2="${top + panelH}" stroke="#333"/>`);
    parts.push(`<line x1="${x0}" y1="${top}" x2="${x0}" y2="${top + panelH}" stroke="#333"/>`);
    for (let i = 0; i <= 4; i++) {
      const ms = (max / 4) * i;
      parts.push(`<line x1="${x0 - 4}" y1="${y(ms)}" x2="${x0 + panelW}" y2="${y(ms)}" stroke="#ddd"/>`);
      parts.push(`<text x="${x0 - 6}" y="${y(ms) + 4}" text-anchor="end" fill="#555">${(ms / 1000).toFixed(1)}</text>`);
    }
    const barW = panelW / (contenders.length * 1.5 + 0.5);
    contenders.forEach((label, i) => {
      const row = rows.find((r) => r.label === label);
      const bx = x0 + barW * (0.5 + i * 1.5);
      if (!row) {
        parts.push(`<text x="${bx + barW / 2}" y="${top + panelH - 4}" text-anchor="middle" fill="#999">n/a</text>`);
        return;
      }
      const m = row.wallMs;
      parts.push(
        `<rect x="${bx}" y="${y(m.median)}" width="${barW}" height="${top + panelH - y(m.median)}" fill="${colours[i % colours.length]}"/>`,
      );
      const cx = bx + barW / 2;
      parts.push(`<line x1="${cx}" y1="${y(m.min)}" x2="${cx}" y2="${y(m.max)}" stroke="#000"/>`);
      parts.push(`<line x1="${cx - 4}" y1="${y(m.max)}" x2="${cx + 4}" y2="${y(m.max)}" stroke="#000"/>`);
      parts.push(`<line x1="${cx - 4}" y1="${y(m.min)}" x2="${cx + 4}" y2="${y(m.min)}" stroke="#000"/>`);
      parts.push(`<text x="${cx}" y="${y(m.max) - 5}" text-anchor="middle">${(m.median / 1000).toFixed(2)}</text>`);
    });
    parts.push(
      `<text x="${x0 + panelW / 2}" y="${top + panelH + 20}" text-anchor="middle" font-weight="bold">${escapeXml(corpus)}</text>`,
    );
    parts.push(
      `<text x="${x0 + panelW / 2}" y="${top + panelH + 36}" text-anchor="middle" fill="#555">${escapeXml(summary.corpora[corpus].caption)}</text>`,
    );
  });
  parts.push(
    `<text x="12" y="${top + panelH / 2}" transform="rotate(-90 12 ${top + panelH / 2})" text-anchor="middle" fill="#555">seconds</text>`,
  );
  contenders.forEach((label, i) => {
    const ly = top + panelH + 58 + i * 18;
    parts.push(`<rect x="${left}" y="${ly - 10}" width="12" height="12" fill="${colours[i % colours.length]}"/>`);
    parts.push(`<text x="${left + 18}" y="${ly}">${escapeXml(label)}</text>`);
  });
  parts.push('</svg>');
  return `${parts.join('\n')}\n`;
}

module.exports = { textTable, markdownTable, targetLines, svgChart };
