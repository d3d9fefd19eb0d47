'use strict';
// Files and directories that change while a run goes on: deleted after
// discovery, truncated or growing while read, removed during the walk.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const {
  fixtures,
  text,
  tempDir,
  makeTree,
  removeTree,
  checkSiblings,
  runNode,
  spawnChild,
  reports,
  fileErrors,
  crashPattern,
} = require('./fixtures/helpers.js');
const { pattern } = require('./fixtures/mutate-pattern.js');
const { filesCompressed } = require('../support/pass-summaries.js');

describe('files that change under the run', () => {
  it('files deleted between discovery and compression are logged Io errors and the run is fulfilled', async (t) => {
    const files = {};
    for (let i = 0; i < 400; i += 1) files[`f${i}.js`] = text(3_000 + (i % 5) * 1_000, i);
    const dir = makeTree(files);
    t.after(() => removeTree(dir));

    const child = await runNode([path.join(fixtures, 'delete-during-run.js'), dir]);
    assert.doesNotMatch(child.stderr, crashPattern);
    const lines = reports(child.stdout);
    assert.ok(lines.includes('fulfilled undefined'), child.stdout + child.stderr);
    const gone = lines.filter((line) => line.startsWith('gone ')).map((line) => line.slice(5));
    assert.ok(gone.length > 0, 'every file was compressed before the deletion');

    // A deleted file either was read before it went (its sibling decodes to
    // what it held) or failed with ENOENT; nothing else.
    const contents = new Map(gone.map((name) => [path.join(dir, name), files[name]]));
    const counts = checkSiblings(dir, contents);
    const errors = fileErrors(child.stdout, 'Brotli');
    for (const error of errors) assert.match(error, /^Io\(Os \{ code: 2, /);
    const goneWithSibling = gone.filter((name) => fs.existsSync(path.join(dir, `${name}.br`))).length;
    assert.equal(errors.length + goneWithSibling, gone.length);
    // The gzip pass walks again and finds only the files that are left.
    assert.deepEqual(fileErrors(child.stdout, 'Gzip'), []);
    assert.equal(counts.gz, 400 - gone.length);
    assert.equal(filesCompressed(child.stdout, 'brotli'), 400);
    assert.equal(filesCompressed(child.stdout, 'gzip'), 400 - gone.length);
  });

  // Discovery saw regular files; by the time they are opened, links stand
  // there. Whatever the link leads to, it is not read through it.
  const swaps = [
    ['links to a device (/dev/zero, which never ends)', () => '/dev/zero', /^Io\(Os \{ code: 40, /, {}],
    ['links to a secret file outside the tree', (outside) => path.join(outside, 'secret'), /^Io\(Os \{ code: 40, /, {}],
    // Not a link: opened, then refused for not being a regular file (read,
    // it would give an empty stream, or hang without O_NONBLOCK).
    ['FIFOs', () => 'fifo', /^Io\(Os \{ code: 22, /, {}],
  ];
  for (const [name, targetOf, code, flags] of swaps) {
    it(`sources swapped after discovery for ${name} fail alone`, flags, async (t) => {
      const files = {};
      for (let i = 0; i < 300; i += 1) files[`f${String(i).padStart(3, '0')}.js`] = text(3_000, i);
      const dir = makeTree(files);
      const outside = tempDir();
      t.after(() => {
        removeTree(dir);
        removeTree(outside);
      });
      fs.writeFileSync(path.join(outside, 'secret'), 'root:$6$not-for-the-web-server');
      // A bound on memory, so that reading /dev/zero to its end would fail
      // with ENOMEM instead of exhausting the machine (ASan needs the whole
      // address space, so not under it).
      const limit = /libasan/.test(process.env.LD_PRELOAD ?? '') ? '' : 'ulimit -v 4000000 && ';
      const child = await spawnChild(
        'bash',
        [
          '-c',
          `${limit}exec "$@"`,
          'bash',
          process.execPath,
          path.join(fixtures, 'swap-for-links.js'),
          dir,
          targetOf(outside),
          '10',
        ],
        { env: { NO_COLOR: '1' } },
      );
      assert.doesNotMatch(child.stderr, crashPattern);
      const lines = reports(child.stdout);
      assert.ok(lines.includes('fulfilled undefined'), child.stdout + child.stderr);
      const swapped = lines.filter((line) => line.startsWith('swapped ')).map((line) => line.slice(8));
      assert.ok(swapped.length > 0, child.stdout);
      const errors = fileErrors(child.stdout, 'Brotli');
      for (const error of errors) assert.match(error, code);
      // A file already read when it was swapped (it was in flight) gets the
      // sibling of what it held; every other swapped file fails alone.
      const readBefore = swapped.filter((file) => fs.existsSync(path.join(dir, `${file}.br`)));
      for (const file of readBefore) {
        assert.deepEqual(zlib.brotliDecompressSync(fs.readFileSync(path.join(dir, `${file}.br`))), files[file], file);
      }
      assert.equal(errors.length + readBefore.length, swapped.length, errors.join('\n'));
      assert.ok(errors.length > 0, 'every swapped file had been read before its swap');
    });
  }

  it('a directory swapped for a link out of the tree after discovery: nothing is read or written outside', async (t) => {
    const files = {};
    for (let i = 0; i < 300; i += 1) files[`sub/f${String(i).padStart(3, '0')}.js`] = text(3_000, i);
    const dir = makeTree(files);
    // Outside: files under the same names, as an attacker would plant them.
    const outside = makeTree(
      Object.fromEntries(Object.entries(files).map(([name, content]) => [path.basename(name), content])),
    );
    t.after(() => {
      removeTree(dir);
      removeTree(outside);
    });

    const child = await runNode([path.join(fixtures, 'swap-dir-for-link.js'), dir, 'sub', outside]);
    assert.doesNotMatch(child.stderr, crashPattern);
    assert.deepEqual(reports(child.stdout).sort(), ['fulfilled undefined', 'swapped'], child.stderr);
    assert.deepEqual(
      fs.readdirSync(outside).filter((name) => name.endsWith('.br')),
      [],
    );
    // The files not yet read when the link came fail alone, as a link at
    // their own name would; those read before it have their siblings beside
    // them, in the directory that was moved.
    const errors = fileErrors(child.stdout, 'Brotli');
    // ELOOP for the link; ENOENT for a file opened in the instant between
    // the move and the link, when the name stood empty.
    for (const error of errors) assert.match(error, /^Io\(Os \{ code: (40|2), /);
    const moved = fs.readdirSync(path.join(dir, 'sub-moved')).filter((name) => name.endsWith('.br')).length;
    assert.equal(errors.length + moved, 300);
    checkSiblings(path.join(dir, 'sub-moved'));
  });

  it('a file truncated and growing while it is read gives a complete stream of a prefix of it', async (t) => {
    const low = 4 * 1024 * 1024;
    const high = 12 * 1024 * 1024;
    const full = pattern(high);
    const dir = makeTree({ 'changing.js': full.subarray(0, low), 'steady.js': text(10_000) });
    t.after(() => removeTree(dir));
    const file = path.join(dir, 'changing.js');

    let started;
    const mutating = new Promise((resolve) => {
      started = resolve;
    });
    let mutatorProcess;
    const mutator = spawnChild(process.execPath, [path.join(fixtures, 'mutate-file.js'), file, low, high], {
      onSpawn: (child) => {
        mutatorProcess = child;
      },
      onStdout: (stdout) => {
        if (stdout.includes('mutating')) started();
      },
    });
    await mutating;
    const lengths = [];
    for (let round = 0; round < 6; round += 1) {
      const child = await runNode([
        path.join(fixtures, 'run.js'),
        JSON.stringify({ runs: [{ dir, options: { brotli: false } }] }),
      ]);
      assert.deepEqual(reports(child.stdout), ['settled 0 fulfilled undefined', 'done'], child.stderr);
      const decoded = zlib.gunzipSync(fs.readFileSync(`${file}.gz`));
      assert.ok(decoded.length >= low && decoded.length <= high, `decoded ${decoded.length} bytes`);
      assert.ok(decoded.equals(full.subarray(0, decoded.length)), 'not a prefix of the file');
      lengths.push(decoded.length);
    }
    mutatorProcess.kill('SIGTERM');
    const done = await mutator;
    assert.equal(done.status, 0, done.stderr);
    t.diagnostic(`lengths read: ${lengths.join(', ')}; ${reports(done.stdout)}`);
  });

  it('directories removed during the walk are skipped and the rest of the tree is compressed', async (t) => {
    // A walk long enough to be met by the removals: many entries that are
    // walked but not selected, a few files per directory that are.
    const files = {};
    for (let d = 0; d < 40; d += 1) {
      for (let i = 0; i < 600; i += 1) files[`d${d}/n${i}.txt`] = '';
      for (let i = 0; i < 10; i += 1) files[`d${d}/f${i}.js`] = `export const v${i} = ${d};\n`;
    }
    const dir = makeTree(files);
    const trash = tempDir();
    t.after(() => {
      removeTree(dir);
      removeTree(trash);
    });
    const removed = Array.from({ length: 20 }, (_, i) => `d${i * 2 + 1}`);

    const child = await runNode([path.join(fixtures, 'remove-during-walk.js'), dir, trash, ...removed]);
    assert.doesNotMatch(child.stderr, crashPattern);
    assert.deepEqual(reports(child.stdout).sort(), ['fulfilled undefined', 'removed'], child.stderr);
    const counts = checkSiblings(dir);
    // Every file of the directories that stayed has both siblings.
    assert.deepEqual([counts.br, counts.gz], [20 * 10, 20 * 10]);
    t.diagnostic(`${fileErrors(child.stdout, 'Brotli').length} files vanished between discovery and their read`);
  });
});
