'use strict';
// Whatever sits at a sibling's path is replaced, never written through:
// links planted there pointing out of the tree, a hard link to a file
// outside, a FIFO. A directory there makes that one file fail.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const {
  fixtures,
  text,
  makeTree,
  tempDir,
  writeFiles,
  removeTree,
  digest,
  checkSiblings,
  runNode,
  reports,
  fileErrors,
  isRoot,
} = require('./fixtures/helpers.js');

describe('what is found at a sibling path', () => {
  it('links, hard links and FIFOs are replaced, the outside is untouched; a directory fails that file only', async (t) => {
    const outside = tempDir();
    const files = {};
    for (const name of ['file-link', 'dir-link', 'dangling', 'hard', 'fifo', 'mode', 'isdir', 'plain']) {
      files[`${name}.js`] = text(2_000, name.length);
    }
    const dir = makeTree(files);
    t.after(() => {
      removeTree(dir);
      removeTree(outside);
    });
    const at = (rel) => path.join(dir, rel);
    const victim = path.join(outside, 'victim.txt');
    fs.writeFileSync(victim, 'must stay as it is');
    fs.mkdirSync(path.join(outside, 'victim-dir'));

    fs.symlinkSync(victim, at('file-link.js.br'));
    fs.symlinkSync(path.join(outside, 'victim-dir'), at('dir-link.js.gz'));
    fs.symlinkSync(path.join(outside, 'not-there'), at('dangling.js.br'));
    fs.linkSync(victim, at('hard.js.gz'));
    assert.equal(spawnSync('mkfifo', [at('fifo.js.br')]).status, 0);
    // An existing sibling with setuid and setgid bits, owned by someone else:
    // what replaces it is as readable as its source and nothing more.
    fs.chmodSync(at('mode.js'), 0o600);
    fs.writeFileSync(at('mode.js.gz'), 'old');
    fs.chmodSync(at('mode.js.gz'), 0o6777);
    if (isRoot()) fs.chownSync(at('mode.js.gz'), 65534, 65534);
    fs.mkdirSync(at('isdir.js.br'));
    fs.writeFileSync(at('isdir.js.br/keep'), 'inside');
    const victimDigest = digest(fs.readFileSync(victim));

    const child = await runNode([path.join(fixtures, 'run.js'), JSON.stringify({ runs: [{ dir }] })]);
    assert.deepEqual(reports(child.stdout), ['settled 0 fulfilled undefined', 'done'], child.stderr);

    for (const name of ['file-link.js.br', 'dir-link.js.gz', 'dangling.js.br', 'hard.js.gz', 'fifo.js.br']) {
      assert.ok(fs.lstatSync(at(name)).isFile(), `${name} is not a regular file`);
    }
    assert.equal(digest(fs.readFileSync(victim)), victimDigest);
    assert.equal(fs.statSync(victim).nlink, 1);
    assert.deepEqual(fs.readdirSync(outside).sort(), ['victim-dir', 'victim.txt']);
    assert.deepEqual(fs.readdirSync(path.join(outside, 'victim-dir')), []);
    const mode = fs.statSync(at('mode.js.gz'));
    assert.equal(mode.mode & 0o7777, 0o600);
    assert.equal(mode.uid, fs.statSync(at('mode.js')).uid);

    // The directory stays with its content; only that sibling failed.
    assert.equal(fs.readFileSync(at('isdir.js.br/keep'), 'utf8'), 'inside');
    const [error, ...more] = fileErrors(child.stdout, 'Brotli');
    assert.match(error, /^Io\(Os \{ code: 21, /); // EISDIR
    assert.deepEqual(more, []);
    assert.deepEqual(fileErrors(child.stdout, 'Gzip'), []);
    fs.rmSync(at('isdir.js.br'), { recursive: true });
    assert.deepEqual(checkSiblings(dir), { br: 7, gz: 8, temporaries: [] });
  });

  // The attack where fs.protected_hardlinks is 0: the tree's writer
  // links another user's recorded sibling into the tree under a sibling's
  // name and copies the public source beside it, with a mode of its own.
  it("incremental, as root: another user's sibling linked into the tree keeps its owner, mode and bytes", async (t) => {
    if (!isRoot()) {
      t.skip('needs root, to give files to other users');
      return;
    }
    const base = tempDir();
    t.after(() => removeTree(base));
    const source = text(6_000, 7);
    const victim = path.join(base, 'victim');
    const tree = path.join(base, 'tree');
    writeFiles(victim, { 'app.js': source });
    writeFiles(tree, { 'app.js': source });
    const options = { brotli: true, gzip: false, fileExtensions: ['.js'], incremental: true };
    const run = async (dir) =>
      reports((await runNode([path.join(fixtures, 'run.js'), JSON.stringify({ runs: [{ dir, options }] })])).stdout);
    assert.deepEqual(await run(victim), ['settled 0 fulfilled undefined', 'done']);
    const sibling = path.join(victim, 'app.js.br');
    for (const file of [victim, path.join(victim, 'app.js'), sibling]) fs.chownSync(file, 1000, 1000);
    const before = fs.statSync(sibling);
    const bytes = fs.readFileSync(sibling);
    // Made by root here, as the writer could with protected_hardlinks off.
    fs.linkSync(sibling, path.join(tree, 'app.js.br'));
    fs.chmodSync(path.join(tree, 'app.js'), 0o666);
    for (const file of [tree, path.join(tree, 'app.js')]) fs.chownSync(file, 65534, 65534);

    assert.deepEqual(await run(tree), ['settled 0 fulfilled undefined', 'done']);
    const after = fs.statSync(sibling);
    assert.deepEqual([after.uid, after.gid, after.mode, after.nlink], [1000, 1000, before.mode, 1]);
    assert.ok(fs.readFileSync(sibling).equals(bytes));
    const written = fs.statSync(path.join(tree, 'app.js.br'));
    assert.deepEqual([written.uid, written.mode & 0o7777], [65534, 0o666]);
    assert.deepEqual(checkSiblings(tree), { br: 1, gz: 0, temporaries: [] });
  });
});
