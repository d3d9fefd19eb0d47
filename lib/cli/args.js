'use strict';
// Command-line arguments of `tamble`, parsed with Node's own util.parseArgs.
// Every mistake becomes a UsageError with a one-line message; the caller
// prints it and exits with status 2.

const { parseArgs } = require('node:util');

const { escapePath } = require('../escape-path.js');

// The text-like web formats that servers pre-compress in practice. Already
// compressed formats (images, video, fonts in WOFF/WOFF2, archives) are left
// out: compressing them again only costs time. So are source maps: often the
// largest files of a build, and fetched only with developer tools open.
const DEFAULT_EXTENSIONS = Object.freeze([
  '.html',
  '.htm',
  '.css',
  '.js',
  '.mjs',
  '.cjs',
  '.json',
  '.svg',
  '.xml',
  '.txt',
  '.wasm',
  '.webmanifest',
  '.ico',
  '.ttf',
  '.otf',
]);

// showUsage: the mistake is best answered with the whole usage text.
class UsageError extends Error {
  constructor(message, { showUsage = false } = {}) {
    super(message);
    this.showUsage = showUsage;
  }
}

// The siblings' own suffixes: listing one would compress the previous run's
// siblings again on every run (app.js.br.gz, app.js.br.br, ...).
const SIBLING_EXTENSIONS = Object.freeze(['.br', '.gz', '.zst']);

const OPTIONS = {
  ext: { type: 'string', short: 'e', multiple: true },
  'no-brotli': { type: 'boolean' },
  'no-gzip': { type: 'boolean' },
  'no-split': { type: 'boolean' },
  zstd: { type: 'boolean' },
  incremental: { type: 'boolean' },
  'keep-larger': { type: 'boolean' },
  prune: { type: 'boolean' },
  cache: { type: 'string' },
  'cache-max-size': { type: 'string' },
  shard: { type: 'string' },
  quiet: { type: 'boolean', short: 'q' },
  json: { type: 'boolean' },
  help: { type: 'boolean', short: 'h' },
  version: { type: 'boolean', short: 'v' },
};

// Turns one --ext value ("html,.css, .js") into extensions with their dot.
// The engine compares "." + the text after a name's last dot byte for byte,
// so an entry with an inner dot (".tar.gz") or a slash could never match:
// those are refused here rather than silently selecting nothing.
function parseExtensions(values) {
  // A set keeps the first-seen order and stays linear for long lists.
  const extensions = new Set();
  for (const value of values) {
    for (const piece of value.split(',')) {
      const text = piece.trim();
      if (text === '') throw new UsageError(`--ext: empty extension in "${escapePath(value)}"`);
      const extension = text.startsWith('.') ? text : `.${text}`;
      if (extension.length === 1) throw new UsageError('--ext: "." alone is not an extension');
      if (extension.includes('/') || extension.includes('\0')) {
        throw new UsageError(`--ext: "${escapePath(text)}" is not a file extension`);
      }
      if (extension.indexOf('.', 1) !== -1) {
        throw new UsageError(
          `--ext: "${escapePath(text)}" can never match: an extension is the text after the last dot of a name`,
        );
      }
      if (SIBLING_EXTENSIONS.includes(extension)) {
        throw new UsageError(
          `--ext: "${text}" is the extension of the siblings themselves: every run would compress the last run's siblings again`,
        );
      }
      extensions.add(extension);
    }
  }
  return [...extensions];
}

const SIZE_UNITS = { '': 1, b: 1, k: 2 ** 10, m: 2 ** 20, g: 2 ** 30, t: 2 ** 40 };

// "1073741824", "512M", "1.5 GiB", "2g": a size in bytes (units of 1024).
function parseSize(text) {
  const match = /^\s*(\d+(?:\.\d+)?)\s*(?:([kmgt])(?:i?b)?|(b))?\s*$/i.exec(text);
  const bytes = match ? Math.floor(Number(match[1]) * SIZE_UNITS[(match[2] ?? match[3] ?? '').toLowerCase()]) : NaN;
  if (!Number.isSafeInteger(bytes)) {
    throw new UsageError(`--cache-max-size: "${text}" is not a size (bytes, or with K, M, G or T: 512M, 2G)`);
  }
  return bytes;
}

// "k/n" with 1 <= k <= n, as runTambler's shard key takes it.
function parseShard(text) {
  const match = /^([1-9]\d{0,8})\/([1-9]\d{0,8})$/.exec(text);
  if (!match || Number(match[1]) > Number(match[2])) {
    throw new UsageError(`--shard: "${text}" is not k/n with 1 <= k <= n (for instance 2/4)`);
  }
  return text;
}

function describeParseError(error) {
  const option = /--[\w-]+/.exec(error.message)?.[0] ?? /'(-\w)/.exec(error.message)?.[1];
  switch (error.code) {
    case 'ERR_PARSE_ARGS_UNKNOWN_OPTION':
      return `unknown option ${escapePath(option ?? error.message)}`;
    case 'ERR_PARSE_ARGS_INVALID_OPTION_VALUE':
      return /argument (missing|is ambiguous)/.test(error.message)
        ? `option ${option} needs a value`
        : `option ${option} takes no value`;
    default:
      return error.message;
  }
}

