'use strict';
// Limits of a small container: threads that cannot be started, a CPU quota.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const {
  fixtures, text, makeTree, removeTree, checkSiblings, spawnChild, reports, isRoot,
} = require('./fixtures/helpers.js');

const kNobody = 65534;

// Runs the load fixture as nobody with these prlimit options, so that the
// limit counts this child's threads alone.
function loadAsNobody(limits, dir, timeout = 60_000) {
  return spawnChild('setpriv', [`--reuid=${kNobody}`, `--regid=${kNobody}`, '--clear-groups', 'prlimit', ...limits,
    process.execPath, path.join(fixtures, 'load-under-limit.js'), dir], { timeout, env: { NO_COLOR: '1' } });
}

describe('thread limit', () => {
  // From too few threads for any pool to enough for all: each limit either
  // fails the load with nothing left running, or loads with fewer threads
  // and runs. A hang is the fault (asio::thread_pool joined its threads
  // forever when a later one failed).
  it('require() fails cleanly or loads with fewer threads, and never hangs', { skip: !isRoot() && 'needs root for setpriv' }, async (t) => {
    const dir = makeTree({ 'a.js': text(3_000), 'b.js': text(5_000, 2) });
    fs.chownSync(dir, kNobody, kNobody);
    t.after(() => removeTree(dir));
    const outcomes = new Set();
    for (let nproc = 8; nproc <= 36; nproc += 2) {
      const child = await loadAsNobody([`--nproc=${nproc}`], dir, 30_000);
      const lines = reports(child.stdout);
      if (!lines.includes('started')) continue;  // Node.js itself could not start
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
  });
});

// A child cgroup of our own in the v1 cpu hierarchy, or the reason there
// cannot be one here.
function makeCpuCgroup(quotaUs, periodUs) {
  const dir = `/sys/fs/cgroup/cpu/tamble-test-${process.pid}-${Date.now()}`;
  try {
    fs.mkdirSync(dir);
    fs.writeFileSync(path.join(dir, 'cpu.cfs_period_us'), String(periodUs));
    fs.writeFileSync(path.join(dir, 'cpu.cfs_quota_us'), String(quotaUs));
  } catch (error) {
    try { fs.rmdirSync(dir); } catch {}
    return { skip: `no cgroup v1 cpu hierarchy to make a child in (${error.code})` };
  }
  return { dir, remove: () => { try { fs.rmdirSync(dir); } catch {} } };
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
    t.after(() => { removeTree(dir); cgroup.remove(); });
    const child = await spawnChild('sh', ['-c', 'echo $$ > "$1/cgroup.procs" && exec "$2" "$3" "$4"', 'sh',
      cgroup.dir, process.execPath, path.join(fixtures, 'load-under-limit.js'), dir], { env: { NO_COLOR: '1' } });
    assert.deepEqual(reports(child.stdout), ['started', 'loaded 4', 'fulfilled undefined'], child.stderr);
  });
});
