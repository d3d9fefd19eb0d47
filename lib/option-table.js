'use strict';
// Every option of runTambler, the `tamble` command and the bundler plugins,
// once. The command's parser, its help and the options it passes on, and the
// plugins' checks and defaults are all read from OPTION_TABLE; a test holds
// it against index.d.ts, plugin-options.d.ts and docs/api.md.
//
// One row per option: runTambler's required keys, then its opt-in keys in
// the order it reads them (a new key goes last), then the command's own
// switches. The command's help lists them in this order (but `helpAfter`);
// the plugins check the required ones, then the switches, then the rest.
//   key        runTambler's key; with `commandOnly`, no key of runTambler
//              but the name of the command's own switch (under which
//              parseCommandLine returns it) or of the plugins' own option
//   type       its type in index.d.ts
//   required   runTambler throws without it
//   command    the `tamble` command's flag: `flag`, `short`, `value` (the
//              placeholder of a flag that takes one; none: a switch that
//              turns `default` around), `multiple`, `help` (its lines),
//              `default`, `parse(text, values)` (the value or a UsageError;
//              `values`: the options parsed before it), `helpAfter` (listed
//              after that flag instead of in table order); or `set()`: the
//              value the command passes itself
//   plugin     the plugins' option: `name` (default `key`), `type` (in
//              plugin-options.d.ts, default `type`), `default`,
//              `check(value)` (a message, or null when right; a switch is
//              checked to be a boolean), `normalize(value)` (the value
//              passed on, when not the one given); or `set()`: the value they pass
//              themselves
// A new boolean option is one row here (and its key in the engine).

const os = require('node:os');

const { escapePath } = require('./escape-path.js');
const { SUFFIXES, formatNamed } = require('./formats.js');
const { checkGlob } = require('./select-paths.js');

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
const SIBLING_EXTENSIONS = Object.freeze(Object.values(SUFFIXES));

// One extension ("html" or ".html") with its dot, or what is wrong with it.
// The engine compares "." + the text after a name's last dot byte for byte,
// so an entry with an inner dot (".tar.gz") or a slash could never match:
// those are refused rather than silently selecting nothing.
function extensionOf(text) {
  const extension = text.startsWith('.') ? text : `.${text}`;
  if (extension.length === 1) return { problem: '"." alone is not an extension' };
  if (extension.includes('/') || extension.includes('\0')) {
    return { problem: `"${escapePath(text)}" is not a file extension` };
  }
  if (extension.indexOf('.', 1) !== -1) {
    return {
      problem: `"${escapePath(text)}" can never match: an extension is the text after the last dot of a name`,
    };
  }
  if (SIBLING_EXTENSIONS.includes(extension)) {
    return {
      problem: `"${escapePath(text)}" is the extension of the siblings themselves: every run would compress the last run's siblings again`,
    };
  }
  return { extension };
}

// Turns the --ext values ("html,.css, .js") into extensions with their dot.
function parseExtensions(values) {
  // A set keeps the first-seen order and stays linear for long lists.
  const extensions = new Set();
  for (const value of values) {
    for (const piece of value.split(',')) {
      const text = piece.trim();
      if (text === '') throw new UsageError(`--ext: empty extension in "${escapePath(value)}"`);
      const { extension, problem } = extensionOf(text);
      if (problem) throw new UsageError(`--ext: ${problem}`);
      extensions.add(extension);
    }
  }
  return [...extensions];
}

// The plugins' `extensions`: the same names, one an entry, the dot optional.
function pluginExtensionsProblem(value) {
  if (!Array.isArray(value) || !value.every((e) => typeof e === 'string' && e !== '')) {
    return "\"extensions\" must be an array of extensions, like ['.js', 'css']";
  }
  const problem = value.map((e) => extensionOf(e).problem).find(Boolean);
  return problem ? `"extensions": ${problem}` : null;
}

const SIZE_UNITS = { '': 1, b: 1, k: 2 ** 10, m: 2 ** 20, g: 2 ** 30, t: 2 ** 40 };

