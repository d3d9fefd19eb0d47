'use strict';
// One measured run of one contender on a fresh copy, its output checked;
// a run on a busy machine run again; the largest file of a corpus timed
// alone and beside the rest.

const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const { EXTENSIONS } = require('./corpus');
const { verifyTree } = require('./verify');
const { CPUS, machineBusyMs, allowedCpus } = require('./machine');
const { outputOf, shellFigures } = require('./contenders');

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
    contender.splitsAbove ?? null,
  );
  Object.assign(record, {
    ok: check.ok,
    brBytes: check.brBytes,
    gzBytes: check.gzBytes,
    brMismatches: check.brMismatches,
    firstBrMismatch: check.firstBrMismatch,
    brSplit: check.brSplit,
    brSplitBytes: check.brSplitBytes,
    brSplitReferenceBytes: check.brSplitReferenceBytes,
    brSplitOver: check.brSplitOver,
    worstSplit: check.worstSplit,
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
// least time any run of the addon over the corpus can take (a file over
// 1 MiB split, as the plain contender splits it). With `rest`, the file is
// timed on one CPU while another orvel-tamble process compresses every other
// file of the corpus on the remaining CPUs, every stream whole: how long the
// largest file takes while the rest is being encoded too (they share the
// caches and the memory bus), the bound of a run that splits nothing.
async function timeLargest(corpus, rel, workRoot, rest = false) {
  const script = path.join(__dirname, '..', 'contenders', 'tamble.js');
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
  const env = rest ? { ...process.env, TAMBLE_BENCH_SPLIT: '0' } : process.env;
  const run = (target, out, cpuList) =>
    new Promise((resolve) => {
      const args = [script, target, out, EXTENSIONS.join(',')];
      const child = cpuList
        ? spawn('taskset', ['-c', cpuList.join(','), process.execPath, ...args], { stdio: 'ignore', env })
        : spawn(process.execPath, args, { stdio: 'ignore', env });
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

function setRetries(retries) {
  maxRetries = retries;
}

module.exports = { freshCopy, spawnMeasured, runOne, timeLargest, runCounted, setRetries };
