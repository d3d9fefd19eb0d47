#!/usr/bin/env node
// Dictionary deltas on the benchmark's real Vite app (bench/lib/vite-app.js)
// built twice: once after one route module is edited, once after one
// package of the entry chunk (nanoid) changes its code (a dependency bump).
// For each second build: the changed chunks' dcb and dcz against their .br,
// and the bytes a returning visitor downloads for the changed files with
// deltas against those with .br alone. Then the CPU time of the command
// over the second build's output with --dictionaries against without, each
// in a child of its own (user + system time of the process, robust to
// other load; the wall time is not used).
//   node bench/dictionaries.js [--rounds N]
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { ROUTES, makeViteApp } = require('./lib/vite-app');
const { median } = require('./lib/stats');

const ROOT = path.join(__dirname, '..');
const WORK = process.env.BENCH_WORK_DIR || path.join(os.tmpdir(), 'orvel-tamble-bench');
const rounds = Number(process.argv[process.argv.indexOf('--rounds') + 1]) || 3;

function viteBuild(dir, out) {
  const result = spawnSync(process.execPath, [path.join(dir, 'node_modules/vite/bin/vite.js'), 'build'], {
    cwd: dir,
    encoding: 'utf8',
    // The siblings come from the command below; Vite only bundles here.
    env: { ...process.env, BENCH_TAMBLE: JSON.stringify({ brotli: false, gzip: false }), NO_COLOR: '1' },
  });
  if (result.status !== 0) throw new Error(`vite build failed: ${result.stdout}${result.stderr}`);
  fs.rmSync(out, { recursive: true, force: true });
  fs.cpSync(path.join(dir, 'dist'), out, { recursive: true });
}

// One vite build of the app with the plugin's `options`, in a child that
// runs Vite's API: the child's CPU time in ms (every thread of the engine
// and the bundler counts).
function measuredViteBuild(dir, options) {
  const script = path.join(dir, 'bench-build.mjs');
  fs.writeFileSync(
    script,
    "import { build } from 'vite';\nawait build({ logLevel: 'silent' });\n" +
      'const u = process.cpuUsage();\nprocess.stdout.write(JSON.stringify({ cpuMs: (u.user + u.system) / 1000 }));\n',
  );
  const result = spawnSync(process.execPath, [script], {
    cwd: dir,
    encoding: 'utf8',
    env: { ...process.env, BENCH_TAMBLE: JSON.stringify(options), NO_COLOR: '1', TAMBLE_LOG: 'off' },
  });
  if (result.status !== 0) throw new Error(`vite build failed: ${result.stdout}${result.stderr}`);
  return JSON.parse(result.stdout.trim().split('\n').at(-1)).cpuMs;
}

// The command over `dir` in a child; its CPU time in ms (user + system).
function tamble(dir, args) {
  const script = `const { main } = require(${JSON.stringify(path.join(ROOT, 'lib/cli/main.js'))});
Promise.resolve(main(${JSON.stringify(['--quiet', '--zstd', ...args, dir])})).then((code) => {
  const u = process.cpuUsage();
  process.stdout.write(JSON.stringify({ code, cpuMs: (u.user + u.system) / 1000 }));
});`;
  const result = spawnSync(process.execPath, ['-e', script], {
    encoding: 'utf8',
    env: { ...process.env, TAMBLE_LOG: 'off' },
  });
  const report = JSON.parse(result.stdout.trim().split('\n').at(-1));
  if (report.code !== 0) throw new Error(`tamble ${args.join(' ')} ${dir}: ${result.stderr}`);
  return report.cpuMs;
}

const size = (file) => (fs.existsSync(file) ? fs.statSync(file).size : null);

// What changed between two outputs, with and without deltas.
function savings(before, after) {
  const manifest = JSON.parse(fs.readFileSync(path.join(after, 'tamble-dictionaries.json'), 'utf8'));
  const rows = [];
  let withBr = 0;
  let withDeltas = 0;
  for (const asset of Object.values(manifest.assets)) {
    const old = path.join(before, asset.file);
    const now = path.join(after, asset.file);
    if (fs.existsSync(old) && fs.readFileSync(old).equals(fs.readFileSync(now))) continue;
    const br = size(`${now}.br`) ?? size(now);
    const deltas = Object.values(asset.deltas ?? {}).flatMap((d) => Object.entries(d));
    const best = Math.min(br, ...deltas.map(([, d]) => d.size));
    withBr += br;
    withDeltas += best;
    const of = (coding) => deltas.find(([c]) => c === coding)?.[1].size ?? null;
    rows.push({ file: asset.file, bytes: size(now), br, dcb: of('dcb'), dcz: of('dcz') });
  }
  return { rows, withBr, withDeltas };
}