// "1073741824", "512M", "1.5 GiB", "2g": a size in bytes (units of 1024),
// for the flag `flag`.
function parseSize(text, flag) {
  const match = /^\s*(\d+(?:\.\d+)?)\s*(?:([kmgt])(?:i?b)?|(b))?\s*$/i.exec(text);
  const bytes = match ? Math.floor(Number(match[1]) * SIZE_UNITS[(match[2] ?? match[3] ?? '').toLowerCase()]) : NaN;
  if (!Number.isSafeInteger(bytes)) {
    throw new UsageError(`${flag}: "${text}" is not a size (bytes, or with K, M, G or T: 512M, 2G)`);
  }
  return bytes;
}

// "0.8": a ratio r with 0 < r <= 1, as runTambler's minRatio takes it.
function parseRatio(text) {
  const ratio = /^\s*(?:\d+(?:\.\d*)?|\.\d+)\s*$/.test(text) ? Number(text) : NaN;
  if (!(ratio > 0 && ratio <= 1)) {
    throw new UsageError(`--min-ratio: "${text}" is not a ratio r with 0 < r <= 1 (for instance 0.8)`);
  }
  return ratio;
}

// The command's globs, each checked by picomatch.
function parseGlobs(texts, flag) {
  for (const text of texts) {
    try {
      checkGlob(text, flag);
    } catch (error) {
      throw new UsageError(error.message);
    }
  }
  return [...texts];
}

const isPattern = (value) =>
  typeof value === 'string' ||
  value instanceof RegExp ||
  (Array.isArray(value) && value.every((v) => typeof v === 'string' || v instanceof RegExp));
// The plugins' include, exclude and test: strings, regular expressions or
// arrays of them, matched as each bundler matches them.
const patternCheck = (name) => (value) =>
  value === undefined || isPattern(value)
    ? null
    : `"${name}" must be a string, a regular expression or an array of them`;

const SHARD = /^([1-9]\d{0,8})\/([1-9]\d{0,8})$/;

function shardInRange(text) {
  const [k, n] = text.split('/').map(Number);
  return k <= n;
}

const MAX_CPUS = 1024;

// A whole number from 1 to 1024, as runTambler's cpus key takes it.
function parseCpus(text) {
  if (!/^[1-9]\d{0,3}$/.test(text) || Number(text) > MAX_CPUS) {
    throw new UsageError(`--cpus: "${text}" is not a whole number from 1 to ${MAX_CPUS}`);
  }
  return Number(text);
}

// "k/n" with 1 <= k <= n, as runTambler's shard key takes it.
function parseShard(text) {
  if (!SHARD.test(text) || !shardInRange(text)) {
    throw new UsageError(`--shard: "${text}" is not k/n with 1 <= k <= n (for instance 2/4)`);
  }
  return text;
}

// Words joined into lines of at most `width` characters.
function wrapList(words, width) {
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
  return lines;
}

const HELP_COLUMN = 20;

