'use strict';
// Incremental runs: a sibling recorded as made from the very same bytes with
// the same settings is kept (same inode, same modification time); anything
// else about it, or a file system that keeps no record, is compressed again.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const { makeTree, removeTree } = require('../support/tree.js');
const { sampleText } = require('../support/text.js');
const { reports } = require('../support/child.js');
const { runOnce, assertSibling } = require('./fixtures/formats.js');

const options = {
  gzip: true,
  brotli: true,
  zstd: true,
  fileExtensions: ['.js', '.css'],
  batchSize: 4,
  incremental: true,
};
const EXTS = ['br', 'gz', 'zst'];
const ATTRIBUTE = 'user.orvel-tamble';

function identity(file) {
  const st = fs.statSync(file, { bigint: true });
  return `${st.ino}:${st.mtimeNs}`;
}

// Node has no extended-attribute calls; Python's os module does.
function python(code, ...args) {
  const result = spawnSync('python3', ['-c', code, ...args], { encoding: 'utf8' });
  if (result.status !== 0) throw new Error(result.stderr);
  return result.stdout;
}
const getRecord = (file) =>
  python(
    "import os,sys\ntry: print(os.getxattr(sys.argv[1], sys.argv[2]).decode())\nexcept OSError: print('')",
    file,
    ATTRIBUTE,
  ).trim();
const setRecord = (file, text) =>
  python('import os,sys; os.setxattr(sys.argv[1], sys.argv[2], sys.argv[3].encode())', file, ATTRIBUTE, text);
const removeRecord = (file) => python('import os,sys; os.removexattr(sys.argv[1], sys.argv[2])', file, ATTRIBUTE);

const skippedLines = (run) =>
  run.lines.filter((line) => / files unchanged, /.test(line)).map((line) => line.replace(/^.*compressor: /, ''));

