'use strict';
// The one way the command and the plugins print a path. A name is bytes
// from the disk: it may move the cursor, set a terminal's title, reorder
// the text around it (U+202E) or not be UTF-8 at all. Each such byte is
// written as \xNN and a backslash as \\, so that what is printed is plain
// text and still names exactly one file; unescapePath gives the bytes back.

// Code points written as their bytes: controls (C0, DEL, C1), format
// characters (the bidirectional controls, zero-width ones, the BOM, tags)
// and the line and paragraph separators.
const HIDDEN = /^[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]$/u;

function hex(byte) {
  return `\\x${byte.toString(16).padStart(2, '0')}`;
}

function continuation(byte) {
  return byte !== undefined && byte >= 0x80 && byte <= 0xbf;
}

// The length of the well-formed UTF-8 sequence at bytes[i] (no overlong
// forms, surrogates or code points past U+10FFFF); 0 when there is none.
function sequenceLength(bytes, i) {
  const b = bytes[i];
  const second = bytes[i + 1];
  if (b >= 0xc2 && b <= 0xdf) return continuation(second) ? 2 : 0;
  if (b >= 0xe0 && b <= 0xef) {
    const low = b === 0xe0 ? 0xa0 : 0x80;
    const high = b === 0xed ? 0x9f : 0xbf;
    return second >= low && second <= high && continuation(bytes[i + 2]) ? 3 : 0;
  }
  if (b >= 0xf0 && b <= 0xf4) {
    const low = b === 0xf0 ? 0x90 : 0x80;
    const high = b === 0xf4 ? 0x8f : 0xbf;
    return second >= low && second <= high && continuation(bytes[i + 2]) && continuation(bytes[i + 3]) ? 4 : 0;
  }
  return 0;
}

/**
 * A path (a Buffer of its bytes, or a string, taken as UTF-8) as printable
 * text: `\` as `\\`; every byte that is not part of well-formed UTF-8, and
 * every byte of a control, format or separator code point, as `\xNN`
 * (lower-case hex); everything else as it is.
 */
function escapePath(path) {
  const bytes = typeof path === 'string' ? Buffer.from(path, 'utf8') : path;
  let text = '';
  for (let i = 0; i < bytes.length;) {
    const b = bytes[i];
    if (b < 0x80) {
      if (b === 0x5c) text += '\\\\';
      else if (b < 0x20 || b === 0x7f) text += hex(b);
      else text += String.fromCharCode(b);
      i += 1;
      continue;
    }
    const length = sequenceLength(bytes, i);
    if (length === 0) {
      text += hex(b);
      i += 1;
      continue;
    }
    const char = bytes.toString('utf8', i, i + length);
    if (HIDDEN.test(char)) for (let k = i; k < i + length; k += 1) text += hex(bytes[k]);
    else text += char;
    i += length;
  }
  return text;
}

/** The bytes that escapePath's text stands for. */
function unescapePath(text) {
  const parts = [];
  let plain = '';
  for (let i = 0; i < text.length; i += 1) {
    if (text[i] !== '\\') {
      plain += text[i];
      continue;
    }
    parts.push(Buffer.from(plain, 'utf8'));
    plain = '';
    if (text[i + 1] === '\\') {
      parts.push(Buffer.from([0x5c]));
      i += 1;
    } else if (text[i + 1] === 'x' && /^[0-9a-f]{2}$/.test(text.slice(i + 2, i + 4))) {
      parts.push(Buffer.from([parseInt(text.slice(i + 2, i + 4), 16)]));
      i += 3;
    } else {
      throw new SyntaxError(`not an escaped path: a lone backslash at ${i}`);
    }
  }
  parts.push(Buffer.from(plain, 'utf8'));
  return Buffer.concat(parts);
}

/**
 * The bytes of `path` below `root` (both Buffers), without the slashes
 * between them; `path` itself when it is not below it.
 */
function bytesBelow(path, root) {
  if (root.length === 0 || path.length <= root.length || !path.subarray(0, root.length).equals(root)) return path;
  let start = root.length;
  if (root.length > 0 && root[root.length - 1] !== 0x2f && path[start] !== 0x2f) return path;
  while (path[start] === 0x2f) start += 1;
  return start === path.length ? path : path.subarray(start);
}

module.exports = { escapePath, unescapePath, bytesBelow };
