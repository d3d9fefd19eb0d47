'use strict';
// Patterns to runTambler's `paths`: the files below a directory, as the
// engine's walk meets them, kept where a caller's own patterns say so. The
// command matches picomatch globs, the Vite plugin Vite's createFilter and
// the webpack plugin webpack's ModuleFilenameHelpers.matchObject; each is a
// function of the path below the directory ('assets/app.js'). The engine
// still walks and opens every file itself: the list only chooses among the
// files it finds.

const fs = require('node:fs');
const path = require('node:path');

/**
 * The paths below `directory` ('/'-joined) of its regular files, links
 * neither followed nor listed, directories that cannot be read left out (the
 * engine reports them); for a `directory` that is a file, its name. A name
 * that is not UTF-8 is never listed: it cannot be spelled in a string.
 */
function listFiles(directory) {
  let stat;
  try {
    stat = fs.statSync(directory);
  } catch {
    return [];
  }
  if (stat.isFile()) return [path.basename(directory)];
  return walkFiles(directory);
}

/**
 * The regular files below the directory `directory` as listFiles lists
 * them (none when it cannot be read, or is no directory), in the order the
 * directories list them.
 */
function walkFiles(directory) {
  const files = [];
  // By hand: readdir's `recursive` is newer than the Node.js 18 we support,
  // and would follow no fewer links than it must.
  const walk = (relative) => {
    let entries;
    try {
      entries = fs.readdirSync(relative === '' ? directory : path.join(directory, relative), {
        withFileTypes: true,
        encoding: 'buffer',
      });
    } catch {
      return;
    }
    for (const entry of entries) {
      const text = entry.name.toString('utf8');
      if (!Buffer.from(text, 'utf8').equals(entry.name)) continue;
      const name = relative === '' ? text : `${relative}/${text}`;
      if (entry.isDirectory()) walk(name);
      else if (entry.isFile()) files.push(name);
    }
  };
  walk('');
  return files;
}

/** The paths of listFiles(directory) for which `matches(path)` is true. */
function selectPaths(directory, matches) {
  return listFiles(directory).filter((file) => matches(file));
}

/**
 * The command's `--include` / `--exclude` globs (picomatch's syntax, dot
 * files matched like others) as one function of a path: kept when it
 * matches an include (any path when none is given) and no exclude. A glob
 * without a slash matches a file's name at any depth (`*.map`), one with a
 * slash the whole path below the directory (`vendor/**`). Null when neither
 * is given.
 */
function globMatcher(includes = [], excludes = []) {
  if (includes.length === 0 && excludes.length === 0) return null;
  const included = includes.length > 0 ? anyGlob(includes) : () => true;
  const excluded = excludes.length > 0 ? anyGlob(excludes) : () => false;
  return (file) => included(file) && !excluded(file);
}

// Whether a path matches one of `globs`. picomatch's `basename` would
// match every glob against the name alone, 'vendor/**' too: only those
// without a slash are.
function anyGlob(globs) {
  const picomatch = require('picomatch');
  const named = globs.filter((glob) => !glob.includes('/'));
  const pathed = globs.filter((glob) => glob.includes('/'));
  const byName = named.length > 0 ? picomatch(named, { dot: true, basename: true }) : () => false;
  const byPath = pathed.length > 0 ? picomatch(pathed, { dot: true }) : () => false;
  return (file) => byName(file) || byPath(file);
}

/** Throws a message naming `flag` for a glob that picomatch refuses. */
function checkGlob(glob, flag) {
  if (glob === '') throw new Error(`${flag}: the pattern must not be empty`);
  try {
    require('picomatch').makeRe(glob, { strictBrackets: true });
  } catch (error) {
    throw new Error(`${flag}: "${glob}" is not a glob: ${error.message}`);
  }
}

module.exports = { listFiles, walkFiles, selectPaths, globMatcher, checkGlob };
