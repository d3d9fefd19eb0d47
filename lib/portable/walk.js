'use strict';
// One pass's walk of the tree: the selected regular files with their sizes
// (links are never followed below the root), the directories that could
// not be listed, the paths left out for want of permission, and with an
// orphan suffix the siblings of that format whose file is gone.

const fs = require('node:fs');

const SLASH = 0x2f;
const DOT = 0x2e;
const utf8 = new TextDecoder('utf-8', { fatal: true });

function isUtf8(bytes) {
  try {
    utf8.decode(bytes);
    return true;
  } catch {
    return false;
  }
}

// Whether `name` (a Buffer) has an extension in `extensions`: the part after
// its last dot, which may not be its first character.
function hasWantedExtension(name, extensions) {
  const dot = name.lastIndexOf(DOT);
  if (dot <= 0) return false;
  const ext = name.subarray(dot + 1);
  if (!isUtf8(ext)) return false;
  const text = `.${ext.toString('utf8')}`;
  return extensions.includes(text);
}

// The last component of a path as a plain name, or null ("..", ".").
function lastComponent(text) {
  let p = text;
  for (;;) {
    while (p.length > 1 && p.endsWith('/')) p = p.slice(0, -1);
    if (p.length >= 2 && p.endsWith('/.')) {
      p = p.slice(0, -1);
      continue;
    }
    break;
  }
  const name = p.slice(p.lastIndexOf('/') + 1);
  return name === '.' || name === '..' || name === '' ? null : name;
}

const SILENT = new Set(['ENOENT', 'ENOTDIR', 'ELOOP']);
// Left out, and named to an observer: what the walk may not read, and a
// path that would reach PATH_MAX.
const DENIED = new Set(['EACCES', 'EPERM', 'ENAMETOOLONG']);
const PATH_MAX = 4096;
const TOO_LONG = Object.assign(new Error('File name too long'), { code: 'ENAMETOOLONG' });

function join(directory, name) {
  return Buffer.concat([directory, Buffer.from([SLASH]), name]);
}

/**
 * Walks `root` (a string). Resolves to `{ files: [{ path, size, belowRoot }],
 * errors: [{ path, error }], skipped: [{ path, error, directory }],
 * orphans: [path] }`, every path a Buffer of its bytes.
 */
async function walk(root, extensions, orphanSuffix) {
  const found = { files: [], errors: [], skipped: [], orphans: [] };
  const rootBytes = Buffer.from(root, 'utf8');
  let st;
  try {
    st = await fs.promises.stat(rootBytes);
  } catch (error) {
    if (DENIED.has(error.code)) found.skipped.push({ path: rootBytes, error, directory: true });
    else if (!SILENT.has(error.code)) found.errors.push({ path: rootBytes, error });
    return found;
  }
  if (!st.isDirectory()) {
    const name = lastComponent(root);
    if (st.isFile() && name !== null && hasWantedExtension(Buffer.from(name, 'utf8'), extensions)) {
      // A root that is a link is followed: the file it leads to is read,
      // and the sibling takes the root's own name.
      const source = await fs.promises.realpath(rootBytes, { encoding: 'buffer' }).catch(() => rootBytes);
      found.files.push({
        path: rootBytes,
        source,
        size: st.size,
        belowRoot: rootBytes.length - Buffer.byteLength(name),
      });
    }
    return found;
  }
  const base =
    rootBytes.length > 0 && rootBytes[rootBytes.length - 1] === SLASH ? rootBytes.subarray(0, -1) : rootBytes;
  const belowRoot = base.length + 1;
  const suffix = orphanSuffix ? Buffer.from(orphanSuffix) : null;

  const failed = (path, error, directory) => {
    if (DENIED.has(error.code)) found.skipped.push({ path, error, directory });
    else if (!SILENT.has(error.code)) found.errors.push({ path, error });
  };

  // Depth first, pre-order, in the order the directory lists its entries:
  // each directory's entries (subdirectories and the sizes of its listed
  // files) are asked for all at once, and what they give is taken in order.
  // Resolves to the steps that record it, in that order.
  const visit = async (directory, shown, ancestors) => {
    let entries;
    try {
      const dirSt = await fs.promises.stat(directory);
      const id = `${dirSt.dev}:${dirSt.ino}`;
      if (ancestors.has(id)) return []; // a bind-mount loop
      ancestors = new Set(ancestors).add(id);
      entries = await fs.promises.readdir(directory, { withFileTypes: true, encoding: 'buffer' });
    } catch (error) {
      return [() => failed(shown, error, true)];
    }
    const names = suffix ? new Set(entries.map((e) => e.name.toString('latin1'))) : null;
    const steps = entries.map((entry) => {
      const path = join(shown, entry.name);
      const listed = entry.isFile() && hasWantedExtension(entry.name, extensions);
      if (path.length >= PATH_MAX && (entry.isDirectory() || listed)) {
        return [() => failed(path, TOO_LONG, entry.isDirectory())];
      }
      if (entry.isDirectory()) return visit(path, path, ancestors);
      if (!entry.isFile()) return [];
      const orphan =
        suffix !== null &&
        entry.name.length > suffix.length &&
        entry.name.subarray(-suffix.length).equals(suffix) &&
        hasWantedExtension(entry.name.subarray(0, -suffix.length), extensions) &&
        !names.has(entry.name.subarray(0, -suffix.length).toString('latin1'));
      const orphanStep = orphan ? [() => found.orphans.push(path)] : [];
      if (!listed) return orphanStep;
      return fs.promises.lstat(path).then(
        (fileSt) => [
          ...(fileSt.isFile() ? [() => found.files.push({ path, size: fileSt.size, belowRoot })] : []),
          ...orphanStep,
        ],
        (error) => [() => failed(path, error, false), ...orphanStep],
      );
    });
    return (await Promise.all(steps)).flat();
  };
  for (const step of await visit(base.length === 0 ? Buffer.from('/') : base, base, new Set())) step();
  return found;
}

/**
 * Removes an orphan after checking once more that it is a regular file whose
 * file is gone and, with `keptSince` (ms since the epoch), that it was
 * neither modified nor changed at or after that time; whether it went.
 */
function removeOrphan(path, suffixLength, keptSince) {
  const st = fs.lstatSync(path);
  if (!st.isFile()) return false;
  if (keptSince !== undefined && Math.floor(Math.max(st.mtimeMs, st.ctimeMs)) >= keptSince) return false;
  try {
    fs.lstatSync(path.subarray(0, path.length - suffixLength));
    return false;
  } catch (error) {
    if (error.code !== 'ENOENT') throw error;
  }
  fs.unlinkSync(path);
  return true;
}

module.exports = { walk, removeOrphan, hasWantedExtension };
