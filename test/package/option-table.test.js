'use strict';
// The one table of options (lib/option-table.js) against what users read:
// the keys and types of index.d.ts and plugin-options.d.ts, and the
// keys-and-defaults table of docs/api.md.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { OPTION_TABLE } = require('../../lib/option-table.js');

const root = path.join(__dirname, '..', '..');
const read = (file) => fs.readFileSync(path.join(root, file), 'utf8');

// The members of `export interface <name> { ... }`: [key, optional, type].
function interfaceMembers(source, name) {
  const body = new RegExp(`export interface ${name} \\{\\n([\\s\\S]*?)\\n\\}`).exec(source)[1];
  return [...body.matchAll(/^ {2}(\w+)(\?)?: (.+);$/gm)].map((m) => [m[1], m[2] === '?', m[3]]);
}

const apiRows = OPTION_TABLE.filter((row) => !row.commandOnly);
const pluginRows = OPTION_TABLE.filter((row) => row.plugin && !row.plugin.set);
const pluginName = (row) => row.plugin.name ?? row.key;

test('index.d.ts: every runTambler key of the table, required or optional as there, of its type', () => {
  const members = interfaceMembers(read('index.d.ts'), 'TamblerOptions');
  assert.deepEqual(members.map(([key]) => key).sort(), apiRows.map((row) => row.key).sort());
  for (const [key, optional, type] of members) {
    const row = apiRows.find((r) => r.key === key);
    assert.equal(optional, !row.required, key);
    const bare = optional ? type.replace(/ \| undefined$/, '').replace(/^\((.*)\)$/, '$1') : type;
    assert.equal(bare, row.type, key);
  }
  // The opt-in keys in the order runTambler reads them, there and in docs/api.md.
  const optIn = apiRows.filter((row) => !row.required).map((row) => row.key);
  assert.deepEqual(
    members.filter(([, optional]) => optional).map(([key]) => key),
    optIn,
  );
  const order = /the opt-in keys are read after `batchSize` and `onProgress`, in the order ([^)]*?), with/s.exec(
    read('docs/api.md'),
  );
  assert.deepEqual(
    [...order[1].matchAll(/`(\w+)`/g)].map((m) => m[1]),
    optIn.slice(1),
  );
});

test('plugin-options.d.ts: every option of the plugins, all optional, of its type', () => {
  const members = interfaceMembers(read('plugin-options.d.ts'), 'TamblePluginOptions');
  assert.deepEqual(members.map(([key]) => key).sort(), pluginRows.map(pluginName).sort());
  for (const [key, optional, type] of members) {
    const row = pluginRows.find((r) => pluginName(r) === key);
    assert.ok(optional, key);
    assert.equal(type, row.plugin.type ?? row.type, key);
  }
});

test("docs/api.md's keys and defaults: every runTambler key, with the command's and the plugins' defaults and names", () => {
  const section = /## Keys and defaults\n([\s\S]*?)\n## /.exec(read('docs/api.md'))[1];
  const cells = section
    .split('\n')
    .filter((line) => line.startsWith('| `'))
    .map((line) => line.split(' | ').map((cell) => cell.replace(/^\| | \|$/g, '')));
  const documented = cells.flatMap(([keys, ...rest]) => keys.split(', ').map((key) => [key.slice(1, -1), ...rest]));
  assert.deepEqual(documented.map(([key]) => key).sort(), apiRows.map((row) => row.key).sort());
  // "on", "**on**" or "off" first, for a switch.
  const says = (cell) => /^(\*\*)?on\b/.test(cell) || (/^off\b/.test(cell) ? false : undefined);
  for (const [key, api, command, plugin] of documented) {
    const row = apiRows.find((r) => r.key === key);
    assert.equal(api.startsWith('required'), Boolean(row.required), `${key}: runTambler`);
    if (row.command && row.command.flag) {
      assert.ok(command.includes(`\`--${row.command.flag}`), `${key}: the command's flag --${row.command.flag}`);
      if (row.type === 'boolean') assert.equal(says(command), row.command.default, `${key}: the command's default`);
    }
    if (row.plugin && !row.plugin.set) {
      assert.ok(plugin.includes(`\`${pluginName(row)}`), `${key}: the plugins' ${pluginName(row)}`);
      if (row.type === 'boolean') assert.equal(says(plugin), row.plugin.default, `${key}: the plugins' default`);
    } else if (!row.plugin && row.command) {
      assert.equal(plugin, 'not offered', `${key}: no option of the plugins`);
    }
  }
});

test("docs/plugins.md's table of options: every option of the plugins, with its default", () => {
  const section = /\| Option \| Default \| Meaning \|\n\|---\|---\|---\|\n((?:\|.*\n)+)/.exec(
    read('docs/plugins.md'),
  )[1];
  const documented = section
    .trim()
    .split('\n')
    .map((line) => line.split(' | ').map((cell) => cell.replace(/^\| | \|$/g, '')));
  assert.deepEqual(documented.map(([name]) => name.slice(1, -1)).sort(), pluginRows.map(pluginName).sort());
  for (const [name, fallback] of documented) {
    const row = pluginRows.find((r) => `\`${pluginName(r)}\`` === name);
    if (row.type === 'boolean') assert.equal(fallback, `\`${row.plugin.default}\``, name);
  }
});
