'use strict';
// runTambler's arguments, checked and decoded as the native addon does:
// the same keys in the same order, no coercion, and the same message and
// code for every malformed value.

const { OPTION_TABLE } = require('../option-table.js');

function fail(code, message) {
  const error = new Error(message);
  error.code = code;
  return error;
}

function typeName(value) {
  if (value === undefined) return 'Undefined';
  if (value === null) return 'Null';
  switch (typeof value) {
    case 'boolean':
      return 'Boolean';
    case 'number':
      return 'Number';
    case 'string':
      return 'String';
    case 'symbol':
      return 'Symbol';
    case 'object':
      return 'Object';
    case 'function':
      return 'Function';
    default:
      return 'Unknown';
  }
}

// How a value that is not a string is shown between backquotes. What a
// getter, toJSON or String() throws while describing it is thrown as itself.
function describe(value) {
  const type = typeName(value);
  if (type === 'Boolean' || type === 'Number') return `${type} ${String(value)} `;
  if (type === 'Object') {
    const text = caught(() => JSON.stringify(value));
    if (typeof text !== 'string') {
      throw fail(
        'StringExpected',
        'Failed to describe the value that could not be converted into the native string type',
      );
    }
    return `Object ${text}`;
  }
  if (type === 'Function') {
    const name = value.name;
    return `function ${caught(() => `${name}`)}(..) `;
  }
  return type;
}

// What JavaScript throws while a value is described: an Error as itself,
// anything else as the message of a new one.
function caught(describeIt) {
  try {
    return describeIt();
  } catch (thrown) {
    if (thrown instanceof Error) throw thrown;
    throw fail('GenericFailure', typeof thrown === 'symbol' ? '' : String(thrown));
  }
}

function toText(value) {
  if (typeof value === 'string') return value;
  throw fail(
    'StringExpected',
    `Failed to convert the JavaScript value \`${describe(value)}\` into the native string type`,
  );
}

function withSuffix(key, convert) {
  return (value) => {
    try {
      return convert(value);
    } catch (error) {
      if (error instanceof Error && typeof error.code === 'string' && Object.getPrototypeOf(error) === Error.prototype)
        error.message += ` on Options.${key}`;
      throw error;
    }
  };
}

function toBool(value) {
  if (typeof value === 'boolean') return value;
  throw fail('BooleanExpected', 'Failed to convert the napi value into the native boolean type');
}

function toInt32(value) {
  if (typeof value === 'number') return value | 0;
  throw fail(
    'NumberExpected',
    `Failed to convert a napi value of type ${typeName(value)} into the native 32-bit integer type`,
  );
}

function toList(value) {
  if (!Array.isArray(value)) throw fail('InvalidArg', 'Given napi value is not an array');
  const list = [];
  for (let i = 0; i < value.length; i += 1) list.push(toText(value[i]));
  return list;
}

function get(options, key) {
  if (options === undefined || options === null) throw new TypeError('Cannot convert undefined or null to object');
  return options[key];
}

function required(options, key, convert) {
  const value = get(options, key);
  if (value === undefined) throw fail('InvalidArg', `Missing field \`${key}\``);
  return withSuffix(key, convert)(value);
}

function optional(options, key, convert) {
  const value = get(options, key);
  return value === undefined ? undefined : withSuffix(key, convert)(value);
}

function nonEmptyText(key) {
  return (value) => {
    const text = toText(value);
    if (text === '' || text.includes('\0')) {
      throw fail('InvalidArg', 'Expected a non-empty string without a NUL byte');
    }
    return text;
  };
}

// A number as the addon reads one (its range is the caller's to check).
function toNumber(value) {
  if (typeof value === 'number') return value;
  throw fail(
    'NumberExpected',
    `Failed to convert a napi value of type ${typeName(value)} into the native 64-bit float type`,
  );
}

// A whole number of CPUs from 1 to 1024.
function toCpus(value) {
  toNumber(value);
  if (!(value >= 1 && value <= 1024) || value !== Math.floor(value)) {
    throw fail('InvalidArg', 'Expected a whole number of CPUs from 1 to 1024');
  }
  return value;
}

// A whole number of `unit`s from 0 to 2^53.
const toWhole = (unit) => (value) => {
  toNumber(value);
  if (!(value >= 0 && value <= 2 ** 53) || value !== Math.floor(value)) {
    throw fail('InvalidArg', `Expected a whole number of ${unit} from 0 to 2^53`);
  }
  return value;
};

