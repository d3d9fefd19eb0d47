'use strict';
// Line charts of how the cost grows: panels side by side, each with its own
// y scale, one line per series, a point per step.

const COLOURS = ['#2b7bba', '#e07b39', '#5a9e57', '#8e6bbf', '#c44e52', '#7f7f7f'];

function escapeXml(text) {
  return String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
}

function niceMax(value) {
  if (!(value > 0)) return 1;
  const step = 10 ** Math.floor(Math.log10(value));
  for (const m of [1, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10]) if (m * step >= value) return m * step;
  return 10 * step;
}

// `panels`: [{ title, xLabel, yLabel, xLog, format(y), guide (a y value
// drawn as a dashed line), series: [{ label, points: [[x, y], ...] }] }].
function lineChart({ title, subtitle, panels }) {
  const panelW = 330;
  const panelH = 220;
  const top = 64;
  const left = 60;
  const gap = 70;
  const labels = [...new Set(panels.flatMap((p) => p.series.map((s) => s.label)))];
  const width = left + panels.length * (panelW + gap);
  const height = top + panelH + 60 + labels.length * 18;
  const parts = [
    `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}" font-family="sans-serif" font-size="12">`,
    `<rect width="${width}" height="${height}" fill="#fff"/>`,
    `<text x="${left}" y="22" font-size="15" font-weight="bold">${escapeXml(title)}</text>`,
    `<text x="${left}" y="40" fill="#555">${escapeXml(subtitle)}</text>`,
  ];
  panels.forEach((panel, p) => {
    const x0 = left + p * (panelW + gap);
    const xs = [...new Set(panel.series.flatMap((s) => s.points.map(([x]) => x)))].sort((a, b) => a - b);
    const ys = panel.series.flatMap((s) => s.points.map(([, y]) => y)).filter((y) => y != null);
    const yMax = niceMax(Math.max(...ys, panel.guide ?? 0) * 1.05);
    const xPos = (x) => {
      if (xs.length < 2) return x0 + panelW / 2;
      const f = panel.xLog
        ? (Math.log(x) - Math.log(xs[0])) / (Math.log(xs.at(-1)) - Math.log(xs[0]))
        : (x - xs[0]) / (xs.at(-1) - xs[0]);
      return x0 + 10 + f * (panelW - 20);
    };
    const yPos = (y) => top + panelH - (y / yMax) * panelH;
    const format = panel.format || ((y) => y.toFixed(2));
    parts.push(
      `<text x="${x0 + panelW / 2}" y="${top - 8}" text-anchor="middle" font-weight="bold">${escapeXml(panel.title)}</text>`,
    );
    for (let i = 0; i <= 4; i++) {
      const y = (yMax / 4) * i;
      parts.push(`<line x1="${x0 - 4}" y1="${yPos(y)}" x2="${x0 + panelW}" y2="${yPos(y)}" stroke="#ddd"/>`);
      parts.push(`<text x="${x0 - 6}" y="${yPos(y) + 4}" text-anchor="end" fill="#555">${escapeXml(format(y))}</text>`);
    }
    parts.push(`<line x1="${x0}" y1="${top + panelH}" x2="${x0 + panelW}" y2="${top + panelH}" stroke="#333"/>`);
    parts.push(`<line x1="${x0}" y1="${top}" x2="${x0}" y2="${top + panelH}" stroke="#333"/>`);
    if (panel.guide != null) {
      parts.push(
        `<line x1="${x0}" y1="${yPos(panel.guide)}" x2="${x0 + panelW}" y2="${yPos(panel.guide)}" stroke="#c44e52" stroke-dasharray="5,4"/>`,
      );
    }
    for (const x of xs) {
      parts.push(`<line x1="${xPos(x)}" y1="${top + panelH}" x2="${xPos(x)}" y2="${top + panelH + 4}" stroke="#333"/>`);
      parts.push(
        `<text x="${xPos(x)}" y="${top + panelH + 17}" text-anchor="middle" fill="#555">${escapeXml(x.toLocaleString('en-US'))}</text>`,
      );
    }
    parts.push(
      `<text x="${x0 + panelW / 2}" y="${top + panelH + 34}" text-anchor="middle" fill="#555">${escapeXml(panel.xLabel)}</text>`,
    );
    parts.push(
      `<text x="${x0 - 44}" y="${top + panelH / 2}" transform="rotate(-90 ${x0 - 44} ${top + panelH / 2})" text-anchor="middle" fill="#555">${escapeXml(panel.yLabel)}</text>`,
    );
    for (const series of panel.series) {
      const colour = COLOURS[labels.indexOf(series.label) % COLOURS.length];
      const points = series.points.filter(([, y]) => y != null);
      parts.push(
        `<polyline fill="none" stroke="${colour}" stroke-width="2" points="${points.map(([x, y]) => `${xPos(x).toFixed(1)},${yPos(y).toFixed(1)}`).join(' ')}"/>`,
      );
      for (const [x, y] of points) {
        parts.push(`<circle cx="${xPos(x).toFixed(1)}" cy="${yPos(y).toFixed(1)}" r="3.5" fill="${colour}"/>`);
        parts.push(
          `<text x="${xPos(x).toFixed(1)}" y="${(yPos(y) - 8).toFixed(1)}" text-anchor="middle" font-size="10">${escapeXml(format(y))}</text>`,
        );
      }
    }
  });
  labels.forEach((label, i) => {
    const ly = top + panelH + 56 + i * 18;
    parts.push(`<rect x="${left}" y="${ly - 10}" width="12" height="12" fill="${COLOURS[i % COLOURS.length]}"/>`);
    parts.push(`<text x="${left + 18}" y="${ly}">${escapeXml(label)}</text>`);
  });
  parts.push('</svg>');
  return `${parts.join('\n')}\n`;
}

