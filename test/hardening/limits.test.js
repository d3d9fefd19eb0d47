'use strict';
// Limits of a small container: threads that cannot be started, a CPU quota,
// memory that a cgroup or RLIMIT_AS bounds.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { readableCopy } = require('../support/other-user.js');
const { overrideEnv } = require('../support/addon-override.js');
const { prebuiltPath } = require('../../lib/native/choose-binary.js');

const {
  fixtures,
  packageRoot,
  text,
  makeTree,
  removeTree,
  tempDir,
  checkSiblings,
  spawnChild,
  reports,
  fileErrors,
  crashPattern,
  isRoot,
  underSanitizer,
  makeCgroup,
  memoryCgroupAndTree,
  inCgroup,
} = require('./fixtures/helpers.js');

// RLIMIT_NPROC counts every thread of the user's, in every process: the
// load fixture runs as a user of its own, which no other process is (not
// nobody, whom other tests run as at the same time), so that the limit counts
// this child's threads alone.
const kLoner = 2_000_000_000 + (process.pid % 100_000_000);

// Runs the load fixture as that user with these prlimit options, from
// `copy`, which any user may read.
function loadAlone(copy, limits, dir, timeout) {
  return spawnChild(
    'setpriv',
    [
      `--reuid=${kLoner}`,
      `--regid=${kLoner}`,
      '--clear-groups',
      'prlimit',
      ...limits,
      copy.node,
      path.join(copy.dir, path.relative(packageRoot, fixtures), 'load-under-limit.js'),
      dir,
    ],
    { timeout, cwd: copy.dir, env: { ...copy.env, NO_COLOR: '1' } },
  );
}

describe('thread limit', () => {
  // From too few threads for any pool to enough for all: each limit either
  // fails the load with nothing left running, or loads with fewer threads
  // and runs. A hang is the fault (asio::thread_pool joined its threads
  // forever when a later one failed).
  it(
    'require() fails cleanly or loads with fewer threads, and never hangs',
    { skip: !isRoot() && 'needs root for setpriv' },
    async (t) => {
      const dir = makeTree({ 'a.js': text(3_000), 'b.js': text(5_000, 2) });
      fs.chownSync(dir, kLoner, kLoner);
      t.after(() => removeTree(dir));
      const copy = readableCopy(t, ['test/hardening/fixtures', 'test/support']);
      const outcomes = new Set();
      for (let nproc = 8; nproc <= 36; nproc += 2) {
        // The timeout only tells a hang, however slow a loaded machine is.
        const child = await loadAlone(copy, [`--nproc=${nproc}`], dir, 300_000);
        const lines = reports(child.stdout);
        if (!lines.includes('started')) continue; // Node.js itself could not start
        const shown = `nproc ${nproc}: ${JSON.stringify(lines)} ${child.stderr}`;
        const failed = /^load failed Failed to start the runtime: .* (\d+) (\d+)$/.exec(lines[1] ?? '');
        if (failed) {
          assert.equal(failed[2], failed[1], `threads left running: ${shown}`);
          outcomes.add('failed');
        } else {
          assert.match(lines[1] ?? '', /^loaded \d+$/, shown);
          assert.deepEqual([lines[0], lines[2]], ['started', 'fulfilled undefined'], shown);
          assert.deepEqual(checkSiblings(dir), { br: 2, gz: 2, temporaries: [] });
          outcomes.add('loaded');
        }
        assert.equal(child.status, 0, shown);
      }
      assert.deepEqual([...outcomes].sort(), ['failed', 'loaded']);
    },
  );
});

// A child cgroup of our own in the v1 cpu hierarchy, or the reason there
// cannot be one here.
function makeCpuCgroup(quotaUs, periodUs) {
  return makeCgroup('cpu', { 'cpu.cfs_period_us': periodUs, 'cpu.cfs_quota_us': quotaUs });
}

describe('CPU quota', () => {
  // One CPU's worth: one worker, two I/O threads and one encoder, whatever
  // the machine's cores.
  it('a cgroup v1 quota of one CPU sizes the runtime for one CPU', async (t) => {
    const cgroup = makeCpuCgroup(100_000, 100_000);
    if (cgroup.skip) {
      t.skip(cgroup.skip);
      return;
    }
    const dir = makeTree({ 'a.js': text(3_000) });
    t.after(() => {
      removeTree(dir);
      cgroup.remove();
    });
    const child = await spawnChild(
      'sh',
      inCgroup(cgroup.dir, [process.execPath, path.join(fixtures, 'load-under-limit.js'), dir]),
      { env: { NO_COLOR: '1' } },
    );
    assert.deepEqual(reports(child.stdout), ['started', 'loaded 4', 'fulfilled undefined'], child.stderr);
  });
});

