'use strict';
// orvel-tamble/vite in real Vite builds of a small project in a temporary
// directory: siblings of every listed output file, the user's own plugins
// still at work, a failed sibling and an output with nothing listed
// reported through Vite.

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const { spawn } = require('node:child_process');

const {
  makeProject,
  removeProject,
  childEnv,
  runIn,
  runCommandIn,
  withoutOverride,
  listFiles,
  olderThanABuild,
  assertSiblings,
} = require('./fixtures/project.js');

const { viteMajors } = require('../support/node-support.js');
const { largeScript, wholeBrotli, SPLIT_SIZE, TWO_CPUS } = require('../support/large-script.js');
const { skipWithoutNative } = require('../support/engine.js');

const VITE = 'vite/bin/vite.js';

// The Vite majors the plugin supports that this Node.js runs (by their own
// engines: Vite 8 needs 20.19), as [label, installed as].
const MAJORS = viteMajors().map(({ installedAs, version }) => [`Vite ${version.split('.')[0]}`, installedAs]);

// The summary through Vite's logger, one line per format.
const SUMMARY = (format) =>
  new RegExp(`^orvel-tamble: ${format} \\d+ files, [\\d.]+ kB → [\\d.]+ kB in \\d+(ms|\\.\\d\\ds)`, 'm');

// The config imports the plugin by its package name, next to a plugin of the
// user's own that emits a file of its own.
const config = (options, extra = '', plugins = '') => `
import { defineConfig } from 'vite';
import tamble from 'orvel-tamble/vite';

function stamp() {
  return {
    name: 'stamp',
    generateBundle() {
      this.emitFile({ type: 'asset', fileName: 'stamp.txt', source: 'built by the user\\'s own plugin\\n'.repeat(20) });
    },
  };
}

export default defineConfig({ ${extra} plugins: [stamp(), ${plugins} tamble(${JSON.stringify(options)})] });
`;

const sources = {
  'index.html': `<!doctype html><html><head><title>t</title></head><body>${'<p>some text</p>'.repeat(50)}<script type="module" src="/src/main.js"></script></body></html>\n`,
  'src/main.js': `import './style.css';\nexport const lines = [];\nfor (let i = 0; i < 100; i += 1) lines.push('line ' + i);\ndocument.body.append(lines.join('\\n'));\n`,
  // Rules that stay many after minifying: their siblings are smaller.
  'src/style.css': Array.from(
    { length: 40 },
    (_, i) => `.c${i} { color: #12345${i % 10}; margin: ${i}px auto; }\n`,
  ).join(''),
  'public/robots.txt': 'User-agent: *\nAllow: /\n'.repeat(10),
  'public/photo.png': 'not really a png',
};

test("vite build: siblings of every listed output file, the user's plugins still run, one summary in Vite's log", async (t) => {
  for (const [label, vite] of MAJORS) {
    await t.test(label, async () => {
      const dir = makeProject({ ...sources, 'vite.config.mjs': config({}, 'build: { sourcemap: true },') }, [
        ['vite', vite],
      ]);
      try {
        await buildsWithSiblings(dir);
      } finally {
        removeProject(dir);
      }
    });
  }
});

async function buildsWithSiblings(dir) {
  const result = await runIn(dir, VITE, ['build']);
  assert.equal(result.status, 0, result.stdout + result.stderr);
  const dist = path.join(dir, 'dist');
  const files = listFiles(dist);
  const listed = files.filter((f) => /\.(html|js|css|txt)$/.test(f));
  assert.ok(listed.includes('stamp.txt'), "the user's plugin emitted its file");
  assert.ok(listed.some((f) => f.endsWith('.js')) && listed.some((f) => f.endsWith('.css')), files.join(' '));
  assertSiblings(dist, listed);
  assert.ok(!files.includes('photo.png.br'), 'an unlisted file gets no sibling');
  // Source maps are not in the default list.
  const maps = files.filter((f) => f.endsWith('.map'));
  assert.ok(maps.length > 0, files.join(' '));
  assert.deepEqual(
    files.filter((f) => /\.map\.(br|gz)$/.test(f)),
    [],
  );
  // The engine's INFO lines stay out of Vite's report: one summary instead.
  assert.doesNotMatch(result.stdout + result.stderr, /INFO|orvel_tamble/);
  assert.match(result.stdout, SUMMARY('brotli'));
  assert.match(result.stdout, SUMMARY('gzip'));
}

