'use strict';
// The portable engine's log: the native engine's lines, filter and colours
// (TAMBLE_LOG and NO_COLOR, read once per process at the first run), written
// to standard output one whole line at a time.

const fs = require('node:fs');
const { performance } = require('node:perf_hooks');

const { errorValue, displayText } = require('./io-error.js');

const LEVELS = ['OFF', 'ERROR', 'WARN', 'INFO', 'DEBUG', 'TRACE'];
const LEVEL_TEXT = { ERROR: 'ERROR', WARN: ' WARN', INFO: ' INFO', DEBUG: 'DEBUG', TRACE: 'TRACE' };
const LEVEL_COLOUR = { ERROR: 31, WARN: 33, INFO: 32, DEBUG: 34, TRACE: 35 };
const LEVEL_ERROR =
  'error parsing level filter: expected one of "off", "error", "warn", "info", "debug", "trace", or a number 0-5';

const RUN_TARGET = 'orvel_tamble';
const COMPRESSOR_TARGET = 'orvel_tamble::compressor';
const CACHE_TARGET = 'orvel_tamble::cache';
const PORTABLE_TARGET = 'orvel_tamble::portable';

// A level's rank: 0 off .. 5 trace; undefined when the text is none.
function parseLevel(text) {
  if (text === '') return 1;
  const named = LEVELS.indexOf(text.toUpperCase());
  if (named >= 0) return named;
  const digits = text.startsWith('+') ? text.slice(1) : text;
  if (!/^[0-9]+$/.test(digits)) return undefined;
  const value = Number(digits);
  return value <= 5 ? value : undefined;
}

// Directives as the native filter reads them: `level`, `target`,
// `target=level`, `target[{field,...}]=level`; the most specific one that
// applies decides.
function parseFilter(text) {
  const directives = [];
  for (const piece of text.split(',')) {
    const sides = piece.split('=');
    if (sides.length > 2)
      throw new Error("invalid filter directive: too many '=' in filter directive, expected 0 or 1");
    if (sides.length === 1) {
      const level = parseLevel(piece);
      directives.push(
        level === undefined ? { target: piece, fields: [], level: 1 } : { target: null, fields: [], level },
      );
      continue;
    }
    const targetPart = sides[0].split('[{');
    if (targetPart.length > 2)
      throw new Error("invalid filter directive: too many '[{' in filter directive, expected 0 or 1");
    let fields = [];
    if (targetPart.length === 2) {
      let list = targetPart[1];
      if (!list.endsWith('}]')) throw new Error("invalid filter directive: expected fields list to end with '}]'");
      while (list.endsWith('}]')) list = list.slice(0, -2);
      fields = list.split(',').filter((f) => f !== '');
    }
    const level = parseLevel(sides[1]);
    if (level === undefined) throw new Error(LEVEL_ERROR);
    directives.push({ target: targetPart[0], fields, level });
  }
  // Most specific first; of equal keys the last one given wins.
  const kept = new Map();
  for (const d of directives) kept.set(`${d.target}\u0000${d.fields.join(',')}`, d);
  return [...kept.values()].sort((a, b) => {
    if ((a.target === null) !== (b.target === null)) return a.target === null ? 1 : -1;
    if (a.target !== null && a.target.length !== b.target.length) return b.target.length - a.target.length;
    return b.fields.length - a.fields.length;
  });
}

