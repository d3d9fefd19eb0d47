'use strict';
// The contenders, each a command run on a fresh copy of a corpus, and the
// figures of the one that is not a Node script (the shell pipeline).

const fs = require('node:fs');
const path = require('node:path');

const { EXTENSIONS } = require('./corpus');
const { CPUS, commandExists } = require('./machine');

// The engine may cut the Brotli stream of a file of 1.5 MiB or more (two
// parts of 768 KiB at least) into parts where its pass's plan says so
// (src/engine/base/split_plan.h): such a .br is not zlib's stream.
const SPLIT_ABOVE = 1.5 * 1024 * 1024 - 1;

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
    [path.join(__dirname, '..', 'contenders', name), dir, out, EXTENSIONS.join(','), outputOf(dir)],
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
      splitsAbove: SPLIT_ABOVE,
    },
    {
      id: 'tamble-progress',
      label: 'orvel-tamble, onProgress',
      inProcess: true,
      command: nodeScript('tamble.js'),
      env: { ...process.env, TAMBLE_BENCH_PROGRESS: '1' },
      splitsAbove: SPLIT_ABOVE,
    },
    // Every Brotli stream whole, as before splitBrotli: what splitting
    // saves and costs, in the same rounds.
    {
      id: 'tamble-whole',
      label: 'orvel-tamble, no split',
      inProcess: true,
      command: nodeScript('tamble.js'),
      env: { ...process.env, TAMBLE_BENCH_SPLIT: '0' },
    },
    // The portable engine (lib/portable), as where no native addon loads:
    // every stream whole, on Node.js's zlib.
    {
      id: 'tamble-portable',
      label: 'orvel-tamble, portable engine',
      inProcess: true,
      command: nodeScript('tamble.js'),
      env: { ...process.env, TAMBLE_ENGINE: 'portable', TAMBLE_BENCH_SPLIT: '0' },
    },
    ...addons.map(({ name, file }) => ({
      id: `tamble:${name}`,
      label: `orvel-tamble ${name}`,
      inProcess: true,
      command: nodeScript('tamble.js'),
      env: { ...process.env, TAMBLE_BENCH_ADDON: file },
      splitsAbove: SPLIT_ABOVE,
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
        const args = [
          path.join(__dirname, '..', 'contenders', 'shell.sh'),
          dir,
          out,
          String(CPUS),
          perCall,
          ...EXTENSIONS,
        ];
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

module.exports = { SPLIT_ABOVE, outputOf, contenders, shellFigures };
