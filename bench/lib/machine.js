'use strict';
// The machine the benchmark runs on: its CPUs, how busy the rest of it is,
// and its description in the results.

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const CPUS = typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length;

// orvel-tamble keeps twice the CPUs of files in flight.
const IN_FLIGHT = 2 * CPUS;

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
    path.join(__dirname, '..', '..', 'third_party', 'brotli', 'c', 'common', 'version.h'),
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

module.exports = { CPUS, IN_FLIGHT, commandExists, machine, machineBusyMs, allowedCpus };