// Wall time and efficiency against the CPUs, a line per corpus.
function cpuChart(scaling, machine) {
  const corpora = [...new Set(scaling.cpus.map((r) => r.corpus))];
  const series = (key) =>
    corpora.map((corpus) => ({
      label: corpus,
      points: scaling.cpus.filter((r) => r.corpus === corpus).map((r) => [r.cpus, r[key] ? r[key].median : null]),
    }));
  return lineChart({
    title: 'orvel-tamble against the CPUs it may use (taskset)',
    subtitle: machine.description,
    panels: [
      {
        title: 'wall time (median)',
        xLabel: 'CPUs',
        yLabel: 'seconds',
        xLog: true,
        format: (ms) => (ms / 1000).toFixed(ms < 10000 ? 2 : 1),
        series: series('wallMs'),
      },
      {
        title: 'efficiency: CPU / (wall × CPUs); target 0.85',
        xLabel: 'CPUs',
        yLabel: 'efficiency',
        xLog: true,
        guide: 0.85,
        series: series('efficiency'),
      },
    ],
  });
}

// Wall time, time per file and peak RSS against the tree's size: the tiny
// trees, and the small corpus beside the large tree made of its copies.
function sizeChart(scaling, machine) {
  const tiny = scaling.size.map((r) => ({
    files: r.files,
    wallMs: r.wallMs?.median ?? null,
    rssKB: r.maxRssKB?.median ?? null,
  }));
  const series = [{ label: 'tiny shape', rows: tiny }];
  const large = scaling.large;
  if (large && large.ok && scaling.small) {
    const small = scaling.small;
    series.push({
      label: `small shape, then ${large.copies} copies (${large.label})`,
      rows: [
        { files: small.files, wallMs: small.wallMs.median, rssKB: small.maxRssKB?.median ?? null },
        { files: large.files, wallMs: large.wallMs, rssKB: large.maxRssKB },
      ],
    });
  }
  const line = (f) => series.map((s) => ({ label: s.label, points: s.rows.map((r) => [r.files, f(r)]) }));
  return lineChart({
    title: 'orvel-tamble against the size of the tree',
    subtitle: machine.description,
    panels: [
      {
        title: 'wall time (median)',
        xLabel: 'listed files (log scale)',
        yLabel: 'seconds',
        xLog: true,
        format: (ms) => (ms / 1000).toFixed(ms < 10000 ? 2 : 0),
        series: line((r) => r.wallMs),
      },
      {
        title: 'wall time per file',
        xLabel: 'listed files (log scale)',
        yLabel: 'ms per file',
        xLog: true,
        format: (ms) => ms.toFixed(3),
        series: line((r) => (r.wallMs == null ? null : r.wallMs / r.files)),
      },
      {
        title: 'peak RSS',
        xLabel: 'listed files (log scale)',
        yLabel: 'MB',
        xLog: true,
        format: (kb) => (kb / 1024).toFixed(0),
        series: line((r) => r.rssKB),
      },
    ],
  });
}

