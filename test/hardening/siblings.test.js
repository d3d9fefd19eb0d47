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
});
