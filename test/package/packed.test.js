'use strict';
// The tarball as npm packs it (scripts skipped: no prebuilt binaries are
// needed here): what its package.json asks of the installing machine and
// package manager, and its types as arethetypeswrong and TypeScript judge
// them in real projects' configurations.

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
  let packed; // the package extracted, as installed: work/node_modules/orvel-tamble
  let checkoutManifest;
  before(() => {
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-packed-'));
    // Packed with its lifecycle scripts, as a release is, from a copy of
    // what npm packs here: its prebuilt binaries, checked by their own
    // tests, are left out (the copy's prebuild script does nothing).
    const list = spawnSync('npm', ['pack', '--dry-run', '--ignore-scripts', '--json'], { cwd: root, encoding: 'utf8' });
    assert.equal(list.status, 0, list.stderr);
    const source = path.join(work, 'source');
    for (const { path: file } of JSON.parse(list.stdout)[0].files) {
      fs.mkdirSync(path.dirname(path.join(source, file)), { recursive: true });
      fs.copyFileSync(path.join(root, file), path.join(source, file));
    }
    fs.copyFileSync(path.join(root, 'scripts', 'pack-manifest.js'), path.join(source, 'scripts', 'pack-manifest.js'));
    fs.writeFileSync(path.join(source, 'scripts', 'prebuild.js'), '');
    checkoutManifest = fs.readFileSync(path.join(source, 'package.json'), 'utf8');
    const pack = spawnSync('npm', ['pack', '--json', '--pack-destination', work], { cwd: source, encoding: 'utf8' });
    assert.equal(pack.status, 0, pack.stderr);
    tarball = path.join(work, JSON.parse(pack.stdout)[0].filename);
    packed = path.join(work, 'node_modules', 'orvel-tamble');
    fs.mkdirSync(packed, { recursive: true });
    const untar = spawnSync('tar', ['-xzf', tarball, '-C', packed, '--strip-components=1'], { encoding: 'utf8' });
    assert.equal(untar.status, 0, untar.stderr);
    // The packing leaves the checkout's own package.json as it was.
    assert.equal(fs.readFileSync(path.join(source, 'package.json'), 'utf8'), checkoutManifest);
    assert.ok(!fs.existsSync(path.join(source, 'package.json.packing')));
    // What the configurations import beside it, from this checkout.
    for (const name of ['vite', 'webpack', '@types/node']) {
      fs.mkdirSync(path.dirname(path.join(work, 'node_modules', name)), { recursive: true });
      fs.symlinkSync(path.join(root, 'node_modules', name), path.join(work, 'node_modules', name));
    }
  });
  after(() => fs.rmSync(work, { recursive: true, force: true }));

  it('installs on any machine and runs nothing at install time; a clone still builds', () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(packed, 'package.json'), 'utf8'));
    // npm refuses a package with os or cpu elsewhere (EBADPLATFORM): a Mac
    // teammate could not install a project that lists the plugin.
    assert.equal(manifest.os, undefined);
    assert.equal(manifest.cpu, undefined);
    // pnpm's defaults fail an install over a dependency's build script; npm
    // 11 warns about any, prepare too, though it never runs for a tarball.
    // A binding.gyp would be an install script as well.
    for (const script of ['preinstall', 'install', 'postinstall', 'prepare']) {
      assert.equal(manifest.scripts[script], undefined, script);
    }
    assert.ok(!fs.existsSync(path.join(packed, 'binding.gyp')));
    // The rest of the manifest is the checkout's.
    const { prepare, ...scripts } = JSON.parse(checkoutManifest).scripts;
    assert.deepEqual(manifest.scripts, scripts);
    // In a clone, npm install still builds the addon through prepare.
    assert.equal(prepare, 'node scripts/build.js');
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

  // arethetypeswrong needs Node.js 20.
  const attwSkip = Number(process.versions.node.split('.')[0]) < 20 && 'arethetypeswrong needs Node.js 20';
  it('arethetypeswrong finds no problem for any entry under any resolution', { skip: attwSkip }, () => {
    const attw = path.join(root, 'node_modules', '@arethetypeswrong', 'cli', 'dist', 'index.js');
    const result = spawnSync(process.execPath, [attw, '--format', 'ascii', tarball], { encoding: 'utf8' });
    assert.equal(result.status, 0, result.stdout + result.stderr);
    assert.match(result.stdout, /No problems found/);
    for (const entry of ['orvel-tamble', 'orvel-tamble/vite', 'orvel-tamble/webpack']) {
      assert.ok(result.stdout.includes(`"${entry}"`), `${entry} was judged`);
    }
  });

  // Each a project of test/package/fixtures/configs: Vite's react-ts
  // template (module nodenext, an ES module package), module bundler,
  // node16 with .ts, .mts and .cts configs, and a CommonJS webpack.config.ts.
  // Each holds a @ts-expect-error, so that types that fell back to any fail.
  const configs = [
    ['react-ts', 'tsconfig.node.json'],
    ['bundler', 'tsconfig.json'],
    ['node16', 'tsconfig.json'],
    ['webpack-cjs', 'tsconfig.json'],
  ];
  for (const [name, tsconfig] of configs) {
    it(`tsc --noEmit passes on the ${name} configuration`, () => {
      const project = path.join(work, name);
      fs.cpSync(path.join(__dirname, 'fixtures', 'configs', name), project, { recursive: true });
      const tsc = require.resolve('typescript/bin/tsc');
      const result = spawnSync(process.execPath, [tsc, '--noEmit', '-p', path.join(project, tsconfig)], {
        cwd: project,
        encoding: 'utf8',
      });
      assert.equal(result.status, 0, result.stdout + result.stderr);
    });
  }
});
