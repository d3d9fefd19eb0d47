'use strict';
// A run as an unprivileged user over a tree with parts that user may not
// read or write: the readable files get their siblings, an unreadable file
// and a read-only directory give logged errors, an unreadable directory is
// skipped without a word, and no source is touched.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const {
  packageRoot,
  text,
  tempDir,
  removeTree,
  snapshot,
  checkSiblings,
  spawnChild,
  reports,
  fileErrors,
  crashPattern,
  isRoot,
} = require('./fixtures/helpers.js');

const kUser = ['--reuid=nobody', '--regid=nogroup', '--clear-groups'];
const addonPath = process.env.TAMBLE_TEST_ADDON
  ? path.resolve(process.env.TAMBLE_TEST_ADDON)
  : path.join(packageRoot, 'build', 'Release', 'orvel_tamble.node');

// What nobody runs: the addon itself, copied where nobody can read it, so
// that the checkout may lie where nobody cannot go.
const kChild = `
  const fs = require('node:fs');
  const [addon, dir] = process.argv.slice(1);
  const report = (line) => fs.writeSync(1, '@@ ' + line + '\\n');
  require(addon).runTambler({ gzip: true, brotli: true, fileExtensions: ['.js', '.css'], batchSize: 4 }, dir)
    .then((v) => report('fulfilled ' + v), (e) => report('rejected ' + e.code));
`;

// Why the test cannot run here, or null.
function unprivilegedUnavailable(addon) {
  if (!isRoot()) return 'needs root to switch to the user nobody';
  const probe = spawnSync('setpriv', [...kUser, process.execPath, '-e', `require(${JSON.stringify(addon)})`], {
    encoding: 'utf8',
  });
  if (probe.error) return `setpriv is not available (${probe.error.message})`;
  if (probe.status !== 0) return `nobody cannot run node with the addon here: ${probe.stderr.trim().split('\n').pop()}`;
  return null;
}

describe('permissions', () => {
  it('as nobody: unreadable file and read-only directory logged, unreadable directory skipped', async (t) => {
    const base = tempDir();
    t.after(() => removeTree(base));
    fs.chmodSync(base, 0o755);
    const addon = path.join(base, 'orvel_tamble.node');
    fs.copyFileSync(addonPath, addon);
    fs.chmodSync(addon, 0o755);
    const reason = unprivilegedUnavailable(addon);
    if (reason) {
      t.skip(reason);
      return;
    }
    const dir = path.join(base, 'tree');
    const nobody = { uid: 65534, gid: 65534 };
    const make = (rel, { mode, owner, content }) => {
      const full = path.join(dir, rel);
      if (content === undefined) fs.mkdirSync(full);
      else fs.writeFileSync(full, content);
      if (owner) fs.chownSync(full, owner.uid, owner.gid);
      fs.chmodSync(full, mode);
    };
    make('.', { mode: 0o755, owner: nobody });
    make('ok.js', { mode: 0o640, owner: nobody, content: text(5_000, 1) });
    make('secret.js', { mode: 0o600, content: text(5_000, 2) }); // root's, not readable by nobody
    make('locked', { mode: 0o700 }); // root's directory, not readable by nobody
    make('locked/hidden.js', { mode: 0o644, content: text(500, 3) });
    make('readonly', { mode: 0o755 }); // root's, readable but not writable by nobody
    make('readonly/page.js', { mode: 0o644, content: text(3_000, 4) });
    make('open', { mode: 0o755, owner: nobody });
    make('open/b.css', { mode: 0o666, owner: nobody, content: 'b { color: red }' });
    const before = snapshot(dir);
    const pageTime = fs.statSync(path.join(dir, 'readonly/page.js')).mtimeMs;

    const child = await spawnChild('setpriv', [...kUser, process.execPath, '-e', kChild, addon, dir], {
      env: { NO_COLOR: '1' },
    });
    assert.doesNotMatch(child.stderr, crashPattern);
    assert.deepEqual(reports(child.stdout), ['fulfilled undefined'], child.stderr);

    const exists = (rel) => fs.existsSync(path.join(dir, rel));
    assert.deepEqual(
      ['ok.js', 'open/b.css'].map((f) => [exists(`${f}.br`), exists(`${f}.gz`)]),
      [
        [true, true],
        [true, true],
      ],
    );
    for (const f of ['secret.js', 'locked/hidden.js', 'readonly/page.js']) {
      assert.deepEqual([exists(`${f}.br`), exists(`${f}.gz`)], [false, false], f);
    }
    checkSiblings(dir);
    // Each sibling is exactly as readable and writable as its source, the
    // umask (022) does not narrow it.
    for (const [f, mode] of [
      ['ok.js', 0o640],
      ['open/b.css', 0o666],
    ]) {
      for (const ext of ['br', 'gz']) {
        const st = fs.statSync(path.join(dir, `${f}.${ext}`));
        assert.deepEqual([st.mode & 0o7777, st.uid], [mode, 65534], `${f}.${ext}`);
      }
    }
    assert.deepEqual(snapshot(dir), before);
    assert.equal(fs.statSync(path.join(dir, 'readonly/page.js')).mtimeMs, pageTime);
    // Two failures per pass, both EACCES: the read of secret.js and the
    // write beside page.js. The locked directory adds nothing.
    for (const type of ['Brotli', 'Gzip']) {
      const errors = fileErrors(child.stdout, type);
      assert.equal(errors.length, 2, errors.join('\n'));
      for (const error of errors) assert.match(error, /^Io\(Os \{ code: 13, /);
    }
    assert.match(child.stdout, /brotli {3}compressed 4 files/);
  });
});
