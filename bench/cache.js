#!/usr/bin/env node
// What the cache costs and saves: over one corpus, each round runs three
// child processes on the same tree, its siblings removed before each: a run
// without the cache ("plain"), a first build with an empty cache ("cold")
// and a second build with the cache the first one filled ("warm"); plain and
// cold alternate which goes first. Medians of the wall time of the
// runTambler call, the CPU time of the process during it and its peak RSS;
// every warm sibling is compared with the plain run's. Then one run with an
// empty cache whose size limit is half of what the corpus fills, to show the
// limit held.
//   node bench/cache.js [--corpus small,bundle] [--rounds N]
'use strict';

const { spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { EXTENSIONS, buildCorpus } = require('./lib/corpus');
const { median } = require('./lib/stats');

const ROOT = path.join(__dirname, '..');
const WORK = process.env.BENCH_WORK_DIR || path.join(os.tmpdir(), 'orvel-tamble-bench');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i === -1 ? fallback : process.argv[i + 1];
}

// In the child: one runTambler call, its figures on standard output.
async function child([dir, cache, maxBytes]) {
  process.env.TAMBLE_LOG = 'off';
  const { runTambler } = require(ROOT);
  const counts = { hits: 0, misses: 0 };
  const formats = (process.env.BENCH_CACHE_FORMATS || 'brotli,gzip').split(',');
  const options = {
    gzip: formats.includes('gzip'),
    brotli: formats.includes('brotli'),
    fileExtensions: EXTENSIONS,
    batchSize: 0,
    skipLarger: true,
    onProgress: (r) => {
      if (!r.ended) return;
      counts.hits += r.cacheHits ?? 0;
      counts.misses += r.cacheMisses ?? 0;
    },
  };
  if (cache !== '-') options.cache = cache;
  if (maxBytes) options.cacheMaxBytes = Number(maxBytes);
  const before = process.resourceUsage();
  const start = process.hrtime.bigint();
  await runTambler(options, dir);
  const wallMs = Number(process.hrtime.bigint() - start) / 1e6;
  const after = process.resourceUsage();
  const hwm = /^VmHWM:\s+(\d+) kB/m.exec(fs.readFileSync('/proc/self/status', 'utf8'));
  const cpuMs = (after.userCPUTime + after.systemCPUTime - before.userCPUTime - before.systemCPUTime) / 1000;
  process.stdout.write(JSON.stringify({ wallMs, cpuMs, peakRssMB: Number(hwm[1]) / 1024, ...counts }));
}

function removeSiblings(dir) {
  const visit = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const full = path.join(d, e.name);
      if (e.isDirectory()) visit(full);
      else if (/\.(br|gz)$/.test(e.name)) fs.unlinkSync(full);
    }
  };
  visit(dir);
}

function siblingsDigest(dir) {
  const hash = crypto.createHash('sha256');
  const names = [];
  const visit = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const full = path.join(d, e.name);
      if (e.isDirectory()) visit(full);
      else if (/\.(br|gz)$/.test(e.name)) names.push(full);
    }
  };
  visit(dir);
  names.sort();
  for (const name of names) hash.update(path.relative(dir, name)).update('\0').update(fs.readFileSync(name));
  return { count: names.length, digest: hash.digest('hex') };
}

function cacheBytes(cache) {
  let bytes = 0;
  let entries = 0;
  if (!fs.existsSync(cache)) return { bytes, entries };
  for (const sub of fs.readdirSync(cache)) {
    for (const name of fs.readdirSync(path.join(cache, sub))) {
      if (!/^[0-9a-f]{32}$/.test(name)) continue;
      bytes += fs.statSync(path.join(cache, sub, name)).size;
      entries += 1;
    }
  }
  return { bytes, entries };
}