test('vite build with zstd and incremental: .zst siblings, none for a file they would not shrink, none rewritten', async (t) => {
  if (skipWithoutNative(t, { zstd: true, incremental: true })) return;
  const dir = makeProject(
    { ...sources, 'public/tiny.txt': 'a', 'vite.config.mjs': config({ zstd: true, incremental: true }) },
    ['vite'],
  );
  t.after(() => removeProject(dir));
  const result = await runIn(dir, VITE, ['build']);
  assert.equal(result.status, 0, result.stdout + result.stderr);
  const dist = path.join(dir, 'dist');
  const listed = listFiles(dist).filter((f) => /\.(html|js|css|txt)$/.test(f) && f !== 'tiny.txt');
  assertSiblings(dist, listed);
  for (const rel of listed) {
    const decoded = spawnSync('zstd', ['-q', '-d', '-c', path.join(dist, `${rel}.zst`)]).stdout;
    assert.ok(decoded.equals(fs.readFileSync(path.join(dist, rel))), `${rel}.zst`);
  }
  // skipLarger is the plugin's default.
  assert.deepEqual(
    listFiles(dist).filter((f) => f.startsWith('tiny.txt.')),
    [],
  );
  assert.match(result.stdout, /^orvel-tamble: zstd \d+ files, .*, 1 not smaller$/m);
});

test('vite build: a large script gets a Brotli stream encoded in parts on two CPUs (splitBrotli, on by default)', async (t) => {
  if (skipWithoutNative(t, { split: true })) return;
  const big = largeScript(SPLIT_SIZE);
  const dir = makeProject({ ...sources, 'public/big.js': big, 'vite.config.mjs': config({ gzip: false }) }, ['vite']);
  t.after(() => removeProject(dir));
  const result = await runCommandIn(dir, [
    ...TWO_CPUS,
    process.execPath,
    path.join(dir, 'node_modules', VITE),
    'build',
  ]);
  assert.equal(result.status, 0, result.stdout + result.stderr);
  const stream = fs.readFileSync(path.join(dir, 'dist', 'big.js.br'));
  assert.ok(require('node:zlib').brotliDecompressSync(stream).equals(big));
  assert.ok(!stream.equals(wholeBrotli(big)), 'split, not the whole-file stream');
});

test('vite build: a sibling that cannot be written fails the build by name; nothing listed is a warning', async (t) => {
  const cases = [
    {
      name: 'a failed sibling',
      // The gzip sibling's path is a directory that Vite copies from public/.
      files: {
        'vite.config.mjs': config({}),
        'public/blocked.txt': 'text\n'.repeat(50),
        'public/blocked.txt.gz/keep': 'x',
      },
      status: 1,
      // Vite names the plugin: no prefix of the plugin's own.
      output: /\b1 sibling not written:\s+.*dist\/blocked\.txt \(\.gz\): Is a directory \(os error 21\)/,
      noOutput: /orvel-tamble: 1 sibling|ERROR/,
    },
    {
      name: 'no listed file',
      files: { 'vite.config.mjs': config({ extensions: ['.xyz'] }) },
      status: 0,
      output: /no file in .*dist matches \.xyz: nothing to compress/,
      // One warning: neither the engine's ERROR line nor its stopped run's report.
      noOutput: /ERROR|run stopped|NoFiles/,
    },
    {
      name: 'logLevel "warn": no summary either',
      files: { 'vite.config.mjs': config({}, "logLevel: 'warn',") },
      status: 0,
      noOutput: /INFO|orvel-tamble: brotli/,
    },
    {
      // Set by the user, even empty: left alone, so the engine colours; and
      // so is a log filter of the user's.
      name: 'NO_COLOR set empty and TAMBLE_LOG set by the user',
      files: { 'vite.config.mjs': config({}) },
      env: { NO_COLOR: '', TAMBLE_LOG: 'info' },
      status: 0,
      output: /\x1b\[2m\d{4}-.*INFO/,
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const dir = makeProject({ ...sources, ...c.files }, ['vite']);
      try {
        const result = await runIn(dir, VITE, ['build'], c.env);
        assert.equal(result.status, c.status, result.stdout + result.stderr);
        if (c.output) assert.match(result.stdout + result.stderr, c.output);
        if (c.noOutput) assert.doesNotMatch(result.stdout + result.stderr, c.noOutput);
        if (c.status === 0 && !c.output) assertSiblings(path.join(dir, 'dist'), ['index.html']);
        if (c.name === 'a failed sibling') assertSiblings(path.join(dir, 'dist'), ['index.html']);
      } finally {
        removeProject(dir);
      }
    });
  }
});

