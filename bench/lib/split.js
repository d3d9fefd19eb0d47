'use strict';
// The split Brotli runs: a 6 MiB script through the command, split (its
// default) and with --no-split, and the bundle corpus's largest file alone
// on 8 CPUs, split and whole; their targets and their table.

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const { EXTENSIONS, buildCorpus } = require('./corpus');
const { CPUS, allowedCpus } = require('./machine');
const { median } = require('./stats');
const { SPLIT_ALLOWANCE } = require('./verify');

const ROOT = path.join(__dirname, '..', '..');

// The runs, `rounds` of each, alternating the two ways; the largest file
// through the plain contender's script, in a tree of its own. Every .br is
// decoded.
function splitRuns(sourceRoot, workRoot, rounds, bundle) {
  const script = buildCorpus('script', sourceRoot, path.join(workRoot, 'corpora', 'script'));
  const cpus = allowedCpus().slice(0, 8);
  const work = path.join(workRoot, 'work', 'split-run');
  const decodes = (file, source) => {
    try {
      return zlib.brotliDecompressSync(fs.readFileSync(`${file}.br`)).equals(source);
    } catch {
      return false;
    }
  };
  const ways = [
    {
      id: 'script',
      label: `${(script.bytes / 2 ** 20).toFixed(0)} MiB script through the command, ${CPUS} CPUs`,
      corpus: script,
      rel: script.files[0].rel,
      run: (split) => {
        const started = process.hrtime.bigint();
        const child = spawnSync(
          process.execPath,
          [path.join(ROOT, 'bin', 'tamble.js'), '--no-gzip', '--quiet', ...(split ? [] : ['--no-split']), work],
          { stdio: 'ignore' },
        );
        return child.status === 0 ? Number(process.hrtime.bigint() - started) / 1e6 : null;
      },
    },
    {
      id: 'largest',
      label: `the largest bundle alone, ${cpus.length} CPUs`,
      corpus: bundle,
      rel: bundle.files.reduce((a, b) => (b.size > a.size ? b : a)).rel,
      run: (split) => {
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
        const wallMs =
          child.status === 0 && fs.existsSync(out) ? JSON.parse(fs.readFileSync(out, 'utf8')).wallMs : null;
        fs.rmSync(out, { force: true });
        return wallMs;
      },
    },
  ];
  const results = [];
  for (const way of ways) {
    const source = fs.readFileSync(path.join(way.corpus.dir, way.rel));
    const result = { id: way.id, label: way.label, rel: way.rel, bytes: source.length, split: [], whole: [] };
    console.log(`
split runs: ${way.label} (${way.rel}, ${source.length.toLocaleString('en-US')} bytes)`);
    for (let round = 1; round <= rounds; round++) {
      for (const split of [true, false]) {
        fs.rmSync(work, { recursive: true, force: true });
        fs.mkdirSync(path.join(work, path.dirname(way.rel)), { recursive: true });
        fs.writeFileSync(path.join(work, way.rel), source);
        spawnSync('sync');
        const wallMs = way.run(split);
        const ok = wallMs !== null && decodes(path.join(work, way.rel), source);
        const brBytes = ok ? fs.statSync(path.join(work, `${way.rel}.br`)).size : null;
        (split ? result.split : result.whole).push({ wallMs, brBytes, ok });
        result[split ? 'splitBrBytes' : 'wholeBrBytes'] = brBytes;
        console.log(
          `  round ${round} ${split ? 'split' : 'whole'}  wall ${wallMs == null ? '-' : (wallMs / 1000).toFixed(2)} s, .br ${brBytes == null ? '-' : brBytes.toLocaleString('en-US')} bytes  ${ok ? 'ok' : 'FAILED'}`,
        );
      }
    }
    fs.rmSync(work, { recursive: true, force: true });
    result.ok = [...result.split, ...result.whole].every((r) => r.ok);
    result.splitMs = median(result.split.filter((r) => r.ok).map((r) => r.wallMs));
    result.wholeMs = median(result.whole.filter((r) => r.ok).map((r) => r.wallMs));
    results.push(result);
  }
  return results;
}

function splitTargets(results) {
  const targets = [];
  for (const r of results) {
    const ratio = r.splitMs != null && r.wholeMs ? r.splitMs / r.wholeMs : null;
    targets.push({
      name: `${r.label}: split wall <= 0.40x the single stream's`,
      met: r.ok && ratio !== null && ratio <= 0.4,
      detail: `${ratio == null ? '-' : ratio.toFixed(2)}x (${r.splitMs == null ? '-' : (r.splitMs / 1000).toFixed(2)} s vs ${r.wholeMs == null ? '-' : (r.wholeMs / 1000).toFixed(2)} s)${r.ok ? '' : '; a run failed'}`,
    });
    if (r.id === 'script' && r.splitBrBytes && r.wholeBrBytes) {
      targets.push({
        name: `${r.label}: split .br at most ${((SPLIT_ALLOWANCE - 1) * 100).toFixed(1)}% above the single stream's`,
        met: r.splitBrBytes <= r.wholeBrBytes * SPLIT_ALLOWANCE,
        detail: `${r.splitBrBytes.toLocaleString('en-US')} vs ${r.wholeBrBytes.toLocaleString('en-US')} bytes (${(((r.splitBrBytes - r.wholeBrBytes) / r.wholeBrBytes) * 100).toFixed(2)}%)`,
      });
    }
  }
  return targets;
}

function splitTable(results) {
  const lines = [
    '| split run | file | bytes | split wall s | single wall s | ratio | split .br | single .br | more bytes |',
    '| --- | --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |',
  ];
  const s = (ms) => (ms == null ? '-' : (ms / 1000).toFixed(2));
  for (const r of results) {
    const more =
      r.splitBrBytes && r.wholeBrBytes
        ? `${(((r.splitBrBytes - r.wholeBrBytes) / r.wholeBrBytes) * 100).toFixed(2)}%`
        : '-';
    lines.push(
      `| ${r.label} | ${r.rel} | ${r.bytes.toLocaleString('en-US')} | ${s(r.splitMs)} | ${s(r.wholeMs)} | ${r.splitMs && r.wholeMs ? (r.splitMs / r.wholeMs).toFixed(2) : '-'} | ${r.splitBrBytes?.toLocaleString('en-US') ?? '-'} | ${r.wholeBrBytes?.toLocaleString('en-US') ?? '-'} | ${more} |`,
    );
  }
  return lines.join('\n');
}

module.exports = { splitRuns, splitTargets, splitTable };
