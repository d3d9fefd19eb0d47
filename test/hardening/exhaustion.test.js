'use strict';
// Resources that run out mid-run: space on the file system, file
// descriptors. The files that fail for it are logged, the run is
// fulfilled, and no partial sibling or temporary file stays behind.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');

const {
  fixtures,
  text,
  noise,
  tempDir,
  makeTree,
  writeFiles,
  removeTree,
  snapshot,
  checkSiblings,
  spawnChild,
  reports,
  fileErrors,
  directoryErrors,
  runNode,
  crashPattern,
  underSanitizer,
} = require('./fixtures/helpers.js');
const { filesCompressed } = require('../support/pass-summaries.js');

// A small tmpfs of its own, or the reason there cannot be one here.
function mountSmallFs(size) {
  const dir = tempDir('tamble-full-');
  const mounted = spawnSync('mount', ['-t', 'tmpfs', '-o', `size=${size},mode=0755`, 'tamble-full', dir], {
    encoding: 'utf8',
  });
  if (mounted.status !== 0) {
    removeTree(dir);
    return { skip: `cannot mount a tmpfs here (${(mounted.stderr || mounted.error?.message || '').trim()})` };
  }
  return {
    dir,
    unmount() {
      spawnSync('umount', ['-l', dir]);
      removeTree(dir);
    },
  };
}

describe('disk full', () => {
  it('logs each file whose sibling does not fit and fulfils the run; a second run keeps the old siblings', async (t) => {
    const mount = mountSmallFs('1m');
    if (mount.skip) {
      t.skip(mount.skip);
      return;
    }
    t.after(() => mount.unmount());
    const { dir } = mount;
    // 720 KiB of sources in 1 MiB: the incompressible ones leave room for
    // a few siblings only, so the space runs out during the Brotli pass.
    const files = {};
    for (let i = 0; i < 30; i += 1) files[`n${i}.js`] = noise(24 * 1024, i);
    for (let i = 0; i < 10; i += 1) files[`sub/t${i}.css`] = text(3_000, i);
    writeFiles(dir, files);
    const sources = snapshot(dir);

    const child = await runNode([path.join(fixtures, 'run.js'), JSON.stringify({ runs: [{ dir }] })]);
    assert.deepEqual(reports(child.stdout), ['settled 0 fulfilled undefined', 'done'], child.stderr);

    const counts = checkSiblings(dir);
    assert.deepEqual(counts.temporaries, []);
    assert.deepEqual(snapshot(dir), sources);
    const brotliErrors = fileErrors(child.stdout, 'Brotli');
    const gzipErrors = fileErrors(child.stdout, 'Gzip');
    assert.ok(brotliErrors.length > 0, 'the space never ran out');
    // Every file has either a complete sibling or an error line.
    assert.equal(counts.br + brotliErrors.length, 40);
    assert.equal(counts.gz + gzipErrors.length, 40);
    for (const error of [...brotliErrors, ...gzipErrors]) assert.match(error, /^Io\(Os \{ code: 28, /);
    assert.equal(filesCompressed(child.stdout, 'brotli'), 40);
    assert.equal(filesCompressed(child.stdout, 'gzip'), 40);

    // Replacing a sibling needs room for the new one: where there is none,
    // the old sibling stays as it was.
    const again = await runNode([path.join(fixtures, 'run.js'), JSON.stringify({ runs: [{ dir }] })]);
    assert.deepEqual(reports(again.stdout), ['settled 0 fulfilled undefined', 'done'], again.stderr);
    const after = checkSiblings(dir);
    assert.deepEqual(after.temporaries, []);
    assert.ok(after.br >= counts.br && after.gz >= counts.gz, 'a sibling was lost');
  });
});

describe('out of file descriptors', () => {
  // The child uses up every descriptor its limit allows but these few, once
  // the addon is loaded. A run holds its root open: with none left it cannot
  // open the root, with one it lists the root but none of its directories
  // (each is an error, and the run then finds no file); with more, the files
  // in flight contend for what is left.
  const rejected = 'rejected Error GenericFailure Panic in async function';
  const cases = [
    [0, rejected, ['']],
    [1, rejected, ['/d0', '/d1', '/d2']],
    [2, 'fulfilled undefined', []],
    [3, 'fulfilled undefined', []],
  ];
  // The sanitizers probe memory through descriptors of their own. Whatever
  // is left free, the files in flight may take it first, and the probe then
  // reports valid objects as invalid: these cases run without sanitizers.
  // glibc's malloc opens a file of its own once, at a moment that depends on
  // when the threads first allocate (/sys/devices/system/cpu/online, for the
  // arena limit) or free (/proc/sys/vm/overcommit_memory, before a heap
  // shrinks): on a loaded machine during the walk, which then misses a
  // descriptor. A set arena limit and no trimming leave the descriptors to
  // the run alone.
  const noMallocOpens = 'glibc.malloc.arena_max=64:glibc.malloc.trim_threshold=18446744073709551615';
  for (const [wanted, outcome, unread] of cases) {
    const free = wanted;
    const skip = underSanitizer() ? 'the sanitizers need descriptors of their own' : false;
    it(
      `${wanted} descriptors left: ${outcome.split(' ')[0]}, nothing partial, each failed file logged`,
      { skip },
      async (t) => {
        const files = {};
        for (let i = 0; i < 120; i += 1) files[`d${i % 3}/f${i}.js`] = text(400 + i * 10, i);
        const dir = makeTree(files);
        t.after(() => removeTree(dir));
        const config = JSON.stringify({ runs: [{ dir }], freeDescriptors: free });
        const child = await spawnChild(
          'bash',
          ['-c', 'ulimit -n 512 && exec "$@"', 'bash', process.execPath, path.join(fixtures, 'run.js'), config],
          { env: { NO_COLOR: '1', GLIBC_TUNABLES: noMallocOpens } },
        );
        assert.doesNotMatch(child.stderr, crashPattern);
        assert.deepEqual(reports(child.stdout), [`settled 0 ${outcome}`, 'done'], child.stderr);
        const counts = checkSiblings(dir);
        assert.deepEqual(counts.temporaries, []);
        // A directory that could not be opened is an error of its own, never
        // an empty directory.
        const tooMany = ': Io(Os { code: 24, kind: Uncategorized, message: "Too many open files" })';
        assert.deepEqual(
          directoryErrors(child.stdout, 'Brotli').sort(),
          unread.map((sub) => `${JSON.stringify(dir + sub)}${tooMany}`),
        );
        if (unread.length > 0) return;
        const errors = { br: fileErrors(child.stdout, 'Brotli'), gz: fileErrors(child.stdout, 'Gzip') };
        for (const error of [...errors.br, ...errors.gz]) assert.match(error, /^Io\(Os \{ code: 24, /);
        assert.equal(counts.br + errors.br.length, 120);
        assert.equal(counts.gz + errors.gz.length, 120);
        t.diagnostic(`EMFILE failures: ${errors.br.length} brotli, ${errors.gz.length} gzip`);
      },
    );
  }
});
