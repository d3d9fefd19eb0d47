'use strict';
// Builds the benchmark corpora from real files already on the machine: the
// JavaScript, JSON and Markdown of the project's own node_modules. Every
// builder is deterministic (sorted walk, seeded sizes), so two machines with
// the same lockfile get the same bytes.

const fs = require('node:fs');
const path = require('node:path');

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
    const entries = fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
    for (const entry of entries) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) visit(full);
      else if (entry.isFile() && !/\.(br|gz)$/.test(entry.name)) out.push(full);
    }
  };
  visit(root);
  return out;
}

// mulberry32: a small seeded generator, so that sizes repeat across runs.
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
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
  for (const file of walk(sourceRoot)) {
    const size = fs.statSync(file).size;
    if (size > 256 * 1024) continue;
    writeFile(dest, path.relative(sourceRoot, file), fs.readFileSync(file));
  }
}

// The quick corpus: every k-th listed file of the small shape up to 48 KB,
// about 1 MB in all, spread over many packages.
function buildQuick(sourceRoot, dest) {
  const candidates = walk(sourceRoot).filter((f) => listed(f) && fs.statSync(f).size <= 48 * 1024);
  const total = candidates.reduce((sum, f) => sum + fs.statSync(f).size, 0);
  const step = Math.max(1, Math.round(total / (1024 * 1024)));
  candidates.forEach((file, i) => {
    if (i % step === 0) writeFile(dest, path.relative(sourceRoot, file), fs.readFileSync(file));
  });
}

// About 20 bundle-sized files, 0.5 to 3 MB spread geometrically, each one
// a run of real JavaScript and type declarations laid end to end. Sizes are
// assigned to names in a shuffled order so that walk order is not size order.
function buildBundles(sourceRoot, dest, count = 20) {
  const stream = sourceStream(walk(sourceRoot), (f) => /\.(m|c)?js$|\.d\.ts$/.test(f));
  const sizes = Array.from({ length: count }, (_, i) => Math.round(512 * 1024 * 6 ** (i / (count - 1))));
  const rand = random(20);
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

// 20,000 tiny files of 0.2 to 4 KB (log-uniform), slices of real files named
// after the file each slice starts in, 100 x 10 directories of 20 files.
function buildTiny(sourceRoot, dest, count = 20000) {
  const stream = sourceStream(walk(sourceRoot), listed);
  const rand = random(4);
  let offset = 0;
  for (let i = 0; i < count; i++) {
    const size = Math.round(200 * (4096 / 200) ** rand());
    const ext = extensionAt(stream, offset % stream.data.length);
    const piece = cut(stream, offset, size, 200);
    offset = piece.next;
    const rel = path.join(`d${String(Math.floor(i / 200)).padStart(2, '0')}`, `e${Math.floor(i / 20) % 10}`, `f${String(i % 20).padStart(2, '0')}${ext}`);
    writeFile(dest, rel, piece.bytes);
  }
}

const SHAPES = {
  quick: { build: buildQuick, about: 'about 1 MB of listed files from node_modules, up to 48 KB each' },
  small: { build: buildSmall, about: 'node_modules as it comes, every file up to 256 KB' },
  bundle: { build: buildBundles, about: '20 files of 0.5-3 MB, real JavaScript and .d.ts laid end to end' },
  tiny: { build: buildTiny, about: '20,000 files of 0.2-4 KB cut from real files' },
};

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
