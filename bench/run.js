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
//
// Exits 1 when an output fails its decode check or a contender fails.

const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const util = require('node:util');

const { EXTENSIONS, SHAPES, buildCorpus, walk } = require('./lib/corpus');
const { reference } = require('./lib/reference');
const { verifyTree } = require('./lib/verify');
const { median, summarize } = require('./lib/stats');
const report = require('./lib/report');
const charts = require('./lib/charts');

const ROOT = path.join(__dirname, '..');
const CPUS = typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length;
// orvel-tamble keeps twice the CPUs of files in flight.
const IN_FLIGHT = 2 * CPUS;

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
  };
  if (args.rounds !== null && !(Number.isInteger(args.rounds) && args.rounds > 0))
    throw new Error('--rounds needs a positive integer');
  if (!(Number.isInteger(args.scalingRounds) && args.scalingRounds > 0))
    throw new Error('--scaling-rounds needs a positive integer');
  if (!(Number.isInteger(args.retries) && args.retries >= 0)) throw new Error('--retries needs a whole number');
  if (args.largeTreeGB !== null && !(args.largeTreeGB >= 0))
    throw new Error('--large-tree-gb needs a size in GB (0: none)');
  maxRetries = args.retries;
  return args;
}

function commandExists(name) {
  return spawnSync('sh', ['-c', `command -v ${name}`], { stdio: 'ignore' }).status === 0;
}

function firstLine(command, args) {
  const r = spawnSync(command, args, { encoding: 'utf8' });
  return r.status === 0 ? `${r.stdout}${r.stderr}`.trim().split('\n')[0] : null;
}

// The Brotli compiled into the addon, from its sources' version header.
function addonBrotli() {
  const header = fs.readFileSync(
    path.join(__dirname, '..', 'third_party', 'brotli', 'c', 'common', 'version.h'),
    'utf8',
  );
  const part = (name) => header.match(new RegExp(`#define BROTLI_VERSION_${name} (\\d+)`))[1];
  return `${part('MAJOR')}.${part('MINOR')}.${part('PATCH')}`;
}

function machine() {
  const cpu = os.cpus()[0];
  const libbrotli = addonBrotli();
  const libdeflate = firstLine('pkg-config', ['--modversion', 'libdeflate']);
  const info = {
    cpuModel: cpu ? cpu.model.trim() : 'unknown',
    availableCpus: CPUS,
    memoryGiB: Math.round(os.totalmem() / 2 ** 30),
    kernel: `${os.type()} ${os.release()}`,
    node: process.version,
    nodeBrotli: process.versions.brotli,
    nodeZlib: process.versions.zlib,
    libbrotli,
    libdeflate,
    brotliCommand: firstLine('brotli', ['--version']),
    gzipCommand: firstLine('gzip', ['--version']),
  };
  info.description = `${info.availableCpus} CPUs (${info.cpuModel}), ${info.memoryGiB} GiB, ${info.kernel}, Node ${info.node}`;
  return info;
}

// Where a build tool writes its output tree for the work copy `dir`.
function outputOf(dir) {
  return `${dir}.out`;
}

