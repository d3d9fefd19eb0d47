'use strict';
// The cpus key: a run encodes on no more CPUs than it says, nor than the
// process may use. A process cannot spend more CPU time than its wall time
// times the CPUs it runs on, whatever the machine's load (load only lowers
// the ratio), so the ratio of the two bounds the cap from above without a
// timed assertion.
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');

const { makeTree, removeTree } = require('../support/tree.js');
const { sampleText } = require('../support/text.js');
const { indexPath } = require('../support/child.js');
const { ONE_CPU } = require('../support/large-script.js');

// Runs runTambler over `dir` in a child (through `prefix`, taskset) and
// returns the child's CPU time over its wall time during the run.
function cpuOverWall(dir, options, prefix = []) {
  const script = `
    const { runTambler } = require(${JSON.stringify(indexPath)});
    const started = process.hrtime.bigint();
    const cpu = process.cpuUsage();
    runTambler(${JSON.stringify({ brotli: true, gzip: false, fileExtensions: ['.js'], batchSize: 0, ...options })}, ${JSON.stringify(dir)}).then(() => {
      const used = process.cpuUsage(cpu);
      const wall = Number(process.hrtime.bigint() - started) / 1000;
      console.log(JSON.stringify((used.user + used.system) / wall));
    });
  `;
  const command = [...prefix, process.execPath, '-e', script];
  const child = spawnSync(command[0], command.slice(1), {
    encoding: 'utf8',
    env: { ...process.env, TAMBLE_LOG: 'off' },
  });
  assert.equal(child.status, 0, child.stderr);
  return JSON.parse(child.stdout);
}

test('cpus: no more CPUs than it gives, nor than the process may use', (t) => {
  // About six CPU-seconds of Brotli in files of 200 KB: every CPU would be busy.
  const files = {};
  for (let i = 0; i < 30; i += 1) files[`f${i}.js`] = sampleText(200_000, i);
  const dir = makeTree(files);
  t.after(() => removeTree(dir));
  const cases = [
    ['cpus 1', { cpus: 1 }, []],
    // A cap above what taskset leaves is no cap at all: one CPU.
    ['cpus 64 on one CPU', { cpus: 64 }, spawnSync('taskset', ['--version']).error ? null : ONE_CPU],
  ];
  for (const [name, options, prefix] of cases) {
    if (prefix === null) {
      t.diagnostic(`${name}: taskset(1) is not installed`);
      continue;
    }
    // One CPU's encoders, with the JavaScript thread and the I/O threads
    // beside them: well under two CPUs.
    const ratio = cpuOverWall(dir, options, prefix);
    assert.ok(ratio < 1.5, `${name}: ${ratio.toFixed(2)} CPUs busy on average`);
  }
});
