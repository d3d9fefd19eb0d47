'use strict';
// Where no engine fits the machine (a teammate's Mac or Windows machine,
// Alpine's musl, an old glibc, another CPU), each face of the package says
// so in its own way: require throws ORVEL_TAMBLE_NO_ADDON, the command
// prints one line and exits 1, and the plugins warn once through their
// bundler while the build succeeds without siblings. Each child's loader
// sees the other machine (test/support/fake-platform.js).

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');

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

test('require throws ORVEL_TAMBLE_NO_ADDON, whose first line is the reason', () => {
  const probe = `try { require('orvel-tamble') } catch (e) { console.log(JSON.stringify([e.code, e.message])) }`;
  for (const { machine, line } of machines) {
    const result = node(['-e', probe], machine, { cwd: root });
    const [code, message] = JSON.parse(result.stdout);
    assert.equal(code, 'ORVEL_TAMBLE_NO_ADDON', machine);
    assert.equal(message.split('\n')[0], `orvel-tamble: ${line}${line.endsWith(build) ? '' : '.'}`, machine);
    // The packages a source build needs, only where one can run.
    assert.equal(/apt-get install/.test(message), line.endsWith(build), machine);
  }
});

test('tamble prints one line with the reason and exits 1', (t) => {
  const dir = makeTree({ 'a.html': '<p>text</p>'.repeat(100) });
  t.after(() => removeTree(dir));
  for (const { machine, line } of machines) {
    const result = node([path.join(root, 'bin', 'tamble.js'), dir], machine);
    assert.equal(result.stderr, `tamble: ${line}\n`, machine);
    assert.equal(result.stdout, '', machine);
    assert.equal(result.status, 1, machine);
  }
  assert.deepEqual(listFiles(dir), ['a.html']);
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

test('the plugins warn once through the bundler and the build succeeds without siblings', async (t) => {
  for (const { machine, line, bundler } of machines) {
    await t.test(`${bundler} on ${machine}`, async () => {
      const project = projects[bundler];
      const dir = makeProject(project.files, project.dependencies);
      try {
        const [script, ...args] = project.command;
        const result = await runIn(dir, script, args, platformEnv(machine));
        const output = result.stdout + result.stderr;
        assert.equal(result.status, 0, output);
        const warning =
          bundler === 'vite'
            ? `[plugin orvel-tamble] no siblings written: ${line}`
            : `TamblePlugin: no siblings written: ${line}`;
        assert.equal(output.split(warning).length - 1, 1, output);
        const dist = listFiles(path.join(dir, 'dist'));
        assert.ok(
          dist.some((f) => f.endsWith('.js')),
          dist.join(' '),
        );
        assert.deepEqual(
          dist.filter((f) => /\.(br|gz|zst)$/.test(f)),
          [],
        );
      } finally {
        removeProject(dir);
      }
    });
  }
});