// The contenders, in the order they alternate in every round; `addons` are
// further builds of the addon, each run like orvel-tamble itself.
function contenders(addons) {
  const node = process.execPath;
  const withoutPool = { ...process.env };
  delete withoutPool.UV_THREADPOOL_SIZE;
  const shellMissing = ['brotli', 'gzip'].filter((t) => !commandExists(t));
  const timeCommand = fs.existsSync('/usr/bin/time') ? '/usr/bin/time' : null;
  const nodeScript = (name) => (dir, out) => [
    node,
    [path.join(__dirname, 'contenders', name), dir, out, EXTENSIONS.join(','), outputOf(dir)],
  ];
  const pools = (contender) => [
    { ...contender, id: `${contender.id}-default`, label: `${contender.label}, pool 4`, env: withoutPool },
    {
      ...contender,
      id: `${contender.id}-cpus`,
      label: `${contender.label}, pool ${CPUS}`,
      env: { ...process.env, UV_THREADPOOL_SIZE: String(CPUS) },
    },
  ];
  return [
    {
      id: 'tamble',
      label: 'orvel-tamble',
      inProcess: true,
      command: nodeScript('tamble.js'),
      env: process.env,
    },
    {
      id: 'tamble-progress',
      label: 'orvel-tamble, onProgress',
      inProcess: true,
      command: nodeScript('tamble.js'),
      env: { ...process.env, TAMBLE_BENCH_PROGRESS: '1' },
    },
    ...addons.map(({ name, file }) => ({
      id: `tamble:${name}`,
      label: `orvel-tamble ${name}`,
      inProcess: true,
      command: nodeScript('tamble.js'),
      env: { ...process.env, TAMBLE_BENCH_ADDON: file },
    })),
    {
      id: 'node-default',
      label: 'node zlib, pool 4',
      inProcess: true,
      command: nodeScript('node-zlib.js'),
      env: withoutPool,
    },
    {
      id: 'node-cpus',
      label: `node zlib, pool ${CPUS}`,
      inProcess: true,
      command: nodeScript('node-zlib.js'),
      env: { ...process.env, UV_THREADPOOL_SIZE: String(CPUS) },
    },
    {
      id: 'precompress',
      label: `precompress, pool ${CPUS} (its own)`,
      inProcess: true,
      command: nodeScript('precompress.mjs'),
      env: withoutPool,
    },
    ...pools({ id: 'gzipper', label: 'gzipper', inProcess: true, command: nodeScript('gzipper.js') }),
    // The build tools write a new tree (the corpus copied, then compressed)
    // and keep a sibling only where it pays.
    ...pools({
      id: 'vite',
      label: 'vite build',
      inProcess: true,
      command: nodeScript('vite.mjs'),
      output: true,
      keeps: 'smaller',
    }),
    ...pools({
      id: 'webpack',
      label: 'webpack',
      inProcess: true,
      command: nodeScript('webpack.js'),
      output: true,
      keeps: { minRatio: 0.8 },
    }),
    {
      id: 'shell',
      label: `find | xargs -P ${CPUS}`,
      inProcess: false,
      skip: shellMissing.length
        ? `skipped: ${shellMissing.join(' and ')} not installed (Debian packages brotli, gzip)`
        : null,
      // Enough calls per pass to keep every CPU busy to the end, few enough
      // that starting processes does not dominate tiny files.
      command: (dir, out, corpus) => {
        const perCall = String(Math.min(64, Math.max(1, Math.ceil(corpus.files.length / (4 * CPUS)))));
        const args = [path.join(__dirname, 'contenders', 'shell.sh'), dir, out, String(CPUS), perCall, ...EXTENSIONS];
        return timeCommand ? [timeCommand, ['-f', '%M %w %c', '-o', `${out}.time`, 'bash', ...args]] : ['bash', args];
      },
      env: process.env,
    },
  ];
}

// The figures of a shell run: wall time from the script's own clock, CPU
// time from its children's rusage (`times`), peak RSS of the largest single
// process from /usr/bin/time where it is installed.
function shellFigures(out) {
  const lines = fs.readFileSync(out, 'utf8').trim().split('\n');
  const [, start, end] = lines[0].split(' ');
  const seconds = (text) => {
    const m = /^(\d+)m([\d.]+)s$/.exec(text);
    return Number(m[1]) * 60 + Number(m[2]);
  };
  const [user, sys] = lines[2].trim().split(/\s+/).map(seconds);
  const figures = { wallMs: (Number(end) - Number(start)) * 1000, userMs: user * 1000, sysMs: sys * 1000 };
  if (fs.existsSync(`${out}.time`)) {
    const [rss, voluntary, involuntary] = fs
      .readFileSync(`${out}.time`, 'utf8')
      .trim()
      .split('\n')
      .pop()
      .split(' ')
      .map(Number);
    Object.assign(figures, { maxRssKB: rss, voluntaryCtx: voluntary, involuntaryCtx: involuntary });
  }
  return figures;
}

// Busy CPU time of the whole machine so far, in milliseconds (/proc/stat).
function machineBusyMs() {
  try {
    const fields = fs.readFileSync('/proc/stat', 'utf8').split('\n')[0].trim().split(/\s+/).slice(1).map(Number);
    const idle = fields[3] + fields[4];
    const total = fields.slice(0, 8).reduce((a, b) => a + b, 0);
    return ((total - idle) * 1000) / 100;
  } catch {
    return null;
  }
}

function freshCopy(master, work) {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(path.dirname(work), { recursive: true });
  const cp = spawnSync('cp', ['-a', master, work]);
  if (cp.status !== 0) fs.cpSync(master, work, { recursive: true });
  // No writeback of the copy may run during the measurement.
  spawnSync('sync');
}

