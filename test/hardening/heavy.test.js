'use strict';
// Large trees: 100,000 small files, 50,000 entries in one directory, a
// 1 GiB sparse file through the gzip pass; files that grow after the walk in
// a memory cgroup. Minutes of work, so they run
// only with TAMBLE_HEAVY_TESTS=1 (node scripts/test-heavy.js, run by CI);
// their time and peak memory are printed, for the benchmark report to
// judge, and asserted nowhere.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const {
  fixtures,
  text,
  tempDir,
  removeTree,
  checkSiblings,
  spawnChild,
  runNode,
  reports,
  logLines,
  crashPattern,
  isRoot,
  underSanitizer,
  makeMemoryCgroup,
  memoryCgroupAndTree,
  inCgroup,
} = require('./fixtures/helpers.js');
const { filesCompressed } = require('../support/pass-summaries.js');

// The first `count` CPUs this process may use, as taskset takes them.
function firstCpus(count) {
  const list = /Cpus_allowed_list:\s*(\S+)/.exec(fs.readFileSync('/proc/self/status', 'utf8'))?.[1] ?? '0';
  const cpus = list.split(',').flatMap((range) => {
    const [from, to = from] = range.split('-').map(Number);
    return Array.from({ length: to - from + 1 }, (_, i) => from + i);
  });
  return cpus.slice(0, count).join(',');
}

const skip = process.env.TAMBLE_HEAVY_TESTS === '1' ? false : 'heavy: run with node scripts/test-heavy.js';

async function run(t, dir, options) {
  const started = Date.now();
  const child = await runNode([
    path.join(fixtures, 'run.js'),
    JSON.stringify({ runs: [{ dir, options }], peakMemory: true }),
  ]);
  assert.doesNotMatch(child.stderr, crashPattern);
  const lines = reports(child.stdout);
  assert.deepEqual(
    lines.filter((line) => !line.startsWith('peak')),
    ['settled 0 fulfilled undefined', 'done'],
    child.stderr,
  );
  assert.ok(!logLines(child.stdout).some((line) => line.startsWith('ERROR')), child.stdout.slice(0, 2000));
  t.diagnostic(`${((Date.now() - started) / 1000).toFixed(1)} s, ${lines.find((l) => l.startsWith('peak'))} kB`);
  return child;
}

describe('large trees', { skip }, () => {
  it('100,000 small files in 100 directories', async (t) => {
    const dir = tempDir();
    t.after(() => removeTree(dir));
    for (let d = 0; d < 100; d += 1) {
      fs.mkdirSync(path.join(dir, `d${d}`));
      for (let i = 0; i < 1000; i += 1) {
        fs.writeFileSync(
          path.join(dir, `d${d}`, `f${i}.js`),
          `export const f${i} = ${d * 1000 + i}; // ${'x'.repeat(i % 97)}\n`,
        );
      }
    }
    const child = await run(t, dir, { fileExtensions: ['.js'] });
    assert.equal(filesCompressed(child.stdout, 'brotli'), 100_000);
    assert.equal(filesCompressed(child.stdout, 'gzip'), 100_000);
    assert.deepEqual(checkSiblings(dir), { br: 100_000, gz: 100_000, temporaries: [] });
  });

  it('50,000 entries in one directory', async (t) => {
    const dir = tempDir();
    t.after(() => removeTree(dir));
    for (let i = 0; i < 50_000; i += 1) {
      fs.writeFileSync(path.join(dir, i % 2 ? `n${i}.txt` : `f${i}.css`), i % 2 ? '' : `.c${i} { order: ${i} }\n`);
    }
    const child = await run(t, dir, { fileExtensions: ['.css'] });
    assert.equal(filesCompressed(child.stdout, 'brotli'), 25_000);
    assert.deepEqual(checkSiblings(dir), { br: 25_000, gz: 25_000, temporaries: [] });
  });

  it('a 1 GiB sparse file through the gzip pass', async (t) => {
    const dir = tempDir();
    t.after(() => removeTree(dir));
    const size = 1024 ** 3;
    const file = path.join(dir, 'sparse.bin');
    // Holes, with a few marks that must come back at their offsets.
    const markOf = (at) => Buffer.from(`@${at}`.padEnd(12, '!'));
    const marks = [0, 13, 4096, 512 * 1024 ** 2 + 7, size - 12];
    const fd = fs.openSync(file, 'w');
    fs.ftruncateSync(fd, size);
    for (const at of marks) fs.writeSync(fd, markOf(at), 0, 12, at);
    fs.closeSync(fd);
    const expected = (offset, length) => {
      const out = Buffer.alloc(length);
      for (const at of marks) {
        const mark = markOf(at);
        for (let i = 0; i < mark.length; i += 1) {
          if (at + i >= offset && at + i < offset + length) out[at + i - offset] = mark[i];
        }
      }
      return out;
    };

    await run(t, dir, { brotli: false, fileExtensions: ['.bin'] });
    // Decoded as a stream: checked piece by piece, never held whole.
    let offset = 0;
    const gunzip = fs.createReadStream(`${file}.gz`).pipe(zlib.createGunzip());
    for await (const chunk of gunzip) {
      if (!chunk.equals(expected(offset, chunk.length))) assert.fail(`wrong bytes after offset ${offset}`);
      offset += chunk.length;
    }
    assert.equal(offset, size);
    t.diagnostic(`gzip sibling: ${fs.statSync(`${file}.gz`).size} bytes`);
  });
});

