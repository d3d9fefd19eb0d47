// vite 5 (installed as vite-5: vite 8, which the project's own plugin tests
// use, needs Node 20.19) with vite-plugin-compression2, in a real build of a one-page
// project whose public directory is the corpus: vite copies it to the output
// directory and the plugin compresses the copies there. The plugin's
// defaults: gzip level 9 and Brotli quality 11, no threshold, a sibling kept
// only where it is smaller; `include` names the corpus's extensions (its
// default leaves out .cjs and .md).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { build } from 'vite-5';
import { compression } from 'vite-plugin-compression2';

const require = createRequire(import.meta.url);
const { measure, contenderArgs, extensionPattern } = require('../lib/measure');

const { directory, resultFile, extensions, output } = contenderArgs();
const project = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-vite-'));
fs.writeFileSync(path.join(project, 'index.html'), '<!doctype html><script type="module" src="/main.js"></script>\n');
fs.writeFileSync(path.join(project, 'main.js'), 'document.title = "bench";\n');
const config = {
  root: project,
  configFile: false,
  logLevel: 'silent',
  publicDir: path.resolve(directory),
  build: { outDir: path.resolve(output), emptyOutDir: true },
  plugins: [compression({ include: extensionPattern(extensions) })],
};
measure(resultFile, () => build(config)).then(
  () => fs.rmSync(project, { recursive: true, force: true }),
  (e) => {
    console.error(e);
    process.exit(1);
  },
);
