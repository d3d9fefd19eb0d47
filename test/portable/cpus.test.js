'use strict';
// The CPUs the portable engine encodes on: the affinity mask lowered by the
// cgroup CPU quotas, read as the native engine reads them, on the texts of
// /proc/self/cgroup, /proc/self/mountinfo and the cgroups' files.
const test = require('node:test');
const assert = require('node:assert/strict');
const os = require('node:os');

const { availableCpus, cgroupDirectories, cpuMaxQuota, quotaCpus } = require('../../lib/portable/cpus.js');

const MOUNTINFO = [
  '30 25 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw',
  '31 25 0:27 / /sys/fs/cgroup/cpu,cpuacct rw,nosuid - cgroup cgroup rw,cpu,cpuacct',
  // A container's view: its own cgroup is the mount's root.
  '32 25 0:28 /docker/abc /mnt/my\\040cpu rw - cgroup cgroup rw,cpu',
].join('\n');

test('quotas: rounded up to whole CPUs, at least one; none without a quota', () => {
  for (const [text, cpus] of [
    ['150000 100000\n', 2],
    ['100000 100000', 1],
    ['1000 100000\n', 1],
    ['max 100000\n', null],
    ['', null],
    ['100000 0', null],
  ])
    assert.equal(cpuMaxQuota(text), cpus, JSON.stringify(text));
  assert.equal(quotaCpus('-1\n', '100000\n'), null);
  assert.equal(quotaCpus('250000\n', '100000\n'), 3);
});

test('the directories from the process cgroup to the root of each hierarchy', () => {
  assert.deepEqual(cgroupDirectories('0::/a/b\n', MOUNTINFO, ''), [
    '/sys/fs/cgroup/a/b',
    '/sys/fs/cgroup/a',
    '/sys/fs/cgroup',
  ]);
  assert.deepEqual(cgroupDirectories('4:cpu,cpuacct:/x\n', MOUNTINFO.split('\n').slice(0, 2).join('\n'), 'cpu'), [
    '/sys/fs/cgroup/cpu,cpuacct/x',
    '/sys/fs/cgroup/cpu,cpuacct',
  ]);
  assert.deepEqual(cgroupDirectories('4:cpu:/docker/abc/inner\n', MOUNTINFO.split('\n')[2], 'cpu'), [
    '/mnt/my cpu/inner',
    '/mnt/my cpu',
  ]);
  assert.deepEqual(cgroupDirectories('4:memory:/x\n', MOUNTINFO, 'cpu'), []);
});

test('the affinity mask lowered by the smallest quota on the way up', () => {
  const files = {
    '/proc/self/cgroup': '0::/a/b\n',
    '/proc/self/mountinfo': MOUNTINFO,
    '/sys/fs/cgroup/a/b/cpu.max': 'max 100000\n',
    '/sys/fs/cgroup/a/cpu.max': '100000 100000\n',
  };
  const read = (file) => files[file] ?? '';
  if (process.platform === 'linux') assert.equal(availableCpus(read), 1);
  assert.equal(
    availableCpus(() => ''),
    os.availableParallelism(),
  );
});