test('vite build: extensions without their dot, a shard and verbose, as the command takes them; a warning with one prefix', async (t) => {
  for (const [label, vite] of MAJORS) {
    await t.test(label, async () => {
      const options = { extensions: ['html', '.txt'], cache: 'index.html/cache', shard: '1/1', verbose: true };
      const dir = makeProject({ ...sources, 'vite.config.mjs': config(options) }, [['vite', vite]]);
      try {
        const result = await runIn(dir, VITE, ['build']);
        const output = result.stdout + result.stderr;
        assert.equal(result.status, 0, output);
        assertSiblings(path.join(dir, 'dist'), ['index.html', 'robots.txt', 'stamp.txt']);
        assert.equal(listFiles(path.join(dir, 'dist')).filter((f) => f.endsWith('.js.br')).length, 0, 'no .js listed');
        const warnings = output.split('\n').filter((line) => line.includes('not used: Not a directory'));
        assert.equal(warnings.length, 1, output);
        assert.match(warnings[0], /\[plugin:? orvel-tamble\] cache ".*index\.html\/cache" not used/);
        assert.doesNotMatch(warnings[0], /orvel-tamble: cache/);
        // verbose: each sibling with its file's size and its own, in Vite's units.
        for (const name of ['index.html.br', 'robots.txt.gz', 'stamp.txt.br']) {
          assert.match(
            output,
            new RegExp(`^orvel-tamble: dist/${name.replace('.', '\\.')} +[\\d.]+ kB → [\\d.]+ kB$`, 'm'),
          );
        }
      } finally {
        removeProject(dir);
      }
    });
  }
});