// The Markdown tables of both scaling runs.
function scalingTables(scaling) {
  const s = (ms) => (ms == null ? '-' : (ms / 1000).toFixed(2));
  const range = (v, f) => (!v ? '-' : v.min === v.max ? f(v.median) : `${f(v.median)} (${f(v.min)}-${f(v.max)})`);
  const load = (r) => (r.otherLoad ? `${(r.otherLoad.median * 100).toFixed(0)}%` : '-');
  const cpus = [
    '| corpus | CPUs | wall s | CPU s | efficiency | peak RSS MB | other load | checked |',
    '| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |',
    ...scaling.cpus.map(
      (r) =>
        `| ${r.corpus} | ${r.cpus} | ${range(r.wallMs, s)} | ${range(r.cpuMs, s)} | ${range(r.efficiency, (x) => x.toFixed(2))} | ${range(r.maxRssKB, (kb) => (kb / 1024).toFixed(0))} | ${load(r)} | ${r.okRuns}/${r.runs} |`,
    ),
  ];
  const size = [
    '| files | MB | wall s | ms per file | CPU s | efficiency | peak RSS MB | other load | checked |',
    '| ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |',
    ...scaling.size.map(
      (r) =>
        `| ${r.files.toLocaleString('en-US')} | ${(r.bytes / 1e6).toFixed(1)} | ${range(r.wallMs, s)} | ${r.perFileMs == null ? '-' : r.perFileMs.toFixed(3)} | ${range(r.cpuMs, s)} | ${range(r.efficiency, (x) => x.toFixed(2))} | ${range(r.maxRssKB, (kb) => (kb / 1024).toFixed(0))} | ${load(r)} | ${r.okRuns}/${r.runs} |`,
    ),
  ];
  const large = scaling.large;
  const largeTable = !large
    ? []
    : large.skipped
      ? ['', `Large tree: skipped, ${large.skipped}.`]
      : [
          '',
          '| tree | listed files | GB in all | GB listed | wall s | ms per listed MB | CPU s | efficiency | peak RSS MB | other load | checked |',
          '| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |',
          ...[
            scaling.small && {
              name: 'small',
              files: scaling.small.files,
              all: null,
              listed: scaling.small.bytes,
              wallMs: scaling.small.wallMs?.median,
              cpuMs: scaling.small.cpuMs?.median,
              efficiency: scaling.small.efficiency?.median,
              rssKB: scaling.small.maxRssKB?.median,
              otherLoad: scaling.small.otherLoad?.median,
              checked: `${scaling.small.okRuns}/${scaling.small.runs}`,
            },
            {
              name: `${large.copies} copies of small`,
              files: large.files,
              all: large.bytes,
              listed: large.listedBytes,
              wallMs: large.wallMs,
              cpuMs: large.cpuMs,
              efficiency: large.efficiency,
              rssKB: large.maxRssKB,
              otherLoad: large.otherLoad,
              checked: large.ok ? '1/1' : '0/1',
            },
          ]
            .filter(Boolean)
            .map(
              (r) =>
                `| ${r.name} | ${r.files.toLocaleString('en-US')} | ${r.all == null ? '-' : (r.all / 1e9).toFixed(2)} | ${(r.listed / 1e9).toFixed(3)} | ${s(r.wallMs)} | ${r.wallMs == null ? '-' : (r.wallMs / (r.listed / 1e6)).toFixed(1)} | ${s(r.cpuMs)} | ${r.efficiency == null ? '-' : r.efficiency.toFixed(2)} | ${r.rssKB == null ? '-' : (r.rssKB / 1024).toFixed(0)} | ${r.otherLoad == null ? '-' : `${(r.otherLoad * 100).toFixed(0)}%`} | ${r.checked} |`,
            ),
        ];
  return `${cpus.join('\n')}\n\n${size.join('\n')}\n${largeTable.join('\n')}${largeTable.length ? '\n' : ''}`;
}

module.exports = { lineChart, cpuChart, sizeChart, scalingTables };
