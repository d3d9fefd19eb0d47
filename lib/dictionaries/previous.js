'use strict';
// The previous versions of a build's files, and what a run does with them:
// pairs each file with the versions whose names differ only in their hash,
// for runTambler's `dictionaries`; after the run, the manifest, and the
// build kept by content for the next one (the last `keep` builds, in
// `<cache>/dictionaries`: objects/<sha256> and one list of names per build).

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const { hashPattern, listFiles, pairByName } = require('./names.js');
const { MANIFEST_NAME, writeManifest } = require('./manifest.js');

const DEFAULT_KEEP = 3;
const STORE_NAME = 'dictionaries';

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// The kept builds of `store`, newest first: [{ name, files: { path: sha256 } }].
function keptBuilds(store) {
  let names;
  try {
    names = fs.readdirSync(path.join(store, 'builds')).filter((n) => n.endsWith('.json'));
  } catch {
    return [];
  }
  const builds = [];
  for (const name of names.sort().reverse()) {
    try {
      const list = JSON.parse(fs.readFileSync(path.join(store, 'builds', name), 'utf8'));
      builds.push({ name, files: list.files, patterns: list.patterns });
    } catch {
      // A list half-written by a process killed meanwhile: not a build.
    }
  }
  return builds;
}

// The run's plan: the listed files of `directory` and their pairs, against
// the files of `previousDir` (a previous output) or the builds kept in
// `store`. [{ file, dictionary }] with each dictionary once per file.
function planDictionaries({ directory, fileExtensions, previousDir, store, patterns = new Map() }) {
  const listed = (name) => fileExtensions.includes(path.extname(name)) && name !== MANIFEST_NAME;
  const files = listFiles(directory, listed);
  const previous = new Map(); // name -> [dictionary path]
  // The patterns the bundler gave for this build's names, then those kept
  // with earlier builds, then the rule for names.
  const known = new Map(patterns);
  if (previousDir !== undefined) {
    for (const name of listFiles(previousDir, listed)) previous.set(name, [path.join(previousDir, name)]);
  } else if (store !== undefined) {
    for (const build of keptBuilds(store)) {
      for (const [name, pattern] of Object.entries(build.patterns ?? {}))
        if (!known.has(name)) known.set(name, pattern);
      for (const [name, digest] of Object.entries(build.files)) {
        const object = path.join(store, 'objects', digest);
        if (!previous.has(name)) previous.set(name, []);
        if (!previous.get(name).includes(object) && fs.existsSync(object)) previous.get(name).push(object);
      }
    }
  }
  const patternOf = (name) => known.get(name) ?? hashPattern(name);
  const pairs = [];
  for (const { file, previous: old } of pairByName(files, [...previous.keys()], patternOf)) {
    for (const dictionary of previous.get(old)) pairs.push({ file, dictionary });
  }
  // The delta names this run may write (the kept objects are named by their
  // digest; a previous output's files are read for theirs).
  const digestOf = (dictionary) =>
    store !== undefined && previousDir === undefined ? path.basename(dictionary) : sha256(fs.readFileSync(dictionary));
  const deltaNames = pairs.flatMap(({ file, dictionary }) => {
    const stem = `${file}.${digestOf(dictionary)}`;
    return [`${stem}.dcb`, `${stem}.dcz`];
  });
  return { files, pairs, deltaNames, patternOf };
}

// Keeps the hashed files of this build in `store` (by content), then the
// last `keep` builds only, and the objects they name.
function keepBuild(store, directory, files, keep, patternOf) {
  const objects = path.join(store, 'objects');
  const builds = path.join(store, 'builds');
  fs.mkdirSync(objects, { recursive: true, mode: 0o700 });
  fs.mkdirSync(builds, { recursive: true, mode: 0o700 });
  const kept = {};
  const patterns = {};
  for (const file of files.filter((name) => patternOf(name) !== null)) {
    patterns[file] = patternOf(file);
    const bytes = fs.readFileSync(path.join(directory, file));
    const digest = sha256(bytes);
    kept[file] = digest;
    const object = path.join(objects, digest);
    if (fs.existsSync(object)) continue;
    const temporary = `${object}.${process.pid}.tmp`;
    fs.writeFileSync(temporary, bytes, { mode: 0o600 });
    fs.renameSync(temporary, object);
  }
  const newest = keptBuilds(store)[0];
  // A build that changed nothing is no new version of anything.
  if (!newest || JSON.stringify(newest.files) !== JSON.stringify(kept)) {
    const name = `${String(Date.now()).padStart(15, '0')}-${process.pid}.json`;
    fs.writeFileSync(path.join(builds, `${name}.tmp`), JSON.stringify({ files: kept, patterns }));
    fs.renameSync(path.join(builds, `${name}.tmp`), path.join(builds, name));
  }
  const all = keptBuilds(store);
  for (const old of all.slice(keep)) fs.rmSync(path.join(builds, old.name), { force: true });
  const named = new Set(all.slice(0, keep).flatMap((build) => Object.values(build.files)));
  for (const object of fs.readdirSync(objects)) {
    if (!named.has(object)) fs.rmSync(path.join(objects, object), { force: true });
  }
}

// After the run: the manifest beside the output (or at `manifest`), naming
// the deltas of the plan's pairs that stand there, and, with a store, this
// build kept for the next. Returns the manifest's path
// and how many deltas the output holds, and their bytes.
function finishDictionaries({
  directory,
  files,
  deltaNames,
  patternOf = hashPattern,
  store,
  keep = DEFAULT_KEEP,
  base = '/',
  manifest,
}) {
  // Only the deltas of this run's pairs: one left from an earlier run may
  // have been made from other bytes under the same name.
  const deltaFiles = deltaNames.filter((name) => fs.existsSync(path.join(directory, name)));
  const written = writeManifest(directory, files, { base, deltaFiles, to: manifest, patternOf });
  if (store !== undefined) keepBuild(store, directory, files, keep, patternOf);
  const bytes = deltaFiles.reduce((sum, name) => sum + fs.statSync(path.join(directory, name)).size, 0);
  return { manifest: written, deltas: deltaFiles.length, bytes };
}

// The plan with only the pairs (and delta names) whose file is among
// `paths` (runTambler's: the files an include or exclude left).
function keepListed(plan, paths) {
  const listed = new Set(paths);
  // "<file>.<64 hex digits>.dcb": the file is all but the last 69 characters.
  const deltaNames = plan.deltaNames.filter((name) => listed.has(name.slice(0, -69)));
  return { ...plan, pairs: plan.pairs.filter((pair) => listed.has(pair.file)), deltaNames };
}

module.exports = { DEFAULT_KEEP, STORE_NAME, planDictionaries, finishDictionaries, keepListed, keptBuilds };
