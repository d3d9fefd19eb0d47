#!/usr/bin/env node
// How long outside input of extreme length takes to take in: a TAMBLE_LOG
// of 50,000 directives (parsed at the first run) and a `tamble --ext` list
// of 100,000 extensions. Both should grow about linearly with the length;
// the sizes are arguments: node bench/input-scaling.js [directives] [extensions]
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.join(__dirname, '..');
const directives = Number(process.argv[2] ?? 50_000);
const extensions = Number(process.argv[3] ?? 100_000);

function timeFilter(count) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-scaling-'));
  fs.writeFileSync(path.join(dir, 'a.js'), 'const a = 1;\n');
  // Distinct targets, so that no directive replaces another. Set from
  // inside, as a host may: too long for an exec's environment.
  const script = `
    process.env.TAMBLE_LOG = Array.from({ length: ${count} }, (_, i) => 'target' + i + '=info').join(',');
    const { runTambler } = require(${JSON.stringify(root)});
    const start = process.hrtime.bigint();
    runTambler({ brotli: false, gzip: true, fileExtensions: ['.js'], batchSize: 1 }, process.argv[1]).then(() => {
      require('node:fs').writeSync(2, String(Number(process.hrtime.bigint() - start) / 1e6));
    });`;
  const child = spawnSync(process.execPath, ['-e', script, dir], {
    encoding: 'utf8',
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  fs.rmSync(dir, { recursive: true, force: true });
  return Number(child.stderr);
}

function timeExtensions(count) {
  const { parseCommandLine } = require(path.join(root, 'lib', 'cli', 'args.js'));
  const list = Array.from({ length: count }, (_, i) => `e${i}`).join(',');
  const start = process.hrtime.bigint();
  parseCommandLine(['--ext', list, '.']);
  return Number(process.hrtime.bigint() - start) / 1e6;
}

for (const scale of [0.25, 0.5, 1]) {
  const d = Math.round(directives * scale);
  const e = Math.round(extensions * scale);
  console.log(
    `TAMBLE_LOG ${d} directives: first run ${timeFilter(d).toFixed(0)} ms; ` +
      `--ext ${e} extensions: ${timeExtensions(e).toFixed(0)} ms`,
  );
}
