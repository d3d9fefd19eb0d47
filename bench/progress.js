#!/usr/bin/env node
// What onProgress costs: runs with and without it over one corpus (default
// `tiny`, where per-file costs weigh most), alternated in one process so
// that both meet the same machine, N rounds each; medians of the wall time,
// the process's CPU time and the event loop's utilisation during the run,
// and the number of reports.
//   node bench/progress.js [--corpus tiny|small|quick|bundle] [--rounds N]
'use strict';

const os = require('node:os');
const path = require('node:path');
const { performance } = require('node:perf_hooks');

const { EXTENSIONS, buildCorpus } = require('./lib/corpus');
const { median } = require('./lib/stats');
const { option } = require('./lib/option');

const ROOT = path.join(__dirname, '..');

async function main() {
  // The engine's log lines would only measure the terminal.
  process.env.TAMBLE_LOG = 'off';
  const { runTambler } = require(ROOT);
  const shape = option('--corpus', 'tiny');
  const rounds = Number(option('--rounds', '7'));
  const corpus = buildCorpus(shape, path.join(ROOT, 'node_modules'), path.join(__dirname, 'work', `master-${shape}`));
  console.log(
    `corpus ${shape}: ${corpus.files.length} files, ${(corpus.bytes / 2 ** 20).toFixed(1)} MiB; ${os.availableParallelism()} CPUs; ${rounds} rounds each, alternated`,
  );

  const options = { gzip: true, brotli: true, fileExtensions: EXTENSIONS, batchSize: 0 };
  const figures = { without: [], with: [] };
  const once = async (withProgress) => {
    let reports = 0;
    const call = withProgress
      ? {
          ...options,
          onProgress: () => {
            reports += 1;
          },
        }
      : options;
    const elu = performance.eventLoopUtilization();
    const cpu = process.cpuUsage();
    const start = performance.now();
    await runTambler(call, corpus.dir);
    const wallMs = performance.now() - start;
    const used = process.cpuUsage(cpu);
    return {
      wallMs,
      cpuMs: (used.user + used.system) / 1000,
      loopUtilisation: performance.eventLoopUtilization(elu).utilization,
      reports,
    };
  };
  await once(false); // warm the page cache and the runtime
  for (let round = 0; round < rounds; round += 1) {
    // Alternate which goes first, so that neither always follows the other.
    for (const withProgress of round % 2 === 0 ? [false, true] : [true, false]) {
      figures[withProgress ? 'with' : 'without'].push(await once(withProgress));
    }
  }
  const row = (name, runs) => {
    const m = (key) => median(runs.map((r) => r[key]));
    return {
      name,
      wallMs: m('wallMs'),
      cpuMs: m('cpuMs'),
      loopUtilisation: m('loopUtilisation'),
      reports: m('reports'),
    };
  };
  const without = row('without onProgress', figures.without);
  const withIt = row('with onProgress', figures.with);
  console.log('| run | wall ms | CPU ms (process) | event loop busy | reports |');
  console.log('|---|---:|---:|---:|---:|');
  for (const r of [without, withIt]) {
    console.log(
      `| ${r.name} | ${r.wallMs.toFixed(0)} | ${r.cpuMs.toFixed(0)} | ${(r.loopUtilisation * 100).toFixed(2)}% | ${r.reports} |`,
    );
  }
  console.log(
    `with / without: wall ${(withIt.wallMs / without.wallMs).toFixed(3)}x, CPU ${(withIt.cpuMs / without.cpuMs).toFixed(3)}x`,
  );
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
