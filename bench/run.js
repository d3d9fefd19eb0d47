#!/usr/bin/env node
'use strict';
// The benchmark: orvel-tamble against Node's zlib (default thread pool and
// one thread per CPU) and the find | xargs -P shell pipeline, over corpora
// built from the project's own node_modules. Each contender runs as its own
// process on its own fresh copy, in alternation, for several rounds; every
// output is decoded and checked before a figure counts.
//
//   npm run bench                      three corpora, 3 rounds
//   npm run bench -- --quick           one small corpus once (CI smoke test)
//   npm run bench -- --rounds 5 --corpus small,tiny --contender tamble,node-cpus
//   npm run bench -- --corpus small --contender tamble --scaling --large-tree-gb 0.2
//                                      the scaling runs, with a smaller large tree
//                                      (10 GB in a full run; 0 leaves it out)
//   npm run bench -- --addon patched=/tmp/build/Release/orvel_tamble.node
//                                      adds another build of the addon as a
//                                      contender (id "tamble:patched")
//   npm run bench -- --split-runs      the split Brotli runs alone (a 6 MiB
//                                      script through the command, the largest
//                                      bundle on 8 CPUs, 20 bundles spread
//                                      evenly, a Vite app's output on 2 and 4
//                                      CPUs); in every full run
//
// Exits 1 when an output fails its decode check or a contender fails.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const util = require('node:util');

const { EXTENSIONS, SHAPES, buildCorpus } = require('./lib/corpus');
const { reference } = require('./lib/reference');
const { median, summarize } = require('./lib/stats');
const report = require('./lib/report');
const charts = require('./lib/charts');
const { CPUS, IN_FLIGHT, commandExists, machine } = require('./lib/machine');
const { contenders } = require('./lib/contenders');
const { runCounted, timeLargest, setRetries } = require('./lib/rounds');
const { scalingRuns } = require('./lib/scaling');
const { evaluateTargets } = require('./lib/targets');
const { splitRuns, splitTable } = require('./lib/split');

const ROOT = path.join(__dirname, '..');

// The command line, with the command's own parser (util.parseArgs).
function parseArgs(argv) {
  const { values, tokens } = util.parseArgs({
    args: argv,
    strict: true,
    tokens: true,
    options: {
      quick: { type: 'boolean', default: false },
      rounds: { type: 'string' },
      corpus: { type: 'string' },
      contender: { type: 'string' },
      'keep-work': { type: 'boolean', default: false },
      scaling: { type: 'boolean' },
      'no-scaling': { type: 'boolean' },
      'scaling-rounds': { type: 'string', default: '1' },
      retries: { type: 'string', default: '2' },
      addon: { type: 'string', multiple: true, default: [] },
      'large-tree-gb': { type: 'string' },
      'split-runs': { type: 'boolean' },
    },
  });
  // --scaling and --no-scaling: the last one given wins.
  const lastScaling = tokens
    .filter((t) => t.kind === 'option' && (t.name === 'scaling' || t.name === 'no-scaling'))
    .pop();
  const args = {
    quick: values.quick,
    rounds: values.rounds === undefined ? null : Number(values.rounds),
    corpora: values.corpus === undefined ? null : values.corpus.split(','),
    contenders: values.contender === undefined ? null : values.contender.split(','),
    keepWork: values['keep-work'],
    addons: values.addon.map((text) => {
      const [name, file] = text.split('=');
      if (!name || !file) throw new Error('--addon needs NAME=PATH');
      return { name, file: path.resolve(file) };
    }),
    scaling: lastScaling ? lastScaling.name === 'scaling' : null,
    scalingRounds: Number(values['scaling-rounds']),
    retries: Number(values.retries),
    largeTreeGB: values['large-tree-gb'] === undefined ? null : Number(values['large-tree-gb']),
    splitRuns: values['split-runs'] ?? null,
  };
  if (args.rounds !== null && !(Number.isInteger(args.rounds) && args.rounds > 0))
    throw new Error('--rounds needs a positive integer');
  if (!(Number.isInteger(args.scalingRounds) && args.scalingRounds > 0))
    throw new Error('--scaling-rounds needs a positive integer');
  if (!(Number.isInteger(args.retries) && args.retries >= 0)) throw new Error('--retries needs a whole number');
  if (args.largeTreeGB !== null && !(args.largeTreeGB >= 0))
    throw new Error('--large-tree-gb needs a size in GB (0: none)');
  return args;
}

