#!/usr/bin/env node
// The formats and the incremental run, on one corpus (default `small`):
// each format's pass alone (bytes and wall time, zstd against Brotli), then
// an incremental run of all three over a fresh copy and a second one over
// the unchanged copy. Every sibling is decoded before its figures count.
//   node bench/formats.js [--corpus small|quick|tiny|bundle] [--rounds N]
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const { buildCorpus } = require('./lib/corpus');
const { median } = require('./lib/stats');
const { option } = require('./lib/option');
const { runWithOptions: run } = require('./lib/options-run');

const ROOT = path.join(__dirname, '..');

const decoders = {
  br: (bytes) => zlib.brotliDecompressSync(bytes),
  gz: (bytes) => zlib.gunzipSync(bytes),
  zst: (bytes) => spawnSync('zstd', ['-q', '-d', '-c'], { input: bytes, maxBuffer: 1 << 30 }).stdout,
};

function copyTree(from, to) {
  fs.rmSync(to, { recursive: true, force: true });
  fs.cpSync(from, to, { recursive: true });
}

// Total bytes of the `ext` siblings, each decoded and compared first.
function checkedBytes(dir, files, ext) {
  let total = 0;
  for (const { rel } of files) {
    const file = path.join(dir, rel);
    const sibling = fs.readFileSync(`${file}.${ext}`);
    if (!decoders[ext](sibling).equals(fs.readFileSync(file)))
      throw new Error(`${rel}.${ext} does not decode to its file`);
    total += sibling.length;
  }
  return total;
}

function identities(dir, files) {
  return files.flatMap(({ rel }) =>
    ['br', 'gz', 'zst'].map((ext) => {
      const st = fs.statSync(path.join(dir, `${rel}.${ext}`), { bigint: true });
      return `${st.ino}:${st.mtimeNs}`;
    }),
  );
}

function main() {
  const shape = option('--corpus', 'small');
  const rounds = Number(option('--rounds', '3'));
  const work = path.join(process.env.BENCH_WORK_DIR || path.join(os.tmpdir(), 'orvel-tamble-bench'), 'formats');
  const corpus = buildCorpus(shape, path.join(ROOT, 'node_modules'), path.join(work, `master-${shape}`));
  const copy = path.join(work, `copy-${shape}`);
  const result = path.join(work, 'result.json');
  console.log(
    `corpus ${shape}: ${corpus.files.length} listed files, ${(corpus.bytes / 2 ** 20).toFixed(1)} MiB; ${os.availableParallelism()} CPUs; ${rounds} rounds, medians`,
  );

  const passes = [
    ['brotli', { brotli: true }, 'br'],
    ['gzip', { gzip: true }, 'gz'],
    ['zstd', { zstd: true }, 'zst'],
  ];
  const rows = [];
  for (const [name, options, ext] of passes) {
    const walls = [];
    let bytes = 0;
    for (let i = 0; i < rounds; i += 1) {
      copyTree(corpus.dir, copy);
      walls.push(run(copy, options, result).wallMs);
      bytes = checkedBytes(copy, corpus.files, ext);
    }
    rows.push({ name, bytes, wallMs: median(walls) });
  }
  const brotli = rows[0];
  console.log(
    '\n| pass | bytes | of the files | wall ms | bytes vs Brotli | wall vs Brotli |\n| --- | ---: | ---: | ---: | ---: | ---: |',
  );
  for (const row of rows) {
    console.log(
      `| ${row.name} | ${row.bytes.toLocaleString('en-US')} | ${((row.bytes / corpus.bytes) * 100).toFixed(1)}% | ${row.wallMs.toFixed(0)} | ${((row.bytes / brotli.bytes - 1) * 100).toFixed(1)}% | ${(row.wallMs / brotli.wallMs).toFixed(2)}× |`,
    );
  }

  const first = [];
  const second = [];
  let rewritten = 0;
  const all = { brotli: true, gzip: true, zstd: true, incremental: true };
  for (let i = 0; i < rounds; i += 1) {
    copyTree(corpus.dir, copy);
    first.push(run(copy, all, result).wallMs);
    const before = identities(copy, corpus.files);
    second.push(run(copy, all, result).wallMs);
    const after = identities(copy, corpus.files);
    rewritten = before.filter((id, j) => id !== after[j]).length;
    for (const ext of ['br', 'gz', 'zst']) checkedBytes(copy, corpus.files, ext);
  }
  console.log(
    `\nincremental, all three formats: first run ${median(first).toFixed(0)} ms, second run over the unchanged copy ${median(second).toFixed(0)} ms (${(median(first) / median(second)).toFixed(0)}× faster), ${rewritten} of ${corpus.files.length * 3} siblings rewritten`,
  );
  fs.rmSync(copy, { recursive: true, force: true });
}

main();