const OPTION_TABLE = Object.freeze([
  {
    key: 'fileExtensions',
    type: 'readonly string[]',
    required: true,
    command: {
      flag: 'ext',
      short: 'e',
      value: '<list>',
      multiple: true,
      help: [
        'extensions to compress, comma-separated; may be repeated',
        ...wrapList(['(default:', ...DEFAULT_EXTENSIONS.slice(0, -1), `${DEFAULT_EXTENSIONS.at(-1)})`], 56),
      ],
      default: DEFAULT_EXTENSIONS,
      parse: (texts) => parseExtensions(texts),
    },
    plugin: {
      name: 'extensions',
      default: DEFAULT_EXTENSIONS,
      check: pluginExtensionsProblem,
      // Each with its dot, once.
      normalize: (value) => [...new Set(value.map((e) => extensionOf(e).extension))],
    },
  },
  {
    key: 'batchSize',
    type: 'number',
    required: true,
    // Required by runTambler, without effect: the engine keeps twice the
    // available CPUs of files in flight.
    command: { set: () => os.availableParallelism() * 2 },
    plugin: { set: () => os.availableParallelism() },
  },
  // The command and the plugins pass their own.
  { key: 'onProgress', type: '(progress: TamblerProgress) => void' },
  {
    key: 'brotli',
    type: 'boolean',
    required: true,
    command: { flag: 'no-brotli', help: ['do not write .br siblings'], default: true },
    plugin: { default: true },
  },
  {
    key: 'gzip',
    type: 'boolean',
    required: true,
    command: { flag: 'no-gzip', help: ['do not write .gz siblings'], default: true },
    plugin: { default: true },
  },
  {
    key: 'zstd',
    type: 'boolean',
    command: {
      flag: 'zstd',
      help: [
        `also write .zst siblings (zstd level ${formatNamed('zstd').level}, ${2 ** (formatNamed('zstd').windowLog - 20)} MiB window)`,
      ],
      default: false,
    },
    plugin: { default: false },
  },
  {
    key: 'incremental',
    type: 'boolean',
    command: {
      flag: 'incremental',
      help: [
        'skip files whose siblings were made from the same bytes',
        'with the same settings (recorded in an extended attribute)',
      ],
      default: false,
    },
    plugin: { default: false },
  },
  {
    key: 'skipLarger',
    type: 'boolean',
    // On unless --keep-larger: a server would send a larger sibling.
    command: {
      flag: 'keep-larger',
      help: ['also keep siblings that are not smaller than their file'],
      default: true,
    },
    plugin: { default: true },
  },
  {
    key: 'removeOrphans',
    type: 'boolean',
    command: {
      flag: 'prune',
      help: [
        'remove the .br, .gz and .zst siblings whose file is gone',
        '(regular files only, of listed extensions, below directory)',
      ],
      default: false,
    },
    // Stale siblings of chunks gone in a watch rebuild; never a file the
    // bundler emitted (see emittedOrphans).
    plugin: { default: true },
  },
  {
    key: 'cache',
    type: 'string',
    command: {
      flag: 'cache',
      value: '<dir>',
      help: [
        "keep every stream encoded in dir, and take a file's from",
        'there when its bytes come again: no file is encoded twice',
        '(dir is created private; trust it as the output itself)',
      ],
      parse(text) {
        if (text === '') throw new UsageError('--cache: the directory must not be empty');
        return text;
      },
    },
    // Resolved against the bundler's root by withCache once it is known.
    plugin: {
      type: 'false | string',
      check: (value) =>
        value === undefined || value === false || (typeof value === 'string' && value !== '' && !value.includes('\0'))
          ? null
          : '"cache" must be false or a directory',
    },
  },
  {
    key: 'cacheMaxBytes',
    type: 'number',
    command: {
      flag: 'cache-max-size',
      value: '<size>',
      help: [
        'keep at most this much in the cache, least recently used',
        'removed first (default 1G; K, M, G, T: units of 1024)',
      ],
      parse(text, values) {
        if (values.cache === undefined) {
          throw new UsageError('--cache-max-size limits the cache: give --cache <dir> as well');
        }
        return parseSize(text, '--cache-max-size');
      },
    },
    plugin: {
      check: (value) =>
        value === undefined || (Number.isSafeInteger(value) && value >= 0)
          ? null
          : '"cacheMaxBytes" must be a whole number of bytes',
    },
  },
  {
    key: 'shard',
    type: 'string',
    command: {
      flag: 'shard',
      value: '<k/n>',
      help: ['compress only shard k of n of the files, for n CI jobs', 'whose caches a last run merges (see the docs)'],
      parse: parseShard,
    },
    plugin: {
      check: (value) =>
        value === undefined || (typeof value === 'string' && SHARD.test(value) && shardInRange(value))
          ? null
          : '"shard" must be "k/n" with 1 <= k <= n, like "2/4"',
    },
  },
  {
    key: 'splitBrotli',
    type: 'boolean',
    // On unless --no-split: a large file on every core.
    command: {
      flag: 'no-split',
      help: [
        'encode every .br sibling whole, on one core (by default a',
        'file that would end the run late is cut into parts that',
        'several cores encode into one stream: at most 0.4 % more',
        'bytes, a fraction of the time)',
      ],
      default: true,
      // With the other switches of the formats.
      helpAfter: 'no-gzip',
    },
    plugin: { default: true },
  },
  // Pairs of a file and its previous version. The plugins make them from
  // the builds they keep in the cache (`dictionaries`: true, or how many
  // builds), the command from a previous output (`--dictionaries <dir>`,
  // its own row below).
  {
    key: 'dictionaries',
    type: 'ReadonlyArray<{ file: string; dictionary: string }>',
    plugin: {
      type: 'boolean | number',
      default: false,
      check: (value) =>
        typeof value === 'boolean' || (Number.isSafeInteger(value) && value >= 1)
          ? null
          : '"dictionaries" must be a boolean or a number of builds of at least 1',
    },
  },
  {
    key: 'previousOutput',
    commandOnly: true,
    command: {
      flag: 'dictionaries',
      value: '<dir>',
      help: [
        'also write dictionary deltas (.dcb, with --zstd .dcz) of',
        'each file against its version in dir, a previous output,',
        'and the manifest tamble-dictionaries.json for the server',
      ],
      parse(text) {
        if (text === '') throw new UsageError('--dictionaries: the directory must not be empty');
        return text;
      },
    },
  },
  {
    key: 'dictionaryBuilds',
    commandOnly: true,
    command: {
      flag: 'dictionary-builds',
      value: '<n>',
      help: [
        'as --dictionaries, against the last n outputs kept in the',
        'cache (each run keeps its own there for the next)',
      ],
      parse(text, values) {
        if (values.cache === undefined) {
          throw new UsageError('--dictionary-builds keeps the builds in the cache: give --cache <dir> as well');
        }
        if (values.previousOutput !== undefined) {
          throw new UsageError('--dictionary-builds and --dictionaries: give one of them');
        }
        if (!/^[1-9][0-9]{0,5}$/.test(text))
          throw new UsageError('--dictionary-builds: not a number of builds of at least 1');
        return Number(text);
      },
    },
  },
  {
    key: 'manifest',
    commandOnly: true,
    type: 'string',
    command: {
      flag: 'manifest',
      value: '<file>',
      help: ['write the manifest of the deltas there, not into directory'],
      parse(text, values) {
        if (values.previousOutput === undefined && values.dictionaryBuilds === undefined) {
          throw new UsageError(
            '--manifest names the manifest of the deltas: give --dictionaries or --dictionary-builds as well',
          );
        }
        if (text === '') throw new UsageError('--manifest: the file must not be empty');
        return text;
      },
    },
    // Resolved against the bundler's root by withCache.
    plugin: {
      check: (value) =>
        value === undefined || (typeof value === 'string' && value !== '' && !value.includes('\0'))
          ? null
          : '"manifest" must be a file name',
    },
  },
  {
    key: 'threshold',
    type: 'number',
    command: {
      flag: 'threshold',
      value: '<size>',
      help: [
        'compress only files of at least this size, and remove the',
        'siblings of smaller ones (default 0; K, M, G, T: units of',
        '1024)',
      ],
      parse: (text) => parseSize(text, '--threshold'),
    },
    plugin: {
      check: (value) =>
        value === undefined || (Number.isSafeInteger(value) && value >= 0)
          ? null
          : '"threshold" must be a whole number of bytes',
    },
  },
  {
    key: 'minRatio',
    type: 'number',
    command: {
      flag: 'min-ratio',
      value: '<r>',
      help: ["keep only siblings of at most r times their file's size", '(0 < r <= 1; for instance 0.8)'],
      parse: parseRatio,
    },
    plugin: {
      check: (value) =>
        value === undefined || (typeof value === 'number' && value > 0 && value <= 1)
          ? null
          : '"minRatio" must be a number r with 0 < r <= 1',
    },
  },
  // Built by the command and the plugins from their include and exclude.
  { key: 'paths', type: 'readonly string[]' },
  // The plugins pass their build's start.
  { key: 'keepOrphansSince', type: 'number' },
  {
    key: 'include',
    commandOnly: true,
    type: 'PathPattern',
    command: {
      flag: 'include',
      value: '<glob>',
      multiple: true,
      help: [
        'compress only files that match a glob (picomatch; without a',
        'slash it matches a name at any depth); may be repeated',
      ],
      parse: (texts) => parseGlobs(texts, '--include'),
    },
    plugin: { check: patternCheck('include') },
  },
  {
    key: 'exclude',
    commandOnly: true,
    type: 'PathPattern',
    command: {
      flag: 'exclude',
      value: '<glob>',
      multiple: true,
      help: ["leave out files that match a glob ('*.map', 'vendor/**');", 'may be repeated'],
      parse: (texts) => parseGlobs(texts, '--exclude'),
    },
    plugin: { check: patternCheck('exclude') },
  },
  // webpack's own: the plugins check it, the webpack plugin matches it.
  { key: 'test', commandOnly: true, type: 'PathPattern', plugin: { check: patternCheck('test') } },
  {
    key: 'cpus',
    type: 'number',
    command: {
      flag: 'cpus',
      value: '<n>',
      help: ['encode on at most n CPUs (never more than the process', 'may use; default: all of those)'],
      parse: parseCpus,
    },
    plugin: {
      check: (value) =>
        value === undefined || (Number.isInteger(value) && value >= 1 && value <= MAX_CPUS)
          ? null
          : `"cpus" must be a whole number from 1 to ${MAX_CPUS}`,
    },
  },
  {
    key: 'reportFiles',
    type: 'boolean',
    command: {
      flag: 'verbose',
      help: ["also list every sibling written, with its file's size", 'and its own'],
      default: false,
    },
    plugin: { name: 'verbose', default: false },
  },
  // The command's own switches.
  {
    key: 'quiet',
    commandOnly: true,
    command: { flag: 'quiet', short: 'q', help: ['print only warnings and errors'], default: false },
  },
  {
    key: 'json',
    commandOnly: true,
    command: { flag: 'json', help: ['print the summary as one JSON document'], default: false },
  },
  {
    key: 'help',
    commandOnly: true,
    command: { flag: 'help', short: 'h', help: ['print this help'], default: false },
  },
  {
    key: 'version',
    commandOnly: true,
    command: { flag: 'version', short: 'v', help: ['print the version'], default: false },
  },
]);

/** The rows with a flag of the command, in the order of its help. */
function commandFlags() {
  const rows = OPTION_TABLE.filter((row) => row.command && row.command.flag);
  for (const row of rows.filter((r) => r.command.helpAfter)) {
    rows.splice(rows.indexOf(row), 1);
    rows.splice(rows.findIndex((r) => r.command.flag === row.command.helpAfter) + 1, 0, row);
  }
  return rows;
}

/** The option lines of the command's help, in its order. */
function helpLines() {
  const lines = [];
  for (const { command } of commandFlags()) {
    const left = `${command.short ? `  -${command.short}, ` : '      '}--${command.flag}${command.value ? ` ${command.value}` : ''}`;
    const [first, ...rest] = command.help;
    if (left.length < HELP_COLUMN) lines.push(left.padEnd(HELP_COLUMN) + first);
    else lines.push(left, ' '.repeat(HELP_COLUMN) + first);
    for (const line of rest) lines.push(' '.repeat(HELP_COLUMN) + line);
  }
  return lines;
}

module.exports = {
  OPTION_TABLE,
  DEFAULT_EXTENSIONS,
  UsageError,
  commandFlags,
  helpLines,
};
