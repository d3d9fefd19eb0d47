'use strict';
// Checks one contender's output tree before any of its figures count: every
// listed file must be unchanged and have a .br and a .gz sibling that decode
// to exactly its bytes. Totals the sibling sizes and compares each .br with
// the reference bytes of Node's zlib, except where the contender splits a
// large file's stream: those it weighs against the reference's size.

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { sha1 } = require('./reference');

function readOrNull(file) {
  try {
    return fs.readFileSync(file);
  } catch {
    return null;
  }
}

function decodes(decode, encoded, expected) {
  if (encoded === null) return 'missing';
  try {
    return decode(encoded).equals(expected) ? null : 'decodes to other bytes';
  } catch (e) {
    return `does not decode (${e.code || e.message})`;
  }
}

// Whether a contender that keeps a sibling only where it pays (`keeps`:
// 'smaller', or { minRatio } for below that share of the source) may leave
// this one out: the reference encoding of the same algorithm and level
// tells whether it would have paid.
function mayLeaveOut(keeps, size, referenceBytes) {
  if (!keeps || referenceBytes == null) return false;
  if (keeps === 'smaller') return referenceBytes >= size;
  return referenceBytes / size >= keeps.minRatio;
}

// A split stream may be this much larger than the whole-file reference.
const SPLIT_ALLOWANCE = 1.005;

// `master` holds the pristine corpus; `work` the tree the contender ran on
// (or wrote). `referenceByRel` (optional) maps a relative path to its
// reference .br digest and sizes; `keeps` (optional) which siblings the
// contender may leave out by design; `splitAbove` (optional) the size above
// which the contender may cut a file's Brotli stream into parts: a .br
// there that is another stream than the reference's counts as split, and
// as over when it is more than SPLIT_ALLOWANCE times the reference's
// bytes; one that is the reference's was encoded whole.
// Returns totals and the first few failures.
function verifyTree(master, work, files, referenceByRel, keeps = null, splitAbove = null) {
  const result = {
    files: files.length,
    brBytes: 0,
    gzBytes: 0,
    failures: [],
    failureCount: 0,
    brMismatches: 0,
    firstBrMismatch: null,
    brSplit: 0,
    brSplitBytes: 0,
    brSplitReferenceBytes: 0,
    brSplitOver: 0,
    worstSplit: null,
    skipped: 0,
  };
  const fail = (text) => {
    result.failureCount++;
    if (result.failures.length < 10) result.failures.push(text);
  };
  for (const { rel } of files) {
    const original = fs.readFileSync(path.join(master, rel));
    const source = readOrNull(path.join(work, rel));
    if (source === null || !source.equals(original)) fail(`${rel}: source file changed or gone`);
    const br = readOrNull(path.join(work, `${rel}.br`));
    const gz = readOrNull(path.join(work, `${rel}.gz`));
    const ref = referenceByRel && referenceByRel.get(rel);
    for (const [ext, encoded, decode, refBytes] of [
      ['br', br, zlib.brotliDecompressSync, ref?.brBytes],
      ['gz', gz, zlib.gunzipSync, ref?.gzBytes],
    ]) {
      if (encoded === null && mayLeaveOut(keeps, original.length, refBytes)) {
        result.skipped++;
        continue;
      }
      const error = decodes(decode, encoded, original);
      if (error) fail(`${rel}.${ext}: ${error}`);
    }
    if (br) result.brBytes += br.length;
    if (gz) result.gzBytes += gz.length;
    if (br && ref && splitAbove !== null && original.length > splitAbove && sha1(br) !== ref.brSha) {
      result.brSplit++;
      result.brSplitBytes += br.length;
      result.brSplitReferenceBytes += ref.brBytes;
      const ratio = br.length / ref.brBytes;
      if (ratio > SPLIT_ALLOWANCE) result.brSplitOver++;
      if (!result.worstSplit || ratio > result.worstSplit.ratio) {
        result.worstSplit = { rel, bytes: br.length, referenceBytes: ref.brBytes, ratio };
      }
    } else if (br && ref && sha1(br) !== ref.brSha) {
      result.brMismatches++;
      if (!result.firstBrMismatch) result.firstBrMismatch = { rel, bytes: br.length, referenceBytes: ref.brBytes };
    }
  }
  result.ok = result.failureCount === 0;
  return result;
}

module.exports = { SPLIT_ALLOWANCE, verifyTree };
