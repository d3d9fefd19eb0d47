'use strict';
// The tarball as npm packs it (scripts skipped: no prebuilt binaries are
// needed here): what its package.json asks of the installing machine and
// package manager.

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.join(__dirname, '..', '..');

describe('the packed package', () => {
  let work;
  let tarball;
  let packed; // the extracted package/ directory
  before(() => {
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-packed-'));
    const pack = spawnSync('npm', ['pack', '--ignore-scripts', '--json', '--pack-destination', work], {
      cwd: root,
      encoding: 'utf8',
    });
    assert.equal(pack.status, 0, pack.stderr);
    tarball = path.join(work, JSON.parse(pack.stdout)[0].filename);
    const untar = spawnSync('tar', ['-xzf', tarball, '-C', work], { encoding: 'utf8' });
    assert.equal(untar.status, 0, untar.stderr);
    packed = path.join(work, 'package');
  });
  after(() => fs.rmSync(work, { recursive: true, force: true }));

  it('installs on any machine and runs nothing at install time; a clone still builds', () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(packed, 'package.json'), 'utf8'));
    // npm refuses a package with os or cpu elsewhere (EBADPLATFORM): a Mac
    // teammate could not install a project that lists the plugin.
    assert.equal(manifest.os, undefined);
    assert.equal(manifest.cpu, undefined);
    // pnpm's defaults fail an install over a dependency's build script; npm
    // warns. A binding.gyp would be an install script as well.
    for (const script of ['preinstall', 'install', 'postinstall']) assert.equal(manifest.scripts[script], undefined);
    assert.ok(!fs.existsSync(path.join(packed, 'binding.gyp')));
    // Run by npm install in a clone and for git dependencies, never for a
    // tarball from the registry.
    assert.equal(manifest.scripts.prepare, 'node scripts/build.js');
    for (const [name, file] of Object.entries(manifest.bin)) {
      const full = path.join(packed, file);
      assert.ok(fs.statSync(full).mode & 0o111, `${name} is executable`);
      assert.match(fs.readFileSync(full, 'utf8'), /^#!\/usr\/bin\/env node\n/, name);
    }
    assert.deepEqual(Object.keys(manifest.bin).sort(), ['orvel-tamble-build', 'tamble']);
    // What the source-build command runs is packed with it.
    for (const file of ['scripts/build.js', 'scripts/check-build-tools.js', 'CMakeLists.txt']) {
      assert.ok(fs.existsSync(path.join(packed, file)), file);
    }
  });
});