const kMiB = 1024 * 1024;
const OOM = /^Io\(Os \{ code: 12, kind: OutOfMemory, /;

function sparseFile(file, size) {
  const fd = fs.openSync(file, 'w');
  fs.ftruncateSync(fd, size);
  fs.closeSync(fd);
}

describe('memory budget', { skip: underSanitizer() && 'the sanitizers reserve address space of their own' }, () => {
  // Each row: the cgroup's limit, a tree maker (returning the number of
  // files that must fail), and the options. Without the budget the first
  // row read 8 GiB of holes into memory, and the second kept twice the CPUs
  // of files and streams in flight: the kernel killed the process.
  const windowFiles = 2 * os.availableParallelism();
  const cases = [
    [
      'an 8 GiB sparse file under 1 GiB fails alone',
      1024 * kMiB,
      (dir) => {
        sparseFile(path.join(dir, 'holes.js'), 8 * 1024 * kMiB);
        for (let i = 0; i < 6; i += 1) fs.writeFileSync(path.join(dir, `s${i}.js`), text(20_000, i));
        return { failed: 1, whole: 6 };
      },
      { brotli: true, gzip: true },
    ],
    // Files sized so that a window of them and their streams is well over
    // the limit, whatever the number of CPUs.
    [
      `${windowFiles + 2} files that only fit a few at a time under 768 MiB`,
      768 * kMiB,
      (dir) => {
        const size = Math.round((1.6 * 768 * kMiB) / (2 * windowFiles));
        const bytes = crypto.randomFillSync(Buffer.allocUnsafe(size));
        for (let i = 0; i < windowFiles + 2; i += 1) fs.writeFileSync(path.join(dir, `b${i}.js`), bytes);
        return { failed: 0, whole: windowFiles + 2 };
      },
      { brotli: false, gzip: true },
    ],
  ];
  for (const [name, limit, fill, options] of cases) {
    it(
      `${name}, the process alive and every other sibling whole`,
      { skip: !isRoot() && 'needs root for a cgroup' },
      async (t) => {
        const made = memoryCgroupAndTree(t, limit);
        if (!made) return;
        const { cgroup, dir } = made;
        const { failed, whole } = fill(dir);
        const config = JSON.stringify({ runs: [{ dir, options: { fileExtensions: ['.js'], ...options } }] });
        const child = await spawnChild(
          'sh',
          inCgroup(cgroup.dir, [process.execPath, path.join(fixtures, 'run.js'), config]),
          { env: { NO_COLOR: '1' } },
        );
        assert.equal(child.signal, null, `killed: ${child.stderr}`);
        assert.doesNotMatch(child.stderr, crashPattern);
        assert.deepEqual(reports(child.stdout), ['settled 0 fulfilled undefined', 'done'], child.stderr);
        for (const [type, on] of [
          ['Brotli', options.brotli],
          ['Gzip', options.gzip],
        ]) {
          const errors = fileErrors(child.stdout, type);
          assert.equal(errors.length, on ? failed : 0, errors.join('\n'));
          for (const error of errors) assert.match(error, OOM);
        }
        assert.deepEqual(checkSiblings(dir), {
          br: options.brotli ? whole : 0,
          gz: options.gzip ? whole : 0,
          temporaries: [],
        });
      },
    );
  }

  // Runs run-after-limit.js over `dirs` at once, the limit of the address
  // space set once the runtime's threads have their heaps, `headroom` above
  // what is then mapped.
  async function runAfterLimit(t, dirs, options, headroom) {
    const warmUp = makeTree(
      Object.fromEntries(Array.from({ length: 4 * windowFiles }, (_, i) => [`w${i}.js`, text(5_000, i)])),
    );
    t.after(() => removeTree(warmUp));
    let limited = null;
    const child = await spawnChild(
      process.execPath,
      [path.join(fixtures, 'run-after-limit.js'), warmUp, dirs[0], JSON.stringify(options), ...dirs.slice(1)],
      {
        env: { NO_COLOR: '1' },
        onStdout(out, running) {
          if (limited !== null || !reports(out).includes('ready')) return;
          const mapped =
            Number(/VmSize:\s*(\d+) kB/.exec(fs.readFileSync(`/proc/${running.pid}/status`, 'utf8'))[1]) * 1024;
          limited = spawnSync('prlimit', ['--pid', String(running.pid), `--as=${mapped + headroom}`], {
            encoding: 'utf8',
          });
          running.stdin.write('go\n');
        },
      },
    );
    assert.equal(limited?.status, 0, limited?.stderr);
    assert.equal(child.status, 0, `exit ${child.status} ${child.signal}: ${child.stderr}`);
    assert.doesNotMatch(child.stderr, crashPattern);
    return child;
  }

  // Under RLIMIT_AS a failed allocation returns NULL, where Brotli 1.0.9
  // calls exit(): the process ended with status 1 and no word. 230 MiB
  // above what is mapped: too little for the big file's encoder (about 150
  // MiB beside the margin), enough for the rest even when the process maps
  // another 128 MiB before the run starts (heaps of threads that had none).
  it('under RLIMIT_AS a file whose encoder cannot have its memory fails alone', async (t) => {
    const files = { 'big.js': text(20 * kMiB, 9) };
    for (let i = 0; i < 8; i += 1) files[`s${i}.js`] = text(20_000, i);
    const dir = makeTree(files);
    t.after(() => removeTree(dir));
    const child = await runAfterLimit(t, [dir], { gzip: false }, 230 * kMiB);
    assert.deepEqual(reports(child.stdout), ['ready', 'fulfilled undefined', 'done'], child.stderr);
    const errors = fileErrors(child.stdout, 'Brotli');
    assert.equal(errors.length, 1, errors.join('\n'));
    assert.match(errors[0], OOM);
    assert.deepEqual(checkSiblings(dir), { br: 8, gz: 0, temporaries: [] });
  });

  // Two runs of one process, one file each that fits the budget alone and
  // not twice: each run budgeted from the same free memory, and the second
  // file's memory could not be had (its file failed, or its encoder's fault
  // ended the run). Sharing one admission, the second waits for the first.
  // Each file takes about 264 MiB of address space, 512 MiB are left: one
  // fits the budget even when the process maps another 128 MiB first.
  it('two runs side by side share one budget and both finish', async (t) => {
    const headroom = 512 * kMiB;
    const size = 128 * kMiB;
    // Random bytes: what the estimate counts is the address space, and
    // level 9 takes little time over bytes it finds no match in.
    const bytes = crypto.randomFillSync(Buffer.allocUnsafe(size));
    const dirs = [makeTree({ 'one.js': bytes }), makeTree({ 'two.js': bytes })];
    t.after(() => dirs.forEach(removeTree));
    const child = await runAfterLimit(t, dirs, { brotli: false }, headroom);
    assert.deepEqual(
      reports(child.stdout),
      ['ready', 'fulfilled undefined', 'fulfilled undefined', 'done'],
      child.stdout.slice(0, 2000),
    );
    assert.deepEqual(fileErrors(child.stdout, 'Gzip'), []);
    for (const dir of dirs) assert.deepEqual(checkSiblings(dir), { br: 0, gz: 1, temporaries: [] });
  });
});

// The first CPU this process may use, for a child pinned to one.
function firstCpu() {
  const list = /Cpus_allowed_list:\s*(\d+)/.exec(fs.readFileSync('/proc/self/status', 'utf8'));
  return list ? list[1] : '0';
}

describe(
  'address-space limit after load',
  { skip: underSanitizer() && 'the sanitizers map memory of their own' },
  () => {
    // Loaded with dlopen(), the module's thread-local storage was allocated at
    // a thread's first access to it; under a limit lowered after the load,
    // that allocation failed and the loader ended the process with status 127
    // ("cannot allocate memory for thread-local data"). Here the runtime's
    // threads are held off until the limit stands (SCHED_FIFO on one CPU
    // behind a busy JavaScript thread), and the limit leaves no address space
    // at all: a thread that had not taken its storage by the end of the load
    // cannot take it afterwards.
    const realTime = spawnSync('chrt', ['-f', '1', 'true']).status === 0;
    it(
      'a limit at the mapped size set right after require() ends no thread of ours',
      { skip: !realTime && 'needs SCHED_FIFO (chrt -f)' },
      async (t) => {
        // The portable build links its C++ runtime statically: its storage
        // is the module's own. Checked where one was built (npm run prebuilds).
        const prebuilt = prebuiltPath(packageRoot, 'linux', process.arch);
        const builds = [['the build the package loads', {}]];
        if (fs.existsSync(prebuilt)) builds.push(['the prebuilt binary', overrideEnv(prebuilt)]);
        else t.diagnostic(`no ${path.relative(packageRoot, prebuilt)} to check`);
        for (const [build, env] of builds) await holdAfterLoad(t, build, env);
      },
    );

    async function holdAfterLoad(t, build, env) {
      const flag = path.join(tempDir(), 'limited');
      fs.writeFileSync(flag, '');
      t.after(() => removeTree(path.dirname(flag)));
      const limits = [];
      const child = await spawnChild(
        'chrt',
        [
          '-f',
          '1',
          'taskset',
          '-c',
          firstCpu(),
          process.execPath,
          '--jitless',
          '--single-threaded-gc',
          '--expose-gc',
          path.join(fixtures, 'hold-after-load.js'),
          flag,
        ],
        {
          env: { NO_COLOR: '1', ...env },
          timeout: 60_000,
          onStdout(out, running) {
            const step = ['loaded', 'idled'].indexOf(reports(out).at(-1));
            if (step !== limits.length) return;
            const status = fs.readFileSync(`/proc/${running.pid}/status`, 'utf8');
            const mapped = Number(/VmSize:\s*(\d+) kB/.exec(status)[1]) * 1024;
            // The soft limit only, so that it can be lifted again.
            const soft = step === 0 ? mapped : 'unlimited';
            limits.push(spawnSync('prlimit', ['--pid', String(running.pid), `--as=${soft}:`], { encoding: 'utf8' }));
            fs.appendFileSync(flag, 'x');
          },
        },
      );
      for (const limited of limits) assert.equal(limited.status, 0, limited.stderr);
      assert.doesNotMatch(child.stderr, /thread-local/, build);
      assert.equal(child.status, 0, `${build}: exit ${child.status} ${child.signal}: ${child.stderr}`);
      assert.deepEqual(reports(child.stdout), ['loaded', 'limited', 'idled'], build);
    }
  },
);
