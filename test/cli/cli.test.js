'use strict';
// The `tamble` command, run as users run it: in a child process, on real
// trees in temp directories, its siblings decoded with Node's own zlib.

const test = require('node:test');
const assert = require('node:assert/strict');
const { execFile, spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { makeTree, removeTree, writeFiles, makeDeepTree } = require('../support/tree.js');
const { unescapePath } = require('../../lib/escape-path.js');
const { readableCopy } = require('../support/other-user.js');
const zlib = require('node:zlib');
const { largeScript, wholeBrotli, SPLIT_SIZE, TWO_CPUS, ONE_CPU } = require('../support/large-script.js');

const root = path.join(__dirname, '..', '..');
const pkg = require('../../package.json');
const bin = path.join(root, pkg.bin.tamble);
const { DEFAULT_EXTENSIONS } = require('../../lib/cli/args.js');
const { passSummaries } = require('../support/pass-summaries.js');
const { assertNativeBrotli, skipWithoutNative } = require('../support/engine.js');

const ESC = '\x1b';

// Runs `tamble ...args` with stdout and stderr as pipes. TAMBLE_LOG and
// NO_COLOR are removed from the inherited environment unless `env` sets them.
// `prefix`: a command that runs it (setpriv ...).
function tamble(args, { cwd = root, env = {}, prefix = [] } = {}) {
  const childEnv = { ...process.env };
  delete childEnv.TAMBLE_LOG;
  delete childEnv.NO_COLOR;
  Object.assign(childEnv, env);
  const command = [...prefix, process.execPath, bin, ...args];
  return new Promise((resolve) => {
    execFile(command[0], command.slice(1), { cwd, env: childEnv }, (error, stdout, stderr) => {
      resolve({ status: error ? error.code : 0, stdout, stderr });
    });
  });
}

// Root reads every directory: as root, the command runs without that
// override (and keeps everything else), so that mode 000 denies it too.
const withoutOverride = process.getuid() === 0 ? ['setpriv', '--bounding-set=-dac_override,-dac_read_search'] : [];

function lines(text) {
  return text.split('\n').filter((line) => line !== '');
}

function siblingsOf(file) {
  return ['.br', '.gz', '.zst'].filter((suffix) => fs.existsSync(file + suffix));
}

function assertDecodes(file, suffixes) {
  const source = fs.readFileSync(file);
  for (const suffix of suffixes) {
    const packed = fs.readFileSync(file + suffix);
    const decoded =
      suffix === '.br'
        ? zlib.brotliDecompressSync(packed)
        : suffix === '.zst'
          ? spawnSync('zstd', ['-q', '-d', '-c', file + suffix], { maxBuffer: 1 << 28 }).stdout
          : zlib.gunzipSync(packed);
    assert.ok(decoded.equals(source), `${file}${suffix} decodes to its source`);
  }
  if (suffixes.includes('.br')) assertNativeBrotli([file]);
}

// The engine's own summary line says how many files a pass listed.
function engineCounts(stdout) {
  return passSummaries(stdout).map((s) => [s.format, s.files]);
}

const text = (label) =>
  `<!doctype html><title>${label}</title>\n${'<p>Some text that compresses well.</p>\n'.repeat(40)}`;

test('every default extension, nothing else', async (t) => {
  const selected = Object.fromEntries(DEFAULT_EXTENSIONS.map((ext, i) => [`assets/file${i}${ext}`, text(ext)]));
  Object.assign(selected, { 'index.html': text('home'), '.eslintrc.js': 'module.exports = {};\n'.repeat(20) });
  const ignored = {
    'photo.png': Buffer.from([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]),
    README: text('readme'),
    '.profile': text('dot'),
    'notes.': text('trailing dot'),
    'APP.JS': text('upper case'),
    'archive.tar.gz': text('not listed'),
    // Only with --ext: often the largest file, rarely fetched.
    'assets/app.js.map': JSON.stringify({ version: 3, mappings: 'AAAA;'.repeat(400) }),
  };
  const dir = makeTree({ ...selected, ...ignored });
  t.after(() => removeTree(dir));
  fs.symlinkSync('index.html', path.join(dir, 'link.html'));
  fs.symlinkSync('assets', path.join(dir, 'linked-dir'));
  // A name that is not valid UTF-8: its siblings carry the same bytes.
  const latin1 = Buffer.concat([Buffer.from(`${dir}/caf`), Buffer.from([0xe9]), Buffer.from('.html')]);
  fs.writeFileSync(latin1, text('latin-1'));

  const first = await tamble([dir]);
  assert.equal(first.status, 0, first.stderr);
  assert.equal(first.stderr, '');
  for (const rel of Object.keys(selected)) {
    assert.deepEqual(siblingsOf(path.join(dir, rel)), ['.br', '.gz'], rel);
    assertDecodes(path.join(dir, rel), ['.br', '.gz']);
    assert.equal(fs.readFileSync(path.join(dir, rel), 'utf8'), selected[rel], `${rel} is left as it was`);
  }
  for (const rel of [...Object.keys(ignored), 'link.html']) {
    assert.deepEqual(siblingsOf(path.join(dir, rel)), [], rel);
  }
  for (const suffix of ['.br', '.gz']) {
    assert.ok(fs.existsSync(Buffer.concat([latin1, Buffer.from(suffix)])), `caf\\xe9.html${suffix}`);
  }
  // The summary counts what the engine's passes found.
  const count = Object.keys(selected).length + 1;
  assert.deepEqual(engineCounts(first.stdout), [
    ['brotli', count],
    ['gzip', count],
  ]);
  assert.match(first.stdout, new RegExp(`${count} files in ${dir.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')},`));
  assert.match(first.stdout, new RegExp(`^ {2}\\.br +${count} `, 'm'));
  assert.doesNotMatch(first.stdout, /not written/);

  // A second run replaces every sibling, and counts them as fresh.
  const second = await tamble([dir]);
  assert.equal(second.status, 0, second.stdout + second.stderr);

  const maps = await tamble(['--ext', '.map', dir]);
  assert.equal(maps.status, 0, maps.stderr);
  assertDecodes(path.join(dir, 'assets/app.js.map'), ['.br', '.gz']);
});

test('--ext, --no-brotli, --no-gzip and --zstd choose the files and the siblings', async (t) => {
  const cases = [
    { args: ['--ext', 'html,.css'], want: { 'a.html': ['.br', '.gz'], 'b.css': ['.br', '.gz'], 'c.js': [] } },
    { args: ['-e', '.js', '--ext', 'css'], want: { 'a.html': [], 'b.css': ['.br', '.gz'], 'c.js': ['.br', '.gz'] } },
    { args: ['--no-brotli'], want: { 'a.html': ['.gz'], 'b.css': ['.gz'], 'c.js': ['.gz'] } },
    { args: ['--no-gzip', '--ext=.js'], want: { 'a.html': [], 'b.css': [], 'c.js': ['.br'] } },
    {
      args: ['--zstd', '--no-brotli'],
      want: { 'a.html': ['.gz', '.zst'], 'b.css': ['.gz', '.zst'], 'c.js': ['.gz', '.zst'] },
    },
    {
      args: ['--zstd', '--no-brotli', '--no-gzip', '-e', 'css'],
      want: { 'a.html': [], 'b.css': ['.zst'], 'c.js': [] },
    },
  ];
  for (const { args, want } of cases) {
    await t.test(args.join(' '), async (st) => {
      if (args.includes('--zstd') && skipWithoutNative(st, { zstd: true })) return;
      const dir = makeTree({
        'a.html': text('a'),
        'b.css': 'body { color: red; }\n'.repeat(30),
        'c.js': 'let x = 1;\n'.repeat(50),
      });
      try {
        const result = await tamble([...args, dir]);
        assert.equal(result.status, 0, result.stderr);
        for (const [rel, suffixes] of Object.entries(want)) {
          assert.deepEqual(siblingsOf(path.join(dir, rel)), suffixes, rel);
          assertDecodes(path.join(dir, rel), suffixes);
        }
        const passes = engineCounts(result.stdout).map(([pass]) => pass);
        assert.deepEqual(passes, [
          ...(args.includes('--no-brotli') ? [] : ['brotli']),
          ...(args.includes('--no-gzip') ? [] : ['gzip']),
          ...(args.includes('--zstd') ? ['zstd'] : []),
        ]);
      } finally {
        removeTree(dir);
      }
    });
  }
});

test('usage errors: one line on stderr, exit 2, nothing written', async (t) => {
  const dir = makeTree({ 'a.html': text('a') });
  t.after(() => removeTree(dir));
  const cases = [
    [['--bogus'], /unknown option --bogus/],
    [['-x'], /unknown option -x/],
    [['--ext'], /option --ext needs a value/],
    [['--ext', '--quiet'], /option --ext needs a value/],
    [['--quiet=yes'], /option --quiet takes no value/],
    [['one', 'two'], /expected one directory, got 2/],
    [['--no-brotli', '--no-gzip'], /nothing to do/],
    [['--ext', '.tar.gz'], /can never match/],
    [['--ext', 'html,,css'], /empty extension/],
    [[''], /must not be empty/],
    // A sibling's own suffix would compress the last run's siblings again.
    [['--ext', '.br'], /"\.br" is the extension of the siblings themselves/],
    [['--ext', 'html,gz'], /"gz" is the extension of the siblings themselves/],
    [['-e', '.js', '-e', '.zst'], /"\.zst" is the extension of the siblings themselves/],
    [['--cache', ''], /--cache: the directory must not be empty/],
    [['--cache-max-size', '1G', '.'], /give --cache <dir> as well/],
    [['--cache', 'c', '--cache-max-size', '12Q', '.'], /"12Q" is not a size/],
    [['--cache', 'c', '--cache-max-size=-1', '.'], /"-1" is not a size/],
    [['--cache', 'c', '--cache-max-size', '-1', '.'], /--cache-max-size: "-1" is not a size/],
    [['--shard', '-1/2', '.'], /--shard: "-1\/2" is not k\/n/],
    [['--shard', '0/4', '.'], /"0\/4" is not k\/n/],
    [['--shard', '3/2', '.'], /"3\/2" is not k\/n/],
    [['--shard', '1/04', '.'], /is not k\/n/],
    [['--threshold', '10 kilo', '.'], /--threshold: "10 kilo" is not a size/],
    [['--min-ratio', '0', '.'], /--min-ratio: "0" is not a ratio r with 0 < r <= 1/],
    [['--min-ratio', '1.2', '.'], /--min-ratio: "1.2" is not a ratio/],
    [['--include', '', '.'], /--include: the pattern must not be empty/],
    [['--exclude', 'a/[b', '.'], /--exclude: "a\/\[b" is not a glob/],
    ...['0', '1025', '1.5', '-2', '02', 'all'].map((n) => [
      ['--cpus', n, '.'],
      /--cpus: ".*" is not a whole number from 1 to 1024/,
    ]),
  ];
  for (const [args, message] of cases) {
    const result = await tamble(args, { cwd: dir });
    assert.equal(result.status, 2, `${args.join(' ')}: ${result.stderr}`);
    assert.equal(result.stdout, '');
    assert.equal(lines(result.stderr).length, 1, result.stderr);
    assert.match(result.stderr, /^tamble: /);
    assert.match(result.stderr, message);
  }
  assert.deepEqual(fs.readdirSync(dir), ['a.html']);
});

test('without a directory: a usage error that shows the usage, nothing written', async (t) => {
  const dir = makeTree({ 'a.html': text('a') });
  t.after(() => removeTree(dir));
  for (const args of [[], ['--ext', '.html'], ['-q']]) {
    const result = await tamble(args, { cwd: dir });
    assert.equal(result.status, 2, result.stderr);
    assert.equal(result.stdout, '');
    assert.match(result.stderr, /^tamble: the directory to compress is missing\n\nUsage: tamble <directory> /);
  }
  assert.deepEqual(fs.readdirSync(dir), ['a.html']);
});

test('--help and --version', async () => {
  const help = await tamble(['--help']);
  assert.equal(help.status, 0);
  assert.match(help.stdout, /^Usage: tamble <directory>/);
  const version = await tamble(['-v']);
  assert.equal(version.status, 0);
  assert.equal(version.stdout, `${pkg.version}\n`);
});

test('nothing to compress: exit 1, and the command says why last', async (t) => {
  const dir = makeTree({ 'photo.png': 'not text', 'sub/README': 'plain' });
  t.after(() => removeTree(dir));
  // The engine's own report of its stopped run comes first.
  const cases = [
    [[dir], new RegExp(`\\ntamble: no file in ${dir} matches \\.html, \\.htm, .*\\n$`)],
    [['--ext', '.css,.js', dir], new RegExp(`\\ntamble: no file in ${dir} matches \\.css, \\.js\\n$`)],
    [[path.join(dir, 'missing')], /^tamble: cannot read .*missing: no such file or directory\n$/],
  ];
  for (const [args, message] of cases) {
    const result = await tamble(args);
    assert.equal(result.status, 1, result.stderr);
    assert.match(result.stderr, message);
    assert.doesNotMatch(result.stdout, /^tamble:/m);
  }
  assert.deepEqual(fs.readdirSync(dir).sort(), ['photo.png', 'sub']);
});

test('a root the user may not read: permission denied, not "no file matches"', async (t) => {
  const dir = makeTree({ 'private/a.html': text('a') });
  t.after(() => removeTree(dir));
  fs.chmodSync(dir, 0o755);
  const root = process.getuid() === 0;
  // Root reads everything: the command then runs as nobody over root's own
  // directory, from a copy that nobody may read.
  fs.chmodSync(path.join(dir, 'private'), root ? 0o700 : 0o000);
  const copy = root && readableCopy(t);
  const command = copy
    ? [copy.node, path.join(copy.dir, 'bin', 'tamble.js'), path.join(dir, 'private')]
    : [process.execPath, bin, path.join(dir, 'private')];
  const args = root ? ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups', ...command] : command;
  const result = spawnSync(args[0], args.slice(1), { encoding: 'utf8', env: copy ? copy.env : process.env });
  fs.chmodSync(path.join(dir, 'private'), 0o755);
  if (result.error) {
    t.skip(`cannot run the command as another user: ${result.error.message}`);
    return;
  }
  assert.equal(result.stderr, `tamble: cannot read ${path.join(dir, 'private')}: permission denied\n`);
  assert.equal(result.status, 1);
});

test('a standard output that breaks or fills up crashes nothing', async (t) => {
  const dir = makeTree({ 'a.html': text('a'), 'b.css': 'b { color: red }\n'.repeat(40) });
  t.after(() => removeTree(dir));
  const env = { ...process.env, NO_COLOR: '1' };
  delete env.TAMBLE_LOG;
  const runWith = (stdout, { closeAtOnce = false } = {}) =>
    new Promise((resolve) => {
      const child = spawn(process.execPath, [bin, dir], { env, stdio: ['ignore', stdout, 'pipe'] });
      // The reader goes away before the command writes its first line.
      if (closeAtOnce) child.stdout.destroy();
      let stderr = '';
      child.stderr.on('data', (chunk) => {
        stderr += chunk;
      });
      child.on('close', (status) => resolve({ status, stderr }));
    });
  const full = fs.openSync('/dev/full', 'w');
  t.after(() => fs.closeSync(full));
  const cases = [
    // A reader that stopped reading wants no more output: not a failure.
    ['a closed pipe', () => runWith('pipe', { closeAtOnce: true }), 0, ''],
    ['/dev/full', () => runWith(full), 1, 'tamble: cannot write to standard output: no space left on device\n'],
  ];
  for (const [name, start, status, message] of cases) {
    for (const f of ['a.html', 'b.css'])
      for (const s of ['.br', '.gz']) fs.rmSync(path.join(dir, f + s), { force: true });
    const result = await start();
    // The engine's INFO lines are lost there without a diagnostic each; the
    // command says at most once what became of its output.
    assert.equal(result.stderr, message, name);
    assert.equal(result.status, status, name);
    assertDecodes(path.join(dir, 'a.html'), ['.br', '.gz']);
    assertDecodes(path.join(dir, 'b.css'), ['.br', '.gz']);
  }
});

test("no native addon: the portable engine and the remedy that fits; a local build that does not load: never the user's own build script", async (t) => {
  const dir = makeTree({ 'site/a.html': text('a') });
  t.after(() => removeTree(dir));
  // The package without any build of the addon, as where no prebuilt binary fits.
  const copy = path.join(dir, 'package');
  for (const entry of ['bin', 'lib', 'index.js', 'package.json'])
    fs.cpSync(path.join(root, entry), path.join(copy, entry), { recursive: true });
  // The sanitizer run points every test at its own build; this one needs none.
  const env = { ...process.env };
  delete env.TAMBLE_TEST_ADDON;
  delete env.TAMBLE_ENGINE;
  const run = () =>
    spawnSync(process.execPath, [path.join(copy, 'bin', 'tamble.js'), path.join(dir, 'site')], {
      env,
      encoding: 'utf8',
    });

  const portable = run();
  assert.equal(portable.status, 0, portable.stderr);
  assert.match(
    portable.stdout,
    /WARN orvel_tamble::portable: no native addon for linux-.*; build it from source with: npx orvel-tamble-build: the portable engine/,
  );
  assertDecodes(path.join(dir, 'site', 'a.html'), ['.br', '.gz']);

  // Then with a local build that does not load (the developer's own).
  writeFiles(copy, { 'build/Release/orvel_tamble.node': 'not a shared object' });
  const broken = run();
  assert.equal(broken.status, 1, broken.stderr);
  assert.match(
    broken.stderr,
    /^tamble: cannot load the native addon \(.*\); rebuild it with: npx orvel-tamble-build\n$/,
  );
  assert.doesNotMatch(broken.stderr, /npm run build/);
});

test('a file whose sibling cannot be written is named, and the run exits 1', async (t) => {
  const dir = makeTree({ 'a.html': text('a'), 'blog/post.html': text('post'), 'c.css': 'p{}'.repeat(100) });
  t.after(() => removeTree(dir));
  fs.mkdirSync(path.join(dir, 'blog', 'post.html.gz'));

  const result = await tamble([dir]);
  assert.equal(result.status, 1);
  assert.match(result.stdout, /ERROR .*Error compressing file/);
  assert.match(result.stdout, /1 sibling not written:/);
  assert.match(result.stdout, /^ {4}blog\/post\.html +\.gz +Is a directory \(os error 21\)$/m);
  assert.match(result.stdout, /^ {2}\.gz +2 /m);
  assert.equal(result.stderr, 'tamble: 1 of 3 files failed\n');
  // The other files, and the other encoding of the failed one, are done.
  assert.deepEqual(siblingsOf(path.join(dir, 'a.html')), ['.br', '.gz']);
  assert.deepEqual(siblingsOf(path.join(dir, 'c.css')), ['.br', '.gz']);
  assertDecodes(path.join(dir, 'blog', 'post.html'), ['.br']);
});

test('every path the command prints is escaped, and --json gives back its exact bytes', async (t) => {
  const dir = makeTree({});
  t.after(() => removeTree(dir));
  // Each name with what the command prints for it.
  const names = [
    [Buffer.from('\x1b]0;TITLE\x07\x1b[2J.js'), '\\x1b]0;TITLE\\x07\\x1b[2J.js'],
    [Buffer.from('over\rwrite\b.js'), 'over\\x0dwrite\\x08.js'],
    [Buffer.from('evil\u202egnp.js'), 'evil\\xe2\\x80\\xaegnp.js'],
    [Buffer.from('c1\u009b2J.js'), 'c1\\xc2\\x9b2J.js'],
    [Buffer.concat([Buffer.from('caf'), Buffer.from([0xe9]), Buffer.from('.js')]), 'caf\\xe9.js'],
    [Buffer.from('back\\slash.js'), 'back\\\\slash.js'],
    [Buffer.from('plain é.js'), 'plain é.js'],
  ];
  const full = (name) => Buffer.concat([Buffer.from(`${dir}/`), name]);
  for (const [name] of names) {
    fs.writeFileSync(full(name), 'let a = 1;\n'.repeat(40));
    // Its gzip sibling cannot be written: the command names the file.
    fs.mkdirSync(Buffer.concat([full(name), Buffer.from('.gz')]));
  }
  // Nothing that moves the cursor, reorders text or stands for lost bytes.
  const raw = /[\x00-\x09\x0b-\x1f\x7f\u0080-\u009f\u202e\ufffd]/u;
  const escapedRoot = dir.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

  const table = await tamble([dir]);
  assert.equal(table.status, 1, table.stderr);
  assert.doesNotMatch(table.stdout + table.stderr, raw);
  for (const [, shown] of names)
    assert.match(
      table.stdout,
      new RegExp(`^ {4}${shown.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')} +\\.gz +Is a directory`, 'm'),
    );

  const quiet = await tamble(['-q', dir]);
  assert.doesNotMatch(quiet.stdout + quiet.stderr, raw);
  for (const [, shown] of names)
    assert.ok(quiet.stderr.includes(`tamble: no .gz sibling for ${dir}/${shown}: Is a directory`), shown);

  const json = await tamble(['--json', dir]);
  assert.doesNotMatch(json.stdout, raw);
  const { failed } = JSON.parse(json.stdout);
  assert.deepEqual(
    failed.map((f) => unescapePath(f.path).toString('hex')).sort(),
    names.map(([name]) => full(name).toString('hex')).sort(),
  );
  assert.deepEqual(failed.map((f) => f.file).sort(), names.map(([, shown]) => shown).sort());

  // The root as the user gave it, in the command's own errors.
  const hostile = path.join(dir, '\x1b[2J\r');
  const missing = await tamble([hostile]);
  assert.equal(missing.stderr, `tamble: cannot read ${dir}/\\x1b[2J\\x0d: no such file or directory\n`);
  writeFiles(hostile, { 'photo.png': 'x' });
  const nothing = await tamble(['--ext', '.css', hostile]);
  assert.equal(nothing.status, 1);
  assert.match(
    nothing.stderr,
    new RegExp(`\\ntamble: no file in ${escapedRoot}/\\\\x1b\\[2J\\\\x0d matches \\.css\\n$`),
  );
  assert.doesNotMatch(nothing.stderr, raw);
});

test('what the walk skips (a directory it may not read, a path beyond PATH_MAX) is named and counted, in --json too, and exits 1', async (t) => {
  if (withoutOverride.length > 0 && spawnSync('setpriv', ['--version']).error) {
    t.skip('setpriv(1) is not installed');
    return;
  }
  const locked = Object.fromEntries(Array.from({ length: 6 }, (_, i) => [`locked${i}/x.js`, text(`l${i}`)]));
  const dir = makeTree({ 'a.html': text('a'), ...locked });
  t.after(() => removeTree(dir));
  const { long } = makeDeepTree(dir);
  for (let i = 0; i < 6; i += 1) fs.chmodSync(path.join(dir, `locked${i}`), 0);

  const table = await tamble([dir], { prefix: withoutOverride });
  assert.equal(table.status, 1, table.stdout + table.stderr);
  assert.equal(table.stderr, 'tamble: 7 paths skipped\n');
  assert.match(table.stdout, /^ {2}7 skipped \(their files were not compressed\):$/m);
  const named = table.stdout.match(
    /^ {4}(locked\d\/|….*\.js) +(Permission denied \(os error 13\)|File name too long \(os error 36\))$/gm,
  );
  assert.equal(named.length, 5, table.stdout);
  assert.match(table.stdout, /^ {4}… and 2 more$/m);
  assertDecodes(path.join(dir, 'a.html'), ['.br', '.gz']);

  const json = await tamble(['--json', dir], { prefix: withoutOverride });
  assert.equal(json.status, 1);
  const { skipped, failedDirectories } = JSON.parse(json.stdout);
  assert.deepEqual(failedDirectories, []);
  assert.deepEqual(
    skipped.map((s) => [s.file, s.directory, s.error]).sort(),
    [
      ...Object.keys(locked).map((rel) => [path.dirname(rel), true, 'Permission denied (os error 13)']),
      [path.relative(dir, long), false, 'File name too long (os error 36)'],
    ].sort(),
  );
  assert.ok(skipped.some((s) => unescapePath(s.path).equals(Buffer.from(long))));

  const quiet = await tamble(['-q', dir], { prefix: withoutOverride });
  assert.equal(quiet.status, 1);
  assert.equal(quiet.stdout, '');
  const lines = quiet.stderr.split('\n').filter(Boolean);
  assert.equal(lines.filter((line) => line.startsWith('tamble: skipped ')).length, 5, quiet.stderr);
  assert.equal(lines.at(-1), 'tamble: 7 paths skipped');
});

// A directory the walk cannot list for a reason it reports, while every
// file it found gets its siblings: the run is not a success. Here the
// directory's block fails its checksum on a small ext4 image of our own
// (EBADMSG), which needs root to mount.
function mountBrokenDirectory(t) {
  if (process.getuid() !== 0) return { skip: 'mounting an image needs root' };
  const run = (command, ...args) => spawnSync(command, args, { encoding: 'utf8' });
  const work = makeTree({});
  let mounted = false;
  // Unmounted before the tree is removed, which a mount would keep.
  t.after(() => {
    if (mounted) run('umount', '-l', mount);
    removeTree(work);
  });
  const image = path.join(work, 'image');
  const mount = path.join(work, 'mount');
  fs.mkdirSync(mount);
  fs.writeFileSync(image, Buffer.alloc(0));
  fs.truncateSync(image, 4 << 20);
  const made = run('mkfs.ext4', '-q', '-F', '-b', '1024', image);
  if (made.status !== 0) return { skip: `mkfs.ext4: ${made.error?.message ?? made.stderr}` };
  run('debugfs', '-w', '-R', 'mkdir broken', image);
  const block = Number(run('debugfs', '-R', 'blocks broken', image).stdout.trim());
  if (!(block > 0)) return { skip: 'debugfs did not make the directory' };
  const fd = fs.openSync(image, 'r+');
  fs.writeSync(fd, Buffer.alloc(1024), 0, 1024, block * 1024);
  fs.closeSync(fd);
  const mounting = run('mount', '-o', 'loop,errors=continue', image, mount);
  if (mounting.status !== 0) return { skip: `cannot mount a loop device here (${mounting.stderr.trim()})` };
  mounted = true;
  return { mount };
}

test('a directory that cannot be listed is named and exits 1, though every file found got its siblings', async (t) => {
  const { mount, skip } = mountBrokenDirectory(t);
  if (skip) {
    t.skip(skip);
    return;
  }
  writeFiles(mount, { 'a.html': '<p>text</p>\n'.repeat(40), 'ok/b.css': 'a { margin: 0 }\n'.repeat(40) });
  const result = await tamble([mount]);
  assert.equal(result.status, 1, result.stdout + result.stderr);
  assert.match(result.stdout, /^ {4}broken +Bad message \(os error 74\)$/m);
  const quiet = await tamble(['--quiet', mount]);
  assert.equal(quiet.status, 1, quiet.stdout + quiet.stderr);
  assert.ok(
    quiet.stderr.includes(`tamble: cannot read directory ${mount}/broken: Bad message (os error 74)\n`),
    quiet.stderr,
  );
  assertDecodes(path.join(mount, 'a.html'), ['.br', '.gz']);
  assertDecodes(path.join(mount, 'ok', 'b.css'), ['.br', '.gz']);
});

test('an old sibling that a failed write left in place counts as failed', async (t) => {
  const dir = makeTree({ 'big.js': require('node:crypto').randomBytes(64 * 1024), 'small.js': 'let a = 1;\n' });
  t.after(() => removeTree(dir));
  fs.writeFileSync(path.join(dir, 'big.js.br'), 'old');
  fs.writeFileSync(path.join(dir, 'big.js.gz'), 'old');
  // A file-size limit of 8 KiB makes the engine's writes of big.js's
  // siblings fail (EFBIG); the old siblings stay, as they should.
  const env = { ...process.env };
  delete env.TAMBLE_LOG;
  delete env.NO_COLOR;
  // --keep-larger: random bytes do not get smaller, and would have their
  // siblings removed, not written.
  const result = spawnSync(
    'bash',
    ['-c', 'trap "" XFSZ; ulimit -f 8; exec "$0" "$@"', process.execPath, bin, '--keep-larger', dir],
    { env, encoding: 'utf8' },
  );
  assert.equal(result.status, 1, result.stdout + result.stderr);
  assert.equal(fs.readFileSync(path.join(dir, 'big.js.br'), 'utf8'), 'old');
  assert.match(result.stdout, /^ {4}big\.js +\.br +File too large \(os error 27\)$/m);
  assert.match(result.stdout, /^ {4}big\.js +\.gz +File too large \(os error 27\)$/m);
  assert.doesNotMatch(result.stdout, /^ {4}small\.js/m);
  assert.equal(result.stderr, 'tamble: 1 of 2 files failed\n');
});

test('no sibling that is not smaller unless --keep-larger; --incremental keeps the unchanged ones; failures still named', async (t) => {
  if (skipWithoutNative(t, { incremental: true, zstd: true })) return;
  const dir = makeTree({
    'tiny.js': 'a',
    'page.html': text('page'),
    'other.css': 'p { margin: 0 }\n'.repeat(40),
    'blocked.js': 'b',
  });
  t.after(() => removeTree(dir));
  fs.writeFileSync(path.join(dir, 'tiny.js.gz'), 'stale');

  const kept = await tamble(['--keep-larger', '--no-brotli', dir]);
  assert.equal(kept.status, 0, kept.stdout + kept.stderr);
  assert.deepEqual(siblingsOf(path.join(dir, 'tiny.js')), ['.gz']);
  assertDecodes(path.join(dir, 'tiny.js'), ['.gz']);

  const first = await tamble(['--zstd', '--incremental', dir]);
  assert.equal(first.status, 0, first.stdout + first.stderr);
  assert.equal(first.stderr, '');
  for (const name of ['tiny.js', 'blocked.js']) assert.deepEqual(siblingsOf(path.join(dir, name)), [], name);
  for (const name of ['page.html', 'other.css']) assertDecodes(path.join(dir, name), ['.br', '.gz', '.zst']);
  assert.match(first.stdout, /brotli {3}0 files unchanged, 2 files not smaller/);
  assert.doesNotMatch(first.stdout, /failed|not written/);

  const identity = (file) => {
    const st = fs.statSync(file, { bigint: true });
    return `${st.ino}:${st.mtimeNs}`;
  };
  const before = ['.br', '.gz', '.zst'].map((suffix) => identity(path.join(dir, `page.html${suffix}`)));
  // A directory where blocked.js's sibling would be removed: a real failure.
  fs.mkdirSync(path.join(dir, 'blocked.js.br'));
  const second = await tamble(['--zstd', '--incremental', dir]);
  assert.equal(second.status, 1, second.stdout + second.stderr);
  assert.deepEqual(
    ['.br', '.gz', '.zst'].map((suffix) => identity(path.join(dir, `page.html${suffix}`))),
    before,
  );
  assert.match(second.stdout, /brotli {3}2 files unchanged, 1 files not smaller/);
  assert.match(second.stdout, /gzip {5}2 files unchanged, 2 files not smaller/);
  assert.match(second.stdout, /blocked\.js\b.*\.br.*Is a directory/);
  // format, files written, original, compressed, saved, unchanged, not smaller
  assert.match(second.stdout, /^ {2}format +files +original +compressed +saved +unchanged +not smaller$/m);
  assert.match(second.stdout, /^ {2}\.br +0 +0 B +0 B +- +2 +1$/m);
  assert.match(second.stdout, /^ {2}\.zst +0 +0 B +0 B +- +2 +2$/m);
  assert.equal(second.stderr, 'tamble: 1 of 4 files failed\n');
});

test('a large file gets a Brotli stream encoded in parts on two CPUs, unless --no-split', async (t) => {
  if (skipWithoutNative(t, { split: true })) return;
  const big = largeScript(SPLIT_SIZE);
  const dir = makeTree({ 'big.js': big });
  t.after(() => removeTree(dir));
  const split = await tamble(['--no-gzip', '--quiet', dir], { prefix: TWO_CPUS });
  assert.equal(split.status, 0, split.stdout + split.stderr);
  assertDecodes(path.join(dir, 'big.js'), ['.br']);
  const whole = wholeBrotli(big);
  assert.ok(!fs.readFileSync(path.join(dir, 'big.js.br')).equals(whole), 'split by default');
  const unsplit = await tamble(['--no-gzip', '--quiet', '--no-split', dir]);
  assert.equal(unsplit.status, 0, unsplit.stdout + unsplit.stderr);
  assert.ok(fs.readFileSync(path.join(dir, 'big.js.br')).equals(whole), 'whole with --no-split');
});

test('--prune removes the siblings whose file is gone, nothing else; one it cannot remove fails the run', async (t) => {
  if (skipWithoutNative(t, { zstd: true })) return;
  const dir = makeTree({
    'app.js': 'let a = 1;\n'.repeat(50),
    'old.js.br': 'stale',
    'old.js.gz': 'stale',
    'css/old.css.zst': 'stale',
    'photo.png.gz': 'shipped as it is',
    'readonly/gone.js.gz': 'stale',
  });
  t.after(() => removeTree(dir));
  fs.chmodSync(path.join(dir, 'readonly'), 0o555);
  const exists = (rel) => fs.existsSync(path.join(dir, rel));

  const without = await tamble([dir]);
  assert.equal(without.status, 0, without.stdout + without.stderr);
  assert.ok(['old.js.br', 'old.js.gz', 'css/old.css.zst', 'readonly/gone.js.gz'].every(exists), 'nothing removed');

  const pruned = await tamble(['--prune', '--zstd', dir], { prefix: withoutOverride });
  assert.equal(pruned.status, 1, pruned.stdout + pruned.stderr);
  assert.deepEqual(['old.js.br', 'old.js.gz', 'css/old.css.zst'].filter(exists), []);
  assert.ok(exists('photo.png.gz') && exists('readonly/gone.js.gz'));
  assertDecodes(path.join(dir, 'app.js'), ['.br', '.gz', '.zst']);
  assert.match(pruned.stdout, /^ {2}3 orphans removed \(1 \.br, 1 \.gz, 1 \.zst\): their files are gone$/m);
  assert.match(pruned.stdout, /^ {4}readonly\/gone\.js\.gz +Permission denied \(os error 13\)$/m);
  assert.equal(pruned.stderr, 'tamble: 1 orphan not removed\n');

  fs.chmodSync(path.join(dir, 'readonly'), 0o755);
  writeFiles(dir, { 'old.js.br': 'stale again' });
  const json = JSON.parse((await tamble(['--prune', '--json', dir])).stdout);
  assert.deepEqual(json.orphansRemoved, [
    { file: 'old.js.br', path: path.join(dir, 'old.js.br'), format: 'brotli' },
    { file: 'readonly/gone.js.gz', path: path.join(dir, 'readonly/gone.js.gz'), format: 'gzip' },
  ]);
  assert.deepEqual(json.orphansFailed, []);
});

test('--cache: a second run into a fresh copy takes every stream from it; the summary and --json count hits and misses; a cache it cannot use is a warning, not a failure', async (t) => {
  const files = { 'index.html': text('home'), 'js/app.js': 'let a = 1;\n'.repeat(500), 'tiny.css': 'a{}' };
  const first = makeTree(files);
  const second = makeTree(files);
  const home = makeTree({ file: 'not a directory' });
  t.after(() => [first, second, home].forEach(removeTree));
  const cache = path.join(home, 'cache');

  const cold = await tamble(['--cache', cache, '--cache-max-size', '64M', first]);
  assert.equal(cold.status, 0, cold.stdout + cold.stderr);
  assert.match(cold.stdout, /^ {2}format .* not smaller {3}cache hits {3}misses$/m);
  assert.match(cold.stdout, /^ {2}\.br +2 .* 1 +0 +3$/m);
  const warm = await tamble(['--cache', cache, '--json', second]);
  assert.equal(warm.status, 0, warm.stderr);
  const json = JSON.parse(warm.stdout);
  assert.equal(json.cacheWarning, null);
  assert.deepEqual(
    json.formats.map((f) => [f.format, f.cacheHits, f.cacheMisses, f.written]),
    [
      ['brotli', 3, 0, 2],
      // Gzip streams of files up to 4 KiB are made anew each time.
      ['gzip', 1, 0, 2],
    ],
  );
  for (const name of ['index.html', 'js/app.js']) {
    for (const suffix of ['.br', '.gz']) {
      assert.ok(
        fs.readFileSync(path.join(second, name + suffix)).equals(fs.readFileSync(path.join(first, name + suffix))),
      );
    }
  }
  // Without --cache, no column and no key.
  const plain = await tamble(['--json', second]);
  assert.equal('cacheHits' in JSON.parse(plain.stdout).formats[0], false);
  assert.equal('cacheWarning' in JSON.parse(plain.stdout), false);

  const unusable = path.join(home, 'file', 'cache');
  const warned = await tamble(['--cache', unusable, first]);
  assert.equal(warned.status, 0, warned.stderr);
  assert.equal(lines(warned.stdout).filter((line) => / WARN /.test(line)).length, 1, 'the engine logs its one warning');
  const quietJson = JSON.parse((await tamble(['--cache', unusable, '--json', first])).stdout);
  assert.equal(quietJson.cacheWarning, `cache ${JSON.stringify(unusable)} not used: Not a directory (os error 20)`);
});

test('--cache-max-size: bytes, or units of 1024', () => {
  const { parseCommandLine } = require('../../lib/cli/args.js');
  const cases = [
    ['1073741824', 2 ** 30],
    ['0', 0],
    ['512M', 512 * 2 ** 20],
    ['2g', 2 ** 31],
    ['1.5 GiB', 1.5 * 2 ** 30],
    ['10kb', 10240],
    ['3T', 3 * 2 ** 40],
    ['7B', 7],
  ];
  for (const [text, bytes] of cases) {
    assert.equal(parseCommandLine(['--cache', 'c', '--cache-max-size', text, 'dir']).cacheMaxBytes, bytes, text);
  }
  assert.equal(parseCommandLine(['--cache', 'c', 'dir']).cacheMaxBytes, undefined, 'the engine keeps its default');
});

test('--include and --exclude (picomatch, repeated), --threshold and --min-ratio choose the files that keep siblings', async (t) => {
  const { sampleText, noise } = require('../support/text.js');
  const files = {
    'app.js': sampleText(5000),
    'app.js.map': sampleText(5000, 2),
    'vendor/v.js': sampleText(5000, 3),
    'a/b.js': sampleText(5000, 4),
    'a/.hidden/c.js': sampleText(5000, 5),
    'a/vendor/d.js': sampleText(5000, 6),
    'small.js': sampleText(1023, 7),
    // Smaller when compressed, but by less than a fifth.
    'noisy.js': Buffer.concat([noise(4500), Buffer.from(sampleText(500))]),
  };
  const withSiblings = (dir) =>
    Object.keys(files)
      .filter((name) => siblingsOf(path.join(dir, name)).length > 0)
      .sort();
  const cases = [
    [
      // A glob without a slash is a name at any depth; one with a slash the path below the directory.
      ['--exclude', '*.map', '--exclude', 'vendor/**', '--threshold', '1K', '--min-ratio', '0.8'],
      ['a/.hidden/c.js', 'a/b.js', 'a/vendor/d.js', 'app.js'],
    ],
    [
      ['--include', 'a/**', '--exclude', '**/vendor/**'],
      ['a/.hidden/c.js', 'a/b.js'],
    ],
    [
      ['--include', '*.map', '--include', 'v*/*.js'],
      ['app.js.map', 'vendor/v.js'],
    ],
    [
      ['--threshold', '1024'],
      ['a/.hidden/c.js', 'a/b.js', 'a/vendor/d.js', 'app.js', 'app.js.map', 'noisy.js', 'vendor/v.js'],
    ],
    [['--include', 'nothing/**'], []],
  ];
  for (const [args, expected] of cases) {
    const dir = makeTree(files);
    t.after(() => removeTree(dir));
    const result = await tamble([dir, '--ext', '.js,.map', '--quiet', ...args]);
    assert.equal(result.status, 0, `${args.join(' ')}: ${result.stderr}`);
    assert.deepEqual(withSiblings(dir), expected, args.join(' '));
    for (const name of expected) assertDecodes(path.join(dir, name), ['.br', '.gz']);
  }
  // --json counts the files below the threshold, and only with one.
  const dir = makeTree(files);
  t.after(() => removeTree(dir));
  const below = JSON.parse((await tamble([dir, '--threshold', '1K', '--json'])).stdout);
  assert.deepEqual(
    below.formats.map((f) => [f.format, f.files, f.written, f.belowThreshold]),
    [
      ['brotli', 7, 6, 1],
      ['gzip', 7, 6, 1],
    ],
  );
  const plain = JSON.parse((await tamble([dir, '--json'])).stdout);
  assert.ok(plain.formats.every((f) => !('belowThreshold' in f)));
});

test('--shard k/n: each file in one shard of n, the summary names the shard, and a shard without files succeeds', async (t) => {
  const files = {};
  for (let i = 0; i < 12; i++) files[`page${i}.html`] = text(`page ${i}`);
  const dir = makeTree(files);
  t.after(() => removeTree(dir));
  let total = 0;
  for (const k of [1, 2, 3]) {
    const result = await tamble(['--shard', `${k}/3`, '--json', dir]);
    assert.equal(result.status, 0, result.stderr);
    const json = JSON.parse(result.stdout);
    assert.equal(json.shard, `${k}/3`);
    total += json.files;
  }
  assert.equal(total, 12);
  assert.ok(Object.keys(files).every((name) => siblingsOf(path.join(dir, name)).length === 2));

  const one = makeTree({ 'index.html': text('one') });
  t.after(() => removeTree(one));
  const outcomes = [];
  for (const k of [1, 2, 3, 4]) {
    const result = await tamble(['--shard', `${k}/4`, one]);
    assert.equal(result.status, 0, result.stdout + result.stderr);
    assert.match(result.stdout, new RegExp(`^tamble: \\d files? in .* \\(shard ${k}/4\\), brotli \\+ gzip`, 'm'));
    outcomes.push(/: 1 file in/.test(result.stdout));
  }
  assert.equal(outcomes.filter(Boolean).length, 1);
});

test('--quiet prints only errors', async (t) => {
  const dir = makeTree({ 'a.html': text('a'), 'b.html': text('b') });
  t.after(() => removeTree(dir));

  const clean = await tamble(['--quiet', dir]);
  assert.deepEqual(clean, { status: 0, stdout: '', stderr: '' });
  assert.deepEqual(siblingsOf(path.join(dir, 'a.html')), ['.br', '.gz']);

  fs.rmSync(path.join(dir, 'b.html.gz'));
  fs.mkdirSync(path.join(dir, 'b.html.gz'));
  const failing = await tamble(['-q', dir]);
  assert.equal(failing.status, 1);
  // Each failure once, by name, on stderr: not the engine's ERROR line too.
  assert.equal(failing.stdout, '');
  assert.deepEqual(lines(failing.stderr), [
    `tamble: no .gz sibling for ${path.join(dir, 'b.html')}: Is a directory (os error 21)`,
    'tamble: 1 of 2 files failed',
  ]);

  // A warning is not dropped: a cache that cannot be used says so.
  fs.rmdirSync(path.join(dir, 'b.html.gz'));
  const notADirectory = path.join(dir, 'a.html', 'cache');
  const warned = await tamble(['--quiet', '--cache', notADirectory, dir]);
  assert.deepEqual(warned, {
    status: 0,
    stdout: '',
    stderr: `tamble: cache ${JSON.stringify(notADirectory)} not used: Not a directory (os error 20)\n`,
  });

  // A filter the user set is left alone.
  const verbose = await tamble(['-q', dir], { env: { TAMBLE_LOG: 'info' } });
  assert.match(verbose.stdout, /INFO .*starting brotli compression/);
  assert.doesNotMatch(verbose.stdout, /^tamble: /m);
});

test('--json: one JSON document on stdout with every format and failed file, and no log line', async (t) => {
  const dir = makeTree({ 'a.html': text('a'), 'blog/post.html': text('post'), 'c.css': 'p{}'.repeat(100) });
  t.after(() => removeTree(dir));
  fs.mkdirSync(path.join(dir, 'blog', 'post.html.gz'));

  const result = await tamble(['--json', dir]);
  assert.equal(result.status, 1, result.stderr);
  assert.equal(result.stderr, 'tamble: 1 of 3 files failed\n');
  const summary = JSON.parse(result.stdout);
  const size = (rel) => fs.statSync(path.join(dir, rel)).size;
  const sources = ['a.html', 'blog/post.html', 'c.css'];
  assert.deepEqual(
    summary.formats.map(({ format, extension, files, written, failed }) => ({
      format,
      extension,
      files,
      written,
      failed,
    })),
    [
      { format: 'brotli', extension: '.br', files: 3, written: 3, failed: 0 },
      { format: 'gzip', extension: '.gz', files: 3, written: 2, failed: 1 },
    ],
  );
  const [br, gz] = summary.formats;
  assert.equal(
    br.bytesRead,
    sources.reduce((sum, rel) => sum + size(rel), 0),
  );
  assert.equal(
    br.bytesWritten,
    sources.reduce((sum, rel) => sum + size(`${rel}.br`), 0),
  );
  assert.equal(gz.bytesRead, size('a.html') + size('c.css'));
  assert.ok(br.saved > 0.5 && br.saved < 1, String(br.saved));
  assert.deepEqual(summary.failed, [
    {
      file: 'blog/post.html',
      path: path.join(dir, 'blog', 'post.html'),
      format: 'gzip',
      extension: '.gz',
      error: 'Is a directory (os error 21)',
    },
  ]);
  assert.equal(summary.files, 3);
  assert.equal(summary.failedFiles, 1);
  assert.equal(summary.directory, dir);

  // The user's own filter is left alone: then log lines come first.
  const logged = await tamble(['--json', dir], { env: { TAMBLE_LOG: 'error' } });
  assert.match(logged.stdout, /^\S+ ERROR .*\n\{"directory"/);
});

test('--json when the command fails: still one JSON document, with the error and its code, and the same status', async (t) => {
  const dir = makeTree({ 'photo.png': 'not text' });
  t.after(() => removeTree(dir));
  const missing = path.join(dir, 'missing');
  const cases = [
    [
      ['--json', dir],
      1,
      {
        directory: dir,
        error: {
          message: `no file in ${dir} matches .html, .htm, .css, .js, .mjs, .cjs, … (15 extensions)`,
          code: 'ORVEL_TAMBLE_NO_FILES',
        },
      },
    ],
    [
      ['--ext', '.nope', dir, '--json'],
      1,
      { directory: dir, error: { message: `no file in ${dir} matches .nope`, code: 'ORVEL_TAMBLE_NO_FILES' } },
    ],
    [
      ['--json', missing],
      1,
      {
        directory: missing,
        error: { message: `cannot read ${missing}: no such file or directory`, code: 'ORVEL_TAMBLE_UNREADABLE' },
      },
    ],
    [
      ['--json', '--shard', '5/4', dir],
      2,
      {
        error: { message: '--shard: "5/4" is not k/n with 1 <= k <= n (for instance 2/4)', code: 'ORVEL_TAMBLE_USAGE' },
      },
    ],
    [['--json'], 2, { error: { message: 'the directory to compress is missing', code: 'ORVEL_TAMBLE_USAGE' } }],
  ];
  for (const [args, status, document] of cases) {
    const result = await tamble(args);
    assert.equal(result.status, status, args.join(' '));
    assert.deepEqual(JSON.parse(result.stdout), document, args.join(' '));
    assert.equal(lines(result.stdout).length, 1);
    // The line on standard error stays as without --json.
    assert.match(result.stderr, new RegExp(`tamble: ${document.error.message.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}`));
  }
  // A directory named --json after "--" asks for no document.
  const plain = await tamble(['--', '--json', '--shard']);
  assert.equal(plain.status, 2);
  assert.equal(plain.stdout, '');
});

test('--verbose lists every sibling written with its sizes, before the summary; --json adds them', async (t) => {
  const dir = makeTree({ 'a.html': text('a'), 'css/b.css': 'b { color: red }\n'.repeat(40), 'tiny.txt': 'x' });
  t.after(() => removeTree(dir));
  const size = (rel) => fs.statSync(path.join(dir, rel)).size;
  const result = await tamble(['--verbose', '--no-gzip', dir], { env: { TAMBLE_LOG: 'off' } });
  assert.equal(result.status, 0, result.stderr);
  const listed = lines(result.stdout).filter((line) => / → /.test(line));
  // tiny.txt gets no sibling (not smaller): not listed.
  assert.deepEqual(listed.map((line) => line.trim().split(/ +/)[0]).sort(), ['a.html.br', 'css/b.css.br']);
  assert.match(result.stdout, /a\.html\.br +[\d.]+ (B|KiB) → +[\d.]+ (B|KiB)\n[^]*\ntamble: 3 files in /);
  const json = JSON.parse((await tamble(['--verbose', '--json', '--no-gzip', dir])).stdout);
  assert.deepEqual(
    json.written
      .map(({ file, extension, bytesRead, bytesWritten }) => [file, extension, bytesRead, bytesWritten])
      .sort(),
    ['a.html', 'css/b.css'].map((rel) => [rel, '.br', size(rel), size(`${rel}.br`)]),
  );
  // Without --verbose, neither.
  const plain = await tamble(['--json', '--no-gzip', dir]);
  assert.equal('written' in JSON.parse(plain.stdout), false);
});

test('a progress line on a terminal: self-updating on stderr, erased before the summary', async (t) => {
  const script = spawnSync('script', ['--version']);
  const taskset = spawnSync('taskset', ['--version']);
  if (script.error || taskset.error) {
    t.skip('script(1) or taskset(1) is not installed');
    return;
  }
  // On one CPU, 120 files of 20 KB at Brotli's quality 11 take a few seconds.
  const files = Object.fromEntries(
    Array.from({ length: 120 }, (_, i) => [`f${i}.js`, require('node:crypto').randomBytes(15_000).toString('base64')]),
  );
  const dir = makeTree(files);
  const small = makeTree({ 'a.html': text('a') });
  t.after(() => {
    removeTree(dir);
    removeTree(small);
  });
  const onTerminal = (args, env = {}, root = dir) => {
    const command = [...ONE_CPU, process.execPath, bin, ...args, root].map((arg) => `'${arg}'`).join(' ');
    const childEnv = { ...process.env, NO_COLOR: '1', ...env };
    if (!('TAMBLE_LOG' in env)) delete childEnv.TAMBLE_LOG;
    return spawnSync('script', ['-qec', command, '/dev/null'], { env: childEnv, encoding: 'utf8' });
  };

  const shown = onTerminal([]);
  assert.equal(shown.status, 0, shown.stdout);
  const updates = [...shown.stdout.matchAll(/\r\x1b\[Ktamble: (brotli|gzip) (\d+)\/120 files (\d+)%, [\d.]+ s/g)];
  assert.ok(updates.length >= 2, `at least two updates of the line: ${JSON.stringify(shown.stdout.slice(0, 400))}`);
  assert.ok(
    updates.some((m) => m[1] === 'brotli' && Number(m[2]) < 120),
    'a line drawn while the Brotli pass runs',
  );
  // Erased before the summary; the engine's INFO lines are held back meanwhile.
  assert.match(shown.stdout, /\r\x1b\[K\r?\n*\r?\ntamble: 120 files in /);
  assert.doesNotMatch(shown.stdout, /INFO/);

  // Never with --quiet, and a filter the user set is left alone.
  const quiet = onTerminal(['--quiet']);
  assert.equal(quiet.status, 0, quiet.stdout);
  assert.doesNotMatch(quiet.stdout, /files \d+%/);
  const verbose = onTerminal([], { TAMBLE_LOG: 'info' }, small);
  assert.match(verbose.stdout, /INFO .*starting brotli compression/);
  assert.doesNotMatch(verbose.stdout, /files \d+%/, 'a run shorter than half a second shows no line');
});

test('colours: none through a pipe, none with NO_COLOR, some on a terminal', async (t) => {
  const dir = makeTree({ 'a.html': text('a') });
  t.after(() => removeTree(dir));
  for (const env of [{}, { NO_COLOR: '1' }]) {
    const piped = await tamble([dir], { env });
    assert.equal(piped.status, 0);
    assert.ok(!piped.stdout.includes(ESC), `no escape sequence with ${JSON.stringify(env)}`);
    assert.match(piped.stdout, /1 file in /);
  }

  // `script` gives the command a pseudo-terminal as its standard output.
  const script = spawnSync('script', ['--version']);
  if (script.error) {
    t.diagnostic('script(1) is not installed: terminal case skipped');
    return;
  }
  const onTerminal = (env) => {
    const command = [process.execPath, bin, dir].map((arg) => `'${arg}'`).join(' ');
    const childEnv = { ...process.env, ...env };
    if (!('NO_COLOR' in env)) delete childEnv.NO_COLOR;
    delete childEnv.TAMBLE_LOG;
    return spawnSync('script', ['-qec', command, '/dev/null'], { env: childEnv, encoding: 'utf8' });
  };
  const coloured = onTerminal({});
  assert.equal(coloured.status, 0, coloured.stdout);
  assert.ok(coloured.stdout.includes(`${ESC}[1mtamble${ESC}[0m`), 'the summary is coloured on a terminal');
  const plain = onTerminal({ NO_COLOR: '1' });
  assert.equal(plain.status, 0, plain.stdout);
  assert.ok(!plain.stdout.includes(ESC), "NO_COLOR turns every colour off, the engine's too");
});

test('the published package carries the command and everything it loads', () => {
  const packed = spawnSync('npm', ['pack', '--dry-run', '--json', '--ignore-scripts'], { cwd: root, encoding: 'utf8' });
  assert.equal(packed.status, 0, packed.stderr);
  const files = new Map(JSON.parse(packed.stdout)[0].files.map((f) => [f.path, f]));
  const binFile = files.get(pkg.bin.tamble.replace(/^\.\//, ''));
  assert.ok(binFile, 'the bin script is packed');
  assert.ok(binFile.mode & 0o111, 'the bin script is executable');
  assert.match(fs.readFileSync(bin, 'utf8'), /^#!\/usr\/bin\/env node\n/);
  for (const name of fs.readdirSync(path.join(root, 'lib', 'cli'))) {
    assert.ok(files.has(`lib/cli/${name}`), `lib/cli/${name} is packed`);
  }
  for (const name of [
    'index.js',
    'index.mjs',
    'index.d.ts',
    'vite.mjs',
    'vite.d.ts',
    'webpack.mjs',
    'webpack.d.ts',
    'plugin-options.d.ts',
    'package.json',
    'README.md',
  ]) {
    assert.ok(files.has(name), `${name} is packed`);
  }
});
