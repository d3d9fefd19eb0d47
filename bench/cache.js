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
// Then a real Vite app, built with the plugin and its default cache: a
// first build, a second one, and one after editing one module.
// With --overhead-rounds N, each corpus then measures the cache's own CPU
// cost from gzip passes alone (see overhead()).
//   node bench/cache.js [--corpus small,bundle,vite-app] [--rounds N] [--overhead-rounds N]
'use strict';

const { spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { EXTENSIONS, buildCorpus } = require('./lib/corpus');
const { median } = require('./lib/stats');
const { option } = require('./lib/option');
const { ROUTES, makeViteApp } = require('./lib/vite-app');

const ROOT = path.join(__dirname, '..');
const WORK = process.env.BENCH_WORK_DIR || path.join(os.tmpdir(), 'orvel-tamble-bench');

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

// One `vite build`: each pass's time, hits and misses from the plugin's summary.
function viteBuild(dir, options = {}) {
  const result = spawnSync(process.execPath, [path.join(dir, 'node_modules/vite/bin/vite.js'), 'build'], {
    cwd: dir,
    encoding: 'utf8',
    env: { ...process.env, BENCH_TAMBLE: JSON.stringify(options), NO_COLOR: '1' },
  });
  if (result.status !== 0) throw new Error(`vite build failed: ${result.stdout}${result.stderr}`);
  const passes = {};
  const line =
    /^orvel-tamble: (\w+) (\d+) files?, .* in (\d+(?:\.\d+)?)(ms|s)(?:.*, (\d+) cache hits?, (\d+) cache miss(?:es)?)?$/gm;
  for (const m of result.stdout.matchAll(line)) {
    passes[m[1]] = {
      files: Number(m[2]),
      ms: Number(m[3]) * (m[4] === 's' ? 1000 : 1),
      hits: m[5] === undefined ? null : Number(m[5]),
      misses: m[6] === undefined ? null : Number(m[6]),
    };
  }
  return passes;
}

function viteApp(rounds) {
  const dir = path.join(WORK, 'cache-vite-app');
  makeViteApp(dir);
  const cache = path.join(dir, 'node_modules', '.cache', 'orvel-tamble');
  const ms = (passes) => Object.values(passes).reduce((sum, p) => sum + p.ms, 0);
  viteBuild(dir, { cache: false }); // warm the page cache
  const runs = { plain: [], cold: [], warm: [], edited: [] };
  let edits = 0;
  for (let round = 0; round < rounds; round++) {
    runs.plain.push(viteBuild(dir, { cache: false }));
    fs.rmSync(cache, { recursive: true, force: true });
    runs.cold.push(viteBuild(dir));
    runs.warm.push(viteBuild(dir));
    // One module edited: its chunk, the entry that names it and the page change.
    const versions = path.join(dir, 'src/routes/versions.js');
    fs.writeFileSync(versions, ROUTES.versions.replace("'1.2.3'", `'1.2.${3 + ++edits}'`));
    runs.edited.push(viteBuild(dir));
  }
  const files = runs.cold[0].brotli.files;
  console.log(`\nvite app: ${files} files in dist; ${rounds} rounds`);
  console.log(
    '\n| build | compression ms (brotli + gzip) | vs cold | hits / misses per pass |\n| --- | ---: | ---: | ---: |',
  );
  const cold = median(runs.cold.map(ms));
  for (const [name, list] of Object.entries(runs)) {
    const value = median(list.map(ms));
    const counts = list[0].brotli.hits === null ? '-' : `${list[0].brotli.hits} / ${list[0].brotli.misses}`;
    console.log(
      `| ${name} | ${value.toFixed(0)} (${Math.min(...list.map(ms)).toFixed(0)}-${Math.max(...list.map(ms)).toFixed(0)}) | ${((100 * value) / cold).toFixed(1)}% | ${counts} |`,
    );
  }
  fs.rmSync(dir, { recursive: true, force: true });
}

// The cache's own cost, out of the encoders' noise: gzip passes alone
// (cheap, so their CPU time varies little), without the cache and with an
// empty one, alternated. The difference over the entries they stored is what
// an entry costs (its lookup, its write, its share of the trim); times the
// entries of a whole first build, it is that build's overhead.
function overhead(dir, fresh, rounds, plainFull, fullStores) {
  process.env.BENCH_CACHE_FORMATS = 'gzip';
  const plain = [];
  const cold = [];
  let stored = 0;
  try {
    for (let round = 0; round < rounds; round++) {
      const once = () => {
        const result = run(dir, fresh());
        stored = result.misses;
        cold.push(result.cpuMs);
      };
      if (round % 2) once();
      plain.push(run(dir, null).cpuMs);
      if (!(round % 2)) once();
    }
  } finally {
    delete process.env.BENCH_CACHE_FORMATS;
  }
  // Below a few hundred entries their cost is lost in the noise.
  if (stored < 500) {
    console.log(`cache's own CPU cost: ${stored} gzip entries, too few to measure (the files are up to 4 KiB)`);
    return;
  }
  const perEntry = (median(cold) - median(plain)) / stored;
  console.log(
    `cache's own CPU cost, from ${rounds} gzip passes each way: ${(perEntry * 1000).toFixed(0)} us an entry ` +
      `(${stored} entries: ${median(plain).toFixed(0)} -> ${median(cold).toFixed(0)} ms); ` +
      `a first build's ${fullStores} entries: ${((100 * perEntry * fullStores) / plainFull).toFixed(1)}% ` +
      `of a plain build's ${plainFull.toFixed(0)} CPU ms`,
  );
}

async function main() {
  const shapes = option('--corpus', 'small,bundle,vite-app').split(',');
  const overheadRounds = Number(option('--overhead-rounds', '0'));
  const rounds = Number(option('--rounds', '5'));
  for (const shape of shapes) {
    if (shape === 'vite-app') {
      viteApp(rounds);
      continue;
    }
    const master = path.join(WORK, `cache-master-${shape}`);
    const corpus = buildCorpus(shape, path.join(ROOT, 'node_modules'), master);
    const dir = path.join(WORK, `cache-work-${shape}`);
    const cache = path.join(WORK, `cache-dir-${shape}`);
    fs.rmSync(dir, { recursive: true, force: true });
    fs.cpSync(master, dir, { recursive: true });
    // One file of each content: a first build must gain nothing from the
    // cache (node_modules holds the same file in several packages).
    const seen = new Set();
    let duplicates = 0;
    let bytes = 0;
    for (const { rel, size } of corpus.files) {
      const digest = crypto
        .createHash('sha256')
        .update(fs.readFileSync(path.join(dir, rel)))
        .digest('hex');
      if (seen.has(digest)) {
        fs.unlinkSync(path.join(dir, rel));
        duplicates += 1;
      } else {
        seen.add(digest);
        bytes += size;
      }
    }
    console.log(
      `corpus ${shape}: ${corpus.files.length - duplicates} files (${duplicates} duplicates left out), ` +
        `${(bytes / 2 ** 20).toFixed(1)} MiB; ${os.availableParallelism()} CPUs; ${rounds} rounds`,
    );
    run(dir, null); // warm the page cache and the disk
    const plain = [];
    const cold = [];
    const warm = [];
    let reference = null;
    // A fresh cache directory for each cold run, all removed at the end: a
    // mass removal just before a run would slow every file it creates (ext4
    // passes over inodes freed moments ago), which no build meets.
    const caches = [];
    const fresh = () => {
      caches.push(`${cache}-${caches.length}`);
      return caches.at(-1);
    };
    for (let round = 0; round < rounds; round++) {
      const coldFirst = round % 2 === 1;
      let filled = null;
      const runCold = () => {
        filled = fresh();
        cold.push(run(dir, filled));
      };
      if (coldFirst) runCold();
      plain.push(run(dir, null));
      reference ??= siblingsDigest(dir);
      if (!coldFirst) runCold();
      warm.push(run(dir, filled));
      const got = siblingsDigest(dir);
      if (got.digest !== reference.digest)
        throw new Error(`round ${round}: the warm siblings differ from a plain run's`);
    }
    const base = { wall: median(cold.map((r) => r.wallMs)), cpu: median(plain.map((r) => r.cpuMs)) };
    const full = cacheBytes(caches.at(-1));
    console.log(
      `\n| run | wall ms | CPU ms | peak RSS MB | hits / misses | wall vs cold | CPU vs plain |\n| --- | ---: | ---: | ---: | ---: | ---: | ---: |`,
    );
    console.log(row('plain (no cache)', plain, null));
    console.log(row('cold (empty cache)', cold, { wall: base.wall, cpu: base.cpu }));
    console.log(row('warm (second build)', warm, { wall: base.wall, cpu: base.cpu }));
    console.log(`\nsiblings of every warm run equal to the plain run's: ${reference.count} files`);

    const limit = Math.floor(full.bytes / 2);
    const limitedCache = fresh();
    const limited = run(dir, limitedCache, limit);
    const after = cacheBytes(limitedCache);
    console.log(
      `cache full: ${full.entries} entries, ${full.bytes} bytes; with cacheMaxBytes ${limit}: ` +
        `${after.entries} entries, ${after.bytes} bytes left after the run (${limited.misses} stored)` +
        (after.bytes <= limit ? ', within the limit' : ', OVER THE LIMIT'),
    );
    if (after.bytes > limit) process.exitCode = 1;
    if (overheadRounds > 0) overhead(dir, fresh, overheadRounds, base.cpu, cold[0].misses);
    fs.rmSync(dir, { recursive: true, force: true });
    for (const used of caches) fs.rmSync(used, { recursive: true, force: true });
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
