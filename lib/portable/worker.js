'use strict';
// A thread of the portable engine's pool: one file's job at a time. Reads
// the source whole without following a link in its last component, takes
// its stream from the cache or encodes it, and writes the sibling under a
// temporary name in the same directory, renamed over the old one at the
// end: a sibling is the complete new stream, or the old one, or absent.

const fs = require('node:fs');
const { parentPort, threadId } = require('node:worker_threads');

const { FORMATS } = require('./formats.js');
const { SMALL_UNCACHED_SIZE } = require('../formats.js');
const { cacheKey, findEntry, storeEntry, xxh128 } = require('./cache.js');
const { errorValue } = require('./io-error.js');

const { O_RDONLY, O_WRONLY, O_CREAT, O_EXCL, O_NOFOLLOW = 0, O_NONBLOCK = 0 } = fs.constants;

let temporaries = 0;

function readWhole(file) {
  // O_NONBLOCK: a FIFO put there never hangs the thread.
  const fd = fs.openSync(file, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  try {
    const st = fs.fstatSync(fd);
    if (st.isDirectory()) throw Object.assign(new Error('is a directory'), { code: 'EISDIR' });
    if (!st.isFile()) throw Object.assign(new Error('not a regular file'), { code: 'EINVAL' });
    return { content: fs.readFileSync(fd), like: { mode: st.mode & 0o666, uid: st.uid, gid: st.gid } };
  } finally {
    fs.closeSync(fd);
  }
}

// The sibling's mode, as the native engine gives it to a source without an
// ACL: the source's read and write bits; where the sibling could not get the
// source's group, nothing for its group and "other" no more than the
// source's group had; without the owner, no class more than the owner had.
function siblingMode(mode, given) {
  const owner = (mode >> 6) & 0o6;
  let group = (mode >> 3) & 0o6;
  let other = mode & 0o6;
  if (!given.group) {
    other &= group;
    group = 0;
  }
  if (!given.owner) {
    group &= owner;
    other &= owner;
  }
  return (owner << 6) | (group << 3) | other;
}

// The source's owner and group where the process may give them (the owner
// only as root), then the mode for what the sibling has.
function giveLike(fd, like) {
  if (process.platform !== 'win32') {
    try {
      fs.fchownSync(fd, like.uid, like.gid);
    } catch {
      try {
        fs.fchownSync(fd, -1, like.gid);
      } catch {}
    }
  }
  const st = fs.fstatSync(fd);
  fs.fchmodSync(fd, siblingMode(like.mode, { owner: st.uid === like.uid, group: st.gid === like.gid }));
}

// Removes the sibling of a file that is to have none; one that is not there
// is fine, a directory there fails the file.
function removeSibling(sibling) {
  try {
    fs.unlinkSync(sibling);
  } catch (error) {
    if (error.code !== 'ENOENT') throw error;
  }
}

function writeSibling(sibling, stream, like) {
  const slash = sibling.lastIndexOf(0x2f);
  const directory = slash < 0 ? Buffer.alloc(0) : sibling.subarray(0, slash + 1);
  const temporary = Buffer.concat([
    directory,
    Buffer.from(`.tamble-${process.pid}-${threadId}-${(temporaries += 1)}.tmp`),
  ]);
  const fd = fs.openSync(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0o600);
  try {
    try {
      for (let at = 0; at < stream.length;) at += fs.writeSync(fd, stream, at);
      giveLike(fd, like);
    } finally {
      fs.closeSync(fd);
    }
    // A link or a file there is replaced, never followed.
    fs.renameSync(temporary, sibling);
  } catch (error) {
    fs.rmSync(temporary, { force: true });
    throw error;
  }
}

/**
 * One file's job: `{ path: Buffer, source: Buffer (the file read: the
 * one a root link leads to, else path), format, skipLarger, cache:
 * directory or null, threshold, minRatio }`. Resolves to `{ kind: 'written', read,
 * written }`, `{ kind: 'notSmaller' }`, `{ kind: 'belowThreshold' }` or
 * `{ kind: 'failed', error }`, each with `cache` ('hit',
 * 'miss' or null) and, when a store failed, `cacheError`.
 */
async function compressFile({ path, source, format, skipLarger, threshold, minRatio, cache }) {
  const outcome = { cache: null };
  try {
    const { content, like } = readWhole(source);
    const kind = FORMATS[format];
    const sibling = Buffer.concat([path, Buffer.from(kind.suffix)]);
    // Too small to be worth a sibling: none, and none left from before.
    if (content.length < threshold) {
      removeSibling(sibling);
      outcome.kind = 'belowThreshold';
      return outcome;
    }
    let stream = null;
    let key = null;
    if (cache !== null && (kind.cacheKeepsSmall || content.length > SMALL_UNCACHED_SIZE)) {
      key = cacheKey(kind.settings, kind.encoder(), await xxh128(content));
      stream = await findEntry(cache, key, content.length + Math.floor(content.length / 64) + 4096);
      outcome.cache = stream ? 'hit' : 'miss';
    }
    if (!stream) stream = kind.encode(content);
    const tooLarge =
      (skipLarger && stream.length >= content.length) ||
      (minRatio !== undefined && !(stream.length / content.length <= minRatio));
    if (tooLarge) {
      removeSibling(sibling);
      outcome.kind = 'notSmaller';
    } else {
      writeSibling(sibling, stream, like);
      Object.assign(outcome, { kind: 'written', read: content.length, written: stream.length });
    }
    if (outcome.cache === 'miss') {
      try {
        await storeEntry(cache, key, stream);
      } catch (error) {
        outcome.cacheError = errorValue(error);
      }
    }
  } catch (error) {
    Object.assign(outcome, { kind: 'failed', error: errorValue(error) });
  }
  return outcome;
}

parentPort.on('message', async ({ id, job }) => {
  parentPort.postMessage({ id, outcome: await compressFile(job) });
});