// Runs one contender's command and notes how much CPU time the rest of the
// machine used meanwhile. `otherLoad(ownMs)`: that time less the contender's
// own, as a share of all CPUs over the run (null where /proc/stat is not
// readable).
function spawnMeasured(command, args, env, timeoutMs) {
  const busyBefore = machineBusyMs();
  const spawnedAt = process.hrtime.bigint();
  const child = spawnSync(command, args, {
    env,
    stdio: ['ignore', 'ignore', 'pipe'],
    encoding: 'utf8',
    timeout: timeoutMs,
  });
  const spawnWallMs = Number(process.hrtime.bigint() - spawnedAt) / 1e6;
  const busyAfter = machineBusyMs();
  const otherLoad = (ownMs) =>
    busyBefore === null || busyAfter === null
      ? null
      : Math.max(0, busyAfter - busyBefore - ownMs) / (spawnWallMs * CPUS);
  return { child, otherLoad };
}

function runOne(contender, corpus, ref, workRoot, round, keepWork) {
  const work = path.join(workRoot, 'work', `${corpus.shape}-${contender.id}`);
  const out = path.join(workRoot, 'work', `${corpus.shape}-${contender.id}.json`);
  fs.rmSync(out, { force: true });
  fs.rmSync(`${out}.time`, { force: true });
  freshCopy(corpus.dir, work);
  fs.rmSync(outputOf(work), { recursive: true, force: true });
  const [command, args] = contender.command(work, out, corpus);
  const { child, otherLoad } = spawnMeasured(command, args, contender.env, 30 * 60 * 1000);
  const record = { corpus: corpus.shape, contender: contender.id, round };
  if (child.status !== 0 || !fs.existsSync(out)) {
    record.ok = false;
    record.error = `exit ${child.status ?? child.signal}: ${(child.stderr || child.error?.message || '').trim().split('\n').slice(-5).join(' | ')}`;
    return record;
  }
  Object.assign(record, contender.inProcess ? JSON.parse(fs.readFileSync(out, 'utf8')) : shellFigures(out));
  record.cpuMs = record.userMs + record.sysMs;
  record.efficiency = record.cpuMs / (record.wallMs * (contender.cpus ?? CPUS));
  // The CPU time that other processes took from the machine while the
  // contender's process lived, as a share of all CPUs: a busy machine makes
  // a run's figures worth less.
  const load = otherLoad(record.processCpuMs ?? record.cpuMs);
  if (load !== null) record.otherLoad = load;
  const check = verifyTree(
    corpus.dir,
    contender.output ? outputOf(work) : work,
    corpus.files,
    ref.byRel,
    contender.keeps,
  );
  Object.assign(record, {
    ok: check.ok,
    brBytes: check.brBytes,
    gzBytes: check.gzBytes,
    brMismatches: check.brMismatches,
    firstBrMismatch: check.firstBrMismatch,
    failures: check.failures,
    failureCount: check.failureCount,
    siblingsSkipped: check.skipped,
  });
  if (!keepWork) {
    fs.rmSync(work, { recursive: true, force: true });
    fs.rmSync(outputOf(work), { recursive: true, force: true });
  }
  return record;
}

// orvel-tamble on the corpus's largest file alone, in a tree of its own: the
// least time any run of the addon over the corpus can take. With `rest`,
// the file is timed on one CPU while another orvel-tamble process
// compresses every other file of the corpus on the remaining CPUs: how long
// the largest file takes while the rest is being encoded too (they share the
// caches and the memory bus), the bound of a run over the whole corpus.
async function timeLargest(corpus, rel, workRoot, rest = false) {
  const script = path.join(__dirname, 'contenders', 'tamble.js');
  const dir = path.join(workRoot, 'work', `${corpus.shape}-largest`);
  const restDir = path.join(workRoot, 'work', `${corpus.shape}-rest`);
  const outs = [`${dir}.json`, `${restDir}.json`];
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  fs.copyFileSync(path.join(corpus.dir, rel), path.join(dir, path.basename(rel)));
  if (rest) {
    freshCopy(corpus.dir, restDir);
    fs.rmSync(path.join(restDir, rel));
  }
  spawnSync('sync');
  for (const out of outs) fs.rmSync(out, { force: true });
  const cpus = allowedCpus();
  const run = (target, out, cpuList) =>
    new Promise((resolve) => {
      const args = [script, target, out, EXTENSIONS.join(',')];
      const child = cpuList
        ? spawn('taskset', ['-c', cpuList.join(','), process.execPath, ...args], { stdio: 'ignore' })
        : spawn(process.execPath, args, { stdio: 'ignore' });
      child.on('error', () => resolve(null));
      child.on('exit', (code) =>
        resolve(code === 0 && fs.existsSync(out) ? JSON.parse(fs.readFileSync(out, 'utf8')) : null),
      );
    });
  const [figures, restFigures] = rest
    ? await Promise.all([run(dir, outs[0], cpus.slice(-1)), run(restDir, outs[1], cpus.slice(0, -1))])
    : [await run(dir, outs[0], null), null];
  for (const d of [dir, restDir]) fs.rmSync(d, { recursive: true, force: true });
  for (const out of outs) fs.rmSync(out, { force: true });
  if (rest) return figures && restFigures ? { wallMs: figures.wallMs, restMs: restFigures.wallMs } : null;
  return figures ? figures.wallMs : null;
}

