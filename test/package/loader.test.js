'use strict';
// Which addon the package loads, what it says when none fits, and what the
// source-build command does, each in a child process on a copy of the
// package's JavaScript in a temporary directory.

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.join(__dirname, '..', '..');
const { GLIBC_FLOOR, chooseBinary, prebuiltPath } = require('../../lib/native/choose-binary.js');
const localBuild = path.join(root, 'build', 'Release', 'orvel_tamble.node');

// A copy of the package without any addon, at dir/<inside>/orvel-tamble.
function copyPackage(t, inside = 'node_modules') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-loader-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const pkg = path.join(dir, inside, 'orvel-tamble');
  for (const entry of ['index.js', 'package.json', 'lib', 'scripts', 'bin']) {
    fs.cpSync(path.join(root, entry), path.join(pkg, entry), { recursive: true });
  }
  // Its one dependency that runs, installed beside it.
  fs.symlinkSync(path.join(root, 'node_modules', 'hash-wasm'), path.join(dir, inside, 'hash-wasm'));
  return pkg;
}

function addPrebuilt(pkg) {
  const file = prebuiltPath(pkg, 'linux', process.arch);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.copyFileSync(localBuild, file);
  return file;
}

function node(args, { cwd, env = {} }) {
  const childEnv = { ...process.env };
  delete childEnv.TAMBLE_TEST_ADDON;
  delete childEnv.npm_config_build_from_source;
  Object.assign(childEnv, env);
  for (const [key, value] of Object.entries(env)) if (value === undefined) delete childEnv[key];
  return spawnSync(process.execPath, args, { cwd, env: childEnv, encoding: 'utf8' });
}

test('the binary chosen for each platform, C library and glibc version', (t) => {
  const pkg = copyPackage(t);
  addPrebuilt(pkg);
  const floor = GLIBC_FLOOR.split('.').map(Number);
  const below = `${floor[0]}.${floor[1] - 1}`;
  const cases = [
    { facts: { platform: 'linux', arch: process.arch, libc: 'glibc', glibc: GLIBC_FLOOR }, kind: 'prebuilt' },
    { facts: { platform: 'linux', arch: process.arch, libc: 'glibc', glibc: '2.40' }, kind: 'prebuilt' },
    {
      facts: { platform: 'linux', arch: process.arch, libc: 'glibc', glibc: below },
      reason: [`glibc ${GLIBC_FLOOR} or later`, `has glibc ${below}`],
    },
    { facts: { platform: 'linux', arch: process.arch, libc: 'musl' }, reason: ['C library is musl'] },
    {
      facts: { platform: 'linux', arch: 'ia32', libc: 'glibc', glibc: '2.36' },
      reason: ['no prebuilt binary is made for linux-ia32'],
    },
    { facts: { platform: 'darwin', arch: 'arm64', libc: 'none' }, reason: ['the engine runs on Linux only'] },
  ];
  for (const { facts, kind, reason } of cases) {
    const choice = chooseBinary(pkg, { facts });
    const label = JSON.stringify(facts);
    if (kind) {
      assert.equal(choice.kind, kind, label);
      assert.equal(choice.file, prebuiltPath(pkg, 'linux', process.arch), label);
    } else {
      assert.equal(choice.file, null, label);
      for (const part of reason) assert.match(choice.reason, new RegExp(part.replace(/[.+]/g, '\\$&')), label);
    }
  }
  // A local source build wins over everything, even where no prebuilt fits.
  fs.mkdirSync(path.join(pkg, 'build', 'Release'), { recursive: true });
  fs.copyFileSync(localBuild, path.join(pkg, 'build', 'Release', 'orvel_tamble.node'));
  assert.equal(chooseBinary(pkg, { facts: cases[3].facts }).kind, 'local');
  // But never where it cannot run: a node_modules copied from Linux to a Mac.
  assert.equal(chooseBinary(pkg, { facts: cases[5].facts }).file, null);
});

