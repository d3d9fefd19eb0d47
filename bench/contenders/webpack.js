'use strict';
// webpack 5 with compression-webpack-plugin, in a real production build of a
// one-module entry: copy-webpack-plugin copies the corpus into the output and
// two compression plugins (gzip, Brotli) compress every asset there. The
// plugin's defaults: gzip level 9 and Brotli quality 11, no threshold, a
// sibling kept only below 0.8 of the source's size; `test` names the
// corpus's extensions. The copies are marked minimized, as for any asset
// that is already built, so that the minifier leaves them as they are.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const webpack = require('webpack');
const CopyPlugin = require('copy-webpack-plugin');
const CompressionPlugin = require('compression-webpack-plugin');
const { measure, contenderArgs, extensionPattern } = require('../lib/measure');

const { directory, resultFile, extensions, output } = contenderArgs();
const project = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-webpack-'));
fs.writeFileSync(path.join(project, 'index.js'), 'document.title = "bench";\n');
const test = extensionPattern(extensions);
const config = {
  mode: 'production',
  context: project,
  entry: './index.js',
  output: { path: path.resolve(output), filename: '__bench_entry.js', clean: true },
  stats: 'none',
  infrastructureLogging: { level: 'none' },
  plugins: [
    new CopyPlugin({
      patterns: [{ from: path.resolve(directory), to: '.', info: { minimized: true }, globOptions: { dot: true } }],
    }),
    new CompressionPlugin({ test }),
    new CompressionPlugin({ algorithm: 'brotliCompress', test }),
  ],
};

function build() {
  return new Promise((resolve, reject) => {
    const compiler = webpack(config);
    compiler.run((error, stats) => {
      if (error || stats.hasErrors()) {
        reject(error || new Error(stats.toString('errors-only')));
        return;
      }
      compiler.close((closeError) => (closeError ? reject(closeError) : resolve()));
    });
  });
}

measure(resultFile, build).then(
  () => fs.rmSync(project, { recursive: true, force: true }),
  (e) => {
    console.error(e);
    process.exit(1);
  },
);
