'use strict';
// Temporary trees for the JavaScript tests of every folder: made from a
// {relative path: content} object, removed whatever their modes and depth,
// and removed at the latest when the process that made them exits.
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const liveTrees = new Set();
process.on('exit', () => {
  for (const dir of liveTrees) removeTree(dir);
});

// A new empty directory under the system's temporary directory.
function tempDir(prefix = 'tamble-test-') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  liveTrees.add(dir);
  return dir;
}

// Writes `files` into `dir`; a content of null makes a directory.
function writeFiles(dir, files) {
  for (const [rel, content] of Object.entries(files)) {
    const full = path.join(dir, rel);
    if (content === null) {
      fs.mkdirSync(full, { recursive: true });
    } else {
      fs.mkdirSync(path.dirname(full), { recursive: true });
      fs.writeFileSync(full, content);
    }
  }
}

// A new temporary directory holding `files`.
function makeTree(files, prefix) {
  const dir = tempDir(prefix);
  writeFiles(dir, files);
  return dir;
}

// Removes `dir` and everything in it. Unreadable directories and paths
// beyond PATH_MAX, which fs.rmSync cannot remove, go through chmod and rm.
function removeTree(dir) {
  liveTrees.delete(dir);
  try {
    fs.rmSync(dir, { recursive: true, force: true });
    return;
  } catch {
    // below
  }
  spawnSync('chmod', ['-R', 'u+rwX', dir], { stdio: 'ignore' });
  spawnSync('rm', ['-rf', dir], { stdio: 'ignore' });
}

// Makes, below `dir`, directories nested so deep that fewer than 256 bytes
// are left below PATH_MAX (4096), and in the innermost one the file
// `shortName` and a file with `extension` whose path reaches PATH_MAX.
// Returns { inner, long }: the innermost directory's path, the long file's.
function makeDeepTree(dir, { shortName = 'a.js', extension = '.js', content = 'let deep = 1;\n'.repeat(40) } = {}) {
  const name = 'd'.repeat(200);
  const levels = Math.floor((4096 - dir.length - 20) / (name.length + 1));
  const inner = dir + `/${name}`.repeat(levels);
  const long = 'x'.repeat(4096 - inner.length) + extension;
  // One name at a time: no call takes the whole path.
  const script = `cd "$1" && for i in $(seq ${levels}); do mkdir ${name} && cd ${name} || exit 1; done && printf %s "$2" > ${shortName} && printf %s "$2" > ${long}`;
  const made = spawnSync('bash', ['-c', script, 'bash', dir, content]);
  if (made.status !== 0) throw new Error(`cannot make the deep tree: ${made.stderr}`);
  return { inner, long: `${inner}/${long}` };
}

module.exports = { tempDir, writeFiles, makeTree, removeTree, makeDeepTree };
