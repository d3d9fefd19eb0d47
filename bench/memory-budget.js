#!/usr/bin/env node
// Peak memory against the budget: orvel-tamble over big files inside a
// memory cgroup of its own (cgroup v1 or v2, as root), for a few limits.
// Prints, for each limit, the budget the engine reads at a pass's start
// (computed here the same way from the cgroup, before the run), the peak
// resident size of the process (VmHWM), the cgroup's peak charge (page
// cache of the written siblings included) and whether every sibling came
// out whole.
//
//   node bench/memory-budget.js [files] [MiB per file] [limits in MiB, comma-separated] [gzip|split]
//   node bench/memory-budget.js 16 100 1024,2048      # the default: the gzip pass
//   node bench/memory-budget.js 4 8 512,1024 split    # the Brotli pass, each file split
//                                                     # into parts (splitBrotli)
'use strict';

const { spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const root = path.join(__dirname, '..');
const runFixture = path.join(root, 'test', 'hardening', 'fixtures', 'run.js');
const files = Number(process.argv[2] ?? 16);
const mib = Number(process.argv[3] ?? 100);
const limits = (process.argv[4] ?? '1024,2048').split(',').map(Number);
const split = process.argv[5] === 'split';
const suffix = split ? 'br' : 'gz';
const kMiB = 1024 * 1024;

function makeCgroup(limit) {
  const v1 = '/sys/fs/cgroup/memory';
  const base = fs.existsSync(path.join(v1, 'memory.limit_in_bytes')) ? v1 : '/sys/fs/cgroup';
  const dir = path.join(base, `tamble-bench-${process.pid}-${limit}`);
  fs.mkdirSync(dir);
  if (base === v1) {
    fs.writeFileSync(path.join(dir, 'memory.limit_in_bytes'), String(limit));
    try {
      fs.writeFileSync(path.join(dir, 'memory.memsw.limit_in_bytes'), String(limit));
    } catch {}
    return { dir, peak: () => Number(fs.readFileSync(path.join(dir, 'memory.max_usage_in_bytes'), 'utf8')) };
  }
  fs.writeFileSync(path.join(dir, 'memory.max'), String(limit));
  return { dir, peak: () => Number(fs.readFileSync(path.join(dir, 'memory.peak'), 'utf8')) };
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-memory-bench-'));
try {
  // Text-like content (compressible, as real assets are), the same in each file.
  const unit = crypto.randomBytes(4096).toString('base64');
  const content = Buffer.from(unit.repeat(Math.ceil((mib * kMiB) / unit.length)).slice(0, mib * kMiB));
  for (let i = 0; i < files; i += 1) fs.writeFileSync(path.join(work, `f${i}.js`), content);
  console.log(
    `${files} files of ${mib} MiB, ${os.availableParallelism()} CPUs, ${split ? 'Brotli pass only, split' : 'gzip pass only'}`,
  );
  console.log('limit MiB | budget MiB | peak RSS MiB | cgroup peak MiB | result | time s');
  for (const limitMiB of limits) {
    for (const name of fs.readdirSync(work)) if (name.endsWith(`.${suffix}`)) fs.rmSync(path.join(work, name));
    const cgroup = makeCgroup(limitMiB * kMiB);
    const started = Date.now();
    const config = JSON.stringify({
      runs: [
        {
          dir: work,
          options: split
            ? { gzip: false, brotli: true, splitBrotli: true, fileExtensions: ['.js'] }
            : { brotli: false, fileExtensions: ['.js'] },
        },
      ],
      peakMemory: true,
    });
    const child = spawnSync(
      'sh',
      [
        '-c',
        'echo $$ > "$1/cgroup.procs" && exec "$2" "$3" "$4"',
        'sh',
        cgroup.dir,
        process.execPath,
        runFixture,
        config,
      ],
      { encoding: 'utf8', env: { ...process.env, NO_COLOR: '1', TAMBLE_LOG: 'error' } },
    );
    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    const peakKb = Number(/@@ peak (\d+)/.exec(child.stdout)?.[1] ?? NaN);
    const cgroupPeak = cgroup.peak();
    fs.rmdirSync(cgroup.dir);
    // What the engine reads: the limit less what a fresh Node.js process
    // charges (about its resident size at start), less 64 MiB and an eighth.
    const room = limitMiB * kMiB - 50 * kMiB;
    const budget = room - 64 * kMiB - room / 8;
    let whole = 0;
    for (let i = 0; i < files; i += 1) {
      try {
        const decode = split ? zlib.brotliDecompressSync : zlib.gunzipSync;
        if (decode(fs.readFileSync(path.join(work, `f${i}.js.${suffix}`))).equals(content)) whole += 1;
      } catch {}
    }
    const result = child.signal ? `killed (${child.signal})` : `${whole}/${files} whole`;
    console.log(
      `${limitMiB} | ~${(budget / kMiB).toFixed(0)} | ${(peakKb / 1024).toFixed(0)} | ${(cgroupPeak / kMiB).toFixed(0)} | ${result} | ${seconds}`,
    );
  }
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
