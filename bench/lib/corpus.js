'use strict';
// Builds the benchmark corpora from real files already on the machine: the
// JavaScript, JSON and Markdown of the project's own node_modules. Every
// builder is deterministic (sorted walk, seeded sizes), so two machines with
// the same lockfile get the same bytes.

const fs = require('node:fs');
const path = require('node:path');
// Seeded, so that sizes repeat across runs.
const { random } = require('../../test/support/random.js');

// The extensions every contender is asked to compress.
const EXTENSIONS = ['.js', '.mjs', '.cjs', '.json', '.md'];

function listed(name) {
  return EXTENSIONS.includes(path.extname(name));
}

// Regular files beneath `root`, sorted by path; links are neither followed
// nor listed, and already compressed files are left out.
function walk(root) {
  const out = [];
  const visit = (dir) => {
    const entries = fs
      .readdirSync(dir, { withFileTypes: true })
      .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
    for (const entry of entries) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) visit(full);
      else if (entry.isFile() && !/\.(br|gz)$/.test(entry.name)) out.push(full);
    }
  };
  visit(root);
  return out;
}

// The tools among the project's devDependencies: the benchmark's
// contenders, what the plugin tests build with, the servers the serving
// tests start and the checks of the sources and the package. Their packages
// (and what only they pull in) stay out of the corpora, so that the corpora
// stay the same real code when tools come and go.
const BUILD_TOOLS = new Set([
  'prettier',
  '@arethetypeswrong/cli',
  'express',
  'precompress',
  'gzipper',
  'vite',
  'vite-5',
  'vite-plugin-compression2',
  'webpack',
  'webpack-cli',
  'webpack-dev-server',
  'compression-webpack-plugin',
  'copy-webpack-plugin',
]);

// The package directories of `sourceRoot` (a node_modules) that the
// project's own dependencies reach, resolved through the lockfile beside it
// the way Node resolves them: nested node_modules first, then upwards.
// null when there is no lockfile (every package counts then).
function projectPackages(sourceRoot) {
  const lockFile = path.join(path.dirname(sourceRoot), 'package-lock.json');
  if (!fs.existsSync(lockFile)) return null;
  const packages = JSON.parse(fs.readFileSync(lockFile, 'utf8')).packages || {};
  const resolve = (from, name) => {
    for (let dir = from; ;) {
      const key = dir ? `${dir}/node_modules/${name}` : `node_modules/${name}`;
      if (packages[key]) return key;
      if (!dir) return null;
      const cut = dir.lastIndexOf('/node_modules/');
      dir = cut === -1 ? '' : dir.slice(0, cut);
    }
  };
  const root = packages[''] || {};
  const seen = new Set();
  const queue = Object.keys({ ...root.dependencies, ...root.devDependencies, ...root.optionalDependencies })
    .filter((name) => !BUILD_TOOLS.has(name))
    .map((name) => resolve('', name));
  while (queue.length) {
    const key = queue.pop();
    if (!key || seen.has(key)) continue;
    seen.add(key);
    const entry = packages[key];
    for (const name of Object.keys({ ...entry.dependencies, ...entry.optionalDependencies }))
      queue.push(resolve(key, name));
  }
  return new Set([...seen].map((key) => path.join(path.dirname(sourceRoot), key)));
}

// The package a file of `sourceRoot` belongs to: the innermost directory
// that is named right under a node_modules (or a scope within one).
function packageOf(sourceRoot, file) {
  const parts = path.relative(sourceRoot, file).split(path.sep);
  let found = null;
  for (let i = 0; i < parts.length - 1; i++) {
    if (i > 0 && parts[i - 1] !== 'node_modules') continue;
    const scoped = parts[i].startsWith('@');
    if (scoped && i + 1 >= parts.length - 1) break;
    found = path.join(sourceRoot, ...parts.slice(0, scoped ? i + 2 : i + 1));
  }
  return found;
}

// The files of `sourceRoot` that belong to the project's own packages.
function sourceFiles(sourceRoot) {
  const keep = projectPackages(sourceRoot);
  const files = walk(sourceRoot);
  return keep ? files.filter((file) => keep.has(packageOf(sourceRoot, file))) : files;
}

