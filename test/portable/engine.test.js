'use strict';
// The portable engine (TAMBLE_ENGINE=portable) beside the native one on the
// same trees: the same siblings (.br byte for byte, .gz decoded), log lines,
// progress reports and errors; a cache and shards the two engines share;
// the options it leaves out with one warning each; the engine a machine
// without a native addon gets.
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const { makeTree, removeTree } = require('../support/tree.js');
const { sampleText } = require('../support/text.js');
const { indexPath, runNode, reports } = require('../support/child.js');
const { platformEnv } = require('../support/fake-platform.js');
const { readableCopy } = require('../support/other-user.js');
const { errorCases, passThroughCases, undescribableCases } = require('../boundary/fixtures/decode-cases.js');
const { runTambler: portableRunTambler } = require('../../lib/portable/run.js');

const RUN = path.join(__dirname, 'fixtures', 'run.js');
const NATIVE = { TAMBLE_ENGINE: '', NO_COLOR: '1', TAMBLE_LOG: '' };
const PORTABLE = { ...NATIVE, TAMBLE_ENGINE: 'portable' };
delete NATIVE.TAMBLE_LOG;
delete PORTABLE.TAMBLE_LOG;

// A tree under `<dir>/dist`, run from `<dir>` so that both engines report
// the same paths.
function makeProject(files) {
  const dir = makeTree(Object.fromEntries(Object.entries(files).map(([rel, content]) => [`dist/${rel}`, content])));
  return dir;
}

async function runEngine(env, dir, options, runs = 1, directory = 'dist') {
  const child = await runNode([RUN, JSON.stringify(options), directory, String(runs)], { cwd: dir, env });
  const lines = child.stdout
    .split('\n')
    .filter((l) => l !== '' && !l.startsWith('@@ '))
    .map((l) => l.replace(/^\S+Z /, '').replace(/ in \d+ms$/, ' in Nms'));
  const passes = reports(child.stdout)
    .filter((r) => r.startsWith('pass '))
    .map((r) => JSON.parse(r.slice(5)));
  const settled = reports(child.stdout).filter((r) => !r.startsWith('pass '));
  return { ...child, lines, passes, settled };
}

// A pass's last report, but the gzip stream's size: libdeflate's and zlib's
// level 9 differ.
function comparable(passes) {
  return passes.map((p) => (p.pass === 'gzip' ? { ...p, bytesWritten: 'encoder' } : p));
}

function listFiles(dir) {
  return fs
    .readdirSync(dir, { recursive: true, withFileTypes: true })
    .map((e) => path.relative(dir, path.join(e.parentPath ?? e.path, e.name)) + (e.isDirectory() ? '/' : ''))
    .sort();
}

