'use strict';
// Lists the files that a run over a tree will compress, by the engine's own
// selection rules. The engine's per-file error line does not name the file,
// so the command needs this list to tell afterwards which files failed.
//
// The rules: the root is tested first (a root that is, or links to, a regular
// file is its only candidate); directories are walked to any depth; symbolic
// links inside the tree are neither followed nor selected; unreadable
// directories are skipped silently. A regular file is selected when "."
// followed by the text after the last dot of its name equals one of the
// extensions exactly. A name without a dot, or whose only dot leads (.profile),
// has no extension.
//
// Paths are kept as Buffers, byte for byte, because the engine names a
// sibling after the source path's own bytes, whatever their encoding.

const fs = require('node:fs');
const { isUtf8 } = require('node:buffer');

const DOT = 0x2e;
const SLASH = 0x2f;

function lastComponent(pathBytes) {
  let end = pathBytes.length;
  while (end > 1 && pathBytes[end - 1] === SLASH) end -= 1;
  const start = pathBytes.lastIndexOf(SLASH, end - 1) + 1;
  return pathBytes.subarray(start, end);
}

function joinPath(directory, name) {
  return directory[directory.length - 1] === SLASH
    ? Buffer.concat([directory, name])
    : Buffer.concat([directory, Buffer.from('/'), name]);
}

function makeMatcher(extensions) {
  const wanted = new Set(extensions);
  return (name) => {
    const dot = name.lastIndexOf(DOT);
    if (dot <= 0) return false;
    const extension = name.subarray(dot);
    return isUtf8(extension) && wanted.has(extension.toString('utf8'));
  };
}

/**
 * Returns the paths (Buffers) of the files that a run over `root` with these
 * extensions selects, in no particular order. Returns null when `root` cannot
 * be read at all (missing, or a status query fails), with the error.
 */
function selectFiles(root, extensions) {
  const rootBytes = Buffer.from(root);
  const matches = makeMatcher(extensions);
  let status;
  try {
    status = fs.statSync(rootBytes);
  } catch (error) {
    return { files: null, error };
  }
  if (status.isFile()) {
    const name = lastComponent(rootBytes);
    return { files: matches(name) ? [rootBytes] : [], error: null };
  }
  const files = [];
  if (!status.isDirectory()) return { files, error: null };
  const pending = [rootBytes];
  while (pending.length > 0) {
    const directory = pending.pop();
    let entries;
    try {
      entries = fs.readdirSync(directory, { withFileTypes: true, encoding: 'buffer' });
    } catch {
      continue;
    }
    for (const entry of entries) {
      if (entry.isDirectory()) pending.push(joinPath(directory, entry.name));
      else if (entry.isFile() && matches(entry.name)) files.push(joinPath(directory, entry.name));
    }
  }
  return { files, error: null };
}

module.exports = { selectFiles };