// Share of all CPUs that other processes may take during a run before it is
// run again.
const BUSY_MACHINE = 0.15;
// At most this many runs again (--retries).
let maxRetries = 2;

// The CPUs this process may run on (its affinity), in order.
function allowedCpus() {
  const match = /^Cpus_allowed_list:\s*(\S+)/m.exec(fs.readFileSync('/proc/self/status', 'utf8'));
  const list = [];
  for (const part of match[1].split(',')) {
    const [lo, hi = lo] = part.split('-').map(Number);
    for (let cpu = lo; cpu <= hi; cpu++) list.push(cpu);
  }
  return list;
}

const CPU_STEPS = [...new Set([1, 2, 4, 8, CPUS].filter((n) => n <= CPUS))];
const SIZE_STEPS = [1000, 10000, 100000];

// How the cost grows: orvel-tamble (`base`, the plain contender) on `small`
// and `tiny` with 1, 2, 4, 8 and all CPUs (taskset), and on tiny trees of
// 1,000 to 100,000 files. Rounds alternate over the steps.
async function scalingRuns(base, sourceRoot, workRoot, rounds, keepWork, tinyRows, largeTreeBytes) {
  const records = [];
  const cpuList = allowedCpus();
  const withCpus = (n) => ({
    ...base,
    id: `tamble@${n}`,
    label: `orvel-tamble, ${n} CPU${n > 1 ? 's' : ''}`,
    cpus: n,
    command: (dir, out, corpus) => {
      const [command, commandArgs] = base.command(dir, out, corpus);
      return ['taskset', ['-c', cpuList.slice(0, n).join(','), command, ...commandArgs]];
    },
  });
  const prepare = async (shape) => {
    const corpus = buildCorpus(shape, sourceRoot, path.join(workRoot, 'corpora', shape));
    const ref = await reference(corpus, CPUS, path.join(workRoot, 'reference-cache'));
    return { corpus, ref };
  };
  const figures = (list) => {
    const ok = list.filter((r) => r.ok && !r.discarded);
    return {
      runs: list.filter((r) => !r.discarded).length,
      okRuns: ok.length,
      wallMs: summarize(ok, 'wallMs'),
      cpuMs: summarize(ok, 'cpuMs'),
      efficiency: summarize(ok, 'efficiency'),
      maxRssKB: summarize(ok, 'maxRssKB'),
      otherLoad: summarize(ok, 'otherLoad'),
    };
  };

  const cpus = [];
  let small = null;
  for (const shape of ['small', 'tiny']) {
    const { corpus, ref } = await prepare(shape);
    if (shape === 'small') small = { corpus, ref };
    console.log(`
scaling with the CPUs, ${shape}: ${CPU_STEPS.join(', ')} CPUs`);
    const mine = [];
    for (let round = 1; round <= rounds; round++) {
      for (const n of CPU_STEPS)
        mine.push(
          ...runCounted(withCpus(n), corpus, ref, workRoot, round, keepWork).map((r) => ({
            ...r,
            scaling: 'cpus',
            cpus: n,
          })),
        );
    }
    records.push(...mine);
    for (const n of CPU_STEPS)
      cpus.push({ corpus: shape, cpus: n, files: corpus.files.length, ...figures(mine.filter((r) => r.cpus === n)) });
  }

  const size = [];
  const sized = {};
  for (const count of SIZE_STEPS) sized[count] = await prepare(`tiny-${count}`);
  console.log(`
scaling with the tree, tiny shape: ${SIZE_STEPS.join(', ')} files, ${CPUS} CPUs`);
  const mine = [];
  for (let round = 1; round <= rounds; round++) {
    for (const count of SIZE_STEPS) {
      const { corpus, ref } = sized[count];
      mine.push(
        ...runCounted(base, corpus, ref, workRoot, round, keepWork).map((r) => ({
          ...r,
          scaling: 'size',
          files: count,
        })),
      );
    }
  }
  records.push(...mine);
  for (const count of SIZE_STEPS) {
    const { corpus } = sized[count];
    size.push({
      corpus: corpus.shape,
      files: count,
      bytes: corpus.bytes,
      ...figures(mine.filter((r) => r.files === count)),
    });
  }
  // The main run's tiny corpus (20,000 files of the same sequence) is one
  // more point.
  const tiny = tinyRows.find((r) => r.contender === base.id && r.okRuns > 0);
  if (tiny)
    size.push({
      corpus: 'tiny',
      files: tiny.files,
      bytes: tiny.bytes,
      runs: tiny.runs,
      okRuns: tiny.okRuns,
      wallMs: tiny.wallMs,
      cpuMs: tiny.cpuMs,
      efficiency: tiny.efficiency,
      maxRssKB: tiny.maxRssKB,
      otherLoad: tiny.otherLoad,
    });
  size.sort((a, b) => a.files - b.files);
  for (const row of size) row.perFileMs = row.wallMs ? row.wallMs.median / row.files : null;
  const large =
    largeTreeBytes > 0 ? largeTreeRun(base, small.corpus, small.ref, workRoot, keepWork, largeTreeBytes) : null;
  return { records, cpus, size, large };
}

