'use strict';
// A user who may write the tree swaps one of its directories for a link out
// of it while root runs over the tree, with renameat2(RENAME_EXCHANGE):
// timed by inotify (right after a source was read, the link stands through
// its encoding) and in a tight loop. Nothing outside may be read or written:
// every file of the victim's keeps its bytes and mode, no name appears
// there, and every sibling in the tree decodes to its own source.
const { describe, it, before } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const {
  fixtures,
  text,
  tempDir,
  writeFiles,
  removeTree,
  walk,
  decode,
  digest,
  checkSiblings,
  runNode,
  reports,
  fileErrors,
  directoryErrors,
  crashPattern,
  isRoot,
} = require('./fixtures/helpers.js');

const nobody = 65534;
const kUser = ['--reuid=65534', '--regid=65534', '--clear-groups'];

// Every entry beneath `dir`, not following links: its type, and for a file
// its hash and mode.
function inventory(dir) {
  return walk(dir)
    .map((entry) => {
      const st = fs.lstatSync(entry.path);
      const content = entry.type === 'file' ? digest(fs.readFileSync(entry.path)) : '';
      return `${entry.path.toString('latin1')} ${entry.type} ${(st.mode & 0o7777).toString(8)} ${content}`;
    })
    .sort();
}

function chownTree(dir, uid) {
  fs.chownSync(dir, uid, uid);
  for (const entry of walk(dir)) fs.lchownSync(entry.path, uid, uid);
}

// The attacker's program, built where nobody may run it; or why it cannot be.
function buildAttacker() {
  if (!isRoot()) return { reason: 'needs root, to run as root against an unprivileged attacker' };
  const built = tempDir('tamble-attacker-');
  fs.chmodSync(built, 0o755);
  const attacker = path.join(built, 'exchange-attack');
  const compiled = spawnSync('g++', ['-O2', '-o', attacker, path.join(fixtures, 'exchange-attack.cc')], {
    encoding: 'utf8',
  });
  if (compiled.status !== 0)
    return { reason: `cannot build the attacker: ${compiled.stderr || compiled.error?.message}` };
  if (spawnSync('setpriv', [...kUser, 'true']).status !== 0) {
    return { reason: 'setpriv cannot switch to an unprivileged user here' };
  }
  return { attacker, reason: null };
}

// Starts the attacker as nobody and resolves once it is swapping; `stop()`
// ends it and resolves with what it printed.
async function startAttacker(attacker, args) {
  const swapper = spawn('setpriv', [...kUser, attacker, ...args]);
  let out = '';
  const ended = new Promise((resolve) => swapper.on('exit', resolve));
  await new Promise((resolve, reject) => {
    swapper.stdout.on('data', (chunk) => {
      out += chunk;
      if (out.includes('ready')) resolve();
    });
    swapper.stderr.on('data', (chunk) => {
      out += chunk;
    });
    swapper.on('exit', (code) => reject(new Error(`the attacker exited with ${code}: ${out}`)));
  });
  return {
    stop: async () => {
      swapper.kill('SIGTERM');
      assert.equal(await ended, 0, out);
      return out;
    },
  };
}