const FIGURES = [
  'wallMs',
  'cpuMs',
  'efficiency',
  'maxRssKB',
  'rssBeforeKB',
  'loopDelayP99Ms',
  'loopDelayMaxMs',
  'returnMs',
  'voluntaryCtx',
  'involuntaryCtx',
  'otherLoad',
];

function summarizeRows(records, corpora, contenderList) {
  const rows = [];
  for (const shape of Object.keys(corpora)) {
    for (const c of contenderList) {
      const all = records.filter((r) => r.corpus === shape && r.contender === c.id && !r.discarded);
      if (all.length === 0) continue;
      const ok = all.filter((r) => r.ok);
      const row = {
        corpus: shape,
        contender: c.id,
        label: c.label,
        runs: all.length,
        okRuns: ok.length,
        idealMs: corpora[shape].idealMs,
      };
      for (const key of FIGURES) row[key] = summarize(ok, key);
      if (ok.length) {
        row.brBytes = ok[0].brBytes;
        row.gzBytes = ok[0].gzBytes;
        row.brMismatches = Math.max(...ok.map((r) => r.brMismatches));
        row.brSplit = ok[0].brSplit;
        row.brSplitBytes = ok[0].brSplitBytes;
        row.brSplitReferenceBytes = ok[0].brSplitReferenceBytes;
        row.brSplitOver = Math.max(...ok.map((r) => r.brSplitOver));
        row.worstSplit = ok[0].worstSplit;
        row.siblingsSkipped = ok[0].siblingsSkipped;
      }
      row.errors = all.filter((r) => !r.ok).map((r) => r.error || r.failures.join('; '));
      rows.push(row);
    }
  }
  return rows;
}

