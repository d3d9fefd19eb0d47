'use strict';
// A run as an unprivileged user over a tree with parts that user may not
// read or write: the readable files get their siblings, an unreadable file
// and a read-only directory give logged errors, an unreadable directory is
// skipped without a word, and no source is touched. And with ACLs and
// groups: nobody may read a sibling who may not read its source.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const {
  text,
  snapshot,
  checkSiblings,
  spawnChild,
  reports,
  fileErrors,
  crashPattern,
  isRoot,
} = require('./fixtures/helpers.js');
const { readableCopy } = require('../support/other-user.js');
const { filesCompressed } = require('../support/pass-summaries.js');

const kUser = ['--reuid=nobody', '--regid=nogroup', '--clear-groups'];

// What the other user runs: the addon itself, from a copy that user may read
// (test/support/other-user.js), so that the checkout may lie where nobody
// else can go.
const kChild = `
  const fs = require('node:fs');
  const [addon, dir, more] = process.argv.slice(1);
  const report = (line) => fs.writeSync(1, '@@ ' + line + '\\n');
  const options = { gzip: true, brotli: true, fileExtensions: ['.js', '.css'], batchSize: 4, ...JSON.parse(more ?? '{}') };
  require(addon).runTambler(options, dir)
    .then((v) => report('fulfilled ' + v), (e) => report('rejected ' + e.code));
`;

// Why the test cannot run here, or null.
function unprivilegedUnavailable(node, addon, user = kUser) {
  if (!isRoot()) return 'needs root to switch to unprivileged users';
  const probe = spawnSync('setpriv', [...user, node, '-e', `require(${JSON.stringify(addon)})`], {
    encoding: 'utf8',
  });
  if (probe.error) return `setpriv is not available (${probe.error.message})`;
  if (probe.status !== 0) return `nobody cannot run node with the addon here: ${probe.stderr.trim().split('\n').pop()}`;
  return null;
}

// Why ACLs cannot be set in `dir` here, or null.
function aclsUnavailable(dir) {
  const probe = path.join(dir, 'acl-probe');
  fs.writeFileSync(probe, '');
  const set = spawnSync('setfacl', ['-m', 'u:nobody:r', probe], { encoding: 'utf8' });
  fs.rmSync(probe);
  if (set.error) return `setfacl is not available (${set.error.message})`;
  if (set.status !== 0) return `no ACLs on this file system: ${set.stderr.trim()}`;
  return null;
}