// All listed source files concatenated into one buffer, with the offset at
// which each file starts and its extension, to cut real text from.
function sourceStream(sources, accept) {
  const parts = [];
  const starts = [];
  const exts = [];
  let offset = 0;
  for (const file of sources) {
    if (!accept(file)) continue;
    const data = fs.readFileSync(file);
    if (data.length === 0) continue;
    starts.push(offset);
    exts.push(path.extname(file));
    parts.push(data);
    offset += data.length;
  }
  return { data: Buffer.concat(parts), starts, exts };
}

function extensionAt(stream, offset) {
  let lo = 0;
  let hi = stream.starts.length - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (stream.starts[mid] <= offset) lo = mid;
    else hi = mid - 1;
  }
  return stream.exts[lo];
}

// Cuts `size` bytes from the stream at `offset`, extended to the end of the
// line (by at most `slack` bytes), wrapping around at the end.
function cut(stream, offset, size, slack) {
  const data = stream.data;
  let start = offset % data.length;
  if (start + size > data.length) start = 0;
  let end = start + size;
  const newline = data.indexOf(0x0a, end);
  if (newline !== -1 && newline - end < slack) end = newline + 1;
  return { bytes: data.subarray(start, Math.min(end, data.length)), next: end };
}

function writeFile(root, rel, bytes) {
  const full = path.join(root, rel);
  fs.mkdirSync(path.dirname(full), { recursive: true });
  fs.writeFileSync(full, bytes);
}

// Many small and medium files as they come: every file of node_modules up
// to 256 KB, listed or not, in its own place in the tree.
function buildSmall(sourceRoot, dest) {
  for (const file of sourceFiles(sourceRoot)) {
    const size = fs.statSync(file).size;
    if (size > 256 * 1024) continue;
    writeFile(dest, path.relative(sourceRoot, file), fs.readFileSync(file));
  }
}

// The quick corpus: every k-th listed file of the small shape up to 48 KB,
// about 1 MB in all, spread over many packages.
function buildQuick(sourceRoot, dest) {
  const candidates = sourceFiles(sourceRoot).filter((f) => listed(f) && fs.statSync(f).size <= 48 * 1024);
  const total = candidates.reduce((sum, f) => sum + fs.statSync(f).size, 0);
  const step = Math.max(1, Math.round(total / (1024 * 1024)));
  candidates.forEach((file, i) => {
    if (i % step === 0) writeFile(dest, path.relative(sourceRoot, file), fs.readFileSync(file));
  });
}

// Bundle-sized files of the given sizes, each one a run of real JavaScript
// and type declarations laid end to end. Sizes are assigned to names in a
// shuffled order (seeded) so that walk order is not size order.
function writeBundles(sourceRoot, dest, sizes, seed) {
  const stream = sourceStream(sourceFiles(sourceRoot), (f) => /\.(m|c)?js$|\.d\.ts$/.test(f));
  const rand = random(seed);
  for (let i = sizes.length - 1; i > 0; i--) {
    const j = Math.floor(rand() * (i + 1));
    [sizes[i], sizes[j]] = [sizes[j], sizes[i]];
  }
  let offset = 0;
  sizes.forEach((size, i) => {
    const piece = cut(stream, offset, size, 64 * 1024);
    offset = piece.next;
    writeFile(dest, `dist/bundle-${String(i).padStart(2, '0')}.js`, piece.bytes);
  });
}

// About 20 bundles, 0.5 to 3 MB spread geometrically.
function buildBundles(sourceRoot, dest, count = 20) {
  const sizes = Array.from({ length: count }, (_, i) => Math.round(512 * 1024 * 6 ** (i / (count - 1))));
  writeBundles(sourceRoot, dest, sizes, 20);
}

// 20,000 tiny files of 0.2 to 4 KB (log-uniform), slices of real files named
// after the file each slice starts in, 100 x 10 directories of 20 files.
function buildTiny(sourceRoot, dest, count = 20000) {
  const stream = sourceStream(sourceFiles(sourceRoot), listed);
  const rand = random(4);
  let offset = 0;
  for (let i = 0; i < count; i++) {
    const size = Math.round(200 * (4096 / 200) ** rand());
    const ext = extensionAt(stream, offset % stream.data.length);
    const piece = cut(stream, offset, size, 200);
    offset = piece.next;
    const rel = path.join(
      `d${String(Math.floor(i / 200)).padStart(2, '0')}`,
      `e${Math.floor(i / 20) % 10}`,
      `f${String(i % 20).padStart(2, '0')}${ext}`,
    );
    writeFile(dest, rel, piece.bytes);
  }
}

