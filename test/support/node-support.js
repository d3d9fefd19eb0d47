'use strict';
// Which of the tools the tests drive the running Node.js can run, read from
// their own `engines` where they state it: a tool that excludes this Node.js
// is left out (or an older major of it used), never run to fail.
const fs = require('node:fs');
const path = require('node:path');

const root = path.join(__dirname, '..', '..');

function parse(version) {
  return version.split('.').map(Number);
}

function atLeast(version, floor) {
  const [a, b] = [parse(version), parse(floor)];
  for (let i = 0; i < 3; i += 1) if ((a[i] || 0) !== (b[i] || 0)) return (a[i] || 0) > (b[i] || 0);
  return true;
}

/** Whether `version` is in `range`, of the forms engines use: "^a.b.c || >=x.y.z". */
function satisfies(version, range) {
  return range.split('||').some((part) => {
    const [, op, floor] = /^\s*(\^|>=)(\d+(?:\.\d+){0,2})\s*$/.exec(part) ?? [];
    if (!op) throw new Error(`cannot read the engines range ${JSON.stringify(range)}`);
    return atLeast(version, floor) && (op === '>=' || parse(version)[0] === parse(floor)[0]);
  });
}

function runsHere(installedAs) {
  const manifest = JSON.parse(fs.readFileSync(path.join(root, 'node_modules', installedAs, 'package.json'), 'utf8'));
  const range = manifest.engines && manifest.engines.node;
  return !range || satisfies(process.versions.node, range);
}

// The Vite majors installed for the tests (package.json's devDependencies),
// newest first.
const VITES = ['vite', 'vite-5'];

/** The Vite majors this Node.js runs, newest first, as { installedAs, version }. */
function viteMajors() {
  return VITES.filter(runsHere).map((installedAs) => ({
    installedAs,
    version: require(path.join(root, 'node_modules', installedAs, 'package.json')).version,
  }));
}

const nodeMajor = Number(process.versions.node.split('.')[0]);

// Fastify 5 states no engines but supports Node.js 20 and later only.
const fastifySkip = nodeMajor < 20 && 'Fastify 5 runs on Node.js 20 and later';

module.exports = { satisfies, viteMajors, fastifySkip, nodeMajor };
