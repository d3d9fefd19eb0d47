'use strict';
// The cache directory of the native engine (src/engine/cache), in
// JavaScript: the same entries under the same names, so that either engine
// reads what the other stored. An entry is a 32-byte header (magic, key
// length, stream length, the XXH3-64 of the stream seeded with the XXH3-64
// of the key), the key and the stream; it lives in "<d>/<32 hex digits>",
// the XXH3-128 of its key under its first digit.

const fs = require('node:fs');
const path = require('node:path');
const { threadId } = require('node:worker_threads');

// Loaded at the first digest: a run without a cache or a shard needs none.
const hashes = () => require('hash-wasm');

const MAGIC = Buffer.from('OTCACHE1', 'latin1');
const HEADER = 32;
const DIGITS = '0123456789abcdef';
const TEMPORARY_PREFIX = '.tmp-';
const TEMPORARY_AGE_MS = 60 * 60 * 1000;
const KEY_VERSION = 'orvel-tamble-cache 1';
const { O_RDONLY, O_NOFOLLOW = 0, O_NONBLOCK = 0 } = fs.constants;

let temporaries = 0;

/** XXH3-64 of `data` as a BigInt, with an optional 64-bit BigInt seed. */
async function xxh3(data, seed = 0n) {
  const hex = await hashes().xxhash3(data, Number(seed & 0xffffffffn), Number(seed >> 32n));
  return BigInt(`0x${hex}`);
}

/** The XXH3-128 of `data` in hexadecimal, high half first. */
function xxh128(data) {
  return hashes().xxhash128(data);
}

/** The key of a stream: the format's settings, the encoder and the source's digest. */
function cacheKey(settings, encoder, digest) {
  return `${KEY_VERSION} ${settings} ${encoder} source=xxh3-128:${digest}`;
}

async function entryName(key) {
  const hex = await xxh128(key);
  return path.join(hex[0], hex);
}

async function entryDigest(key, stream) {
  return xxh3(stream, await xxh3(key));
}

/**
 * Opens (creating, private to its owner, with missing parents) the cache
 * directory and its sixteen directories of entries. Throws the error that
 * stops it from being used.
 */
function openCache(directory) {
  if (!fs.existsSync(directory)) {
    // As mkdir -p, the last one private: each missing component, in turn.
    const parts = path.resolve(directory).split(path.sep);
    for (let i = 2; i <= parts.length; i += 1) {
      try {
        fs.mkdirSync(parts.slice(0, i).join(path.sep), { mode: i === parts.length ? 0o700 : 0o777 });
      } catch (error) {
        if (error.code !== 'EEXIST') throw error;
      }
    }
  }
  if (!fs.statSync(directory).isDirectory()) throw Object.assign(new Error('not a directory'), { code: 'ENOTDIR' });
  for (const digit of DIGITS) {
    const sub = path.join(directory, digit);
    try {
      fs.mkdirSync(sub, { mode: 0o700 });
    } catch (error) {
      if (error.code !== 'EEXIST') throw error;
    }
    if (!fs.lstatSync(sub).isDirectory()) throw Object.assign(new Error('not a directory'), { code: 'ENOTDIR' });
  }
}