// The large tree: copies of the small corpus side by side until the tree
// holds `totalBytes` in all, compressed once by orvel-tamble with every
// CPU. Built straight into the work directory (no second copy) and removed
// afterwards; skipped when the disk cannot hold it with its siblings twice
// over. Every copy is checked against the small corpus like any output.
function treeBytes(dir) {
  return walk(dir).reduce((sum, file) => sum + fs.statSync(file).size, 0);
}

// rm(1) removes a million files several times faster than fs.rmSync.
function removeTree(dir) {
  if (spawnSync('rm', ['-rf', '--', dir]).status !== 0) fs.rmSync(dir, { recursive: true, force: true });
}

function largeTreeRun(base, small, smallRef, workRoot, keepWork, totalBytes) {
  const perCopy = treeBytes(small.dir);
  const copies = Math.ceil(totalBytes / perCopy);
  const listed = small.bytes * copies;
  const bytes = perCopy * copies;
  const row = {
    copies,
    files: small.files.length * copies,
    bytes,
    label: `${(bytes / 1e9).toFixed(bytes >= 9.5e9 ? 0 : 1)} GB`,
    listedBytes: listed,
  };
  const work = path.join(workRoot, 'work', 'large-tree');
  removeTree(work);
  fs.mkdirSync(work, { recursive: true });
  const { bavail, bsize } = fs.statfsSync(work);
  const need = 2 * (row.bytes + listed);
  if (bavail * bsize < need) {
    row.skipped = `the disk has ${((bavail * bsize) / 1e9).toFixed(1)} GB free of the ${(need / 1e9).toFixed(1)} GB it needs`;
    console.log(`\nlarge tree: skipped, ${row.skipped}`);
    return row;
  }
  console.log(
    `\nlarge tree: ${copies} copies of small, ${row.files.toLocaleString('en-US')} listed files, ${(row.bytes / 1e9).toFixed(1)} GB in all, ${(listed / 1e9).toFixed(2)} GB listed, ${CPUS} CPUs`,
  );
  const name = (i) => `copy-${String(i).padStart(4, '0')}`;
  for (let i = 0; i < copies; i++) {
    const cp = spawnSync('cp', ['-a', small.dir, path.join(work, name(i))]);
    if (cp.status !== 0) throw new Error(`copying the large tree failed: ${cp.stderr}`);
  }
  spawnSync('sync');
  const out = `${work}.json`;
  fs.rmSync(out, { force: true });
  const [command, args] = base.command(work, out, { files: [] });
  const { child, otherLoad } = spawnMeasured(command, args, base.env, 6 * 60 * 60 * 1000);
  if (child.status !== 0 || !fs.existsSync(out)) {
    row.ok = false;
    row.error = `exit ${child.status ?? child.signal}: ${(child.stderr || '').trim().split('\n').slice(-3).join(' | ')}`;
  } else {
    Object.assign(row, JSON.parse(fs.readFileSync(out, 'utf8')));
    row.cpuMs = row.userMs + row.sysMs;
    row.efficiency = row.cpuMs / (row.wallMs * CPUS);
    const load = otherLoad(row.processCpuMs ?? row.cpuMs);
    if (load !== null) row.otherLoad = load;
    row.failureCount = 0;
    row.brMismatches = 0;
    row.failures = [];
    for (let i = 0; i < copies; i++) {
      const check = verifyTree(small.dir, path.join(work, name(i)), small.files, smallRef.byRel);
      row.failureCount += check.failureCount;
      row.brMismatches += check.brMismatches;
      if (row.failures.length < 5)
        row.failures.push(...check.failures.slice(0, 5 - row.failures.length).map((f) => `${name(i)}/${f}`));
    }
    row.ok = row.failureCount === 0;
  }
  fs.rmSync(out, { force: true });
  if (!keepWork) removeTree(work);
  const state = row.ok ? 'ok' : `FAILED ${row.error || row.failures.join('; ')}`;
  console.log(
    `  large tree wall ${row.wallMs ? (row.wallMs / 1000).toFixed(1) : '-'} s, CPU ${row.cpuMs ? (row.cpuMs / 1000).toFixed(0) : '-'} s, peak RSS ${row.maxRssKB ? (row.maxRssKB / 1024).toFixed(0) : '-'} MB  ${state}`,
  );
  return row;
}

