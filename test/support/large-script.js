'use strict';
// A script of real size for the split Brotli tests: valid JavaScript of
// seeded pseudo-random statements (the same bytes on every machine), which
// sets document.title to "loaded <n>" when it has run, and the whole-file
// stream it would get without splitting.
const fs = require('node:fs');
const zlib = require('node:zlib');

// A script that a pass cuts when it runs on two CPUs beside small files: no
// part is shorter than 768 KiB, and its whole stream would end the pass.
const SPLIT_SIZE = 1.6 * 1024 * 1024;
// The CPUs this process may run on (its affinity), from /proc.
function allowedCpus() {
  const line = fs
    .readFileSync('/proc/self/status', 'utf8')
    .split('\n')
    .find((l) => l.startsWith('Cpus_allowed_list:'));
  const cpus = [];
  for (const range of line.split(':')[1].trim().split(',')) {
    const [first, last = first] = range.split('-').map(Number);
    for (let cpu = first; cpu <= last; cpu++) cpus.push(cpu);
  }
  return cpus;
}

// The command prefix that runs a child on two of the CPUs this process may
// use, so that a test's plan is the same on every machine (a pass on one
// CPU cuts nothing).
const TWO_CPUS = ['taskset', '-c', allowedCpus().slice(0, 2).join(',')];
const ONE_CPU = ['taskset', '-c', String(allowedCpus()[0])];

const WORDS = [
  'const',
  'function',
  'return',
  'value',
  'export',
  'import',
  'tamble',
  'orvel',
  'stream',
  'part',
  'window',
  'length',
  'prefix',
  'encode',
  'decode',
  'sibling',
  'brotli',
  'quality',
  'module',
  'render',
];

// About `size` bytes (at least it), the last statement setting the title.
function largeScript(size, seed = 1) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), state | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const lines = ['var tambleParts = [];'];
  let length = lines[0].length + 1;
  let count = 0;
  while (length < size) {
    const words = Array.from({ length: 3 + Math.floor(next() * 8) }, () => WORDS[Math.floor(next() * WORDS.length)]);
    const line = `tambleParts.push([${JSON.stringify(words.join(' '))}, ${Math.floor(next() * 100000)}]);`;
    lines.push(line);
    length += line.length + 1;
    count += 1;
  }
  lines.push(`document.title = 'loaded ' + tambleParts.length; // ${count}`);
  return Buffer.from(`${lines.join('\n')}\n`);
}

// The stream the engine writes for `content` encoded whole: Node's zlib at
// the same settings gives the same bytes.
function wholeBrotli(content) {
  return zlib.brotliCompressSync(content, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_LGWIN]: 22,
      [zlib.constants.BROTLI_PARAM_MODE]: zlib.constants.BROTLI_MODE_GENERIC,
    },
  });
}

module.exports = { largeScript, wholeBrotli, SPLIT_SIZE, TWO_CPUS, ONE_CPU };
