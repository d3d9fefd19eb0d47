#!/usr/bin/env node
// What a size threshold saves and costs, on one corpus (default `small`):
// runs with and without `threshold` (default 1024 bytes) in alternation,
// each over a fresh copy, with the command's settings (both formats,
// skipLarger, splitBrotli). Wall and CPU time (user + system of the run's
// process), and the bytes the siblings save against their files; every
// sibling is decoded first, and every file below the threshold is checked
// to have none.
//   node bench/threshold.js [--corpus small|quick|tiny|bundle] [--rounds N] [--threshold BYTES]
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const { buildCorpus } = require('./lib/corpus');
const { median } = require('./lib/stats');
const { option } = require('./lib/option');
const { runWithOptions: run } = require('./lib/options-run');

const ROOT = path.join(__dirname, '..');

const decoders = { br: zlib.brotliDecompressSync, gz: zlib.gunzipSync };

// The bytes the siblings of each format save against their files, each
// sibling decoded and compared first; a file below `threshold` must have none.
function saved(dir, files, threshold) {
  const totals = { br: 0, gz: 0, siblings: 0 };
  for (const { rel, size } of files) {
    const file = path.join(dir, rel);
    for (const ext of ['br', 'gz']) {
      let sibling;
      try {
        sibling = fs.readFileSync(`${file}.${ext}`);
      } catch {
        continue;
      }
      if (size < threshold) throw new Error(`${rel}.${ext}: a file below the threshold has a sibling`);
      if (!decoders[ext](sibling).equals(fs.readFileSync(file))) throw new Error(`${rel}.${ext} does not decode`);
      totals[ext] += size - sibling.length;
      totals.siblings += 1;
    }
  }
  return totals;
}

function main() {
  const shape = option('--corpus', 'small');
  const rounds = Number(option('--rounds', '5'));
  const threshold = Number(option('--threshold', '1024'));
  const work = path.join(process.env.BENCH_WORK_DIR || path.join(os.tmpdir(), 'orvel-tamble-bench'), 'threshold');
  const corpus = buildCorpus(shape, path.join(ROOT, 'node_modules'), path.join(work, `master-${shape}`));
  const copy = path.join(work, `copy-${shape}`);
  const result = path.join(work, 'result.json');
  const below = corpus.files.filter((f) => f.size < threshold);
  console.log(
    `corpus ${shape}: ${corpus.files.length} listed files, ${(corpus.bytes / 2 ** 20).toFixed(1)} MiB; ` +
      `${below.length} below ${threshold} bytes (${below.reduce((s, f) => s + f.size, 0).toLocaleString('en-US')} bytes); ` +
      `${os.availableParallelism()} CPUs; load average ${os.loadavg()[0].toFixed(1)}; ${rounds} rounds, alternating, medians (range)`,
  );
  const base = { brotli: true, gzip: true, skipLarger: true, splitBrotli: true };
  const variants = [
    ['no threshold', base, 0],
    [`threshold ${threshold}`, { ...base, threshold }, threshold],
  ];
  const figures = variants.map(() => ({ wall: [], cpu: [], saved: null }));
  for (let i = 0; i < rounds; i += 1) {
    variants.forEach(([, options, limit], v) => {
      fs.rmSync(copy, { recursive: true, force: true });
      fs.cpSync(corpus.dir, copy, { recursive: true });
      const r = run(copy, options, result);
      figures[v].wall.push(r.wallMs / 1000);
      figures[v].cpu.push((r.userMs + r.sysMs) / 1000);
      figures[v].saved = saved(copy, corpus.files, limit);
    });
  }
  const range = (xs) => `${median(xs).toFixed(2)} (${Math.min(...xs).toFixed(2)}-${Math.max(...xs).toFixed(2)})`;
  console.log(
    '\n| run | wall s | CPU s | siblings | .br saves bytes | .gz saves bytes |\n| --- | ---: | ---: | ---: | ---: | ---: |',
  );
  variants.forEach(([label], v) => {
    const f = figures[v];
    console.log(
      `| ${label} | ${range(f.wall)} | ${range(f.cpu)} | ${f.saved.siblings.toLocaleString('en-US')} | ${f.saved.br.toLocaleString('en-US')} | ${f.saved.gz.toLocaleString('en-US')} |`,
    );
  });
  const [plain, cut] = figures;
  console.log(
    `\nthreshold ${threshold}: CPU ${((median(cut.cpu) / median(plain.cpu) - 1) * 100).toFixed(1)}%, wall ${((median(cut.wall) / median(plain.wall) - 1) * 100).toFixed(1)}%, ` +
      `.br saves ${((cut.saved.br / plain.saved.br - 1) * 100).toFixed(2)}% bytes, .gz ${((cut.saved.gz / plain.saved.gz - 1) * 100).toFixed(2)}%`,
  );
  fs.rmSync(copy, { recursive: true, force: true });
}

main();
