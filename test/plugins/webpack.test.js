'use strict';
// orvel-tamble/webpack in real webpack 5 builds of a small project in a
// temporary directory: siblings of the emitted files, the user's own plugin
// still at work, a failed sibling and an output with nothing listed
// reported in webpack's stats, and `webpack serve` and an in-memory
// compiler left alone.

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const {
  makeProject,
  removeProject,
  childEnv,
  runIn,
  runCommandIn,
  withoutOverride,
  listFiles,
  assertSiblings,
  olderThanABuild,
} = require('./fixtures/project.js');
const { largeScript, wholeBrotli, SPLIT_SIZE, TWO_CPUS } = require('../support/large-script.js');
const { skipWithoutNative } = require('../support/engine.js');

const WEBPACK = 'webpack-cli/bin/cli.js';
const DEPENDENCIES = ['webpack', 'webpack-cli', 'webpack-dev-server'];

// `extra`: more of webpack's options, and plugins of the user's before ours.
const config = (options, { extra = '', plugins = '' } = {}) => `
const TamblePlugin = require('orvel-tamble/webpack');
const fs = require('node:fs');
const path = require('node:path');

// The user's own plugin: one more asset.
class StampPlugin {
  apply(compiler) {
    compiler.hooks.thisCompilation.tap('StampPlugin', (compilation) => {
      compilation.hooks.processAssets.tap('StampPlugin', () => {
        compilation.emitAsset('stamp.txt', new compiler.webpack.sources.RawSource('built by the user\\'s own plugin\\n'.repeat(20)));
      });
    });
  }
}

module.exports = {
  mode: 'production',
  entry: './src/index.js',
  output: { path: require('node:path').join(__dirname, 'dist'), filename: 'main.js' },
  // Port 0: one the system chooses, free whatever other processes hold.
  devServer: { host: '127.0.0.1', port: 0, hot: false, liveReload: false, client: false, static: false },
  ${extra}
  plugins: [new StampPlugin(), ${plugins} new TamblePlugin(${JSON.stringify(options)})],
};
`;

const sources = {
  'src/index.js': `const lines = [];\nfor (let i = 0; i < 100; i += 1) lines.push('line ' + i);\nconsole.log(lines.join('\\n'), ${JSON.stringify('a string that compresses well '.repeat(40))});\n`,
};

test("webpack build: siblings of the emitted files, the user's plugin still runs", async (t) => {
  const dir = makeProject({ ...sources, 'webpack.config.js': config({}) }, DEPENDENCIES);
  t.after(() => removeProject(dir));
  const result = await runIn(dir, WEBPACK, ['build']);
  assert.equal(result.status, 0, result.stdout + result.stderr);
  const dist = path.join(dir, 'dist');
  assert.deepEqual(listFiles(dist), [
    'main.js',
    'main.js.br',
    'main.js.gz',
    'stamp.txt',
    'stamp.txt.br',
    'stamp.txt.gz',
  ]);
  assertSiblings(dist, ['main.js', 'stamp.txt']);
  // The engine's INFO lines stay out; one summary in webpack's stats instead.
  assert.doesNotMatch(result.stdout + result.stderr, /INFO|orvel_tamble/);
  const log =
    /LOG from TamblePlugin\n<i> brotli 2 files, [\d.]+ KiB → [\d.]+ (bytes|KiB) in \d+ ms\n<i> gzip 2 files, [\d.]+ KiB → [\d.]+ (bytes|KiB) in \d+ ms\n/;
  assert.match(result.stdout, log);

  // verbose: each sibling with its file's size and its own, before the summary.
  fs.writeFileSync(path.join(dir, 'webpack.config.js'), config({ verbose: true }));
  const verbose = await runIn(dir, WEBPACK, ['build']);
  assert.equal(verbose.status, 0, verbose.stdout + verbose.stderr);
  for (const name of ['main.js.br', 'main.js.gz', 'stamp.txt.br', 'stamp.txt.gz']) {
    assert.match(
      verbose.stdout,
      new RegExp(`^<i> dist/${name.replace('.', '\\.')} +[\\d.]+ (bytes|KiB) → [\\d.]+ (bytes|KiB)$`, 'm'),
    );
  }
  assert.match(verbose.stdout, /\.gz +[\d.]+ \S+ → [\d.]+ \S+\n<i> brotli 2 files/);

  // Stats without logging leave it out.
  fs.writeFileSync(path.join(dir, 'webpack.config.js'), config({}, { extra: "stats: 'errors-warnings'," }));
  const quiet = await runIn(dir, WEBPACK, ['build']);
  assert.equal(quiet.status, 0, quiet.stdout + quiet.stderr);
  assert.doesNotMatch(quiet.stdout + quiet.stderr, /TamblePlugin|INFO/);
});

