'use strict';
// The CPUs a run of the portable engine encodes on, as the native engine
// counts them (src/engine/runtime/available_cpus.cc): the affinity mask
// (os.availableParallelism), lowered by each cgroup CPU quota on the way
// from the process's cgroup to the root, in the v2 hierarchy (cpu.max) and
// in the v1 cpu hierarchy (cpu.cfs_quota_us over cpu.cfs_period_us).

const fs = require('node:fs');
const os = require('node:os');

function readText(file) {
  try {
    return fs.readFileSync(file, 'utf8');
  } catch {
    return '';
  }
}

// mountinfo writes blanks, tabs, newlines and backslashes as octal escapes.
function unescape(text) {
  return text.replace(/\\([0-7]{3})/g, (_, digits) => String.fromCharCode(parseInt(digits, 8)));
}

// The mount of the hierarchy: "cgroup2" for the unified one ('' controller),
// else a "cgroup" mount with the controller among its options.
function findMount(mountinfo, controller) {
  for (const line of mountinfo.split('\n')) {
    const fields = line.split(' ').filter((f) => f !== '');
    const dash = fields.indexOf('-');
    if (dash < 5 || dash + 3 > fields.length) continue;
    const type = fields[dash + 1];
    const wanted =
      controller === '' ? type === 'cgroup2' : type === 'cgroup' && fields[dash + 3].split(',').includes(controller);
    if (wanted) return { root: unescape(fields[3]), point: unescape(fields[4]) };
  }
  return null;
}

// The process's path in the hierarchy: "N:controllers:path", "0::path" for v2.
function findPath(procCgroup, controller) {
  for (const line of procCgroup.split('\n')) {
    const first = line.indexOf(':');
    const second = first < 0 ? -1 : line.indexOf(':', first + 1);
    if (second < 0) continue;
    const controllers = line.slice(first + 1, second);
    const wanted =
      controller === ''
        ? line.slice(0, first) === '0' && controllers === ''
        : controllers.split(',').includes(controller);
    if (wanted) return line.slice(second + 1);
  }
  return null;
}

/** The directories from the process's cgroup up to the hierarchy's root, as seen through its mount. */
function cgroupDirectories(procCgroup, mountinfo, controller) {
  const mount = findMount(mountinfo, controller);
  const where = findPath(procCgroup, controller);
  if (!mount || where === null) return [];
  let relative = '';
  if (mount.root === '/') relative = where === '/' ? '' : where;
  else if (where.startsWith(mount.root) && (where.length === mount.root.length || where[mount.root.length] === '/'))
    relative = where.slice(mount.root.length);
  const directories = [];
  for (;;) {
    directories.push(mount.point + relative);
    if (relative === '') return directories;
    relative = relative.slice(0, relative.lastIndexOf('/'));
  }
}

// CPUs of a quota and a period, rounded up, at least 1; null without a quota.
function quotaCpus(quotaText, periodText) {
  if (!/^\d+\s*$/.test(quotaText) || !/^\d+\s*$/.test(periodText)) return null;
  const quota = Number(quotaText.trim());
  const period = Number(periodText.trim());
  if (period <= 0) return null;
  return Math.max(1, Math.ceil(quota / period));
}

/** "<quota> <period>" of cpu.max ("max" when there is none). */
function cpuMaxQuota(text) {
  const match = /^(\d+) (\d+)\s*$/.exec(text);
  return match ? quotaCpus(match[1], match[2]) : null;
}

/** The CPUs the process may use; `read(path)` gives a file's text ('' when absent). */
function availableCpus(read = readText) {
  let cpus = typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length || 1;
  if (process.platform !== 'linux') return cpus;
  const procCgroup = read('/proc/self/cgroup');
  const mountinfo = read('/proc/self/mountinfo');
  const quotas = [
    ...cgroupDirectories(procCgroup, mountinfo, '').map((dir) => cpuMaxQuota(read(`${dir}/cpu.max`))),
    ...cgroupDirectories(procCgroup, mountinfo, 'cpu').map((dir) =>
      quotaCpus(read(`${dir}/cpu.cfs_quota_us`), read(`${dir}/cpu.cfs_period_us`)),
    ),
  ];
  for (const quota of quotas) if (quota !== null) cpus = Math.min(cpus, quota);
  return cpus;
}

module.exports = { availableCpus, cgroupDirectories, cpuMaxQuota, quotaCpus };
