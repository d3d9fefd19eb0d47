'use strict';
// The scaling runs: orvel-tamble alone with more and more CPUs, on trees of
// more and more files, and on one large tree.

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const { buildCorpus, walk } = require('./corpus');
const { reference } = require('./reference');
const { verifyTree } = require('./verify');
const { summarize } = require('./stats');
const { CPUS, allowedCpus } = require('./machine');
const { spawnMeasured, runCounted } = require('./rounds');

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

module.exports = { scalingRuns };
