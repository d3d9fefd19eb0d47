'use strict';
// The reference encodings of a corpus, made once with Node's own zlib in
// worker threads: brotliCompressSync at quality 11, window 22, generic mode
// (whose bytes orvel-tamble must match) and gzipSync at level 9 (whose total
// orvel-tamble's gzip must undercut). The largest file is then encoded once
// more with nothing else running: no contender can finish before it.

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { Worker, isMainThread, parentPort, workerData } = require('node:worker_threads');

const BROTLI_OPTIONS = {
  params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
    [zlib.constants.BROTLI_PARAM_LGWIN]: 22,
    [zlib.constants.BROTLI_PARAM_MODE]: zlib.constants.BROTLI_MODE_GENERIC,
  },
};
const GZIP_OPTIONS = { level: 9 };

function sha1(bytes) {
  return crypto.createHash('sha1').update(bytes).digest('hex');
}

function encodeOne(file) {
  const data = fs.readFileSync(file);
  const t0 = process.hrtime.bigint();
  const br = zlib.brotliCompressSync(data, BROTLI_OPTIONS);
  const t1 = process.hrtime.bigint();
  const gz = zlib.gzipSync(data, GZIP_OPTIONS);
  const t2 = process.hrtime.bigint();
  return {
    brSha: sha1(br),
    brBytes: br.length,
    gzBytes: gz.length,
    brMs: Number(t1 - t0) / 1e6,
    gzMs: Number(t2 - t1) / 1e6,
  };
}

if (!isMainThread) {
  parentPort.on('message', (index) => {
    parentPort.postMessage({ index, ...encodeOne(path.join(workerData.dir, workerData.files[index])) });
  });
}

// A digest of the corpus's listed files (names and contents), to reuse the
// reference of an identical corpus from an earlier invocation.
function corpusDigest(corpus) {
  const hash = crypto.createHash('sha1');
  for (const f of corpus.files)
    hash
      .update(f.rel)
      .update('\0')
      .update(fs.readFileSync(path.join(corpus.dir, f.rel)));
  return hash.digest('hex');
}

// Largest files first, so that the workers finish together.
async function computeReference(corpus, threads) {
  const rels = corpus.files.map((f) => f.rel);
  const order = rels.map((_, i) => i).sort((a, b) => corpus.files[b].size - corpus.files[a].size);
  const results = new Array(rels.length);
  let next = 0;
  await Promise.all(
    Array.from(
      { length: Math.min(threads, rels.length) },
      () =>
        new Promise((resolve, reject) => {
          const worker = new Worker(__filename, { workerData: { dir: corpus.dir, files: rels } });
          const feed = () => {
            if (next < order.length) worker.postMessage(order[next++]);
            else worker.terminate().then(resolve, reject);
          };
          worker.on('message', (msg) => {
            results[msg.index] = msg;
            feed();
          });
          worker.on('error', reject);
          feed();
        }),
    ),
  );
  return rels.map((rel, i) => {
    const { index, ...rest } = results[i];
    return { rel, ...rest };
  });
}

// The reference of `corpus`, from the cache directory when an identical
// corpus was encoded before.
async function reference(corpus, threads, cacheDir) {
  const digest = corpusDigest(corpus);
  const cacheFile = path.join(
    cacheDir,
    `reference-v2-${process.versions.brotli}-${process.versions.zlib}-${digest}.json`,
  );
  let files;
  try {
    ({ files } = JSON.parse(fs.readFileSync(cacheFile, 'utf8')));
  } catch {
    files = await computeReference(corpus, threads);
    fs.mkdirSync(cacheDir, { recursive: true });
    fs.writeFileSync(cacheFile, JSON.stringify({ files }));
  }
  const byRel = new Map(files.map((f) => [f.rel, f]));
  // Timed afresh in every run, so that it meets the same machine load.
  const biggest = corpus.files.reduce((a, b) => (b.size > a.size ? b : a), corpus.files[0]);
  const timed = encodeOne(path.join(corpus.dir, biggest.rel));
  const alone = { rel: biggest.rel, bytes: biggest.size, ms: timed.brMs + timed.gzMs, brMs: timed.brMs };
  const sum = (key) => files.reduce((s, f) => s + f[key], 0);
  return {
    byRel,
    brBytes: sum('brBytes'),
    gzBytes: sum('gzBytes'),
    brCpuMs: sum('brMs'),
    gzCpuMs: sum('gzMs'),
    largest: alone,
  };
}

module.exports = { BROTLI_OPTIONS, GZIP_OPTIONS, reference, sha1 };