// One script of 6 MiB, real JavaScript laid end to end (cut at a line's
// end): the file the split Brotli runs time through the command.
function buildScript(sourceRoot, dest) {
  const stream = sourceStream(sourceFiles(sourceRoot), (f) => /\.(m|c)?js$/.test(f));
  writeFile(dest, 'dist/app.js', cut(stream, 0, 6 * 1024 * 1024, 64 * 1024).bytes);
}

// 20 bundles of 0.5 to 3 MiB spread evenly: a tree where no single file
// bounds the pass, so cutting one only pays where the schedule says so.
function buildEvenBundles(sourceRoot, dest, count = 20) {
  const sizes = Array.from({ length: count }, (_, i) =>
    Math.round(2 ** 19 + (i * (3 * 2 ** 20 - 2 ** 19)) / (count - 1)),
  );
  writeBundles(sourceRoot, dest, sizes, 21);
}

// The shape of a Vite app's output: one 2.5 MiB vendor chunk among 60 route
// and component chunks of 4 to 64 KiB (log-uniform), real JavaScript.
function buildViteOutput(sourceRoot, dest) {
  const stream = sourceStream(sourceFiles(sourceRoot), (f) => /\.(m|c)?js$/.test(f));
  const vendor = cut(stream, 0, 2.5 * 2 ** 20, 64 * 1024);
  writeFile(dest, 'dist/assets/vendor-7f3a9c1e.js', vendor.bytes);
  const rand = random(60);
  let offset = vendor.next;
  for (let i = 0; i < 60; i++) {
    const piece = cut(stream, offset, Math.round(4096 * 16 ** rand()), 4096);
    offset = piece.next;
    writeFile(dest, `dist/assets/chunk-${String(i).padStart(2, '0')}.js`, piece.bytes);
  }
}

const SHAPES = {
  quick: { build: buildQuick, about: 'about 1 MB of listed files from node_modules, up to 48 KB each' },
  small: { build: buildSmall, about: 'node_modules as it comes, every file up to 256 KB' },
  bundle: { build: buildBundles, about: '20 files of 0.5-3 MB, real JavaScript and .d.ts laid end to end' },
  tiny: { build: buildTiny, about: '20,000 files of 0.2-4 KB cut from real files' },
  // The split runs' own, never a corpus of the contenders.
  script: { build: buildScript, about: 'one script of 6 MiB of real JavaScript', splitRun: true },
  even: { build: buildEvenBundles, about: '20 bundles of 0.5-3 MiB spread evenly', splitRun: true },
  'vite-output': {
    build: buildViteOutput,
    about: 'a 2.5 MiB vendor chunk among 60 chunks of 4-64 KiB',
    splitRun: true,
  },
};
// The tiny shape at other sizes, for the cost against the tree's size; each
// is a prefix of the next (the same seeded sequence of files).
for (const count of [1000, 10000, 100000]) {
  SHAPES[`tiny-${count}`] = {
    build: (sourceRoot, dest) => buildTiny(sourceRoot, dest, count),
    about: `${count.toLocaleString('en-US')} files of 0.2-4 KB cut from real files`,
    scaling: true,
  };
}

// Builds the master copy of a corpus into `dest` (replaced) and describes
// its listed files: relative path and size, in walk order.
function buildCorpus(shape, sourceRoot, dest) {
  fs.rmSync(dest, { recursive: true, force: true });
  fs.mkdirSync(dest, { recursive: true });
  SHAPES[shape].build(sourceRoot, dest);
  const files = walk(dest)
    .filter(listed)
    .map((full) => ({ rel: path.relative(dest, full), size: fs.statSync(full).size }));
  return { shape, dir: dest, about: SHAPES[shape].about, files, bytes: files.reduce((s, f) => s + f.size, 0) };
}

module.exports = { EXTENSIONS, SHAPES, buildCorpus, listed, walk };