// --split-runs alone: the split Brotli runs and their targets, written to
// bench/work/split.{json,md}.
function splitRunsAlone(args, sourceRoot, workRoot) {
  if (!commandExists('taskset')) throw new Error('the split runs need taskset (Debian package util-linux)');
  const bundle = buildCorpus('bundle', sourceRoot, path.join(workRoot, 'corpora', 'bundle'));
  const summary = { date: new Date().toISOString(), machine: machine() };
  summary.split = splitRuns(sourceRoot, workRoot, args.rounds || 3, bundle);
  summary.targets = evaluateTargets({ rows: [], corpora: {}, split: summary.split });
  const table = splitTable(summary.split);
  console.log(`\n${table}\n`);
  for (const line of report.targetLines(summary)) console.log(line);
  const dir = path.join(__dirname, 'work');
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'split.json'), `${JSON.stringify(summary, null, 2)}\n`);
  fs.writeFileSync(path.join(dir, 'split.md'), `${table}\n`);
  if (!summary.split.every((r) => r.ok)) {
    console.error('a split run failed its check');
    process.exit(1);
  }
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  setRetries(args.retries);
  if (args.splitRuns && !args.corpora && !args.contenders && !args.quick) {
    const workRoot = process.env.BENCH_WORK_DIR || path.join(os.tmpdir(), 'orvel-tamble-bench');
    return splitRunsAlone(args, path.join(ROOT, 'node_modules'), workRoot);
  }
  const shapes = args.corpora || (args.quick ? ['quick'] : ['small', 'bundle', 'tiny']);
  for (const s of shapes) if (!SHAPES[s]) throw new Error(`unknown corpus ${s} (${Object.keys(SHAPES).join(', ')})`);
  const rounds = args.rounds || (args.quick ? 1 : 3);
  const workRoot = process.env.BENCH_WORK_DIR || path.join(os.tmpdir(), 'orvel-tamble-bench');
  const sourceRoot = path.join(ROOT, 'node_modules');
  if (!fs.existsSync(sourceRoot)) throw new Error(`${sourceRoot} is missing: run npm ci first`);

  let list = contenders(args.addons);
  // The smoke test runs every tool once, at one pool size.
  if (args.quick && !args.contenders) list = list.filter((c) => !c.id.endsWith('-default'));
  if (args.contenders) {
    for (const id of args.contenders)
      if (!list.some((c) => c.id === id))
        throw new Error(`unknown contender ${id} (${list.map((c) => c.id).join(', ')})`);
    list = list.filter((c) => args.contenders.includes(c.id) || c.id.startsWith('tamble:'));
  }
  const notes = [];
  for (const c of list.filter((c) => c.skip)) {
    notes.push(`${c.label}: ${c.skip}`);
    console.log(`note: ${c.label}: ${c.skip}`);
  }
  const active = list.filter((c) => !c.skip);
  const info = machine();
  console.log(`machine: ${info.description}`);
  console.log(
    `rounds: ${rounds}; contenders: ${active.map((c) => c.label).join(', ')}; extensions: ${EXTENSIONS.join(' ')}`,
  );

  const corpora = {};
  const built = {};
  const records = [];
  for (const shape of shapes) {
    const corpus = buildCorpus(shape, sourceRoot, path.join(workRoot, 'corpora', shape));
    built[shape] = corpus;
    const ref = await reference(corpus, CPUS, path.join(workRoot, 'reference-cache'));
    const sizes = corpus.files.map((f) => f.size).sort((a, b) => b - a);
    ref.largest.tambleMs = await timeLargest(corpus, ref.largest.rel, workRoot);
    corpora[shape] = {
      about: corpus.about,
      files: corpus.files.length,
      bytes: corpus.bytes,
      largestFileBytes: sizes[0],
      largestBatchBytes: sizes.slice(0, IN_FLIGHT).reduce((a, b) => a + b, 0),
      brBytes: ref.brBytes,
      gzBytes: ref.gzBytes,
      referenceCpuMs: ref.brCpuMs + ref.gzCpuMs,
      largest: ref.largest,
      caption: `${corpus.files.length} files, ${(corpus.bytes / 1e6).toFixed(1)} MB`,
    };
    console.log(
      `\n${shape}: ${corpus.files.length} files, ${(corpus.bytes / 1e6).toFixed(1)} MB (${corpus.about}); ` +
        `zlib reference: ${((ref.brCpuMs + ref.gzCpuMs) / 1000).toFixed(1)} CPU-s on ${CPUS} threads; the largest file alone takes ${(ref.largest.ms / 1000).toFixed(2)} s with zlib, ${ref.largest.tambleMs == null ? '-' : (ref.largest.tambleMs / 1000).toFixed(2)} s with orvel-tamble`,
    );
    // Where one file is a large share of the work, it is timed again in
    // every round, alone and beside the rest, between the contenders' runs.
    const timed = { alone: [ref.largest.tambleMs], loaded: [], rest: [] };
    const weighs = shape !== 'quick' && CPUS > 1 && ref.largest.tambleMs != null && sizes[0] > corpus.bytes / CPUS / 2;
    for (let round = 1; round <= rounds; round++) {
      for (const c of active) records.push(...runCounted(c, corpus, ref, workRoot, round, args.keepWork));
      if (!weighs) continue;
      if (round > 1) timed.alone.push(await timeLargest(corpus, ref.largest.rel, workRoot));
      const loaded = await timeLargest(corpus, ref.largest.rel, workRoot, true);
      if (loaded) {
        timed.loaded.push(loaded.wallMs);
        timed.rest.push(loaded.restMs);
      }
      const last = timed.alone[timed.alone.length - 1];
      console.log(
        `  round ${round} the largest file        alone ${last == null ? '-' : (last / 1000).toFixed(2)} s, beside the rest ${loaded ? `${(loaded.wallMs / 1000).toFixed(2)} s (the rest on ${CPUS - 1} CPUs: ${(loaded.restMs / 1000).toFixed(2)} s)` : '-'}`,
      );
    }
    ref.largest.tambleMs = median(timed.alone);
    ref.largest.tambleRuns = timed.alone;
    ref.largest.loadedMs = median(timed.loaded);
    ref.largest.loadedRuns = timed.loaded;
    ref.largest.restRuns = timed.rest;
  }

  // No contender can beat the least CPU time any of them needed spread over
  // every CPU, nor the largest file's own encoding time.
  for (const [shape, corpus] of Object.entries(corpora)) {
    const cpu = records.filter((r) => r.corpus === shape && r.ok && !r.discarded).map((r) => r.cpuMs);
    corpus.cpuFloorMs = cpu.length ? Math.min(...cpu) / CPUS : 0;
    corpus.idealMs = Math.max(corpus.cpuFloorMs, Math.min(corpus.largest.ms, corpus.largest.tambleMs ?? Infinity));
  }
  const rows = summarizeRows(records, corpora, active);
  const summary = {
    date: new Date().toISOString(),
    machine: info,
    rounds,
    extensions: EXTENSIONS,
    inFlight: IN_FLIGHT,
    notes,
    corpora,
    rows,
  };
  // How the cost grows: in a full run, or asked for with --scaling.
  const partial = args.quick || args.corpora || args.contenders;
  const base = list.find((c) => c.id === 'tamble');
  if ((args.scaling ?? !partial) && base) {
    if (!commandExists('taskset')) throw new Error('the scaling runs need taskset (Debian package util-linux)');
    const tinyRows = rows
      .filter((r) => r.corpus === 'tiny')
      .map((r) => ({ ...r, files: corpora.tiny.files, bytes: corpora.tiny.bytes }));
    // The large tree only in a full run, unless asked for.
    const largeTreeBytes = (args.largeTreeGB ?? (partial ? 0 : 10)) * 1e9;
    const smallRows = rows
      .filter((r) => r.corpus === 'small')
      .map((r) => ({ ...r, files: corpora.small.files, bytes: corpora.small.bytes }));
    const scaling = await scalingRuns(
      base,
      sourceRoot,
      workRoot,
      args.scalingRounds,
      args.keepWork,
      tinyRows,
      largeTreeBytes,
    );
    records.push(...scaling.records);
    summary.scaling = {
      rounds: args.scalingRounds,
      cpus: scaling.cpus,
      size: scaling.size,
      large: scaling.large,
      small: smallRows.find((r) => r.contender === base.id && r.okRuns > 0) ?? null,
    };
    if (scaling.large && !scaling.large.ok && !scaling.large.skipped)
      records.push({ ...scaling.large, corpus: 'large-tree', contender: base.id });
  }
  // The split Brotli runs: in a full run, or asked for with --split-runs.
  if ((args.splitRuns ?? !partial) && built.bundle) {
    if (!commandExists('taskset')) throw new Error('the split runs need taskset (Debian package util-linux)');
    summary.split = splitRuns(sourceRoot, workRoot, rounds, built.bundle);
    for (const r of summary.split) if (!r.ok) records.push({ corpus: `split-${r.id}`, contender: 'tamble', ok: false });
  }
  summary.targets = evaluateTargets(summary);

  console.log(`\n${report.textTable(summary)}\n`);
  if (summary.scaling) console.log(`${charts.scalingTables(summary.scaling)}`);
  if (summary.split) console.log(`${splitTable(summary.split)}\n`);
  for (const line of report.targetLines(summary)) console.log(line);
  for (const note of notes) console.log(`note  ${note}`);

  // Only a full run (every corpus, every contender) replaces the published
  // results; anything narrower goes to bench/work/.
  const resultsDir = partial ? path.join(__dirname, 'work') : path.join(__dirname, 'results');
  const name = args.quick ? 'quick' : partial ? 'partial' : 'latest';
  fs.mkdirSync(resultsDir, { recursive: true });
  fs.writeFileSync(path.join(resultsDir, `${name}.json`), `${JSON.stringify({ ...summary, records }, null, 2)}\n`);
  fs.writeFileSync(path.join(resultsDir, `${name}.svg`), report.svgChart(summary));
  let markdown = `${report.markdownTable(summary)}\n`;
  if (summary.split) markdown += `\n${splitTable(summary.split)}\n`;
  if (summary.scaling) {
    fs.writeFileSync(path.join(resultsDir, `${name}-cpus.svg`), charts.cpuChart(summary.scaling, info));
    fs.writeFileSync(path.join(resultsDir, `${name}-size.svg`), charts.sizeChart(summary.scaling, info));
    markdown += `\n${charts.scalingTables(summary.scaling)}`;
  }
  fs.writeFileSync(path.join(resultsDir, `${name}.md`), markdown);
  console.log(
    `\nwritten: ${path.relative(ROOT, path.join(resultsDir, name))}.{json,svg,md}${summary.scaling ? `, ${name}-cpus.svg, ${name}-size.svg` : ''}`,
  );

  const failed = records.filter((r) => !r.ok && !r.discarded);
  if (failed.length) {
    console.error(`${failed.length} run(s) failed their checks`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(e.stack || e.message);
  process.exit(1);
});