test('vite build --watch: every rebuild gets its siblings', async (t) => {
  const dir = makeProject({ ...sources, 'vite.config.mjs': config({}) }, ['vite']);
  const child = spawn(process.execPath, [path.join(dir, 'node_modules', VITE), 'build', '--watch'], {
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
  t.after(() => {
    child.kill();
    removeProject(dir);
  });
  // Waits until the engine has written its gzip pass `count` times.
  const passes = (count) =>
    new Promise((resolve, reject) => {
      const check = () => {
        if ((output.match(/orvel-tamble: gzip \d+ files/g) ?? []).length >= count) resolve();
        else if (child.exitCode !== null) reject(new Error(`vite exited: ${output}`));
        else setTimeout(check, 50);
      };
      check();
    });
  const scripts = () => listFiles(path.join(dir, 'dist')).filter((f) => /^assets\/.*\.js$/.test(f));
  await passes(1);
  const [first] = scripts();
  assertSiblings(path.join(dir, 'dist'), [first]);
  fs.appendFileSync(path.join(dir, 'src', 'main.js'), 'document.title = "changed";\n');
  await passes(2);
  const [second] = scripts();
  assert.notEqual(second, first, 'the rebuild wrote a new bundle');
  assertSiblings(path.join(dir, 'dist'), [second]);
});

// A plugin of the user's that leaves, in the output, a file whose name a
// terminal would obey, with its gzip sibling's place taken, and a directory
// nobody may read.
const hostileConfig = `
import fs from 'node:fs';
import path from 'node:path';
import { defineConfig } from 'vite';
import tamble from 'orvel-tamble/vite';

function plant() {
  return {
    name: 'plant',
    writeBundle(options) {
      const name = path.join(options.dir, '\\x1b]0;TITLE\\x07\\x1b[2J.js');
      fs.writeFileSync(name, 'let a = 1;\\n'.repeat(50));
      fs.mkdirSync(name + '.gz');
      fs.mkdirSync(path.join(options.dir, 'locked'));
      fs.writeFileSync(path.join(options.dir, 'locked', 'x.js'), 'let b = 2;\\n'.repeat(50));
      fs.chmodSync(path.join(options.dir, 'locked'), 0);
    },
  };
}

export default defineConfig({ plugins: [plant(), tamble()] });
`;

test('vite build: names escaped in the error, a warning for what the walk skipped', async (t) => {
  if (withoutOverride.length > 0 && require('node:child_process').spawnSync('setpriv', ['--version']).error) {
    t.skip('setpriv(1) is not installed');
    return;
  }
  for (const [label, vite] of MAJORS) {
    await t.test(label, async () => {
      const dir = makeProject({ ...sources, 'vite.config.mjs': hostileConfig }, [['vite', vite]]);
      try {
        const result = await runCommandIn(dir, [
          ...withoutOverride,
          process.execPath,
          path.join(dir, 'node_modules', VITE),
          'build',
        ]);
        const output = result.stdout + result.stderr;
        assert.equal(result.status, 1, output);
        assert.ok(output.includes('dist/\\x1b]0;TITLE\\x07\\x1b[2J.js (.gz): Is a directory (os error 21)'), output);
        assert.doesNotMatch(output, /\x1b\]0;|\x07/, 'nothing a terminal obeys');
        assert.match(
          output,
          /\[plugin orvel-tamble\] 1 path skipped, their files got no sibling:\s+dist\/locked\/: Permission denied \(os error 13\)/,
        );
        assert.doesNotMatch(output, /orvel-tamble: 1 path|ERROR/);
      } finally {
        removeProject(dir);
      }
    });
  }
});

// Another plugin's file, written with fs where no sitemap.xml is.
const SITEMAP = `{
  name: 'sitemap',
  writeBundle(output) {
    return import('node:fs').then((fs) => fs.writeFileSync(output.dir + '/sitemap.xml.gz', 'written by another plugin'));
  },
},`;

test('vite build: stale siblings whose file is gone are removed, never a file the build emitted or wrote', async (t) => {
  const cases = [
    { name: 'orphans of an earlier build', files: {}, removed: true },
    { name: "another plugin's sitemap.xml.gz beside them", files: {}, plugins: SITEMAP, removed: true },
    // A gzip file shipped as it is, without its data.json: the build emits it.
    {
      name: 'a public file that looks like one',
      files: { 'public/data/data.json.gz': 'shipped as it is' },
      removed: false,
    },
  ];
  for (const [label, vite] of MAJORS) {
    for (const c of cases) {
      await t.test(`${label}, ${c.name}`, async () => {
        const dir = makeProject(
          {
            ...sources,
            ...c.files,
            'vite.config.mjs': config({}, 'build: { emptyOutDir: false },', c.plugins),
            'dist/old.js.br': 'stale',
            'dist/assets/gone.css.gz': 'stale',
          },
          [['vite', vite]],
        );
        try {
          await olderThanABuild(path.join(dir, 'dist'));
          const result = await runIn(dir, VITE, ['build']);
          assert.equal(result.status, 0, result.stdout + result.stderr);
          const files = listFiles(path.join(dir, 'dist'));
          assert.equal(files.includes('old.js.br'), !c.removed, files.join(' '));
          assert.equal(files.includes('assets/gone.css.gz'), !c.removed, files.join(' '));
          assert.equal(files.includes('sitemap.xml.gz'), Boolean(c.plugins), files.join(' '));
          if (c.removed) {
            assert.match(result.stdout, /^orvel-tamble: brotli .*, 1 orphan removed$/m);
            assert.match(result.stdout, /^orvel-tamble: gzip .*, 1 orphan removed$/m);
          } else {
            assert.ok(files.includes('data/data.json.gz'));
            assert.match(result.stdout, /orvel-tamble: orphans kept in this build: it emitted data\/data\.json\.gz/);
          }
        } finally {
          removeProject(dir);
        }
      });
    }
  }
});

test('vite build: a rebuild takes every file it did not change from the cache in node_modules/.cache, and encodes only what changed', async (t) => {
  const lazySources = {
    ...sources,
    'package.json': '{ "private": true }\n',
    'src/main.js': `${sources['src/main.js']}import('./lazy.js').then((m) => m.show());\n`,
    'src/lazy.js': `export function show() {\n  document.body.append(${JSON.stringify('lazy text '.repeat(600))});\n}\n`,
  };
  const dir = makeProject({ ...lazySources, 'vite.config.mjs': config({}) }, ['vite']);
  t.after(() => removeProject(dir));
  const dist = path.join(dir, 'dist');
  const counts = (stdout, format) => {
    const match = new RegExp(`^orvel-tamble: ${format} .*, (\\d+) cache hits?, (\\d+) cache miss(es)?$`, 'm').exec(
      stdout,
    );
    assert.ok(match, stdout);
    return [Number(match[1]), Number(match[2])];
  };
  const listed = () => listFiles(dist).filter((f) => /\.(html|js|css|txt)$/.test(f));
  // Gzip streams of files up to 4 KiB are made anew each time, counted neither way.
  const gzipKept = (names) => names.filter((f) => fs.statSync(path.join(dist, f)).size > 4096).length;
  const contents = () => Object.fromEntries(listed().map((f) => [f, fs.readFileSync(path.join(dist, f))]));

  const first = await runIn(dir, VITE, ['build']);
  assert.equal(first.status, 0, first.stdout + first.stderr);
  const files = listed().length;
  assert.ok(files >= 5, listed().join(' '));
  assert.deepEqual(counts(first.stdout, 'brotli'), [0, files]);
  const cache = path.join(dir, 'node_modules', '.cache', 'orvel-tamble');
  assert.equal(fs.statSync(cache).mode & 0o777, 0o700);
  const built = contents();
  const siblings = Object.fromEntries(
    listFiles(dist)
      .filter((f) => /\.(br|gz)$/.test(f))
      .map((f) => [f, fs.readFileSync(path.join(dist, f))]),
  );

  // Vite empties the output: every sibling is written again, from the cache.
  const again = await runIn(dir, VITE, ['build']);
  assert.equal(again.status, 0, again.stdout + again.stderr);
  assert.deepEqual(counts(again.stdout, 'brotli'), [files, 0]);
  const kept = gzipKept(listed());
  assert.ok(kept > 0 && kept < files, `${kept} of ${files} above 4 KiB`);
  assert.deepEqual(counts(again.stdout, 'gzip'), [kept, 0]);
  for (const [name, bytes] of Object.entries(siblings))
    assert.ok(fs.readFileSync(path.join(dist, name)).equals(bytes), name);

  const lazy = path.join(dir, 'src', 'lazy.js');
  fs.writeFileSync(lazy, fs.readFileSync(lazy, 'utf8').replace('lazy text', 'edited text'));
  const edited = await runIn(dir, VITE, ['build']);
  assert.equal(edited.status, 0, edited.stdout + edited.stderr);
  const changedNames = Object.entries(contents())
    .filter(([name, bytes]) => !built[name]?.equals(bytes))
    .map(([name]) => name);
  const changed = changedNames.length;
  assert.ok(changed >= 1 && changed < files, `${changed} of ${files} changed`);
  assert.deepEqual(counts(edited.stdout, 'brotli'), [files - changed, changed]);
  const changedKept = gzipKept(changedNames);
  assert.deepEqual(counts(edited.stdout, 'gzip'), [gzipKept(listed()) - changedKept, changedKept]);
  assertSiblings(dist, listed());

  // cache: false leaves it alone.
  fs.rmSync(cache, { recursive: true });
  fs.writeFileSync(path.join(dir, 'vite.config.mjs'), config({ cache: false }));
  const off = await runIn(dir, VITE, ['build']);
  assert.equal(off.status, 0, off.stdout + off.stderr);
  assert.doesNotMatch(off.stdout, /cache/);
  assert.equal(fs.existsSync(cache), false);
});

// A server bundle is never sent to a browser: its output gets no sibling,
// while the same build's client output gets them.
const serverEntry = {
  'src/entry-server.js': [
    'export function render(url) {',
    '  const rows = [];',
    "  for (let i = 0; i < 100; i += 1) rows.push('<li>row ' + i + ' of ' + url + '</li>');",
    "  return '<ul>' + rows.join('') + '</ul>';",
    '}',
    ...Array.from({ length: 20 }, (_, i) => `export const note${i} = 'rendered on the server, never sent as it is';`),
    '',
  ].join('\n'),
};
const siblingsBelow = (dir) => listFiles(dir).filter((f) => /\.(br|gz|zst)$/.test(f));

test("Vite 8's environments: the client's output gets its siblings, the server's none", async (t) => {
  if (!MAJORS.some(([label]) => label === 'Vite 8')) {
    t.skip('Vite 8 needs node:util styleText');
    return;
  }
  const environments = `builder: {},
  environments: {
    client: { build: { outDir: 'dist/client' } },
    ssr: { build: { outDir: 'dist/server', rollupOptions: { input: 'src/entry-server.js' } } },
  },`;
  const dir = makeProject({ ...sources, ...serverEntry, 'vite.config.mjs': config({}, environments) }, ['vite']);
  t.after(() => removeProject(dir));
  const result = await runIn(dir, VITE, ['build', '--app']);
  assert.equal(result.status, 0, result.stdout + result.stderr);
  const client = path.join(dir, 'dist', 'client');
  assertSiblings(
    client,
    listFiles(client).filter((f) => /\.(html|js|css)$/.test(f)),
  );
  const server = path.join(dir, 'dist', 'server');
  assert.ok(listFiles(server).includes('entry-server.mjs'), listFiles(server).join(' '));
  assert.deepEqual(siblingsBelow(server), []);
});

test("Vite 5's --ssr build gets no siblings, its client build does", async (t) => {
  const dir = makeProject({ ...sources, ...serverEntry, 'vite.config.mjs': config({}) }, [['vite', 'vite-5']]);
  t.after(() => removeProject(dir));
  const client = await runIn(dir, VITE, ['build']);
  assert.equal(client.status, 0, client.stdout + client.stderr);
  const dist = path.join(dir, 'dist');
  assertSiblings(
    dist,
    listFiles(dist).filter((f) => /\.(html|js|css)$/.test(f)),
  );
  const ssr = await runIn(dir, VITE, ['build', '--ssr', 'src/entry-server.js', '--outDir', 'dist-server']);
  assert.equal(ssr.status, 0, ssr.stdout + ssr.stderr);
  const server = path.join(dir, 'dist-server');
  assert.ok(listFiles(server).includes('entry-server.mjs'), listFiles(server).join(' '));
  assert.deepEqual(siblingsBelow(server), []);
});

test("vite build: include and exclude in Vite's own forms (a glob, a regular expression, an array); none matching is a warning", async (t) => {
  const cases = [
    ["{ include: 'assets/*.js' }", (f) => /^assets\/.*\.js$/.test(f)],
    ['{ include: /\\.(css|html)$/ }', (f) => /\.(css|html)$/.test(f)],
    ["{ exclude: ['**/*.html', /^assets\\//] }", (f) => !/\.html$/.test(f) && !f.startsWith('assets/')],
    ["{ include: 'nothing/**' }", () => false],
  ];
  for (const [options, kept] of cases) {
    await t.test(options, async () => {
      const dir = makeProject(
        {
          ...sources,
          'vite.config.mjs': `import tamble from 'orvel-tamble/vite';\nexport default { plugins: [tamble(${options})] };\n`,
        },
        ['vite'],
      );
      try {
        const result = await runIn(dir, VITE, ['build']);
        assert.equal(result.status, 0, result.stdout + result.stderr);
        const dist = path.join(dir, 'dist');
        const files = listFiles(dist);
        const listed = files.filter((f) => /\.(html|js|css|txt)$/.test(f));
        assert.deepEqual(
          files.filter((f) => f.endsWith('.br')).map((f) => f.slice(0, -3)),
          listed.filter(kept),
        );
        assertSiblings(dist, listed.filter(kept));
        if (listed.filter(kept).length === 0) {
          assert.match(
            result.stdout + result.stderr,
            /matches .* and the include and exclude patterns: nothing to compress/,
          );
        }
      } finally {
        removeProject(dir);
      }
    });
  }
});