function report(title, { rows, withBr, withDeltas }) {
  console.log(
    `\n${title}\n\n| changed file | bytes | .br | dcb | dcz | dcb / .br |\n| --- | ---: | ---: | ---: | ---: | ---: |`,
  );
  for (const r of rows) {
    const ratio = r.dcb === null ? '-' : `${((100 * r.dcb) / r.br).toFixed(1)}%`;
    console.log(`| ${r.file} | ${r.bytes} | ${r.br} | ${r.dcb ?? '-'} | ${r.dcz ?? '-'} | ${ratio} |`);
  }
  console.log(
    `\nA returning visitor downloads ${withDeltas} bytes for the changed files with deltas, ${withBr} with .br alone: ${((100 * withDeltas) / withBr).toFixed(1)}%.`,
  );
}

function main() {
  const dir = path.join(WORK, 'dictionaries-vite-app');
  makeViteApp(dir);
  const first = path.join(WORK, 'dictionaries-build-1');
  const edited = path.join(WORK, 'dictionaries-build-2');
  const bumped = path.join(WORK, 'dictionaries-build-3');
  viteBuild(dir, first);
  // One module edited: its chunk, the entry that names it and the page change.
  fs.writeFileSync(path.join(dir, 'src/routes/versions.js'), ROUTES.versions.replace("'1.2.3'", "'1.2.4'"));
  viteBuild(dir, edited);
  // A dependency bump: nanoid, in the entry chunk, with one line of its code changed.
  const nanoid = path.join(dir, 'node_modules/nanoid');
  const real = fs.realpathSync(nanoid);
  fs.rmSync(nanoid);
  fs.cpSync(real, nanoid, { recursive: true });
  const index = path.join(nanoid, 'index.browser.js');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replaceAll('size = 21', 'size = 22'));
  viteBuild(dir, bumped);

  for (const out of [first, edited, bumped]) tamble(out, []);
  tamble(edited, ['--dictionaries', first]);
  tamble(bumped, ['--dictionaries', edited]);
  report('One route module edited (vite app, second build against the first):', savings(first, edited));
  report('A dependency bump (nanoid, in the entry chunk, against the edited build):', savings(edited, bumped));

  const cpu = { plain: [], dictionaries: [] };
  for (let round = 0; round < rounds; round++) {
    const copy = path.join(WORK, 'dictionaries-cpu');
    for (const [name, args] of [
      ['plain', []],
      ['dictionaries', ['--dictionaries', first]],
    ]) {
      fs.rmSync(copy, { recursive: true, force: true });
      fs.cpSync(edited, copy, {
        recursive: true,
        filter: (p) => !/\.(br|gz|zst|dcb|dcz)$|tamble-dictionaries\.json$/.test(p),
      });
      cpu[name].push(tamble(copy, args));
    }
  }
  // The plugin: a vite build of the edited app after one of the app as it
  // was, into a fresh cache each round, with dictionaries on and off.
  const plugin = { plain: [], dictionaries: [] };
  const versions = path.join(dir, 'src/routes/versions.js');
  for (let round = 0; round < rounds; round++) {
    for (const [name, more] of [
      ['plain', {}],
      ['dictionaries', { dictionaries: true }],
    ]) {
      const options = { zstd: true, cache: path.join(WORK, 'dictionaries-plugin-cache'), ...more };
      fs.rmSync(options.cache, { recursive: true, force: true });
      fs.writeFileSync(versions, ROUTES.versions);
      measuredViteBuild(dir, options);
      fs.writeFileSync(versions, ROUTES.versions.replace("'1.2.3'", "'1.2.4'"));
      plugin[name].push(measuredViteBuild(dir, options));
    }
  }
  const range = (list) => `${Math.min(...list).toFixed(0)}-${Math.max(...list).toFixed(0)}`;
  console.log(
    `\nCPU time of the command over the edited build (brotli, gzip, zstd; ${rounds} rounds, user + system of the child):` +
      `\n\n| run | CPU ms (median, range) |\n| --- | ---: |` +
      `\n| without --dictionaries | ${median(cpu.plain).toFixed(0)} (${range(cpu.plain)}) |` +
      `\n| with --dictionaries | ${median(cpu.dictionaries).toFixed(0)} (${range(cpu.dictionaries)}) |` +
      `\n\nWith dictionaries: ${(median(cpu.dictionaries) / median(cpu.plain)).toFixed(2)}x the CPU time.`,
  );
  console.log(
    `\nCPU time of the whole vite build of the edited app with the plugin (brotli, gzip, zstd, a fresh cache that holds the build before; ${rounds} rounds):` +
      `\n\n| run | CPU ms (median, range) |\n| --- | ---: |` +
      `\n| dictionaries off | ${median(plugin.plain).toFixed(0)} (${range(plugin.plain)}) |` +
      `\n| dictionaries on | ${median(plugin.dictionaries).toFixed(0)} (${range(plugin.dictionaries)}) |` +
      `\n\nWith dictionaries: ${(median(plugin.dictionaries) / median(plugin.plain)).toFixed(2)}x the CPU time.`,
  );
  console.log(
    `\nMachine: ${os.cpus().length} CPUs, load average ${os
      .loadavg()
      .map((l) => l.toFixed(1))
      .join(' ')}.`,
  );
}

main();