function toShard(value) {
  const text = nonEmptyText('shard')(value);
  const count = (digits) => (/^[1-9][0-9]{0,8}$/.test(digits) ? Number(digits) : undefined);
  const slash = text.indexOf('/');
  const index = slash < 0 ? undefined : count(text.slice(0, slash));
  const total = slash < 0 ? undefined : count(text.slice(slash + 1));
  if (index === undefined || total === undefined || index > total) {
    throw fail('InvalidArg', 'Expected "k/n", a shard k of n with 1 <= k <= n,');
  }
  return { index, count: total };
}

function toFunction(value) {
  if (typeof value === 'function') return value;
  throw fail(
    'FunctionExpected',
    `Failed to convert a napi value of type ${typeName(value)} into a JavaScript function`,
  );
}

function toPairs(value) {
  const bad = () =>
    fail('InvalidArg', 'Expected an array of { file, dictionary } objects with non-empty strings without a NUL byte');
  if (!Array.isArray(value)) throw bad();
  return value.map((element) => {
    if (typeof element !== 'object' || element === null) throw bad();
    const pair = {};
    for (const name of ['file', 'dictionary']) {
      const text = element[name];
      if (typeof text !== 'string' || text === '' || text.includes('\0')) throw bad();
      pair[name] = text;
    }
    return pair;
  });
}

function toRatio(value) {
  toNumber(value);
  if (!(value > 0 && value <= 1)) throw fail('InvalidArg', 'Expected a ratio r with 0 < r <= 1');
  return value;
}

// Relative, parts joined by single slashes, none empty, "." or "..".
function listable(path) {
  return (
    path !== '' && !path.includes('\0') && path.split('/').every((part) => part !== '' && part !== '.' && part !== '..')
  );
}

function toPaths(value) {
  const list = toList(value);
  list.forEach((path, i) => {
    if (!listable(path)) {
      throw fail(
        'InvalidArg',
        `Expected a relative path below the directory (no leading "/", no empty, "." or ".." part, no NUL byte) at index ${i}`,
      );
    }
  });
  // Compared byte for byte with the walk's paths below the root.
  return new Set(list.map((path) => Buffer.from(path, 'utf8').toString('latin1')));
}

// How each opt-in key that is no switch is read, and its value when absent.
const VALUED = {
  onProgress: { convert: toFunction, absent: () => undefined },
  cache: { convert: nonEmptyText('cache'), absent: () => undefined },
  cacheMaxBytes: { convert: toWhole('bytes'), absent: () => 2 ** 30 },
  shard: { convert: toShard, absent: () => undefined },
  dictionaries: { convert: toPairs, absent: () => [] },
  threshold: { convert: toWhole('bytes'), absent: () => 0 },
  minRatio: { convert: toRatio, absent: () => undefined },
  paths: { convert: toPaths, absent: () => undefined },
  keepOrphansSince: { convert: toWhole('milliseconds'), absent: () => undefined },
  cpus: { convert: toCpus, absent: () => undefined },
};

// runTambler's opt-in keys in the order it reads them (lib/option-table.js);
// a switch is a boolean, false when absent.
const OPT_IN = OPTION_TABLE.filter((row) => !row.required && !row.commandOnly).map(({ key, type }) => {
  if (type === 'boolean') return { key, convert: toBool, absent: () => false };
  if (!VALUED[key]) throw new Error(`the portable engine does not read runTambler's ${key}`);
  return { key, ...VALUED[key] };
});

/** The decoded { options, directory } of a call; throws as the native addon does. */
function decodeArguments(rawOptions, rawDirectory) {
  const options = {
    gzip: required(rawOptions, 'gzip', toBool),
    brotli: required(rawOptions, 'brotli', toBool),
    fileExtensions: required(rawOptions, 'fileExtensions', toList),
    batchSize: required(rawOptions, 'batchSize', toInt32),
  };
  for (const { key, convert, absent } of OPT_IN) options[key] = optional(rawOptions, key, convert) ?? absent();
  const directory = toText(rawDirectory);
  if (directory.includes('\0')) throw fail('InvalidArg', 'The directory must not contain a NUL byte');
  return { options, directory };
}

module.exports = { decodeArguments };