// One round of one contender: a run during which other processes took much
// of the machine is run again (twice at most) and the quietest one counts.
// Returns every run, the others marked discarded.
function runCounted(c, corpus, ref, workRoot, round, keepWork) {
  const records = [];
  let r = runOne(c, corpus, ref, workRoot, round, keepWork);
  for (let retry = 0; retry < maxRetries && r.ok && r.otherLoad > BUSY_MACHINE; retry++) {
    console.log(`  round ${round} ${c.label.padEnd(22)} other load ${(r.otherLoad * 100).toFixed(0)}%: run again`);
    const again = runOne(c, corpus, ref, workRoot, round, keepWork);
    const quieter = !again.ok || again.otherLoad < r.otherLoad ? again : r;
    records.push({ ...(quieter === again ? r : again), discarded: true });
    r = quieter;
  }
  records.push(r);
  const state = r.ok ? 'ok' : `FAILED ${r.error || `${r.failureCount} checks: ${r.failures.slice(0, 3).join('; ')}`}`;
  const other = r.otherLoad != null ? `, other load ${(r.otherLoad * 100).toFixed(0)}%` : '';
  const figures =
    r.wallMs != null
      ? ` wall ${(r.wallMs / 1000).toFixed(2)} s, CPU ${(r.cpuMs / 1000).toFixed(1)} s, eff ${r.efficiency.toFixed(2)}${other}`
      : '';
  console.log(`  round ${round} ${c.label.padEnd(22)}${figures}  ${state}`);
  return records;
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
        row.siblingsSkipped = ok[0].siblingsSkipped;
      }
      row.errors = all.filter((r) => !r.ok).map((r) => r.error || r.failures.join('; '));
      rows.push(row);
    }
  }
  return rows;
}

// Why a time target cannot be met, when it lies below the corpus's bound.
function boundNote(targetMs, corpus) {
  const cpuFloorMs = corpus.cpuFloorMs ?? 0;
  const largestMs = corpus.largest?.loadedMs ?? corpus.largest?.tambleMs ?? 0;
  const secs = (ms) => `${(ms / 1000).toFixed(2)} s`;
  if (largestMs >= cpuFloorMs && largestMs > targetMs) {
    const which = corpus.largest.loadedMs ? 'the largest file beside the rest of the corpus' : 'the largest file alone';
    return `; bound: the target is ${secs(targetMs)}, below ${which} (${secs(largestMs)})`;
  }
  if (cpuFloorMs > targetMs)
    return `; bound: the target is ${secs(targetMs)}, below the least CPU time of any contender over ${CPUS} CPUs (${secs(cpuFloorMs)})`;
  return '';
}