describe('a directory exchanged for a link out of the tree during a root run', () => {
  let attacker;
  let reason = null;
  before(() => {
    ({ attacker, reason } = buildAttacker());
  });

  for (const [mode, hold] of [
    ['timed', 20_000],
    ['loop', 0],
  ]) {
    it(`${mode}: nothing outside is read or written, every sibling is its own source's`, async (t) => {
      if (reason) {
        t.skip(reason);
        return;
      }
      const base = tempDir();
      t.after(() => removeTree(base));
      fs.chmodSync(base, 0o755);
      // The tree, the attacker's: sources under sub/ and sub/inner/.
      const tree = path.join(base, 'tree');
      const names = [];
      for (let i = 0; i < 16; i += 1) names.push(`f${String(i).padStart(2, '0')}.js`, `inner/g${i}.js`);
      const files = Object.fromEntries(names.map((name, i) => [`sub/${name}`, text(24_000 + i * 500, i)]));
      writeFiles(tree, files);
      // The victim, root's own and private: the same names, other bytes, a
      // sibling already there, a file the run would select.
      const victim = path.join(base, 'victim');
      const victimFiles = Object.fromEntries(names.map((name, i) => [name, `victim ${i} ${'v'.repeat(i * 7)}`]));
      victimFiles['f00.js.br'] = "the victim's own sibling";
      victimFiles['unknown.json'] = '{"secret": true}';
      writeFiles(victim, victimFiles);
      for (const entry of walk(victim)) fs.chmodSync(entry.path, entry.type === 'dir' ? 0o700 : 0o600);
      fs.chmodSync(victim, 0o700);
      fs.symlinkSync(victim, path.join(tree, 'out'));
      chownTree(tree, nobody);
      const victimBefore = inventory(victim);

      const swapper = spawn('setpriv', [...kUser, attacker, mode, tree, 'sub', 'out', String(hold)]);
      let swapperOut = '';
      const ready = new Promise((resolve, reject) => {
        swapper.stdout.on('data', (chunk) => {
          swapperOut += chunk;
          if (swapperOut.includes('ready')) resolve();
        });
        swapper.on('exit', (code) => reject(new Error(`the attacker exited with ${code}`)));
      });
      swapper.stderr.on('data', (chunk) => {
        swapperOut += chunk;
      });
      const ended = new Promise((resolve) => swapper.on('exit', resolve));
      await ready;

      const options = { gzip: true, brotli: true, fileExtensions: ['.js', '.json'], batchSize: 4 };
      const child = await runNode([path.join(fixtures, 'run.js'), JSON.stringify({ runs: [{ dir: tree, options }] })]);
      swapper.kill('SIGTERM');
      assert.equal(await ended, 0, swapperOut);
      assert.doesNotMatch(child.stderr, crashPattern);

      assert.deepEqual(inventory(victim), victimBefore);
      // The directory is back in place; whatever sibling is there is whole
      // and its own source's, and a file that lost the race failed alone.
      assert.ok(fs.lstatSync(path.join(tree, 'sub')).isDirectory());
      const counts = checkSiblings(tree);
      assert.deepEqual(counts.temporaries, []);
      const lines = reports(child.stdout);
      if (lines[0] === 'settled 0 fulfilled undefined') {
        for (const type of ['Brotli', 'Gzip']) {
          for (const error of fileErrors(child.stdout, type)) assert.match(error, /^Io\(Os \{ code: (40|2), /);
          assert.deepEqual(directoryErrors(child.stdout, type), []);
        }
      } else {
        // The loop can keep the link in place through a whole walk: then no
        // file is found at all.
        assert.match(lines[0], /^settled 0 rejected Error GenericFailure/, child.stdout + child.stderr);
      }
      t.diagnostic(
        `${swapperOut.trim().split('\n').pop()}; siblings ${counts.br} br, ${counts.gz} gz of ` +
          `${names.length}; ${lines[0]}`,
      );
    });
  }
});

// A file root swapped for a link to a file hidden in root's 0700 directory,
// and back, in a tight loop. A run resolves the root once, at its start, as
// it does a directory root; the tree writer's link leads to a file that is
// not theirs, so it is never followed: a run reads the tree's own file or
// refuses the root, and every pass of it reads that one file.
describe('a file root exchanged for a link in a tight loop during root runs', () => {
  let attacker;
  let reason = null;
  before(() => {
    ({ attacker, reason } = buildAttacker());
  });

  it("a run reads the tree's own file or refuses the root, never the hidden one; the victim is untouched", async (t) => {
    if (reason) {
      t.skip(reason);
      return;
    }
    const base = tempDir();
    t.after(() => removeTree(base));
    fs.chmodSync(base, 0o755);
    const victim = path.join(base, 'victim');
    writeFiles(victim, { 'hidden.js': text(6_000, 2) });
    fs.chmodSync(victim, 0o700);
    const tree = path.join(base, 'tree');
    writeFiles(tree, { 'x.js': text(5_000, 1) });
    fs.symlinkSync(path.join(victim, 'hidden.js'), path.join(tree, 'other'));
    chownTree(tree, nobody);
    const own = fs.readFileSync(path.join(tree, 'x.js'));
    const victimBefore = inventory(victim);

    const runs = 8;
    let refused = 0;
    for (let run = 0; run < runs; run += 1) {
      const swapper = await startAttacker(attacker, ['loop', tree, 'x.js', 'other', '0']);
      const options = { gzip: true, brotli: true, fileExtensions: ['.js'], batchSize: 1 };
      const root = path.join(tree, 'x.js');
      const child = await runNode([path.join(fixtures, 'run.js'), JSON.stringify({ runs: [{ dir: root, options }] })]);
      await swapper.stop();
      assert.doesNotMatch(child.stderr, crashPattern);
      const settled = reports(child.stdout);
      const siblings = ['br', 'gz'].filter((ext) => fs.existsSync(path.join(tree, `x.js.${ext}`)));
      if (settled[0] !== 'settled 0 fulfilled undefined') {
        // The link was there at the start: the root is refused, nothing written.
        assert.match(child.stdout, /another user's link is followed only to a file of that user's own/);
        assert.deepEqual(siblings, [], `run ${run}: a refused root left siblings`);
        refused += 1;
        continue;
      }
      assert.deepEqual(settled, ['settled 0 fulfilled undefined', 'done'], child.stdout + child.stderr);
      const [br, gz] = ['br', 'gz'].map((ext) => decode(ext, fs.readFileSync(path.join(tree, `x.js.${ext}`))));
      assert.ok(br.equals(gz), `run ${run}: the passes read different files`);
      assert.ok(br.equals(own), `run ${run}: the siblings are not the tree's own file`);
      for (const ext of ['br', 'gz']) fs.rmSync(path.join(tree, `x.js.${ext}`));
    }
    assert.deepEqual(inventory(victim), victimBefore);
    t.diagnostic(`the root was refused at the start of ${refused} of ${runs} runs`);
  });
});