describe('memory', { skip: skip || (underSanitizer() && 'the sanitizers reserve memory of their own') }, () => {
  // Admitted by the size the walk saw, a file was read up to the whole
  // budget: files of 8 bytes grown to 300 MB of holes after the walk, read
  // side by side, got the process killed in a 1 GiB cgroup. Read no further
  // than its grant, each goes back with its real size and they are encoded
  // one at a time. Files of 4 MiB keep every lane busy until the others have
  // grown.
  it(
    'files grown after the walk take memory by their real size',
    { skip: !isRoot() && 'needs root for a cgroup' },
    async (t) => {
      const made = memoryCgroupAndTree(t, 1024 * 1024 ** 2);
      if (!made) return;
      const { cgroup, dir } = made;
      const lanes = 2 * os.availableParallelism();
      for (let i = 0; i < 4 * lanes; i += 1) fs.writeFileSync(path.join(dir, `medium${i}.js`), text(4 * 1024 ** 2, i));
      for (let i = 0; i < 8; i += 1) fs.writeFileSync(path.join(dir, `tiny${i}.js`), 'let a=1;');
      const started = Date.now();
      const child = await spawnChild(
        'sh',
        inCgroup(cgroup.dir, [
          process.execPath,
          path.join(fixtures, 'grow-after-walk.js'),
          dir,
          String(300 * 1024 ** 2),
          JSON.stringify({ brotli: false }),
        ]),
        { env: { NO_COLOR: '1' }, timeout: 900_000 },
      );
      t.diagnostic(`${((Date.now() - started) / 1000).toFixed(1)} s`);
      assert.equal(child.signal, null, `killed: ${child.stderr}`);
      assert.doesNotMatch(child.stderr, crashPattern);
      assert.deepEqual(reports(child.stdout), ['grown 8', 'fulfilled undefined'], child.stderr);
      assert.ok(!logLines(child.stdout).some((line) => line.startsWith('ERROR')), child.stdout.slice(0, 2000));
      assert.deepEqual(checkSiblings(dir), { br: 0, gz: 4 * lanes + 8, temporaries: [] });
    },
  );

  // A second process in the cgroup grows while a run goes on: a run that
  // kept admitting files by the budget it read at its start went over the
  // limit with it. Reading the others' growth at each admission, it
  // admits fewer. Two CPUs for the run (four lanes), files that fill its
  // budget four at a time, a neighbour that grows by 600 MiB in steps.
  it(
    'another process growing in the cgroup leaves the run less room',
    { skip: !isRoot() && 'needs root for a cgroup' },
    async (t) => {
      const limit = 1024 * 1024 ** 2;
      const cgroup = makeMemoryCgroup(limit);
      if (cgroup.skip) {
        t.skip(cgroup.skip);
        return;
      }
      const dir = tempDir();
      const files = 12;
      const size = 86 * 1024 ** 2;
      for (let i = 0; i < files; i += 1) fs.writeFileSync(path.join(dir, `f${i}.js`), crypto.randomBytes(size));
      let hog = null;
      t.after(() => {
        hog?.kill('SIGKILL');
        removeTree(dir);
        cgroup.remove();
      });
      let hogOut = '';
      const watcher = fs.watch(dir, (event, name) => {
        if (hog || !name?.endsWith('.gz')) return;
        hog = spawn('sh', inCgroup(cgroup.dir, [process.execPath, path.join(fixtures, 'hog.js'), '25', '250', '600']));
        hog.stdout.setEncoding('utf8').on('data', (chunk) => (hogOut += chunk));
      });
      const started = Date.now();
      const child = await spawnChild(
        'sh',
        inCgroup(cgroup.dir, [
          'taskset',
          '-c',
          firstCpus(2),
          process.execPath,
          path.join(fixtures, 'run.js'),
          JSON.stringify({ runs: [{ dir, options: { brotli: false, fileExtensions: ['.js'] } }] }),
        ]),
        { env: { NO_COLOR: '1' }, timeout: 900_000 },
      );
      watcher.close();
      assert.ok(hog, 'no sibling was written');
      // Once it holds all it takes (or is gone), it may go.
      await new Promise((resolve) => {
        const check = () => {
          if (hog.exitCode !== null || hog.signalCode !== null) return resolve();
          if (reports(hogOut).length > 0) hog.stdin.end();
          setTimeout(check, 20);
        };
        check();
      });
      t.diagnostic(
        `${((Date.now() - started) / 1000).toFixed(1)} s, neighbour: ${reports(hogOut).join(', ')} ${hog.signalCode ?? hog.exitCode}`,
      );
      // Whichever the kernel ended when the cgroup ran out is a failure.
      assert.deepEqual([hog.signalCode, hog.exitCode, reports(hogOut)], [null, 0, ['holding 600']], 'the neighbour');
      assert.equal(child.signal, null, `killed: ${child.stderr}`);
      assert.doesNotMatch(child.stderr, crashPattern);
      assert.deepEqual(reports(child.stdout), ['settled 0 fulfilled undefined', 'done'], child.stderr);
      // Each file fits alone beside the neighbour: none fails.
      assert.ok(!logLines(child.stdout).some((line) => line.startsWith('ERROR')), child.stdout.slice(0, 2000));
      assert.deepEqual(checkSiblings(dir), { br: 0, gz: files, temporaries: [] });
    },
  );
});
