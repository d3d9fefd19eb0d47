#!/usr/bin/env node
'use strict';
// The wall-time table of README.md and docs/benchmarks.md, made from the
// published results (bench/results/latest.json): per corpus, the median wall
// seconds of each tool at its fastest thread pool, the fastest in bold.
//
//   node bench/readme-table.js           writes it between the markers of both files
//   node bench/readme-table.js --check   changes nothing; fails when a file differs
//
// The doc test runs the check, so a new full benchmark run comes with its
// table.

const fs = require('node:fs');
const path = require('node:path');

const root = path.join(__dirname, '..');
const FILES = ['README.md', path.join('docs', 'benchmarks.md')];
const BEGIN = '<!-- benchmark table: node bench/readme-table.js writes it from bench/results/latest.json -->';
const END = '<!-- end of the benchmark table -->';

// The tools in their columns' order: which rows are one tool's (its pool
// sizes), and its name where not the label of its fastest row.
const TOOLS = [
  { rows: (id) => id === 'tamble', name: 'orvel-tamble' },
  { rows: (id) => id === 'shell' },
  { rows: (id) => id.startsWith('node-') },
  { rows: (id) => id === 'precompress', name: 'precompress' },
  { rows: (id) => id.startsWith('gzipper-') },
  { rows: (id) => id.startsWith('vite-') },
  { rows: (id) => id.startsWith('webpack-') },
];

function table(summary) {
  const corpora = Object.keys(summary.corpora);
  const wall = (id, corpus) =>
    summary.rows.find((r) => r.contender === id && r.corpus === corpus && r.okRuns > 0)?.wallMs.median;
  const total = (id) => corpora.reduce((sum, corpus) => sum + (wall(id, corpus) ?? Infinity), 0);
  const columns = [];
  for (const tool of TOOLS) {
    const ids = [...new Set(summary.rows.map((r) => r.contender))].filter(tool.rows);
    if (ids.length === 0) continue;
    const fastest = ids.reduce((a, b) => (total(b) < total(a) ? b : a));
    const label = summary.rows.find((r) => r.contender === fastest).label;
    columns.push({ id: fastest, name: tool.name ?? label });
  }
  const escape = (text) => text.replace(/\|/g, '\\|');
  const lines = [
    `| corpus | ${columns.map((c) => escape(c.name)).join(' | ')} |`,
    `| --- | ${columns.map(() => '---:').join(' | ')} |`,
  ];
  for (const corpus of corpora) {
    const cells = columns.map((c) => {
      const ms = wall(c.id, corpus);
      return ms === undefined ? '-' : (ms / 1000).toFixed(2);
    });
    const best = Math.min(...cells.filter((c) => c !== '-').map(Number));
    const shown = cells.map((c) => (c !== '-' && Number(c) === best ? `**${c}**` : c));
    lines.push(`| ${corpus} | ${shown.join(' | ')} |`);
  }
  return lines.join('\n');
}

// `text` with the part between the markers replaced by `block`; null when
// the markers are missing.
function withTable(text, block) {
  const begin = text.indexOf(BEGIN);
  const end = text.indexOf(END, begin);
  if (begin < 0 || end < 0) return null;
  return `${text.slice(0, begin + BEGIN.length)}\n\n${block}\n\n${text.slice(end)}`;
}

function main() {
  const check = process.argv.includes('--check');
  const summary = JSON.parse(fs.readFileSync(path.join(root, 'bench', 'results', 'latest.json'), 'utf8'));
  const block = table(summary);
  let failed = false;
  for (const file of FILES) {
    const full = path.join(root, file);
    const text = fs.readFileSync(full, 'utf8');
    const updated = withTable(text, block);
    if (updated === null) {
      console.error(`${file}: no benchmark table markers (${BEGIN} ... ${END})`);
      failed = true;
    } else if (updated !== text) {
      if (check) {
        console.error(
          `${file}: the benchmark table differs from bench/results/latest.json; run node bench/readme-table.js`,
        );
        failed = true;
      } else {
        fs.writeFileSync(full, updated);
        console.log(`${file}: benchmark table written`);
      }
    }
  }
  process.exitCode = failed ? 1 : 0;
}

if (require.main === module) main();

module.exports = { table };