// A plugin of the user's that leaves, in the output, a file whose name a
// terminal would obey, with its gzip sibling's place taken, and a directory
// nobody may read.
const PLANT = `{
  apply(compiler) {
    compiler.hooks.afterEmit.tap('Plant', (compilation) => {
      const dir = compilation.outputOptions.path;
      const name = path.join(dir, '\\x1b]0;TITLE\\x07\\x1b[2J.js');
      fs.writeFileSync(name, 'let a = 1;\\n'.repeat(50));
      fs.mkdirSync(name + '.gz');
      fs.mkdirSync(path.join(dir, 'locked'));
      fs.writeFileSync(path.join(dir, 'locked', 'x.js'), 'let b = 2;\\n'.repeat(50));
      fs.chmodSync(path.join(dir, 'locked'), 0);
    });
  },
},`;

test('webpack build: a large asset gets a Brotli stream encoded in parts on two CPUs (splitBrotli, on by default)', async (t) => {
  if (skipWithoutNative(t, { split: true })) return;
  const big = largeScript(SPLIT_SIZE);
  // A plugin of the user's emits it as it is (a .txt: no minifier on it).
  const emitBig = `{ apply(compiler) {
    compiler.hooks.thisCompilation.tap('Big', (compilation) => compilation.hooks.processAssets.tap('Big', () =>
      compilation.emitAsset('big.txt', new compiler.webpack.sources.RawSource(fs.readFileSync(path.join(__dirname, 'big.data'))))));
  } },`;
  const dir = makeProject(
    { ...sources, 'big.data': big, 'webpack.config.js': config({ gzip: false }, { plugins: emitBig }) },
    DEPENDENCIES,
  );
  t.after(() => removeProject(dir));
  const result = await runCommandIn(dir, [
    ...TWO_CPUS,
    process.execPath,
    path.join(dir, 'node_modules', WEBPACK),
    'build',
  ]);
  assert.equal(result.status, 0, result.stdout + result.stderr);
  const stream = fs.readFileSync(path.join(dir, 'dist', 'big.txt.br'));
  assert.ok(require('node:zlib').brotliDecompressSync(stream).equals(big));
  assert.ok(!stream.equals(wholeBrotli(big)), 'split, not the whole-file stream');
});

test('webpack build: names escaped in ERROR in TamblePlugin, a warning for what the walk skipped', async (t) => {
  if (withoutOverride.length > 0 && require('node:child_process').spawnSync('setpriv', ['--version']).error) {
    t.skip('setpriv(1) is not installed');
    return;
  }
  const dir = makeProject({ ...sources, 'webpack.config.js': config({}, { plugins: PLANT }) }, DEPENDENCIES);
  t.after(() => removeProject(dir));
  const result = await runCommandIn(dir, [
    ...withoutOverride,
    process.execPath,
    path.join(dir, 'node_modules', WEBPACK),
    'build',
  ]);
  const output = result.stdout + result.stderr;
  assert.equal(result.status, 1, output);
  assert.match(
    output,
    /ERROR in TamblePlugin: 1 sibling not written:\n {2}dist\/\\x1b\]0;TITLE\\x07\\x1b\[2J\.js \(\.gz\): Is a directory \(os error 21\)/,
  );
  assert.doesNotMatch(output, /\x1b\]0;|\x07/, 'nothing a terminal obeys');
  assert.match(
    output,
    /WARNING in TamblePlugin: 1 path skipped, their files got no sibling:\n {2}dist\/locked\/: Permission denied \(os error 13\)/,
  );
});

