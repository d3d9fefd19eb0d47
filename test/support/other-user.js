'use strict';
// For tests that run a child as another user (nobody): the checkout and the
// Node.js binary may lie where that user cannot go (a clone in /root, mode
// 0700; a Node.js that npx keeps in /root/.npm). Everything the child needs
// is copied into a temporary directory every user may read, in the
// checkout's layout: the package's JavaScript, the addon the tests use as
// its local build, the test files asked for, and the node binary.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.join(__dirname, '..', '..');
const PACKAGE = ['index.js', 'index.mjs', 'package.json', 'lib', 'bin'];

// The build the tests run (the sanitizer run names its own).
function testedAddon() {
  return process.env.TAMBLE_TEST_ADDON
    ? path.resolve(process.env.TAMBLE_TEST_ADDON)
    : path.join(root, 'build', 'Release', 'orvel_tamble.node');
}

/**
 * Returns { dir, node, env }: the copy (removed after the test), the node
 * binary in it, and the child's environment, without the preload of the
 * tests' own loader (which lies in the checkout: the copy's local build is
 * that loader's addon already). `files` are paths relative to the checkout.
 */
function readableCopy(t, files = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-other-user-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  fs.chmodSync(dir, 0o755);
  for (const entry of [...PACKAGE, ...files]) {
    fs.cpSync(path.join(root, entry), path.join(dir, entry), { recursive: true });
  }
  const addon = path.join(dir, 'build', 'Release', 'orvel_tamble.node');
  fs.mkdirSync(path.dirname(addon), { recursive: true });
  fs.copyFileSync(testedAddon(), addon);
  // Every directory and file of the copy readable, as a checkout may not be.
  for (const entry of fs.readdirSync(dir, { recursive: true })) {
    const full = path.join(dir, entry);
    fs.chmodSync(full, fs.statSync(full).isDirectory() ? 0o755 : fs.statSync(full).mode | 0o444);
  }
  // A link where it can be (the binary is large), else a copy.
  const node = path.join(dir, 'node');
  try {
    fs.linkSync(process.execPath, node);
  } catch {
    fs.copyFileSync(process.execPath, node);
    fs.chmodSync(node, 0o755);
  }
  // Empty rather than absent, for helpers that merge it into process.env.
  const env = { ...process.env, NODE_OPTIONS: '', TAMBLE_TEST_ADDON: '' };
  return { dir, node, env };
}

module.exports = { readableCopy };
