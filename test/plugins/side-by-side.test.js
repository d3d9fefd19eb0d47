'use strict';
// A team's config moved over from vite-plugin-compression2 and
// compression-webpack-plugin: the same app built once with their plugin and
// once with ours, with the options they carry (threshold 10240, source maps
// and one folder left out; minRatio 0.8 and webpack's test), gives the same
// set of siblings. The outputs hold files at, just below and far above the
// threshold, one that no encoder shrinks and one that shrinks too little
// for minRatio.

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const { makeProject, removeProject, runIn, listFiles, assertSiblings } = require('./fixtures/project.js');
const { sampleText, noise } = require('../support/text.js');

// Files beside the bundle, copied verbatim by the bundler.
const statics = (dir) => ({
  // Not parsed by anyone: copied as they are.
  [`${dir}/at.json`]: sampleText(10240, 4),
  [`${dir}/below.json`]: sampleText(10239, 5),
  [`${dir}/small.svg`]: `<svg>${'<g/>'.repeat(100)}</svg>`,
  // No encoder makes these smaller.
  [`${dir}/noise.svg`]: noise(12_000, 6),
  // 90 % noise: smaller than the file, but more than 0.8 of it.
  [`${dir}/mixed.js`]: Buffer.concat([noise(18_000, 7), Buffer.from(sampleText(2_000, 8))]),
  [`${dir}/vendor/lib.js`]: sampleText(30_000, 9),
  [`${dir}/vendor/deep/more.js`]: sampleText(30_000, 10),
});

// A module large enough that the bundle stays above the threshold minified.
const big = `export const words = ${JSON.stringify(sampleText(40_000, 11).split(' '))};\n`;
const siblingsOf = (dist) => listFiles(dist).filter((f) => /\.(br|gz)$/.test(f));

test('Vite: vite-plugin-compression2 and orvel-tamble/vite with the same include, exclude and threshold', async (t) => {
  const options = `{ threshold: 10240, exclude: [/\\.map$/, '**/vendor/**'] }`;
  const viteConfig = (plugin, outDir) => `
import { defineConfig } from 'vite';
${plugin}
export default defineConfig({ build: { sourcemap: true, outDir: '${outDir}', emptyOutDir: true }, plugins: [PLUGIN] });
`;
  const dir = makeProject(
    {
      'index.html': `<!doctype html><html><body>${'<p>text</p>'.repeat(20)}<script type="module" src="/src/main.js"></script></body></html>\n`,
      'src/main.js': `import { words } from './words.js';\nimport './style.css';\ndocument.body.append(words.join(' '));\n`,
      'src/words.js': big,
      'src/style.css': `.a { color: red; }\n`,
      ...statics('public'),
      'theirs.config.mjs': viteConfig(
        `import { compression } from 'vite-plugin-compression2';\nconst PLUGIN = compression(${options});`,
        'theirs',
      ),
      'ours.config.mjs': viteConfig(
        `import tamble from 'orvel-tamble/vite';\nconst PLUGIN = tamble(${options});`,
        'ours',
      ),
    },
    ['vite', 'vite-plugin-compression2'],
  );
  t.after(() => removeProject(dir));
  for (const side of ['theirs', 'ours']) {
    const result = await runIn(dir, 'vite/bin/vite.js', ['build', '--config', `${side}.config.mjs`]);
    assert.equal(result.status, 0, result.stdout + result.stderr);
  }
  const ours = siblingsOf(path.join(dir, 'ours'));
  assert.deepEqual(ours, siblingsOf(path.join(dir, 'theirs')));
  // What the table of files above says, so that a plugin that compressed
  // nothing would not pass.
  const got = new Set(ours);
  for (const kept of ['at.json', 'mixed.js']) assert.ok(got.has(`${kept}.br`) && got.has(`${kept}.gz`), kept);
  assert.ok(
    ours.some((f) => /^assets\/index-.*\.js\.br$/.test(f)),
    ours.join(' '),
  );
  for (const f of ours) assert.doesNotMatch(f, /below\.json|small\.svg|noise\.svg|vendor\/|\.map\.|\.css\./);
  assertSiblings(
    path.join(dir, 'ours'),
    ours.filter((f) => f.endsWith('.br')).map((f) => f.slice(0, -3)),
  );
});

test('webpack: compression-webpack-plugin and orvel-tamble/webpack with the same test, exclude, threshold and minRatio', async (t) => {
  const options = `{ test: /\\.(js|json|svg)$/, threshold: 10240, minRatio: 0.8, exclude: [/\\.map$/, 'vendor/'] }`;
  const webpackConfig = (plugins, outDir) => `
const path = require('node:path');
const CopyPlugin = require('copy-webpack-plugin');
${plugins.require}
const options = ${options};
module.exports = {
  mode: 'production',
  devtool: 'source-map',
  entry: './src/index.js',
  output: { path: path.join(__dirname, '${outDir}'), filename: '[name].js', clean: true },
  plugins: [new CopyPlugin({ patterns: [{ from: 'static', info: { minimized: true } }] }), ${plugins.list}],
};
`;
  const dir = makeProject(
    {
      'src/index.js': `import { words } from './words.js';\nconsole.log(words.join(' '));\nimport('./late.js').then((m) => console.log(m.late));\n`,
      'src/words.js': big,
      'src/late.js': `export const late = 'a small chunk';\n`,
      ...statics('static'),
      'theirs.config.js': webpackConfig(
        {
          require: "const CompressionPlugin = require('compression-webpack-plugin');",
          // Their plugin writes one format per instance.
          list: "new CompressionPlugin(options), new CompressionPlugin({ ...options, algorithm: 'brotliCompress', filename: '[path][base].br' })",
        },
        'theirs',
      ),
      'ours.config.js': webpackConfig(
        { require: "const TamblePlugin = require('orvel-tamble/webpack');", list: 'new TamblePlugin(options)' },
        'ours',
      ),
    },
    ['webpack', 'webpack-cli', 'copy-webpack-plugin', 'compression-webpack-plugin'],
  );
  t.after(() => removeProject(dir));
  for (const side of ['theirs', 'ours']) {
    const result = await runIn(dir, 'webpack-cli/bin/cli.js', ['build', '--config', `${side}.config.js`]);
    assert.equal(result.status, 0, result.stdout + result.stderr);
  }
  const ours = siblingsOf(path.join(dir, 'ours'));
  assert.deepEqual(ours, siblingsOf(path.join(dir, 'theirs')));
  assert.deepEqual(ours, ['at.json.br', 'at.json.gz', 'main.js.br', 'main.js.gz']);
  assertSiblings(path.join(dir, 'ours'), ['at.json', 'main.js']);
});
