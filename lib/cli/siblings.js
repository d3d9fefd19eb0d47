'use strict';
// Tells which siblings a run wrote. Before the run the command notes what
// stands at every sibling path; afterwards a sibling counts as fresh when a
// regular file stands there that is not the one noted before. The engine
// replaces a sibling by renaming a new file over it, so a fresh sibling is a
// new inode; comparing identities, not clock readings, keeps the verdict
// right on file systems whose timestamps are coarser than the run.

const fs = require('node:fs');

function identity(pathBytes) {
  const status = fs.lstatSync(pathBytes, { bigint: true, throwIfNoEntry: false });
  if (!status) return null;
  return `${status.dev}:${status.ino}:${status.mtimeNs}:${status.ctimeNs}:${status.mode}`;
}

function siblingPath(pathBytes, suffix) {
  return Buffer.concat([pathBytes, Buffer.from(suffix)]);
}

/** Notes what stands at each sibling path of `files` for these suffixes. */
function snapshotSiblings(files, suffixes) {
  return files.map((file) => suffixes.map((suffix) => identity(siblingPath(file, suffix))));
}

/**
 * For each file: its size and, per suffix, the size of its fresh sibling or
 * null when the run left no fresh sibling there.
 */
function collectResults(files, suffixes, before) {
  return files.map((file, i) => {
    const source = fs.statSync(file, { throwIfNoEntry: false });
    const siblings = suffixes.map((suffix, j) => {
      const path = siblingPath(file, suffix);
      const status = fs.lstatSync(path, { throwIfNoEntry: false });
      if (!status || !status.isFile()) return null;
      return identity(path) === before[i][j] ? null : status.size;
    });
    return { path: file, size: source ? source.size : null, siblings };
  });
}

module.exports = { snapshotSiblings, collectResults };
