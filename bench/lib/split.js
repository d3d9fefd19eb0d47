'use strict';
// The split Brotli runs, each alternating split (the command's default) and
// every stream whole: a 6 MiB script through the command on every CPU, the
// bundle corpus's largest file alone on 8 CPUs, a tree of 20 bundles spread
// evenly on every CPU, and a Vite app's output on 2 and on 4 CPUs; their
// targets and their table.

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const { EXTENSIONS, buildCorpus } = require('./corpus');
const { allowedCpus } = require('./machine');
const { median } = require('./stats');
const { SPLIT_ALLOWANCE } = require('./verify');

const ROOT = path.join(__dirname, '..', '..');

// A run of the command over `work`; wall time only.
function commandRun(work, split) {
  const started = process.hrtime.bigint();
  const child = spawnSync(
    process.execPath,
    [path.join(ROOT, 'bin', 'tamble.js'), '--no-gzip', '--quiet', ...(split ? [] : ['--no-split']), work],
    { stdio: 'ignore' },
  );
  return child.status === 0 ? { wallMs: Number(process.hrtime.bigint() - started) / 1e6, cpuMs: null } : null;
}

// A run of the plain contender's script (both formats) over `work` on the
// given CPUs; its own wall and CPU time.
function contenderRun(work, split, cpus) {
  const out = `${work}.json`;
  fs.rmSync(out, { force: true });
  const child = spawnSync(
    'taskset',
    [
      '-c',
      cpus.join(','),
      process.execPath,
      path.join(__dirname, '..', 'contenders', 'tamble.js'),
      work,
      out,
      EXTENSIONS.join(','),
    ],
    { stdio: 'ignore', env: { ...process.env, TAMBLE_BENCH_SPLIT: split ? '1' : '0' } },
  );
  const figures = child.status === 0 && fs.existsSync(out) ? JSON.parse(fs.readFileSync(out, 'utf8')) : null;
  fs.rmSync(out, { force: true });
  return figures && { wallMs: figures.wallMs, cpuMs: figures.processCpuMs };
}

// Every sibling written decodes to its source; the .br bytes in all.
function checkTree(work, files) {
  let brBytes = 0;
  for (const { rel, bytes } of files) {
    const file = path.join(work, rel);
    try {
      if (!zlib.brotliDecompressSync(fs.readFileSync(`${file}.br`)).equals(bytes)) return null;
      if (fs.existsSync(`${file}.gz`) && !zlib.gunzipSync(fs.readFileSync(`${file}.gz`)).equals(bytes)) return null;
    } catch {
      return null;
    }
    brBytes += fs.statSync(`${file}.br`).size;
  }
  return brBytes;
}

function splitRuns(sourceRoot, workRoot, rounds, bundle) {
  const corpus = (shape) => buildCorpus(shape, sourceRoot, path.join(workRoot, 'corpora', shape));
  const script = corpus('script');
  const even = corpus('even');
  const vite = corpus('vite-output');
  const all = allowedCpus();
  const eight = all.slice(0, 8);
  const largest = bundle.files.reduce((a, b) => (b.size > a.size ? b : a));
  const mib = (bytes) => `${(bytes / 2 ** 20).toFixed(1)} MiB`;
  const ways = [
    {
      id: 'script',
      label: `${mib(script.bytes)} script through the command, ${all.length} CPUs`,
      corpus: script,
      files: script.files,
      run: (work, split) => commandRun(work, split),
    },
    {
      id: 'largest',
      label: `the largest bundle alone, ${eight.length} CPUs`,
      corpus: bundle,
      files: [largest],
      run: (work, split) => contenderRun(work, split, eight),
    },
    {
      id: 'even',
      label: `20 bundles of 0.5-3 MiB spread evenly (${mib(even.bytes)}), ${all.length} CPUs`,
      corpus: even,
      files: even.files,
      cpus: all.length,
      run: (work, split) => contenderRun(work, split, all),
    },
    ...[2, 4]
      .filter((n) => n <= all.length)
      .map((n) => ({
        id: `vite-${n}`,
        label: `a Vite app's output (${mib(vite.bytes)}, a ${mib(vite.files.reduce((a, b) => Math.max(a, b.size), 0))} vendor chunk), ${n} CPUs`,
        corpus: vite,
        files: vite.files,
        cpus: n,
        run: (work, split) => contenderRun(work, split, all.slice(0, n)),
      })),
  ];
  const results = [];
  const work = path.join(workRoot, 'work', 'split-run');
  for (const way of ways) {
    const files = way.files.map((f) => ({ rel: f.rel, bytes: fs.readFileSync(path.join(way.corpus.dir, f.rel)) }));
    const bytes = files.reduce((sum, f) => sum + f.bytes.length, 0);
    const rel = files.length === 1 ? files[0].rel : `${files.length} files`;
    const result = { id: way.id, label: way.label, rel, bytes, cpus: way.cpus ?? null, split: [], whole: [] };
    console.log(`
split runs: ${way.label} (${rel}, ${bytes.toLocaleString('en-US')} bytes)`);
    for (let round = 1; round <= rounds; round++) {
      for (const split of [true, false]) {
        fs.rmSync(work, { recursive: true, force: true });
        for (const f of files) {
          fs.mkdirSync(path.join(work, path.dirname(f.rel)), { recursive: true });
          fs.writeFileSync(path.join(work, f.rel), f.bytes);
        }
        spawnSync('sync');
        const figures = way.run(work, split);
        const brBytes = figures ? checkTree(work, files) : null;
        const ok = brBytes !== null;
        (split ? result.split : result.whole).push({
          wallMs: figures?.wallMs ?? null,
          cpuMs: figures?.cpuMs ?? null,
          brBytes,
          ok,
        });
        result[split ? 'splitBrBytes' : 'wholeBrBytes'] = brBytes;
        const cpu = figures?.cpuMs == null ? '' : `, CPU ${(figures.cpuMs / 1000).toFixed(2)} s`;
        console.log(
          `  round ${round} ${split ? 'split' : 'whole'}  wall ${figures == null ? '-' : (figures.wallMs / 1000).toFixed(2)} s${cpu}, .br ${brBytes == null ? '-' : brBytes.toLocaleString('en-US')} bytes  ${ok ? 'ok' : 'FAILED'}`,
        );
      }
    }
    fs.rmSync(work, { recursive: true, force: true });
    result.ok = [...result.split, ...result.whole].every((r) => r.ok);
    const of = (runs, key) => median(runs.filter((r) => r.ok && r[key] != null).map((r) => r[key]));
    result.splitMs = of(result.split, 'wallMs');
    result.wholeMs = of(result.whole, 'wallMs');
    result.wholeMaxMs = Math.max(...result.whole.filter((r) => r.ok).map((r) => r.wallMs));
    result.splitCpuMs = of(result.split, 'cpuMs');
    result.wholeCpuMs = of(result.whole, 'cpuMs');
    results.push(result);
  }
  return results;
}

