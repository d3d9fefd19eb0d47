'use strict';
// A file system that runs out of space mid-run: the files whose sibling
// cannot be written are logged, the run is fulfilled, and no partial
// sibling or temporary file stays behind.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');

const {
  fixtures, text, noise, tempDir, writeFiles, removeTree, snapshot, checkSiblings, runNode, reports, fileErrors,
} = require('./fixtures/hardening/helpers.js');

// A small tmpfs of its own, or the reason there cannot be one here.
function mountSmallFs(size) {
  const dir = tempDir('tamble-full-');
  const mounted = spawnSync('mount', ['-t', 'tmpfs', '-o', `size=${size},mode=0755`, 'tamble-full', dir],
    { encoding: 'utf8' });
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
    assert.match(child.stdout, /brotli {3}compressed 40 files in \d+ms/);
    assert.match(child.stdout, /gzip {5}compressed 40 files in \d+ms/);

    // Replacing a sibling needs room for the new one: where there is none,
    // the old sibling stays as it was.
    const again = await runNode([path.join(fixtures, 'run.js'), JSON.stringify({ runs: [{ dir }] })]);
    assert.deepEqual(reports(again.stdout), ['settled 0 fulfilled undefined', 'done'], again.stderr);
    const after = checkSiblings(dir);
    assert.deepEqual(after.temporaries, []);
    assert.ok(after.br >= counts.br && after.gz >= counts.gz, 'a sibling was lost');
  });
});