test('webpack build: a sibling that cannot be written is an error by name; nothing listed is a warning', async (t) => {
  const cases = [
    {
      name: 'a failed sibling',
      options: {},
      // Where the gzip sibling would go stands a directory.
      plant: (dist) => fs.mkdirSync(path.join(dist, 'main.js.gz'), { recursive: true }),
      status: 1,
      output:
        /ERROR in TamblePlugin: 1 sibling not written:\s+.*dist\/main\.js \(\.gz\): Is a directory \(os error 21\)/,
    },
    {
      name: 'no listed file',
      options: { extensions: ['.xyz'] },
      plant: () => {},
      status: 0,
      output: /WARNING in TamblePlugin: no file in .*dist matches \.xyz: nothing to compress/,
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const dir = makeProject({ ...sources, 'webpack.config.js': config(c.options) }, DEPENDENCIES);
      try {
        c.plant(path.join(dir, 'dist'));
        const result = await runIn(dir, WEBPACK, ['build']);
        assert.equal(result.status, c.status, result.stdout + result.stderr);
        assert.match(result.stdout + result.stderr, c.output);
        // Said once, through webpack: no engine log line, no stopped run's report.
        assert.doesNotMatch(result.stdout + result.stderr, / ERROR |run stopped|NoFiles/);
        if (c.status !== 0) assertSiblings(path.join(dir, 'dist'), []);
      } finally {
        removeProject(dir);
      }
    });
  }
});

// One GET on loopback that gives up after `ms`.
function get(url, ms) {
  return new Promise((resolve) => {
    const request = http.get(url, (response) => {
      response.resume();
      response.on('end', () => resolve(response.statusCode));
    });
    request.setTimeout(ms, () => {
      request.destroy();
      resolve('timed out');
    });
    request.on('error', (error) => resolve(error.code));
  });
}