test('require loads the prebuilt binary, or else the portable engine, which names the platform and the remedy', (t) => {
  const pkg = copyPackage(t);
  const tree = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-loader-tree-'));
  t.after(() => fs.rmSync(tree, { recursive: true, force: true }));
  fs.writeFileSync(path.join(tree, 'a.js'), 'let a = 1;\n'.repeat(100));
  // The first line a run logs is the portable engine's one warning.
  const probe = [
    '-e',
    `require(".").runTambler({ brotli: false, gzip: true, fileExtensions: [".js"], batchSize: 0 }, ${JSON.stringify(tree)})`,
  ];
  const env = { NO_COLOR: '1', TAMBLE_LOG: undefined, TAMBLE_ENGINE: undefined };
  const none = node(probe, { cwd: pkg, env });
  assert.equal(none.status, 0, none.stderr);
  const noticeOf = (run) => run.stdout.split('\n').find((l) => l.includes(' WARN '));
  assert.match(
    noticeOf(none),
    new RegExp(
      `no native addon for linux-${process.arch} \\(glibc [\\d.]+\\): .*; build it from source with: npx orvel-tamble-build: the portable engine`,
    ),
  );
  assert.ok(fs.existsSync(path.join(tree, 'a.js.gz')));

  addPrebuilt(pkg);
  const loaded = node(probe, { cwd: pkg, env });
  assert.equal(loaded.stderr, '');
  assert.equal(noticeOf(loaded), undefined, loaded.stdout);

  // A prebuilt binary that does not load names itself and the remedy.
  fs.writeFileSync(prebuiltPath(pkg, 'linux', process.arch), 'not an ELF file');
  const broken = node(probe, { cwd: pkg, env });
  assert.match(
    noticeOf(broken),
    /the prebuilt addon .*node\.napi\.glibc\.node did not load: .*(invalid ELF header|file too short); build it from source with: npx orvel-tamble-build: the portable engine/,
  );
});

// A source build made where libdeflate was installed, in a copy of the
// package taken where it is not (a slimmer image, say): the build names a
// library that cannot be found. A prebuilt binary that fits loads instead;
// without one, the build's own error is the one to see.
test('a source build that cannot load gives way to a prebuilt binary that fits', (t) => {
  const pkg = copyPackage(t);
  const build = fs.readFileSync(localBuild);
  const needed = build.indexOf('libdeflate.so.0\0');
  assert.notEqual(needed, -1, 'the source build links libdeflate dynamically');
  build.write('libdeflatX', needed, 'latin1');
  const local = path.join(pkg, 'build', 'Release', 'orvel_tamble.node');
  fs.mkdirSync(path.dirname(local), { recursive: true });
  fs.writeFileSync(local, build);
  const probe = ['-e', 'console.log(typeof require(".").runTambler)'];

  const alone = node(probe, { cwd: pkg });
  assert.notEqual(alone.status, 0);
  assert.match(alone.stderr, /libdeflatX\.so\.0: cannot open shared object file/);

  addPrebuilt(pkg);
  const loaded = node(probe, { cwd: pkg });
  assert.equal(loaded.stderr, '');
  assert.equal(loaded.stdout.trim(), 'function');
});

// A directory holding only the named tools from this machine's PATH.
function pathWith(t, tools) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-path-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  for (const tool of tools) {
    const found = spawnSync('sh', ['-c', `command -v ${tool}`], { encoding: 'utf8' }).stdout.trim();
    assert.ok(found, `${tool} is on this machine`);
    fs.symlinkSync(found, path.join(dir, tool));
  }
  return dir;
}

test('the source-build command names every missing tool with its packages before CMake runs', (t) => {
  const pkg = copyPackage(t);
  addPrebuilt(pkg);
  const cases = [
    // A fitting prebuilt binary does not stop a build asked for; make is missing.
    { path: pathWith(t, ['cmake', 'g++', 'c++']), names: ['make'], absent: ['cmake', 'g\\+\\+'] },
    // Nothing on PATH.
    { path: pathWith(t, []), names: ['cmake', 'make', 'g\\+\\+ 12 or later'] },
  ];
  for (const { path: PATH, names, absent = [] } of cases) {
    const result = node([path.join(pkg, 'bin', 'orvel-tamble-build.js')], { cwd: pkg, env: { PATH } });
    assert.equal(result.status, 1, result.stderr);
    const missing = result.stderr.match(/missing: (.*)\./)[1];
    for (const name of names) assert.match(missing, new RegExp(`\\b${name}`), result.stderr);
    for (const name of absent) assert.doesNotMatch(missing, new RegExp(`(^|, )${name}`), result.stderr);
    assert.match(result.stderr, /Install them, then run npx orvel-tamble-build:/);
    assert.match(result.stderr, new RegExp(`apt-get install ${names.map((n) => n.split(' ')[0]).join(' ')}`));
    assert.ok(!fs.existsSync(path.join(pkg, 'build')), 'CMake never ran');
  }
});
