'use strict';
// Where no native addon fits the machine (a teammate's Mac or Windows
// machine, Alpine's musl, an old glibc, another CPU), the portable engine
// writes the siblings, and each face of the package says so once, with the
// loader's reason: runTambler in its log, the command in its output, the
// plugins through their bundler. Each child's loader sees the other machine
// (test/support/fake-platform.js).

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const { platformEnv } = require('../support/fake-platform.js');
const { makeProject, removeProject, runIn, listFiles, childEnv } = require('../plugins/fixtures/project.js');
const { makeTree, removeTree } = require('../support/tree.js');

const root = path.join(__dirname, '..', '..');
const build = 'npx orvel-tamble-build';

const machines = [
  {
    machine: 'darwin arm64',
    line: 'no native addon for macOS (darwin-arm64): the engine runs on Linux only',
    bundler: 'vite',
  },
  {
    machine: 'win32 x64',
    line: 'no native addon for Windows (win32-x64): the engine runs on Linux only',
    bundler: 'webpack',
  },
  {
    machine: 'linux x64 musl',
    line: `no native addon for linux-x64 (musl): the prebuilt binaries need glibc 2.34 or later, and this system's C library is musl; build it from source with: ${build}`,
    bundler: 'webpack',
  },
  {
    machine: 'linux arm64 glibc 2.31',
    line: `no native addon for linux-arm64 (glibc 2.31): the prebuilt binaries need glibc 2.34 or later, and this system has glibc 2.31; build it from source with: ${build}`,
    bundler: 'vite',
  },
  {
    machine: 'linux riscv64 glibc 2.36',
    line: `no native addon for linux-riscv64 (glibc 2.36): no prebuilt binary is made for linux-riscv64 (only linux-x64 and linux-arm64 with glibc); build it from source with: ${build}`,
    bundler: 'vite',
  },
];

function node(args, machine, options = {}) {
  return spawnSync(process.execPath, args, {
    encoding: 'utf8',
    env: childEnv(platformEnv(machine)),
    ...options,
  });
}

const notice = (line) => `${line}: the portable engine (JavaScript on Node.js's zlib) compresses instead`;

function assertSiblings(dir, files) {
  for (const rel of files) {
    const source = fs.readFileSync(path.join(dir, rel));
    assert.ok(zlib.brotliDecompressSync(fs.readFileSync(path.join(dir, `${rel}.br`))).equals(source), `${rel}.br`);
    assert.ok(zlib.gunzipSync(fs.readFileSync(path.join(dir, `${rel}.gz`))).equals(source), `${rel}.gz`);
  }
}

test('runTambler and tamble write the siblings with the portable engine, which says why once', (t) => {
  const dir = makeTree({ 'a.html': '<p>text</p>'.repeat(100) });
  t.after(() => removeTree(dir));
  const probe = `require('orvel-tamble').runTambler({ brotli: true, gzip: true, fileExtensions: ['.html'], batchSize: 0 }, process.argv[1])`;
  for (const { machine, line } of machines) {
    const result = node(['-e', probe, dir], machine, {
      cwd: root,
      env: childEnv({ ...platformEnv(machine), NO_COLOR: '1' }),
    });
    assert.equal(result.status, 0, result.stderr);
    const warnings = result.stdout.split('\n').filter((l) => l.includes(' WARN '));
    assert.equal(warnings.length, 1, result.stdout);
    assert.ok(warnings[0].includes(`orvel_tamble::portable: ${notice(line)}`), `${machine}: ${warnings[0]}`);
    assertSiblings(dir, ['a.html']);
    fs.rmSync(path.join(dir, 'a.html.br'));
    fs.rmSync(path.join(dir, 'a.html.gz'));

    const command = node([path.join(root, 'bin', 'tamble.js'), dir], machine);
    assert.equal(command.status, 0, command.stderr);
    assert.ok(command.stdout.includes(notice(line)), command.stdout);
    assertSiblings(dir, ['a.html']);
  }
  // Its warning survives --quiet, and --json carries it too.
  const { machine, line } = machines[0];
  const quiet = node([path.join(root, 'bin', 'tamble.js'), '--quiet', dir], machine);
  assert.equal(quiet.status, 0, quiet.stderr);
  assert.equal(quiet.stdout, '');
  assert.equal(quiet.stderr, `tamble: ${notice(line)}, about 1.3 times slower than the native addon\n`);
  const json = node([path.join(root, 'bin', 'tamble.js'), '--json', dir], machine);
  assert.equal(json.status, 0, json.stderr);
  assert.deepEqual(JSON.parse(json.stdout).warnings, [`${notice(line)}, about 1.3 times slower than the native addon`]);
  assert.equal(json.stderr, quiet.stderr);

  // The source-build command refuses at once where no build can run.
  const refused = node([path.join(root, 'bin', 'orvel-tamble-build.js')], 'darwin arm64');
  assert.equal(
    refused.stderr,
    'orvel-tamble-build: cannot build for macOS (darwin-arm64): the engine runs on Linux only\n',
  );
  assert.equal(refused.status, 1);
});

const projects = {
  vite: {
    files: {
      'vite.config.mjs': `import tamble from 'orvel-tamble/vite';\nexport default { plugins: [tamble()] };\n`,
      'index.html': `<!doctype html><title>t</title>${'<p>some text</p>'.repeat(50)}<script type="module" src="/main.js"></script>\n`,
      'main.js': `document.body.append(${JSON.stringify('text that compresses '.repeat(40))});\n`,
    },
    dependencies: ['vite'],
    command: ['vite/bin/vite.js', 'build'],
  },
  webpack: {
    files: {
      'webpack.config.js': `const TamblePlugin = require('orvel-tamble/webpack');
module.exports = { mode: 'production', entry: './main.js', output: { path: __dirname + '/dist' }, plugins: [new TamblePlugin()] };\n`,
      'main.js': `console.log(${JSON.stringify('text that compresses '.repeat(40))});\n`,
    },
    dependencies: ['webpack', 'webpack-cli'],
    command: ['webpack-cli/bin/cli.js'],
  },
};

test('the plugins write the siblings and warn once through the bundler', async (t) => {
  for (const { machine, line, bundler } of machines) {
    await t.test(`${bundler} on ${machine}`, async () => {
      const project = projects[bundler];
      const dir = makeProject(project.files, project.dependencies);
      try {
        const [script, ...args] = project.command;
        const result = await runIn(dir, script, args, platformEnv(machine));
        const output = result.stdout + result.stderr;
        assert.equal(result.status, 0, output);
        const warning = bundler === 'vite' ? `[plugin orvel-tamble] ${notice(line)}` : `TamblePlugin: ${notice(line)}`;
        assert.equal(output.split(warning).length - 1, 1, output);
        assert.doesNotMatch(output, /orvel_tamble/, 'no engine log line in the build');
        const dist = listFiles(path.join(dir, 'dist'));
        const listed = dist.filter((f) => /\.(js|html)$/.test(f));
        assert.ok(listed.length > 0, dist.join(' '));
        assertSiblings(path.join(dir, 'dist'), listed);
      } finally {
        removeProject(dir);
      }
    });
  }
});
