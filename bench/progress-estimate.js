#!/usr/bin/env node
// How close the progress line's estimate of the time left comes: the
// `tamble` command on a terminal (tmux) over one corpus (default `bundle`),
// N rounds; in each, the Brotli pass's first line that shows 20 % or more
// done, its estimate against the time the pass then really had left (both
// read from the clock the line itself shows). Target: within a factor of
// two (a ratio from 0.5 to 2).
//   node bench/progress-estimate.js [--corpus bundle|small|quick|tiny] [--rounds N] [--at 20]
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { buildCorpus } = require('./lib/corpus');
const { median } = require('./lib/stats');
const { option } = require('./lib/option');
const { haveTmux, runOnTerminal, progressLines } = require('../test/support/terminal.js');

const ROOT = path.join(__dirname, '..');

async function main() {
  if (!haveTmux()) throw new Error('tmux(1) is needed: apt-get install tmux');
  const shape = option('--corpus', 'bundle');
  const rounds = Number(option('--rounds', '5'));
  const at = Number(option('--at', '20'));
  const corpus = buildCorpus(shape, path.join(ROOT, 'node_modules'), path.join(__dirname, 'work', `master-${shape}`));
  console.log(
    `corpus ${shape}: ${corpus.files.length} files, ${(corpus.bytes / 2 ** 20).toFixed(1)} MiB; ${os.availableParallelism()} CPUs; load ${os.loadavg()[0].toFixed(1)}; ${rounds} rounds`,
  );
  const ratios = [];
  for (let round = 0; round < rounds; round += 1) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-estimate-'));
    fs.cpSync(corpus.dir, dir, { recursive: true });
    try {
      const { status, output } = await runOnTerminal([process.execPath, path.join(ROOT, 'bin', 'tamble.js'), dir], {
        env: { NO_COLOR: '1' },
      });
      if (status !== 0) throw new Error(`tamble exited ${status}`);
      const brotli = progressLines(output).filter((l) => l.pass === 'brotli');
      const end = brotli.find((l) => l.done === l.total) ?? brotli.at(-1);
      const line = brotli.find((l) => l.leftMs !== null && Number(/ (\d+)%/.exec(l.text)[1]) >= at);
      if (!line) throw new Error(`no line at ${at} % with an estimate: ${brotli.map((l) => l.text).join(' | ')}`);
      const real = end.clockMs - line.clockMs;
      ratios.push(line.leftMs / real);
      console.log(
        `round ${round + 1}: "${line.text}", the pass ended at ${(end.clockMs / 1000).toFixed(1)} s: estimate / real ${(line.leftMs / real).toFixed(2)}`,
      );
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
  const m = median(ratios);
  console.log(
    `median estimate / real time left at ${at} %: ${m.toFixed(2)} (range ${Math.min(...ratios).toFixed(2)}-${Math.max(...ratios).toFixed(2)}); target 0.5-2: ${m >= 0.5 && m <= 2 ? 'met' : 'missed'}`,
  );
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