test('webpack serve with the plugin answers at once and writes nothing to disk', async (t) => {
  const dir = makeProject({ ...sources, 'webpack.config.js': config({}) }, DEPENDENCIES);
  const child = spawn(process.execPath, [path.join(dir, 'node_modules', WEBPACK), 'serve'], {
    cwd: dir,
    env: childEnv(),
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  t.after(() => {
    child.kill();
    removeProject(dir);
  });
  let output = '';
  const address = await new Promise((resolve, reject) => {
    const seen = (chunk) => {
      output += chunk;
      const match = /Loopback: (http:\/\/127\.0\.0\.1:\d+\/)/.exec(output);
      if (match) resolve(match[1]);
    };
    child.stdout.on('data', seen);
    child.stderr.on('data', seen);
    child.on('exit', (status) => reject(new Error(`webpack serve exited with ${status}: ${output}`)));
  });
  // The first request waits for the first compilation: it must end, and so must the next.
  assert.equal(await get(`${address}main.js`, 20_000), 200, output);
  assert.equal(await get(`${address}main.js`, 5_000), 200, output);
  assert.ok(!fs.existsSync(path.join(dir, 'dist')), 'nothing was written to disk');
});

test('an in-memory compiler, as tests make them, is left alone', async (t) => {
  const dir = makeProject({ ...sources, 'webpack.config.js': config({}) }, DEPENDENCIES);
  t.after(() => removeProject(dir));
  // In a child, so that the engine's variables of this process stay unset.
  const script = `
    const webpack = require('webpack');
    const { createFsFromVolume, Volume } = require(${JSON.stringify(require.resolve('memfs'))});
    const compiler = webpack(require('./webpack.config.js'));
    compiler.outputFileSystem = createFsFromVolume(new Volume());
    compiler.run((error, stats) => {
      if (error) throw error;
      const { errors, warnings } = stats.toJson({ all: false, errors: true, warnings: true });
      const inMemory = compiler.outputFileSystem.readdirSync(compiler.outputPath).sort();
      console.log(JSON.stringify({ errors: errors.length, warnings: warnings.length, inMemory }));
      compiler.close(() => {});
    });
  `;
  const result = await new Promise((resolve) => {
    const child = spawn(process.execPath, ['-e', script], {
      cwd: dir,
      env: childEnv(),
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (chunk) => {
      stdout += chunk;
    });
    child.stderr.on('data', (chunk) => {
      stderr += chunk;
    });
    child.on('close', (status) => resolve({ status, stdout, stderr }));
  });
  assert.equal(result.status, 0, result.stderr);
  // No engine line either: the run never started.
  assert.deepEqual(JSON.parse(result.stdout), { errors: 0, warnings: 0, inMemory: ['main.js', 'stamp.txt'] });
  assert.ok(!fs.existsSync(path.join(dir, 'dist')), 'nothing on disk');
});

test('webpack --watch with output.clean: the siblings of chunks gone are removed, an emitted .gz stays', async (t) => {
  const watchConfig = (emitGz) =>
    config(
      {},
      {
        extra: `output: { path: path.join(__dirname, 'dist'), filename: '[name].[contenthash].js', clean: true },`,
        plugins: emitGz
          ? `{ apply(compiler) { compiler.hooks.thisCompilation.tap('Gz', (compilation) => { compilation.hooks.processAssets.tap('Gz', () => { compilation.emitAsset('data.json.gz', new compiler.webpack.sources.RawSource('shipped as it is')); }); }); } },`
          : '',
      },
    );
  for (const emitGz of [false, true]) {
    await t.test(emitGz ? 'with a data.json.gz of the build' : 'chunks renamed by a rebuild', async () => {
      const dir = makeProject({ ...sources, 'webpack.config.js': watchConfig(emitGz) }, DEPENDENCIES);
      const child = spawn(process.execPath, [path.join(dir, 'node_modules', WEBPACK), '--watch'], {
        cwd: dir,
        env: childEnv(),
        stdio: ['ignore', 'pipe', 'pipe'],
      });
      let output = '';
      child.stdout.on('data', (chunk) => {
        output += chunk;
      });
      child.stderr.on('data', (chunk) => {
        output += chunk;
      });
      try {
        const builds = (count) =>
          new Promise((resolve, reject) => {
            const check = () => {
              if ((output.match(/<i> gzip \d+ files/g) ?? []).length >= count) resolve();
              else if (child.exitCode !== null) reject(new Error(`webpack exited: ${output}`));
              else setTimeout(check, 50);
            };
            check();
          });
        const dist = path.join(dir, 'dist');
        const chunk = () => listFiles(dist).find((f) => /^main\.[0-9a-f]+\.js$/.test(f));
        await builds(1);
        const first = chunk();
        assertSiblings(dist, [first]);
        // Its siblings older than the rebuild: the files it writes are kept.
        await olderThanABuild(dist);
        fs.appendFileSync(path.join(dir, 'src', 'index.js'), 'console.log("changed");\n');
        await builds(2);
        const second = chunk();
        assert.notEqual(second, first, 'the rebuild wrote a new chunk');
        assertSiblings(dist, [second]);
        const left = listFiles(dist).filter((f) => f.startsWith(first));
        if (emitGz) {
          // That build's own .gz holds pruning back: the old siblings stay.
          assert.ok(listFiles(dist).includes('data.json.gz'));
          assert.deepEqual(left, [`${first}.br`, `${first}.gz`]);
          assert.match(output, /<i> orphans kept in this build: it emitted data\.json\.gz/);
        } else {
          assert.deepEqual(left, [], `no sibling of ${first} is left`);
          assert.match(output, /<i> gzip 2 files, .*, 1 orphan removed/);
        }
      } finally {
        child.kill();
        removeProject(dir);
      }
    });
  }
});

// Another plugin's file, written with fs after webpack's emit, where no
// sitemap.xml is; it runs before ours, as it comes first.
const SITEMAP = `{ apply(compiler) {
  compiler.hooks.afterEmit.tap('Sitemap', (compilation) =>
    fs.writeFileSync(path.join(compilation.outputOptions.path, 'sitemap.xml.gz'), 'written by another plugin'));
} },`;

test("webpack build: an orphan of an earlier build is removed, another plugin's file of this build is kept", async (t) => {
  const dir = makeProject(
    { ...sources, 'dist/old.js.br': 'stale', 'webpack.config.js': config({}, { plugins: SITEMAP }) },
    DEPENDENCIES,
  );
  t.after(() => removeProject(dir));
  await olderThanABuild(path.join(dir, 'dist'));
  const result = await runIn(dir, WEBPACK, ['build']);
  assert.equal(result.status, 0, result.stdout + result.stderr);
  const files = listFiles(path.join(dir, 'dist'));
  assert.ok(!files.includes('old.js.br'), files.join(' '));
  assert.ok(files.includes('sitemap.xml.gz'), files.join(' '));
  assert.match(result.stdout, /<i> brotli 2 files, .*, 1 orphan removed/);
  assert.doesNotMatch(result.stdout, /<i> gzip .*orphan/);
});

test('webpack build: a rebuild takes its streams from the cache; the cache option is a directory relative to the context, or false', async (t) => {
  const dir = makeProject(
    { ...sources, 'package.json': '{ "private": true }\n', 'webpack.config.js': config({}) },
    DEPENDENCIES,
  );
  t.after(() => removeProject(dir));
  const dist = path.join(dir, 'dist');
  const first = await runIn(dir, WEBPACK, ['build']);
  assert.equal(first.status, 0, first.stdout + first.stderr);
  assert.match(first.stdout, /<i> brotli 2 files, .* in \d+ ms, 0 cache hits, 2 cache misses\n/);
  const cache = path.join(dir, 'node_modules', '.cache', 'orvel-tamble');
  assert.equal(fs.statSync(cache).mode & 0o777, 0o700);

  fs.rmSync(path.join(dir, 'dist'), { recursive: true });
  const second = await runIn(dir, WEBPACK, ['build']);
  assert.equal(second.status, 0, second.stdout + second.stderr);
  assert.match(second.stdout, /<i> brotli 2 files, .* in \d+ ms, 2 cache hits, 0 cache misses\n/);
  // Their gzip streams (both files up to 4 KiB) are made anew each time.
  assert.match(second.stdout, /<i> gzip 2 files, .* in \d+ ms, 0 cache hits, 0 cache misses\n/);
  assertSiblings(dist, ['main.js', 'stamp.txt']);

  fs.writeFileSync(path.join(dir, 'webpack.config.js'), config({ cache: 'build-cache' }));
  const own = await runIn(dir, WEBPACK, ['build']);
  assert.equal(own.status, 0, own.stdout + own.stderr);
  assert.match(own.stdout, /0 cache hits, 2 cache misses/);
  assert.ok(fs.statSync(path.join(dir, 'build-cache')).isDirectory());

  // A cache it cannot create: one warning in the stats, and every sibling.
  fs.writeFileSync(path.join(dir, 'blocked'), 'a file where the cache would go');
  fs.writeFileSync(path.join(dir, 'webpack.config.js'), config({ cache: 'blocked/cache' }));
  const warned = await runIn(dir, WEBPACK, ['build']);
  assert.equal(warned.status, 0, warned.stdout + warned.stderr);
  const warning = `TamblePlugin: cache ${JSON.stringify(path.join(dir, 'blocked', 'cache'))} not used: Not a directory (os error 20)`;
  assert.equal(warned.stdout.split(warning).length - 1, 1, warned.stdout);
  assert.doesNotMatch(warned.stdout, /WARN orvel_tamble/, "not the engine's line as well");
  assertSiblings(dist, ['main.js', 'stamp.txt']);

  fs.writeFileSync(path.join(dir, 'webpack.config.js'), config({ cache: false }));
  const off = await runIn(dir, WEBPACK, ['build']);
  assert.equal(off.status, 0, off.stdout + off.stderr);
  assert.doesNotMatch(off.stdout, /cache/);
});

test("webpack build: test, include and exclude in webpack's own forms (a regular expression, a prefix, an array)", async (t) => {
  const cases = [
    ['{ test: /\\.txt$/ }', ['stamp.txt']],
    ["{ include: 'main' }", ['main.js']],
    ["{ exclude: [/\\.txt$/, 'nothing'] }", ['main.js']],
    ["{ test: [/\\.js$/, /\\.txt$/], exclude: 'stamp' }", ['main.js']],
  ];
  for (const [options, kept] of cases) {
    await t.test(options, async () => {
      const text = config({}).replace('new TamblePlugin({})', `new TamblePlugin(${options})`);
      const dir = makeProject({ ...sources, 'webpack.config.js': text }, DEPENDENCIES);
      try {
        const result = await runIn(dir, WEBPACK, ['build']);
        assert.equal(result.status, 0, result.stdout + result.stderr);
        const dist = path.join(dir, 'dist');
        assert.deepEqual(
          listFiles(dist).filter((f) => /\.(br|gz)$/.test(f)),
          kept.flatMap((f) => [`${f}.br`, `${f}.gz`]),
        );
        assertSiblings(dist, kept);
      } finally {
        removeProject(dir);
      }
    });
  }
});