/** The text of `bytes` (a Buffer or string) between double quotes, as the native log escapes it. */
function debugString(bytes) {
  const buffer = typeof bytes === 'string' ? Buffer.from(bytes, 'utf8') : bytes;
  const text = new TextDecoder('utf-8', { fatal: false }).decode(buffer);
  let out = '"';
  for (const c of text) {
    if (c === '"') out += '\\"';
    else if (c === '\\') out += '\\\\';
    else if (c === '\t') out += '\\t';
    else if (c === '\n') out += '\\n';
    else if (c === '\r') out += '\\r';
    else if (/[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/u.test(c)) out += `\\u{${c.codePointAt(0).toString(16)}}`;
    else out += c;
  }
  return `${out}"`;
}

let settings = null;

function settingsOnce() {
  if (settings) return settings;
  const noColour = process.env.NO_COLOR;
  const value = process.env.TAMBLE_LOG;
  settings = {
    colour: !(noColour !== undefined && noColour !== ''),
    directives: [],
    stopOnFailure: process.env.TAMBLE_LOG_WRITE_ERRORS === 'stop',
  };
  if (value === undefined) {
    settings.directives = [{ target: null, fields: [], level: 3 }];
  } else {
    try {
      settings.directives = parseFilter(value);
    } catch (error) {
      // An unusable value silences logging rather than guessing what was meant.
      writeBestEffort(2, `Ignoring \`TAMBLE_LOG=${debugString(value)}\`: ${error.message}\n`);
    }
  }
  return settings;
}

function enabled(level, target, field) {
  const rank = LEVELS.indexOf(level);
  for (const d of settingsOnce().directives) {
    if (d.target !== null && !target.startsWith(d.target)) continue;
    if (field !== undefined && !d.fields.every((f) => f === field)) continue;
    return rank <= d.level;
  }
  return false;
}

// A descriptor that libuv made non-blocking (standard output a pipe, once
// process.stdout exists) refuses a write while its reader lags: wait, then
// write on.
const pause = new Int32Array(new SharedArrayBuffer(4));

function writeAll(fd, text) {
  const bytes = Buffer.from(text, 'utf8');
  for (let at = 0; at < bytes.length;) {
    try {
      at += fs.writeSync(fd, bytes, at);
    } catch (error) {
      if (error.code !== 'EAGAIN') throw error;
      Atomics.wait(pause, 0, 0, 1);
    }
  }
}

function writeBestEffort(fd, text) {
  try {
    writeAll(fd, text);
  } catch {
    // Nowhere left to tell.
  }
}

let stopped = false;

// A line to standard output, as the native sink writes it: one that cannot
// be written (a pipe whose reader has gone, a full disk) is lost with a
// diagnostic on standard error, or with TAMBLE_LOG_WRITE_ERRORS=stop ends
// the log for the process without one; a closed descriptor swallows all.
function writeLine(text) {
  if (stopped) return;
  try {
    writeAll(1, text);
  } catch (error) {
    if (settingsOnce().stopOnFailure) {
      stopped = true;
      return;
    }
    if (error.code === 'EBADF') return;
    writeBestEffort(
      2,
      `[tamble-log] Unable to write an event to the Writer for this Subscriber! Error: ${displayText(errorValue(error))}\n\n`,
    );
  }
}

function pad(n, width) {
  return String(n).padStart(width, '0');
}

function timestamp() {
  const micros = Math.floor((performance.timeOrigin + performance.now()) * 1000);
  const date = new Date(Math.floor(micros / 1000));
  const year = date.getUTCFullYear();
  return (
    `${year > 9999 ? `+${year}` : pad(year, 4)}-${pad(date.getUTCMonth() + 1, 2)}-${pad(date.getUTCDate(), 2)}` +
    `T${pad(date.getUTCHours(), 2)}:${pad(date.getUTCMinutes(), 2)}:${pad(date.getUTCSeconds(), 2)}.${pad(micros % 1000000, 6)}Z`
  );
}

/**
 * Writes one line, when the filter lets it through: `level` ('ERROR',
 * 'WARN', 'INFO'), `target`, the field (`message`, shown bare, or another
 * name shown as name=value) and, for a pass's lines, its span's
 * compression_type ("Brotli").
 */
function log(level, target, value, { field = 'message', span } = {}) {
  if (!enabled(level, target, field)) return;
  const { colour } = settingsOnce();
  const style = (code, text) => (colour ? `\u001b[${code}m${text}\u001b[0m` : text);
  let line = `${style(2, timestamp())} ${style(LEVEL_COLOUR[level], LEVEL_TEXT[level])} `;
  // The span is an INFO span of the compressor: shown only where INFO is.
  if (span !== undefined && enabled('INFO', COMPRESSOR_TARGET)) {
    line += `${style(1, 'compress')}${style(1, '{')}${style(3, 'compression_type')}${style(2, '=')}${span}${style(1, '}')}${style(2, ':')} `;
  }
  line += `${style(2, target)}${style(2, ':')} `;
  line += field === 'message' ? value : `${style(3, field)}${style(2, '=')}${value}`;
  writeLine(`${line}\n`);
}

module.exports = {
  log,
  enabled,
  debugString,
  writeBestEffort,
  RUN_TARGET,
  COMPRESSOR_TARGET,
  CACHE_TARGET,
  PORTABLE_TARGET,
};
