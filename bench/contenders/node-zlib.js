'use strict';
// What a build script does with Node alone: list the tree, then Promise.all
// over every file, each read with fs.promises, encoded with zlib.brotliCompress
// and zlib.gzip (both on the libuv thread pool, whose size UV_THREADPOOL_SIZE
// sets) and written next to it. At most 256 files are open at once: without
// a cap the script fails with EMFILE on a tree of 20,000 files.
const fs = require('node:fs');
const path = require('node:path');
const { promisify } = require('node:util');
const zlib = require('node:zlib');
const { measure, contenderArgs } = require('../lib/measure');
const { BROTLI_OPTIONS, GZIP_OPTIONS } = require('../lib/reference');

const brotliCompress = promisify(zlib.brotliCompress);
const gzip = promisify(zlib.gzip);

const OPEN_AT_ONCE = 256;

// A counting semaphore: a finished task hands its slot to the next waiting one.
function limiter(limit) {
  let running = 0;
  const waiting = [];
  return async (task) => {
    if (running >= limit) await new Promise((resolve) => waiting.push(resolve));
    else running++;
    try {
      return await task();
    } finally {
      if (waiting.length) waiting.shift()();
      else running--;
    }
  };
}

async function compressTree(directory, extensions) {
  const limit = limiter(OPEN_AT_ONCE);
  const entries = await fs.promises.readdir(directory, { recursive: true, withFileTypes: true });
  const files = entries
    .filter((e) => e.isFile() && extensions.includes(path.extname(e.name)))
    .map((e) => path.join(e.parentPath ?? e.path, e.name));
  await Promise.all(
    files.map((file) =>
      limit(async () => {
        const data = await fs.promises.readFile(file);
        const [br, gz] = await Promise.all([brotliCompress(data, BROTLI_OPTIONS), gzip(data, GZIP_OPTIONS)]);
        await Promise.all([fs.promises.writeFile(`${file}.br`, br), fs.promises.writeFile(`${file}.gz`, gz)]);
      }),
    ),
  );
}

const { directory, resultFile, extensions } = contenderArgs();
measure(resultFile, () => compressTree(directory, extensions)).catch((e) => {
  console.error(e);
  process.exit(1);
});
