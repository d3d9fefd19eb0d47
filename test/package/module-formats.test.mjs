// The package as a dependency: a project with orvel-tamble in its
// node_modules loads it with require() and with an ES module named import,
// gets one and the same function both ways, and can run it either way.

import test from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

function node(args, cwd) {
  const env = { ...process.env, TAMBLE_LOG: 'off' };
  return new Promise((resolve) => {
    execFile(process.execPath, args, { cwd, env }, (error, stdout, stderr) => {
      resolve({ status: error ? error.code : 0, stdout, stderr });
    });
  });
}

// A consumer project whose node_modules/orvel-tamble is this package, and
// a small tree to compress.
function makeProject(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-consumer-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  fs.mkdirSync(path.join(dir, 'node_modules'));
  fs.symlinkSync(root, path.join(dir, 'node_modules', 'orvel-tamble'), 'dir');
  fs.writeFileSync(path.join(dir, 'package.json'), '{ "name": "consumer", "private": true }\n');
  fs.mkdirSync(path.join(dir, 'dist'));
  fs.writeFileSync(path.join(dir, 'dist', 'app.js'), 'console.log("hello");\n'.repeat(100));
  return dir;
}

const options = "{ gzip: true, brotli: true, fileExtensions: ['.js'], batchSize: 4 }";

const cases = [
  {
    name: 'require',
    args: [
      '-e',
      `const { runTambler } = require('orvel-tamble');
      runTambler(${options}, 'dist').then((value) => console.log(typeof runTambler, value));`,
    ],
  },
  {
    name: 'ES module named import',
    args: [
      '--input-type=module',
      '-e',
      `import { runTambler } from 'orvel-tamble';
      const value = await runTambler(${options}, 'dist');
      console.log(typeof runTambler, value);`,
    ],
  },
  {
    name: 'ES module file (.mjs) next to a CommonJS file (.cjs)',
    files: {
      'build.mjs': `import { runTambler } from 'orvel-tamble';
        import { createRequire } from 'node:module';
        const cjs = createRequire(import.meta.url)('./load.cjs');
        if (cjs !== runTambler) throw new Error('two different functions');
        console.log(typeof runTambler, await cjs(${options}, 'dist'));`,
      'load.cjs': "module.exports = require('orvel-tamble').runTambler;\n",
    },
    args: ['build.mjs'],
  },
];

for (const { name, args, files = {} } of cases) {
  test(`loads and runs by ${name}`, async (t) => {
    const dir = makeProject(t);
    for (const [file, content] of Object.entries(files)) fs.writeFileSync(path.join(dir, file), content);
    const result = await node(args, dir);
    assert.equal(result.status, 0, result.stderr);
    assert.equal(result.stdout, 'function undefined\n');
    const source = fs.readFileSync(path.join(dir, 'dist', 'app.js'));
    assert.ok(zlib.brotliDecompressSync(fs.readFileSync(path.join(dir, 'dist', 'app.js.br'))).equals(source));
    assert.ok(zlib.gunzipSync(fs.readFileSync(path.join(dir, 'dist', 'app.js.gz'))).equals(source));
  });
}

// The plugins' subpaths: the same function or class by require(), by default
// import and by named import, and neither loads the addon before it runs.
test('orvel-tamble/vite and orvel-tamble/webpack load both ways', async (t) => {
  const dir = makeProject(t);
  fs.writeFileSync(
    path.join(dir, 'check.mjs'),
    `
    import { createRequire } from 'node:module';
    import tamble, { tamble as namedTamble } from 'orvel-tamble/vite';
    import TamblePlugin, { TamblePlugin as NamedPlugin } from 'orvel-tamble/webpack';
    const require = createRequire(import.meta.url);
    const same = [
      require('orvel-tamble/vite') === tamble, namedTamble === tamble,
      require('orvel-tamble/webpack') === TamblePlugin, NamedPlugin === TamblePlugin,
    ];
    const plugin = tamble();
    const loaded = Object.keys(require.cache).some((file) => file.endsWith('.node'));
    console.log(same.join(' '), plugin.name, plugin.apply, typeof new TamblePlugin().apply, loaded);
  `,
  );
  const result = await node(['check.mjs'], dir);
  assert.equal(result.status, 0, result.stderr);
  assert.equal(result.stdout, 'true true true true orvel-tamble build function false\n');
});