// The targets, for orvel-tamble and for every other build of it (--addon).
function evaluateTargets(rows, corpora) {
  const targets = [];
  const get = (corpus, id) => rows.find((r) => r.corpus === corpus && r.contender === id && r.okRuns > 0);
  const ids = [...new Set(rows.filter((r) => r.contender.startsWith('tamble')).map((r) => r.contender))];
  for (const id of ids) {
    const who = ids.length > 1 ? `${rows.find((r) => r.contender === id).label}, ` : '';
    for (const row of rows.filter((r) => r.contender === id && r.okRuns > 0)) {
      // The fastest of everything that is not a build of orvel-tamble.
      const others = rows.filter((r) => r.corpus === row.corpus && !r.contender.startsWith('tamble') && r.okRuns > 0);
      if (!others.length) continue;
      const fastest = others.reduce((a, b) => (b.wallMs.median < a.wallMs.median ? b : a));
      const limit = row.corpus === 'tiny' ? 0.95 : 0.85;
      const ratio = row.wallMs.median / fastest.wallMs.median;
      targets.push({
        name: `${who}${row.corpus}: wall <= ${limit}x the fastest other contender`,
        met: row.corpus === 'quick' ? null : ratio <= limit,
        detail:
          `${ratio.toFixed(2)}x (${(row.wallMs.median / 1000).toFixed(2)} s vs ${fastest.label} ${(fastest.wallMs.median / 1000).toFixed(2)} s)` +
          // Where the target lies below what no run can undercut (the least
          // CPU time of any contender spread over every CPU, or the largest
          // file alone), say which bound it is.
          boundNote(limit * fastest.wallMs.median, corpora[row.corpus]),
      });
      // Peak RSS against the fastest contender that runs in Node.
      const node = others.filter((r) => r.contender !== 'shell');
      if (node.length && row.maxRssKB) {
        const fastestNode = node.reduce((a, b) => (b.wallMs.median < a.wallMs.median ? b : a));
        targets.push({
          name: `${who}${row.corpus}: peak RSS <= the fastest Node contender's`,
          met: row.corpus === 'quick' ? null : row.maxRssKB.median <= fastestNode.maxRssKB.median,
          detail: `${(row.maxRssKB.median / 1024).toFixed(0)} MB vs ${fastestNode.label} ${(fastestNode.maxRssKB.median / 1024).toFixed(0)} MB`,
        });
      }
    }
    for (const shape of ['small', 'tiny', 'quick']) {
      const row = get(shape, id);
      if (!row) continue;
      targets.push({
        name: `${who}${shape}: parallel efficiency >= 0.90`,
        met: shape === 'quick' ? null : row.efficiency.median >= 0.9,
        detail: `${row.efficiency.median.toFixed(2)} (wall ${(row.wallMs.median / 1000).toFixed(2)} s, ideal ${(row.idealMs / 1000).toFixed(2)} s)`,
      });
    }
    const bundle = get('bundle', id);
    if (bundle) {
      const largest = corpora.bundle.largest;
      // The addon's own time for that file where it was measured (its
      // Brotli differs from Node's), else Node's.
      const alone = largest.tambleMs ?? largest.ms;
      const ratio = bundle.wallMs.median / alone;
      const loaded = largest.loadedMs;
      targets.push({
        name: `${who}bundle: wall <= 1.05x the largest file's own encoding time`,
        met: ratio <= 1.05,
        detail:
          `${ratio.toFixed(2)}x: ${largest.rel} alone takes ${(alone / 1000).toFixed(2)} s with orvel-tamble (${(largest.ms / 1000).toFixed(2)} s with zlib), the wall ${(bundle.wallMs.median / 1000).toFixed(2)} s (efficiency ${bundle.efficiency.median.toFixed(2)}, ideal ${(corpora.bundle.idealMs / 1000).toFixed(2)} s)` +
          (loaded
            ? `; beside the rest of the corpus that file takes ${(loaded / 1000).toFixed(2)} s (${(loaded / alone).toFixed(2)}x alone), and the wall is ${(bundle.wallMs.median / loaded).toFixed(2)}x that`
            : ''),
      });
    }
    for (const row of rows.filter((r) => r.contender === id && r.okRuns > 0)) {
      targets.push({
        name: `${who}${row.corpus}: event-loop delay p99 <= 5 ms, runTambler returns < 1 ms`,
        met: row.loopDelayP99Ms.max <= 5 && row.returnMs.median < 1,
        detail: `p99 worst ${row.loopDelayP99Ms.max.toFixed(2)} ms, max worst ${row.loopDelayMaxMs.max.toFixed(2)} ms; returns in ${row.returnMs.median.toFixed(3)} ms (worst ${row.returnMs.max.toFixed(3)})`,
      });
      const ref = corpora[row.corpus];
      targets.push({
        name: `${who}${row.corpus}: gzip total smaller than zlib level 9`,
        met: row.gzBytes < ref.gzBytes,
        detail: `${row.gzBytes.toLocaleString('en-US')} vs ${ref.gzBytes.toLocaleString('en-US')} bytes (${(((row.gzBytes - ref.gzBytes) / ref.gzBytes) * 100).toFixed(2)}%)`,
      });
      targets.push({
        name: `${who}${row.corpus}: Brotli bytes identical to zlib.brotliCompressSync (q11, lgwin 22, generic)`,
        met: row.brMismatches === 0 && row.brBytes === ref.brBytes,
        detail: `${row.brMismatches} of ${ref.files} files differ; ${row.brBytes.toLocaleString('en-US')} vs ${ref.brBytes.toLocaleString('en-US')} bytes`,
      });
      const growth = row.maxRssKB.median - row.rssBeforeKB.median;
      targets.push({
        name: `${who}${row.corpus}: peak RSS against the ${IN_FLIGHT} largest files`,
        met: null,
        detail: `peak ${(row.maxRssKB.median / 1024).toFixed(0)} MB, ${(growth / 1024).toFixed(0)} MB above the ${(row.rssBeforeKB.median / 1024).toFixed(0)} MB before the run; the ${IN_FLIGHT} largest files hold ${(ref.largestBatchBytes / 2 ** 20).toFixed(1)} MB`,
      });
    }
  }
  return targets;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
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
  const records = [];
  for (const shape of shapes) {
    const corpus = buildCorpus(shape, sourceRoot, path.join(workRoot, 'corpora', shape));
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
  summary.targets = evaluateTargets(rows, corpora);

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
    if (scaling.large && !scaling.large.skipped) {
      if (!scaling.large.ok) records.push({ ...scaling.large, corpus: 'large-tree', contender: base.id });
      const perMB = (wallMs, bytes) => wallMs / (bytes / 1e6);
      const small = summary.scaling.small;
      const ratio =
        scaling.large.ok && small
          ? perMB(scaling.large.wallMs, scaling.large.listedBytes) / perMB(small.wallMs.median, small.bytes)
          : null;
      summary.targets.push({
        name: `${scaling.large.label} tree: the cost per MB stays flat`,
        met: null,
        detail: scaling.large.ok
          ? `${perMB(scaling.large.wallMs, scaling.large.listedBytes).toFixed(1)} ms per listed MB${ratio ? ` (${ratio.toFixed(2)}x the small corpus's)` : ''}, peak ${(scaling.large.maxRssKB / 1024).toFixed(0)} MB`
          : 'the run failed',
      });
    }
    for (const row of scaling.cpus) {
      summary.targets.push({
        name: `${row.corpus}, ${row.cpus} CPU${row.cpus > 1 ? 's' : ''}: parallel efficiency >= 0.85`,
        met: row.efficiency ? row.efficiency.median >= 0.85 : false,
        detail: row.efficiency
          ? `${row.efficiency.median.toFixed(2)} (wall ${(row.wallMs.median / 1000).toFixed(2)} s)`
          : 'no run passed its check',
      });
    }
    const perFile = scaling.size.filter((r) => r.perFileMs != null);
    if (perFile.length > 1) {
      const least = Math.min(...perFile.map((r) => r.perFileMs));
      summary.targets.push({
        name: 'tiny trees: the cost per file stays flat',
        met: null,
        detail: perFile
          .map(
            (r) =>
              `${r.files.toLocaleString('en-US')} files ${r.perFileMs.toFixed(3)} ms (${(r.perFileMs / least).toFixed(2)}x), peak ${r.maxRssKB ? (r.maxRssKB.median / 1024).toFixed(0) : '-'} MB`,
          )
          .join('; '),
      });
    }
  }

  console.log(`\n${report.textTable(summary)}\n`);
  if (summary.scaling) console.log(`${charts.scalingTables(summary.scaling)}`);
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
