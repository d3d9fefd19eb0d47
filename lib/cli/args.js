'use strict';
// Command-line arguments of `tamble`, parsed with Node's own util.parseArgs.
// Every mistake becomes a UsageError with a one-line message; the caller
// prints it and exits with status 2.

const { parseArgs } = require('node:util');

const { escapePath } = require('../escape-path.js');
const { FORMATS, formatNamed } = require('../formats.js');
const { OPTION_TABLE, DEFAULT_EXTENSIONS, UsageError, commandFlags, helpLines } = require('../option-table.js');

// The flags, for util.parseArgs.
const OPTIONS = Object.fromEntries(
  commandFlags().map(({ command }) => [
    command.flag,
    {
      type: command.value ? 'string' : 'boolean',
      ...(command.short ? { short: command.short } : {}),
      ...(command.multiple ? { multiple: true } : {}),
    },
  ]),
);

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

// The flags that take a value, as they are written ("--cache-max-size", "-e").
const VALUE_FLAGS = new Set(
  commandFlags()
    .filter(({ command }) => command.value)
    .flatMap(({ command }) => [`--${command.flag}`, ...(command.short ? [`-${command.short}`] : [])]),
);

// util.parseArgs takes no value that starts with a dash after a space: the
// number in "--cache-max-size -1" is given to the flag, as "=-1" is, so that
// the flag's own check says what is wrong with it. No option of the command
// is a dash and a digit.
function joinNegativeValues(argv) {
  const joined = [];
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === '--') return [...joined, ...argv.slice(i)];
    if (VALUE_FLAGS.has(argv[i]) && /^-[\d.]/.test(argv[i + 1] ?? '')) {
      joined.push(`${argv[i]}=${argv[i + 1]}`);
      i += 1;
    } else {
      joined.push(argv[i]);
    }
  }
  return joined;
}

/**
 * Parses the arguments after `tamble`. Returns `{ help, version }` for
 * --help and --version, else `{ help, version, directory, ... }` with every
 * option of lib/option-table.js under its key (runTambler's, or the
 * command's own: `quiet`, `json`), each with the command's default where it
 * has one (cache, cacheMaxBytes and shard undefined unless given). Throws a
 * UsageError.
 */
function parseCommandLine(argv) {
  let parsed;
  try {
    parsed = parseArgs({ args: joinNegativeValues(argv), options: OPTIONS, allowPositionals: true, strict: true });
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
  const options = {};
  const flagged = OPTION_TABLE.filter((row) => row.command && row.command.flag);
  // A switch turns its default around.
  for (const { key, command } of flagged.filter((row) => !row.command.value)) {
    options[key] = values[command.flag] ? !command.default : command.default;
  }
  if (FORMATS.every((format) => !options[format.name])) {
    throw new UsageError('--no-brotli and --no-gzip together leave nothing to do');
  }
  for (const { key, command } of flagged.filter((row) => row.command.value)) {
    const text = values[command.flag];
    options[key] = text === undefined ? command.default && [...command.default] : command.parse(text, options);
  }
  // Required: a default of the current directory, run in a project root,
  // compresses all of node_modules.
  if (positionals.length === 0) throw new UsageError('the directory to compress is missing', { showUsage: true });
  return { help: false, version: false, directory: positionals[0], ...options };
}

/** runTambler's options for a parsed command line, `onProgress` aside. */
function runOptions(options) {
  const result = {};
  for (const { key, commandOnly, command } of OPTION_TABLE) {
    if (commandOnly || !command) continue;
    const value = command.set ? command.set() : options[key];
    if (value !== undefined) result[key] = value;
  }
  return result;
}

const USAGE = `Usage: tamble <directory> [options]

Writes next to every listed file in directory a Brotli sibling (file.br,
quality ${formatNamed('brotli').level}) and a gzip sibling (file.gz, level ${formatNamed('gzip').level}), none that would not be
smaller than the file, then prints how much they save. Source files are never
modified.

Options:
${helpLines().join('\n')}

Environment:
  TAMBLE_LOG             filter of the engine's log lines (default: info;
                         unless TAMBLE_LOG is set, --quiet and --json
                         use "off", the progress line "warn")
  TAMBLE_WORKER_THREADS  number of worker threads of the engine
  TAMBLE_ENGINE          portable: the engine in JavaScript, even where the
                         native addon would load
  NO_COLOR               a non-empty value turns colours off

Exit status: 0 every file got its siblings, 1 a file failed or none matched,
2 a usage error.
`;

module.exports = { DEFAULT_EXTENSIONS, USAGE, UsageError, parseCommandLine, runOptions };