function run(dir, cache, maxBytes) {
  removeSiblings(dir);
  // The tree and the cache on disk before the clock starts, as between builds.
  spawnSync('sync');
  const args = [__filename, '--child', dir, cache ?? '-', ...(maxBytes ? [String(maxBytes)] : [])];
  const result = spawnSync(process.execPath, args, { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`child failed: ${result.stderr}`);
  return JSON.parse(result.stdout);
}

function row(name, runs, base) {
  const wall = median(runs.map((r) => r.wallMs));
  const cpu = median(runs.map((r) => r.cpuMs));
  const rss = median(runs.map((r) => r.peakRssMB));
  const range = (k) =>
    `${Math.min(...runs.map((r) => r[k])).toFixed(0)}-${Math.max(...runs.map((r) => r[k])).toFixed(0)}`;
  return (
    `| ${name} | ${wall.toFixed(0)} (${range('wallMs')}) | ${cpu.toFixed(0)} (${range('cpuMs')}) | ${rss.toFixed(0)} | ` +
    `${runs[0].hits} / ${runs[0].misses} | ${base ? `${((100 * wall) / base.wall).toFixed(1)}%` : '-'} | ` +
    `${base ? `${((100 * cpu) / base.cpu - 100).toFixed(1)}%` : '-'} |`
  );
}

async function main() {
  const shapes = option('--corpus', 'small,bundle').split(',');
  const rounds = Number(option('--rounds', '5'));
  for (const shape of shapes) {
    const master = path.join(WORK, `cache-master-${shape}`);
    const corpus = buildCorpus(shape, path.join(ROOT, 'node_modules'), master);
    const dir = path.join(WORK, `cache-work-${shape}`);
    const cache = path.join(WORK, `cache-dir-${shape}`);
    fs.rmSync(dir, { recursive: true, force: true });
    fs.cpSync(master, dir, { recursive: true });
    console.log(
      `corpus ${shape}: ${corpus.files.length} files, ${(corpus.bytes / 2 ** 20).toFixed(1)} MiB; ` +
        `${os.availableParallelism()} CPUs; ${rounds} rounds`,
    );
    run(dir, null); // warm the page cache and the disk
    const plain = [];
    const cold = [];
    const warm = [];
    let reference = null;
    for (let round = 0; round < rounds; round++) {
      const coldFirst = round % 2 === 1;
      const runCold = () => {
        fs.rmSync(cache, { recursive: true, force: true });
        cold.push(run(dir, cache));
      };
      if (coldFirst) runCold();
      plain.push(run(dir, null));
      reference ??= siblingsDigest(dir);
      if (!coldFirst) runCold();
      warm.push(run(dir, cache));
      const got = siblingsDigest(dir);
      if (got.digest !== reference.digest)
        throw new Error(`round ${round}: the warm siblings differ from a plain run's`);
    }
    const base = { wall: median(cold.map((r) => r.wallMs)), cpu: median(plain.map((r) => r.cpuMs)) };
    const full = cacheBytes(cache);
    console.log(
      `\n| run | wall ms | CPU ms | peak RSS MB | hits / misses | wall vs cold | CPU vs plain |\n| --- | ---: | ---: | ---: | ---: | ---: | ---: |`,
    );
    console.log(row('plain (no cache)', plain, null));
    console.log(row('cold (empty cache)', cold, { wall: base.wall, cpu: base.cpu }));
    console.log(row('warm (second build)', warm, { wall: base.wall, cpu: base.cpu }));
    console.log(`\nsiblings of every warm run equal to the plain run's: ${reference.count} files`);

    const limit = Math.floor(full.bytes / 2);
    fs.rmSync(cache, { recursive: true, force: true });
    const limited = run(dir, cache, limit);
    const after = cacheBytes(cache);
    console.log(
      `cache full: ${full.entries} entries, ${full.bytes} bytes; with cacheMaxBytes ${limit}: ` +
        `${after.entries} entries, ${after.bytes} bytes left after the run (${limited.misses} stored)` +
        (after.bytes <= limit ? ', within the limit' : ', OVER THE LIMIT'),
    );
    if (after.bytes > limit) process.exitCode = 1;
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(cache, { recursive: true, force: true });
  }
}

if (process.argv[2] === '--child') {
  child(process.argv.slice(3)).catch((error) => {
    console.error(error);
    process.exit(1);
  });
} else {
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}