// Chosen by the user: said once, as information.
const CHOSEN =
  /^ INFO orvel_tamble::portable: TAMBLE_ENGINE=portable: the portable engine \(JavaScript on Node\.js's zlib\) compresses instead, about [\d.]+ times slower than the native addon$/;

const tree = () => ({
  'index.html': sampleText(30_000, 1),
  'js/app.js': sampleText(300_000, 2),
  'js/tiny.js': 'a',
  '.eslintrc.js': sampleText(2_000, 3),
  README: 'no extension',
  '.profile': 'a leading dot only',
  'photo.png': sampleText(5_000, 4),
  'old.js.br': 'an orphan: its file is gone',
  'css/site.css': sampleText(8_000, 5),
  // A directory where the gzip sibling would go: one failed file.
  'css/site.css.gz': null,
  // And one where a sibling not smaller than its file would be removed.
  'js/tiny.js.br': null,
});

function addLinks(dir) {
  fs.symlinkSync('js/app.js', path.join(dir, 'dist', 'link.js'));
  fs.symlinkSync('js', path.join(dir, 'dist', 'linked-dir'));
}

// The file's time as keepOrphansSince compares it: whole milliseconds.
const changedAt = (file) => Math.floor(Math.max(fs.statSync(file).mtimeMs, fs.statSync(file).ctimeMs));

// Writes `rel` into each project's dist once the file system's clock has
// passed every time there; returns the earliest time of the new files, a
// keepOrphansSince that keeps them and no older file.
async function writeLater(dirs, rel, content) {
  const older = Math.max(...dirs.flatMap((dir) => listFiles(dir).map((f) => changedAt(path.join(dir, f)))));
  const probe = path.join(dirs[0], 'probe');
  for (;;) {
    fs.writeFileSync(probe, '');
    const passed = changedAt(probe) > older;
    fs.rmSync(probe);
    if (passed) break;
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
  return Math.min(
    ...dirs.map((dir) => {
      fs.writeFileSync(path.join(dir, 'dist', rel), content);
      return changedAt(path.join(dir, 'dist', rel));
    }),
  );
}

test('the same siblings, log lines and progress reports as the native engine', async (t) => {
  const native = makeProject(tree());
  const portable = makeProject(tree());
  t.after(() => [native, portable].forEach(removeTree));
  addLinks(native);
  addLinks(portable);
  // An orphan written since keepOrphansSince stays; old.js.br goes.
  const since = await writeLater([native, portable], 'fresh.js.br', 'an orphan of this build');
  const options = {
    brotli: true,
    gzip: true,
    fileExtensions: ['.html', '.js', '.css'],
    batchSize: 0,
    skipLarger: true,
    removeOrphans: true,
    keepOrphansSince: since,
    reportFiles: true,
  };
  const [a, b] = [await runEngine(NATIVE, native, options), await runEngine(PORTABLE, portable, options)];
  assert.deepEqual(a.settled, ['fulfilled undefined'], a.stdout + a.stderr);
  assert.deepEqual(b.settled, ['fulfilled undefined'], b.stdout + b.stderr);
  assert.equal(b.stderr, '');

  const files = listFiles(path.join(native, 'dist'));
  assert.deepEqual(listFiles(path.join(portable, 'dist')), files, 'the same files, and no temporary one left');
  assert.ok(files.includes('js/app.js.br') && files.includes('js/tiny.js.br/') && !files.includes('old.js.br'));
  assert.ok(files.includes('fresh.js.br'));
  for (const rel of files.filter((f) => f.endsWith('.br'))) {
    const ours = fs.readFileSync(path.join(portable, 'dist', rel));
    assert.ok(ours.equals(fs.readFileSync(path.join(native, 'dist', rel))), `${rel}: the native engine's bytes`);
  }
  for (const rel of files.filter((f) => f.endsWith('.gz') && !f.endsWith('/'))) {
    const source = fs.readFileSync(path.join(portable, 'dist', rel.slice(0, -3)));
    const stream = fs.readFileSync(path.join(portable, 'dist', rel));
    assert.ok(zlib.gunzipSync(stream).equals(source), `${rel} decodes to its file`);
    assert.deepEqual([...stream.subarray(0, 10)], [0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 2, 0xff], `${rel}: the native header`);
  }

  assert.match(b.lines[0], CHOSEN);
  assert.deepEqual(b.lines.slice(1), a.lines);
  assert.ok(a.lines.some((l) => l.includes('Error compressing file: Io(Os { code: 21, kind: IsADirectory')));
  assert.deepEqual(comparable(b.passes), comparable(a.passes));
  assert.deepEqual(
    a.passes.map((p) => [p.pass, p.filesTotal, p.filesNotSmaller, p.failed.length, p.orphansRemoved]),
    [
      ['brotli', 5, 0, 1, ['dist/old.js.br']],
      ['gzip', 5, 1, 1, []],
    ],
  );
});

test('malformed arguments throw the native engine errors, and start nothing', () => {
  const dir = makeTree({ 'a.js': 'const a = 1;\n' });
  try {
    for (const [name, args, message, code] of errorCases) {
      assert.throws(
        () => portableRunTambler(...args(dir)),
        (error) => Object.getPrototypeOf(error) === Error.prototype && error.message === message && error.code === code,
        name,
      );
    }
    for (const [name, make] of passThroughCases) {
      const [args, expected] = make(dir);
      assert.throws(
        () => portableRunTambler(...args),
        (error) => error === expected,
        name,
      );
    }
    for (const [name, args, pattern] of undescribableCases) {
      assert.throws(
        () => portableRunTambler(...args(dir)),
        (error) => error instanceof TypeError && pattern.test(error.message),
        name,
      );
    }
    assert.deepEqual(fs.readdirSync(dir), ['a.js']);
  } finally {
    removeTree(dir);
  }
});

test('a tree without a listed file rejects as on the native engine, with its report on standard error', async (t) => {
  const dir = makeProject({ 'a.txt': 'nothing listed' });
  t.after(() => removeTree(dir));
  const options = { brotli: true, gzip: true, fileExtensions: ['.js'], batchSize: 0 };
  const [a, b] = [await runEngine(NATIVE, dir, options), await runEngine(PORTABLE, dir, options)];
  assert.deepEqual(b.settled, ['rejected GenericFailure Panic in async function']);
  assert.deepEqual(b.settled, a.settled);
  assert.deepEqual(b.lines.slice(1), a.lines);
  assert.deepEqual(b.passes, a.passes);
  assert.match(b.stderr, /^orvel-tamble: run stopped at .+:\ncompressor brotli: NoFiles\n$/);
});

// The version of third_party/brotli, as the addon's cache keys name it.
function vendoredBrotli() {
  const header = fs.readFileSync(
    path.join(__dirname, '..', '..', 'third_party', 'brotli', 'c', 'common', 'version.h'),
    'utf8',
  );
  const part = (name) => new RegExp(`#define BROTLI_VERSION_${name} (\\d+)`).exec(header)[1];
  return `${part('MAJOR')}.${part('MINOR')}.${part('PATCH')}`;
}

test('a cache either engine fills serves the other; shards, paths, threshold and minRatio select the same files', async (t) => {
  const dir = makeProject({
    'a.js': sampleText(20_000, 6),
    'b.css': sampleText(9_000, 7),
    'c/d.html': sampleText(50_000, 8),
  });
  t.after(() => removeTree(dir));
  const cache = path.join(dir, 'cache');
  const options = { brotli: true, gzip: true, fileExtensions: ['.js', '.css', '.html'], batchSize: 0, cache };
  const counts = (run) => run.passes.map((p) => [p.pass, p.cacheHits, p.cacheMisses]);
  // The Brotli streams are the same bytes under the same key where Node.js
  // runs the Brotli compiled into the addon; a Node.js on another (Debian's
  // links its system's 1.0.9) keys its streams apart. Each engine's gzip
  // streams stay its own.
  const shared = process.versions.brotli === vendoredBrotli() ? 3 : 0;
  assert.deepEqual(counts(await runEngine(PORTABLE, dir, options)), [
    ['brotli', 0, 3],
    ['gzip', 0, 3],
  ]);
  assert.deepEqual(counts(await runEngine(NATIVE, dir, options)), [
    ['brotli', shared, 3 - shared],
    ['gzip', 0, 3],
  ]);
  assert.deepEqual(counts(await runEngine(PORTABLE, dir, options)), [
    ['brotli', 3, 0],
    ['gzip', 3, 0],
  ]);
  fs.rmSync(cache, { recursive: true });
  await runEngine(NATIVE, dir, options);
  assert.deepEqual(counts(await runEngine(PORTABLE, dir, options)), [
    ['brotli', shared, 3 - shared],
    ['gzip', 0, 3],
  ]);
  // The selection controls choose alike: the same files, counts and lines.
  const selections = [
    { shard: '1/2' },
    { shard: '2/2' },
    { shard: '2/3' },
    { paths: ['c/d.html', 'a.js', 'c', 'missing.js'] },
    { threshold: 10_000, minRatio: 0.3 },
  ];
  for (const selection of selections) {
    const [a, b] = [
      await runEngine(NATIVE, dir, { ...options, cache: undefined, ...selection }),
      await runEngine(PORTABLE, dir, { ...options, cache: undefined, ...selection }),
    ];
    assert.deepEqual(comparable(b.passes), comparable(a.passes), JSON.stringify(selection));
    assert.deepEqual(b.lines.slice(1), a.lines, JSON.stringify(selection));
  }
});

test('incremental, splitBrotli and a zstd this Node.js lacks: one warning each, and the run goes on', async (t) => {
  const dir = makeProject({ 'a.js': sampleText(20_000, 9) });
  t.after(() => removeTree(dir));
  const options = {
    brotli: true,
    gzip: true,
    zstd: true,
    incremental: true,
    splitBrotli: true,
    fileExtensions: ['.js'],
    batchSize: 0,
  };
  const run = await runEngine(PORTABLE, dir, options, 2);
  assert.deepEqual(run.settled, ['fulfilled undefined', 'fulfilled undefined']);
  const warnings = run.lines.filter((l) => l.startsWith(' WARN'));
  const zstd = typeof zlib.zstdCompressSync === 'function';
  assert.equal(warnings.length, zstd ? 2 : 3, warnings.join('\n'));
  assert.ok(warnings.some((w) => w.includes('incremental is left out by the portable engine')));
  assert.ok(warnings.some((w) => w.includes('splitBrotli is left out by the portable engine')));
  assert.equal(
    warnings.some((w) => w.includes('zstd is left out')),
    !zstd,
  );
  const source = fs.readFileSync(path.join(dir, 'dist', 'a.js'));
  assert.ok(zlib.brotliDecompressSync(fs.readFileSync(path.join(dir, 'dist', 'a.js.br'))).equals(source));
  if (zstd) assert.ok(zlib.zstdDecompressSync(fs.readFileSync(path.join(dir, 'dist', 'a.js.zst'))).equals(source));
});

test('a sibling that is a link is replaced by a file, and what it pointed at is left alone', async (t) => {
  const dir = makeProject({ 'a.js': sampleText(20_000, 10) });
  t.after(() => removeTree(dir));
  const outside = path.join(dir, 'outside');
  fs.writeFileSync(outside, 'not to be written');
  fs.symlinkSync(outside, path.join(dir, 'dist', 'a.js.br'));
  const run = await runEngine(PORTABLE, dir, { brotli: true, gzip: false, fileExtensions: ['.js'], batchSize: 0 });
  assert.deepEqual(run.settled, ['fulfilled undefined']);
  assert.equal(fs.readFileSync(outside, 'utf8'), 'not to be written');
  assert.ok(fs.lstatSync(path.join(dir, 'dist', 'a.js.br')).isFile());
});

test("a root that is a link to a file: the file it leads to is read, the sibling takes the link's name", async (t) => {
  const dirs = [makeProject({ 'a.js': sampleText(20_000, 14) }), makeProject({ 'a.js': sampleText(20_000, 14) })];
  t.after(() => dirs.forEach(removeTree));
  const options = { brotli: true, gzip: false, fileExtensions: ['.js'], batchSize: 0 };
  for (const dir of dirs) fs.symlinkSync('dist/a.js', path.join(dir, 'link.js'));
  const a = await runEngine(NATIVE, dirs[0], options, 1, 'link.js');
  const b = await runEngine(PORTABLE, dirs[1], options, 1, 'link.js');
  assert.deepEqual(b.settled, ['fulfilled undefined'], b.stdout);
  assert.deepEqual(b.lines.slice(1), a.lines);
  assert.ok(
    fs.readFileSync(path.join(dirs[1], 'link.js.br')).equals(fs.readFileSync(path.join(dirs[0], 'link.js.br'))),
  );
});

test('on a machine without a native addon the package runs the portable engine, and says so once', async (t) => {
  const dir = makeProject({ 'a.js': sampleText(20_000, 11) });
  t.after(() => removeTree(dir));
  const env = { ...NATIVE, ...platformEnv('darwin arm64') };
  const run = await runEngine(env, dir, { brotli: true, gzip: true, fileExtensions: ['.js'], batchSize: 0 }, 2);
  assert.deepEqual(run.settled, ['fulfilled undefined', 'fulfilled undefined']);
  const warnings = run.lines.filter((l) => l.startsWith(' WARN'));
  assert.equal(warnings.length, 1);
  assert.match(
    warnings[0],
    /no native addon for macOS \(darwin-arm64\): the engine runs on Linux only: the portable engine/,
  );
  const source = fs.readFileSync(path.join(dir, 'dist', 'a.js'));
  assert.ok(zlib.gunzipSync(fs.readFileSync(path.join(dir, 'dist', 'a.js.gz'))).equals(source));
});

test("a sibling gets the source's owner and group where the runner may give them, else narrower bits, as from the native engine", async (t) => {
  if (process.getuid?.() !== 0 || spawnSync('setpriv', ['--version']).error) {
    t.skip('needs root and setpriv(1) to run as another user');
    return;
  }
  const copy = readableCopy(t);
  // [mode, owner, group] of each source; the runner is 1000:1000, in no other group.
  const sources = {
    'given.js': [0o644, 1000, 1000],
    'group-not-given.js': [0o640, 1000, 1],
    'other-for-group.js': [0o604, 1000, 1],
    'owner-not-given.js': [0o044, 1003, 1000],
  };
  const trees = ['native', 'portable'].map((name) => {
    const dir = path.join(copy.dir, name);
    fs.mkdirSync(dir, { mode: 0o755 });
    fs.chownSync(dir, 1000, 1000);
    for (const [rel, [mode, uid, gid]] of Object.entries(sources)) {
      fs.writeFileSync(path.join(dir, rel), sampleText(5_000, rel.length));
      fs.chownSync(path.join(dir, rel), uid, gid);
      fs.chmodSync(path.join(dir, rel), mode);
    }
    return dir;
  });
  const script = `require(${JSON.stringify(path.join(copy.dir, 'index.js'))}).runTambler({ brotli: true, gzip: true, fileExtensions: ['.js'], batchSize: 0 }, process.argv[1])`;
  for (const [dir, engine] of [
    [trees[0], ''],
    [trees[1], 'portable'],
  ]) {
    const run = spawnSync('setpriv', ['--reuid=1000', '--regid=1000', '--clear-groups', copy.node, '-e', script, dir], {
      env: { ...copy.env, TAMBLE_ENGINE: engine, TAMBLE_LOG: 'off' },
      encoding: 'utf8',
    });
    assert.equal(run.status, 0, run.stderr);
  }
  const owners = (dir) =>
    Object.keys(sources).flatMap((rel) =>
      ['br', 'gz'].map((ext) => {
        const st = fs.statSync(path.join(dir, `${rel}.${ext}`));
        return [`${rel}.${ext}`, (st.mode & 0o7777).toString(8), st.uid, st.gid];
      }),
    );
  assert.deepEqual(owners(trees[1]), owners(trees[0]));
  // The group's members may not read the 0604 source: nor its sibling, whose "other" they are.
  assert.equal(owners(trees[1]).find(([f]) => f === 'other-for-group.js.br')[1], '600');
});

test('a standard output whose reader has gone: a diagnostic for each lost line, or none with TAMBLE_LOG_WRITE_ERRORS=stop', async (t) => {
  const dir = makeProject({ 'a.js': sampleText(20_000, 12), 'b.js': sampleText(20_000, 13) });
  t.after(() => removeTree(dir));
  const options = JSON.stringify({ brotli: true, gzip: true, fileExtensions: ['.js'], batchSize: 0 });
  const run = (env) =>
    new Promise((resolve) => {
      const script = `require(${JSON.stringify(indexPath)}).runTambler(${options}, 'dist')`;
      const child = spawn(process.execPath, ['-e', script], { cwd: dir, env: { ...process.env, ...env } });
      child.stdout.destroy();
      let stderr = '';
      child.stderr.on('data', (chunk) => {
        stderr += chunk;
      });
      child.on('close', (status) => resolve({ status, stderr }));
    });
  const lost = await run(PORTABLE);
  assert.equal(lost.status, 0, lost.stderr);
  const diagnostic =
    '[tamble-log] Unable to write an event to the Writer for this Subscriber! Error: Broken pipe (os error 32)\n\n';
  // The notice, two passes' starts and summaries.
  assert.equal(lost.stderr, diagnostic.repeat(5));
  const stopped = await run({ ...PORTABLE, TAMBLE_LOG_WRITE_ERRORS: 'stop' });
  assert.equal(stopped.status, 0, stopped.stderr);
  assert.equal(stopped.stderr, '');
  assert.ok(fs.existsSync(path.join(dir, 'dist', 'b.js.gz')));
});