/**
 * Parses the arguments after `tamble`. Returns
 * `{ help, version, directory, extensions, brotli, gzip, zstd, incremental,
 * skipLarger, prune, cache, cacheMaxBytes, shard, splitBrotli, quiet, json }` (cache,
 * cacheMaxBytes and shard undefined unless given), or throws a UsageError.
 */
function parseCommandLine(argv) {
  let parsed;
  try {
    parsed = parseArgs({ args: argv, options: OPTIONS, allowPositionals: true, strict: true });
  } catch (error) {
    if (typeof error.code === 'string' && error.code.startsWith('ERR_PARSE_ARGS_')) {
      throw new UsageError(describeParseError(error));
    }
    throw error;
  }
  const { values, positionals } = parsed;
  if (values.help || values.version) {
    return { help: Boolean(values.help), version: Boolean(values.version) };
  }
  if (positionals.length > 1) {
    throw new UsageError(`expected one directory, got ${positionals.length}: ${positionals.map(escapePath).join(' ')}`);
  }
  if (positionals[0] === '') throw new UsageError('the directory must not be empty');
  const brotli = !values['no-brotli'];
  const gzip = !values['no-gzip'];
  if (!brotli && !gzip && !values.zstd) throw new UsageError('--no-brotli and --no-gzip together leave nothing to do');
  const extensions = values.ext ? parseExtensions(values.ext) : [...DEFAULT_EXTENSIONS];
  if (values.cache === '') throw new UsageError('--cache: the directory must not be empty');
  if (values['cache-max-size'] !== undefined && values.cache === undefined) {
    throw new UsageError('--cache-max-size limits the cache: give --cache <dir> as well');
  }
  const cacheMaxBytes = values['cache-max-size'] === undefined ? undefined : parseSize(values['cache-max-size']);
  const shard = values.shard === undefined ? undefined : parseShard(values.shard);
  // Required: a default of the current directory, run in a project root,
  // compresses all of node_modules.
  if (positionals.length === 0) throw new UsageError('the directory to compress is missing', { showUsage: true });
  return {
    help: false,
    version: false,
    directory: positionals[0],
    extensions,
    brotli,
    gzip,
    zstd: Boolean(values.zstd),
    incremental: Boolean(values.incremental),
    skipLarger: !values['keep-larger'],
    prune: Boolean(values.prune),
    cache: values.cache,
    cacheMaxBytes,
    shard,
    splitBrotli: !values['no-split'],
    quiet: Boolean(values.quiet),
    json: Boolean(values.json),
  };
}

function wrapList(words, width, indent) {
  const lines = [];
  let line = '';
  for (const word of words) {
    if (line && line.length + 1 + word.length > width) {
      lines.push(line);
      line = word;
    } else {
      line = line ? `${line} ${word}` : word;
    }
  }
  lines.push(line);
  return lines.join(`\n${indent}`);
}

const USAGE = `Usage: tamble <directory> [options]

Writes next to every listed file in directory a Brotli sibling (file.br,
quality 11) and a gzip sibling (file.gz, level 9), none that would not be
smaller than the file, then prints how much they save. Source files are never
modified.

Options:
  -e, --ext <list>  extensions to compress, comma-separated; may be repeated
                    ${wrapList(['(default:', ...DEFAULT_EXTENSIONS.slice(0, -1), `${DEFAULT_EXTENSIONS.at(-1)})`], 56, ' '.repeat(20))}
      --no-brotli   do not write .br siblings
      --no-gzip     do not write .gz siblings
      --no-split    encode every .br sibling whole, on one core (by default a
                    file over 1 MiB is cut into parts that several cores
                    encode into one stream: 0.2 to 0.4 % more bytes, a fraction
                    of the time)
      --zstd        also write .zst siblings (zstd level 19, 8 MiB window)
      --incremental skip files whose siblings were made from the same bytes
                    with the same settings (recorded in an extended attribute)
      --keep-larger also keep siblings that are not smaller than their file
      --prune       remove the .br, .gz and .zst siblings whose file is gone
                    (regular files only, of listed extensions, below directory)
      --cache <dir> keep every stream encoded in dir, and take a file's from
                    there when its bytes come again: no file is encoded twice
                    (dir is created private; trust it as the output itself)
      --cache-max-size <size>
                    keep at most this much in the cache, least recently used
                    removed first (default 1G; K, M, G, T: units of 1024)
      --shard <k/n> compress only shard k of n of the files, for n CI jobs
                    whose caches a last run merges (see the docs)
  -q, --quiet       print only errors
      --json        print the summary as one JSON document
  -h, --help        print this help
  -v, --version     print the version

Environment:
  TAMBLE_LOG             filter of the engine's log lines (default: info;
                         unless TAMBLE_LOG is set, --quiet and --json
                         use "off", the progress line "warn")
  TAMBLE_WORKER_THREADS  number of worker threads of the engine
  NO_COLOR               a non-empty value turns colours off

Exit status: 0 every file got its siblings, 1 a file failed or none matched,
2 a usage error.
`;

module.exports = { DEFAULT_EXTENSIONS, USAGE, UsageError, parseCommandLine };