describe('incremental runs', () => {
  it("a second run over unchanged files rewrites no sibling; the siblings follow the source's mode and owner", async (t) => {
    const files = { 'a.js': sampleText(30_000), 'css/b.css': sampleText(8000, 2), 'c.js': sampleText(900, 3) };
    const dir = makeTree(files);
    t.after(() => removeTree(dir));
    const first = await runOnce(options, dir);
    assert.deepEqual(first.outcome, ['resolved undefined']);
    assert.deepEqual(skippedLines(first), [
      'brotli   0 files unchanged, 0 files not smaller',
      'gzip     0 files unchanged, 0 files not smaller',
      'zstd     0 files unchanged, 0 files not smaller',
    ]);
    const before = {};
    for (const name of Object.keys(files)) {
      for (const ext of EXTS) {
        const sibling = path.join(dir, `${name}.${ext}`);
        before[sibling] = identity(sibling);
        assert.match(
          getRecord(sibling),
          /^orvel-tamble 2 \S+ .*source=xxh3-128:[0-9a-f]{32} size=\d+ mtime=\d+\.\d{9} sibling=xxh3-128:[0-9a-f]{32}$/,
        );
      }
    }
    fs.chmodSync(path.join(dir, 'a.js'), 0o640);
    const owned = process.getuid() === 0;
    if (owned) fs.chownSync(path.join(dir, 'c.js'), 65534, 65534);
    // Where ACLs can be set: a kept sibling gets its source's too.
    const acl = spawnSync('setfacl', ['-m', 'u:nobody:---', path.join(dir, 'css/b.css')]).status === 0;

    const second = await runOnce(options, dir);
    assert.deepEqual(second.outcome, ['resolved undefined']);
    assert.deepEqual(skippedLines(second), [
      'brotli   3 files unchanged, 0 files not smaller',
      'gzip     3 files unchanged, 0 files not smaller',
      'zstd     3 files unchanged, 0 files not smaller',
    ]);
    for (const [sibling, id] of Object.entries(before)) assert.equal(identity(sibling), id, sibling);
    for (const ext of EXTS) {
      assert.equal(fs.statSync(path.join(dir, `a.js.${ext}`)).mode & 0o7777, 0o640, ext);
      if (owned) assert.equal(fs.statSync(path.join(dir, `c.js.${ext}`)).uid, 65534, ext);
      if (acl) {
        const entries = spawnSync('getfacl', ['--omit-header', '--numeric', path.join(dir, `css/b.css.${ext}`)], {
          encoding: 'utf8',
        }).stdout;
        assert.match(entries, /^user:65534:---$/m, ext);
      }
    }
  });

  it('everything that no longer matches its record is compressed again, alone', async (t) => {
    // Each case disturbs one file's state after a first run; the second run
    // must write that sibling anew and keep all the others.
    const cases = [
      [
        'the source changed, same size and time',
        (dir) => {
          const file = path.join(dir, 'changed.js');
          const { atime, mtime } = fs.statSync(file);
          fs.writeFileSync(file, sampleText(4000, 99));
          fs.utimesSync(file, atime, mtime);
          return ['changed.js', EXTS];
        },
      ],
      [
        'a sibling replaced by hand',
        (dir) => {
          fs.writeFileSync(path.join(dir, 'replaced.js.br.new'), 'not brotli');
          fs.renameSync(path.join(dir, 'replaced.js.br.new'), path.join(dir, 'replaced.js.br'));
          return ['replaced.js', ['br']];
        },
      ],
      [
        'a sibling truncated by hand',
        (dir) => {
          fs.truncateSync(path.join(dir, 'truncated.js.gz'), 10);
          return ['truncated.js', ['gz']];
        },
      ],
      [
        'a sibling rewritten in place, same size',
        (dir) => {
          const file = path.join(dir, 'rewritten.js.zst');
          const fd = fs.openSync(file, 'r+');
          fs.writeSync(fd, Buffer.from([0]), 0, 1, fs.fstatSync(fd).size - 1);
          fs.closeSync(fd);
          return ['rewritten.js', ['zst']];
        },
      ],
      [
        'a sibling rewritten in place, same size, its time set back',
        (dir) => {
          const file = path.join(dir, 'forged.js.br');
          const { size, atimeNs, mtimeNs } = fs.statSync(file, { bigint: true });
          fs.writeFileSync(file, Buffer.alloc(Number(size), 'A'), { flag: 'r+' });
          python(
            'import os,sys; os.utime(sys.argv[1], ns=(int(sys.argv[2]), int(sys.argv[3])))',
            file,
            String(atimeNs),
            String(mtimeNs),
          );
          return ['forged.js', ['br']];
        },
      ],
      [
        // Its other name keeps its mode: an inode with two names is never
        // kept, so never changed.
        'a sibling with a second name',
        (dir) => {
          fs.linkSync(path.join(dir, 'linked.js.gz'), path.join(dir, 'other-name'));
          fs.chmodSync(path.join(dir, 'linked.js'), 0o600);
          return ['linked.js', ['gz']];
        },
      ],
      [
        'another format setting in the record',
        (dir) => {
          const file = path.join(dir, 'setting.js.br');
          setRecord(file, getRecord(file).replace('quality=11', 'quality=10'));
          return ['setting.js', ['br']];
        },
      ],
      [
        'the record removed',
        (dir) => {
          removeRecord(path.join(dir, 'unrecorded.js.gz'));
          return ['unrecorded.js', ['gz']];
        },
      ],
      [
        'a record copied from another file',
        (dir) => {
          setRecord(path.join(dir, 'copied.js.zst'), getRecord(path.join(dir, 'kept.js.zst')));
          return ['copied.js', ['zst']];
        },
      ],
    ];
    const names = [
      'kept.js',
      'changed.js',
      'replaced.js',
      'truncated.js',
      'rewritten.js',
      'forged.js',
      'linked.js',
      'setting.js',
      'unrecorded.js',
      'copied.js',
    ];
    const dir = makeTree(Object.fromEntries(names.map((name, i) => [name, sampleText(4000, i + 1)])));
    t.after(() => removeTree(dir));
    await runOnce(options, dir);
    const before = Object.fromEntries(
      names.flatMap((name) => EXTS.map((ext) => [`${name}.${ext}`, identity(path.join(dir, `${name}.${ext}`))])),
    );
    const expectNew = new Set();
    for (const [, disturb] of cases) {
      const [name, exts] = disturb(dir);
      for (const ext of exts) expectNew.add(`${name}.${ext}`);
    }
    // Taken after the disturbing, which itself changes some identities.
    const disturbed = Object.fromEntries(
      Object.keys(before).map((sibling) => [sibling, identity(path.join(dir, sibling))]),
    );

    const second = await runOnce(options, dir);
    assert.deepEqual(second.outcome, ['resolved undefined']);
    for (const sibling of Object.keys(before)) {
      const now = identity(path.join(dir, sibling));
      if (expectNew.has(sibling)) assert.notEqual(now, disturbed[sibling], `${sibling} was not written again`);
      else assert.equal(now, before[sibling], `${sibling} was written again`);
    }
    for (const name of names) for (const ext of EXTS) assertSibling(path.join(dir, name), ext);
    assert.equal(fs.statSync(path.join(dir, 'other-name')).mode & 0o777, 0o644);
    assert.equal(fs.statSync(path.join(dir, 'linked.js.br')).mode & 0o777, 0o600);
    // changed.js counts in every pass; the other cases in one pass each.
    assert.deepEqual(skippedLines(second), [
      'brotli   6 files unchanged, 0 files not smaller',
      'gzip     6 files unchanged, 0 files not smaller',
      'zstd     7 files unchanged, 0 files not smaller',
    ]);
  });

  it('without the option no record is written and every sibling is written again', async (t) => {
    const dir = makeTree({ 'a.js': sampleText(3000) });
    t.after(() => removeTree(dir));
    const plain = { ...options, incremental: undefined };
    const first = await runOnce(plain, dir);
    assert.deepEqual(skippedLines(first), []);
    assert.equal(getRecord(path.join(dir, 'a.js.br')), '');
    const id = identity(path.join(dir, 'a.js.br'));
    await runOnce(options, dir);
    assert.notEqual(identity(path.join(dir, 'a.js.br')), id);
    const recorded = identity(path.join(dir, 'a.js.br'));
    await runOnce(plain, dir);
    assert.notEqual(identity(path.join(dir, 'a.js.br')), recorded);
  });

  it('on a file system that keeps no extended attributes (ramfs) every file is compressed again', async (t) => {
    const mountPoint = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'tamble-ramfs-'));
    t.after(() => fs.rmSync(mountPoint, { recursive: true, force: true }));
    const script = path.join(__dirname, 'fixtures', 'no-xattr-runs.js');
    // A private mount namespace: the ramfs goes away with the child.
    const probe = spawnSync('unshare', ['-m', '--propagation', 'private', 'mount', '-t', 'ramfs', 'ramfs', mountPoint]);
    if (probe.status !== 0) return t.skip(`cannot mount a ramfs here: ${String(probe.stderr).trim()}`);
    const result = spawnSync(
      'unshare',
      [
        '-m',
        '--propagation',
        'private',
        'sh',
        '-c',
        'mount -t ramfs ramfs "$1" && exec "$2" "$3" "$1"',
        'sh',
        mountPoint,
        process.execPath,
        script,
      ],
      { encoding: 'utf8', env: { ...process.env, NO_COLOR: '1' } },
    );
    assert.equal(result.status, 0, result.stderr);
    assert.deepEqual(reports(result.stdout), ['rewritten 4 of 4']);
    assert.match(result.stdout, /brotli {3}0 files unchanged, 0 files not smaller/);
  });
});
