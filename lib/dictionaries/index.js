'use strict';
// orvel-tamble/dictionaries: the manifest of a build's dictionary deltas and
// the request handler that serves them.
const { createDictionaryServer } = require('./serve.js');
const { MANIFEST_NAME, buildManifest, writeManifest } = require('./manifest.js');
const { hashPattern, pairByName } = require('./names.js');

module.exports = { createDictionaryServer, MANIFEST_NAME, buildManifest, writeManifest, hashPattern, pairByName };
