// The ES module face of orvel-tamble/dictionaries.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const dictionaries = require('./lib/dictionaries/index.js');

export const { createDictionaryServer, MANIFEST_NAME, buildManifest, writeManifest, hashPattern, pairByName } =
  dictionaries;