describe('permissions', () => {
  it('as nobody: unreadable file and read-only directory logged, unreadable directory skipped', async (t) => {
    const copy = readableCopy(t);
    const base = copy.dir;
    const addon = path.join(base, 'build', 'Release', 'orvel_tamble.node');
    const reason = unprivilegedUnavailable(copy.node, addon);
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

    const child = await spawnChild('setpriv', [...kUser, copy.node, '-e', kChild, addon, dir], {
      cwd: base,
      env: { ...copy.env, NO_COLOR: '1' },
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
    assert.equal(filesCompressed(child.stdout, 'brotli'), 4);
  });

  // Each case is a directory of its own, run over by user 1000 (group 1000),
  // who owns the tree, twice with a cache: every sibling is written once
  // encoded and once from the cache. Readers: nobody, a member of the
  // runner's group, one of group 1 (daemon), user 1003, and user 1003 in
  // the runner's group.
  it('with ACLs and groups: nobody may read a sibling who may not read its source, encoded or from the cache', async (t) => {
    const copy = readableCopy(t);
    const base = copy.dir;
    const addon = path.join(base, 'build', 'Release', 'orvel_tamble.node');
    const runner = ['--reuid=1000', '--regid=1000', '--clear-groups'];
    const reason = unprivilegedUnavailable(copy.node, addon, runner) ?? aclsUnavailable(base);
    if (reason) {
      t.skip(reason);
      return;
    }
    const setfacl = (...args) => assert.equal(spawnSync('setfacl', args).status, 0, args.join(' '));
    const cases = [
      ['an entry user:nobody:--- on a 0644 source', 0o644, 1000, (file) => setfacl('-m', 'u:nobody:---', file)],
      [
        "a directory's default ACL d:u:nobody:r, a 0640 source without one",
        0o640,
        1000,
        (file) => {
          setfacl('-d', '-m', 'u:nobody:r', path.dirname(file));
        },
      ],
      ['a 0640 source of a group the runner is not in', 0o640, 1, () => {}],
      ['an entry user:1003:rwx on a 0600 source', 0o600, 1000, (file) => setfacl('-m', 'u:1003:rwx', file)],
      ['an entry user:1003:r on a 0640 source of another group', 0o640, 1, (file) => setfacl('-m', 'u:1003:r', file)],
      // More than one small read of the ACL holds.
      [
        'twenty entries and user:nobody:--- on a 0644 source',
        0o644,
        1000,
        (file) => {
          const named = Array.from({ length: 20 }, (_, k) => `u:${2000 + k}:r`);
          setfacl('-m', [...named, 'u:nobody:---'].join(','), file);
        },
      ],
      // Members of group 1 may not read these sources, everyone else may:
      // the sibling's group is not group 1, and its "other" class must not
      // let group 1 in.
      ['a 0604 source of a group the runner is not in', 0o604, 1, () => {}],
      [
        'an entry user:1003:r on a 0604 source of a group the runner is not in',
        0o604,
        1,
        (file) => setfacl('-m', 'u:1003:r', file),
      ],
      // Its owner (1003) may not read this source, the others may: the
      // sibling is the runner's, and no class of it may let 1003 in.
      ['a 0044 source of user 1003', 0o044, 1000, (file) => fs.chownSync(file, 1003, 1000)],
    ];
    const dir = path.join(base, 'tree');
    fs.mkdirSync(dir, { mode: 0o755 });
    fs.chownSync(dir, 1000, 1000);
    const sources = cases.map(([, mode, group, set], i) => {
      const sub = path.join(dir, `case${i}`);
      fs.mkdirSync(sub, { mode: 0o755 });
      fs.chownSync(sub, 1000, 1000);
      const file = path.join(sub, 'x.js');
      // Above 4 KiB: its gzip stream is cached too.
      fs.writeFileSync(file, text(5_000, i));
      fs.chownSync(file, 1000, group);
      fs.chmodSync(file, mode);
      set(file);
      return file;
    });

    const readers = {
      nobody: [65534, 65534],
      'group 1000': [1001, 1000],
      'group 1': [1002, 1],
      'user 1003': [1003, 1003],
      'user 1003 in group 1000': [1003, 1000],
    };
    const reads = (file, [uid, gid]) =>
      spawnSync('setpriv', [`--reuid=${uid}`, `--regid=${gid}`, '--clear-groups', 'cat', file], { stdio: 'ignore' })
        .status === 0;
    const cacheHome = path.join(base, 'cache-home');
    fs.mkdirSync(cacheHome, { mode: 0o755 });
    fs.chownSync(cacheHome, 1000, 1000);
    const more = JSON.stringify({ cache: path.join(cacheHome, 'cache') });
    for (const run of ['encoded', 'from the cache']) {
      const child = await spawnChild('setpriv', [...runner, copy.node, '-e', kChild, addon, dir, more], {
        cwd: base,
        env: { ...copy.env, NO_COLOR: '1' },
      });
      assert.doesNotMatch(child.stderr, crashPattern);
      assert.deepEqual(reports(child.stdout), ['fulfilled undefined'], child.stdout + child.stderr);
      const hits = `${cases.length} cache hits, 0 cache misses`;
      if (run === 'from the cache') assert.equal(child.stdout.split(hits).length, 3, child.stdout);

      const seen = [];
      cases.forEach(([what], i) => {
        for (const ext of ['br', 'gz']) {
          const sibling = `${sources[i]}.${ext}`;
          const readable = Object.entries(readers)
            .filter(([, id]) => reads(sibling, id))
            .map(([name]) => name);
          for (const name of readable) {
            assert.ok(reads(sources[i], readers[name]), `${what}: ${name} reads the .${ext} ${run}`);
          }
          if (ext === 'br') seen.push([what, readable]);
        }
      });
      // The grants go along too, without execute: user 1003 reads the
      // siblings it may read the sources of.
      const user1003 = ['user 1003', 'user 1003 in group 1000'];
      assert.deepEqual(
        seen,
        [
          [cases[0][0], ['group 1000', 'group 1', ...user1003]],
          [cases[1][0], ['group 1000', 'user 1003 in group 1000']],
          [cases[2][0], []],
          [cases[3][0], user1003],
          [cases[4][0], user1003],
          [cases[5][0], ['group 1000', 'group 1', ...user1003]],
          [cases[6][0], []],
          [cases[7][0], user1003],
          [cases[8][0], []],
        ],
        run,
      );
    }
    const getfacl = (file) =>
      spawnSync('getfacl', ['--omit-header', '--numeric', file], { encoding: 'utf8' }).stdout.trim().split('\n');
    for (const i of [0, 5]) assert.deepEqual(getfacl(`${sources[i]}.gz`), getfacl(sources[i]), cases[i][0]);
    assert.deepEqual(getfacl(`${sources[3]}.br`), [
      'user::rw-',
      'user:1003:rw-',
      'group::---',
      'mask::rw-',
      'other::---',
    ]);
  });
});