const secs = (ms) => (ms == null ? '-' : `${(ms / 1000).toFixed(2)} s`);

function splitTargets(results) {
  const targets = [];
  for (const r of results) {
    const failed = r.ok ? '' : '; a run failed';
    const ratio = r.splitMs != null && r.wholeMs ? r.splitMs / r.wholeMs : null;
    // One file on many CPUs: the split must shorten it.
    const limit = { script: 0.3, largest: 0.4 }[r.id];
    if (limit)
      targets.push({
        name: `${r.label}: split wall <= ${limit.toFixed(2)}x the single stream's`,
        met: r.ok && ratio !== null && ratio <= limit,
        detail: `${ratio == null ? '-' : ratio.toFixed(2)}x (${secs(r.splitMs)} vs ${secs(r.wholeMs)})${failed}`,
      });
    if (r.id === 'script' && r.splitBrBytes && r.wholeBrBytes) {
      targets.push({
        name: `${r.label}: split .br at most ${((SPLIT_ALLOWANCE - 1) * 100).toFixed(1)}% above the single stream's`,
        met: r.splitBrBytes <= r.wholeBrBytes * SPLIT_ALLOWANCE,
        detail: `${r.splitBrBytes.toLocaleString('en-US')} vs ${r.wholeBrBytes.toLocaleString('en-US')} bytes (${(((r.splitBrBytes - r.wholeBrBytes) / r.wholeBrBytes) * 100).toFixed(2)}%)`,
      });
    }
    // A tree where no file bounds the pass: cutting may not cost time.
    if (r.id === 'even') {
      targets.push({
        name: `${r.label}: split wall no longer than every stream whole (within the rounds' spread)`,
        met: r.ok && r.splitMs != null && r.splitMs <= r.wholeMaxMs,
        detail: `${secs(r.splitMs)} vs ${secs(r.wholeMs)} (slowest round ${secs(r.wholeMaxMs)})${failed}`,
      });
      targets.push({
        name: `${r.label}: split CPU time <= 1.05x every stream whole`,
        met: r.ok && r.splitCpuMs != null && r.splitCpuMs <= 1.05 * r.wholeCpuMs,
        detail: `${r.splitCpuMs && r.wholeCpuMs ? (r.splitCpuMs / r.wholeCpuMs).toFixed(3) : '-'}x (${secs(r.splitCpuMs)} vs ${secs(r.wholeCpuMs)})${failed}`,
      });
    }
    // A few CPUs and one large file: the pass ends near its CPU time spread.
    if (r.id.startsWith('vite-')) {
      const spread = r.wholeCpuMs == null ? null : r.wholeCpuMs / r.cpus + 100;
      targets.push({
        name: `${r.label}: split wall <= 1.15x (whole-stream CPU time / ${r.cpus} + 0.1 s)`,
        met: r.ok && spread != null && r.splitMs <= 1.15 * spread,
        detail: `${spread == null ? '-' : (r.splitMs / spread).toFixed(2)}x: ${secs(r.splitMs)}, whole-stream CPU ${secs(r.wholeCpuMs)} / ${r.cpus} + 0.1 s = ${secs(spread)} (every stream whole: ${secs(r.wholeMs)})${failed}`,
      });
    }
  }
  return targets;
}

function splitTable(results) {
  const lines = [
    '| split run | file | bytes | split wall s | whole wall s | ratio | split CPU s | whole CPU s | split .br | whole .br | more bytes |',
    '| --- | --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |',
  ];
  const s = (ms) => (ms == null ? '-' : (ms / 1000).toFixed(2));
  for (const r of results) {
    const more =
      r.splitBrBytes && r.wholeBrBytes
        ? `${(((r.splitBrBytes - r.wholeBrBytes) / r.wholeBrBytes) * 100).toFixed(2)}%`
        : '-';
    lines.push(
      `| ${r.label} | ${r.rel} | ${r.bytes.toLocaleString('en-US')} | ${s(r.splitMs)} | ${s(r.wholeMs)} | ${r.splitMs && r.wholeMs ? (r.splitMs / r.wholeMs).toFixed(2) : '-'} | ${s(r.splitCpuMs)} | ${s(r.wholeCpuMs)} | ${r.splitBrBytes?.toLocaleString('en-US') ?? '-'} | ${r.wholeBrBytes?.toLocaleString('en-US') ?? '-'} | ${more} |`,
    );
  }
  return lines.join('\n');
}

module.exports = { splitRuns, splitTargets, splitTable };