/** The stream stored under `key`, or null: absent, too long, or damaged (then removed). */
async function findEntry(directory, key, maxStream) {
  const file = path.join(directory, await entryName(key));
  let fd;
  try {
    fd = fs.openSync(file, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  } catch {
    return null;
  }
  try {
    const st = fs.fstatSync(fd);
    if (!st.isFile()) return null;
    const keyBytes = Buffer.from(key, 'utf8');
    const head = HEADER + keyBytes.length;
    const damaged = () => {
      fs.rmSync(file, { force: true });
      return null;
    };
    if (st.size < head) return damaged();
    if (st.size - head > maxStream) return null;
    const bytes = Buffer.allocUnsafe(st.size);
    let done = 0;
    while (done < bytes.length) {
      const n = fs.readSync(fd, bytes, done, bytes.length - done, done);
      if (n === 0) return damaged();
      done += n;
    }
    const stream = bytes.subarray(head);
    if (
      !bytes.subarray(0, 8).equals(MAGIC) ||
      bytes.readUInt32LE(8) !== keyBytes.length ||
      bytes.readUInt32LE(12) !== 0 ||
      bytes.readBigUInt64LE(16) !== BigInt(stream.length) ||
      !bytes.subarray(HEADER, head).equals(keyBytes) ||
      bytes.readBigUInt64LE(24) !== (await entryDigest(key, stream))
    ) {
      return damaged();
    }
    try {
      const now = new Date();
      fs.futimesSync(fd, now, now);
    } catch {
      // An entry of someone else's may not take our time.
    }
    return stream;
  } catch {
    return null;
  } finally {
    fs.closeSync(fd);
  }
}

/** Stores `stream` under `key` (an entry already there is kept); throws the error of a store that failed. */
async function storeEntry(directory, key, stream) {
  const name = await entryName(key);
  const keyBytes = Buffer.from(key, 'utf8');
  const header = Buffer.alloc(HEADER);
  MAGIC.copy(header, 0);
  header.writeUInt32LE(keyBytes.length, 8);
  header.writeBigUInt64LE(BigInt(stream.length), 16);
  header.writeBigUInt64LE(await entryDigest(key, stream), 24);
  const sub = path.join(directory, path.dirname(name));
  const temporary = path.join(sub, `${TEMPORARY_PREFIX}${process.pid}-${threadId}-${(temporaries += 1)}`);
  try {
    const fd = fs.openSync(
      temporary,
      fs.constants.O_CREAT | fs.constants.O_EXCL | fs.constants.O_WRONLY | O_NOFOLLOW,
      0o600,
    );
    try {
      for (const part of [header, keyBytes, stream]) {
        for (let at = 0; at < part.length;) at += fs.writeSync(fd, part, at);
      }
    } finally {
      fs.closeSync(fd);
    }
    // link, not rename: an entry already there stays as it is.
    try {
      fs.linkSync(temporary, path.join(directory, name));
    } catch (error) {
      if (error.code !== 'EEXIST') throw error;
    }
  } finally {
    fs.rmSync(temporary, { force: true });
  }
}

/**
 * Removes entries, least recently used first, until the rest fit in
 * `maxBytes`, and temporary files left more than an hour ago.
 */
async function trimCache(directory, maxBytes) {
  const now = Date.now();
  // Every entry's size and time asked for at once, off the JavaScript thread.
  const listed = await Promise.all(
    [...DIGITS].map(async (digit) => {
      const sub = path.join(directory, digit);
      const names = await fs.promises.readdir(sub).catch(() => []);
      const found = await Promise.all(
        names.map(async (name) => {
          const entry = name.length === 32 && name[0] === digit && /^[0-9a-f]+$/.test(name);
          const temporary = name.startsWith(TEMPORARY_PREFIX);
          if (!entry && !temporary) return null;
          const file = path.join(sub, name);
          const st = await fs.promises.lstat(file, { bigint: true }).catch(() => null);
          if (!st?.isFile()) return null;
          if (temporary) {
            if (now - Number(st.mtimeMs) > TEMPORARY_AGE_MS) await fs.promises.rm(file, { force: true });
            return null;
          }
          return { file, mtime: st.mtimeNs, size: Number(st.size) };
        }),
      );
      return found.filter((e) => e !== null);
    }),
  );
  const entries = listed.flat();
  let total = entries.reduce((sum, e) => sum + e.size, 0);
  if (total <= maxBytes) return;
  entries.sort((a, b) => (a.mtime < b.mtime ? -1 : a.mtime > b.mtime ? 1 : 0));
  for (const e of entries) {
    if (total <= maxBytes) break;
    total -= e.size;
    await fs.promises.rm(e.file, { force: true });
  }
}

module.exports = { xxh3, xxh128, cacheKey, openCache, findEntry, storeEntry, trimCache };
