'use strict';
// The serving side of dictionary deltas, for Node.js servers, without
// dependencies: from a build's manifest, each response of a file of the
// build gets its Use-As-Dictionary and Cache-Control headers, and a request
// that names, in Available-Dictionary, a dictionary a delta was made
// against, and accepts its encoding, gets that delta (Content-Encoding: dcb
// or dcz). Any other request of a file of the build gets the ordinary
// choice: its .br, .zst or .gz sibling when accepted, else the file itself.
// Requests of other paths are handed on untouched.

const fs = require('node:fs');
const path = require('node:path');

const { MANIFEST_NAME } = require('./manifest.js');

const ORDINARY = [
  ['br', 'br'],
  ['zstd', 'zst'],
  ['gzip', 'gz'],
];

// The codings of an Accept-Encoding value with a q-value above 0.
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// The base64 digest of an Available-Dictionary value (a Structured Field
// byte sequence, ":...:"), or null.
function availableDictionary(header) {
  const found = /^\s*:([A-Za-z0-9+/]{43}=):\s*$/.exec(String(header ?? ''));
  return found ? found[1] : null;
}

function statFile(file) {
  try {
    const stat = fs.statSync(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

// createDictionaryServer({ root, manifest, encodings }): `root` is the
// build's directory, `manifest` its manifest (default
// root/tamble-dictionaries.json, read once, here), `encodings` the delta
// codings offered (default ['dcb', 'dcz']; the smaller one goes when a
// request accepts both).
function createDictionaryServer({ root, manifest, encodings = ['dcb', 'dcz'] } = {}) {
  if (typeof root !== 'string' || root === '') throw new TypeError('"root" must be the directory of the build');
  const { assets } = JSON.parse(fs.readFileSync(manifest ?? path.join(root, MANIFEST_NAME), 'utf8'));

  // The manifest's entry for a GET or HEAD request, or null.
  function lookup(req) {
    if (req.method !== 'GET' && req.method !== 'HEAD') return null;
    const pathname = String(req.url ?? '').split('?')[0];
    return Object.hasOwn(assets, pathname) ? assets[pathname] : null;
  }

  // The file to send and its Content-Encoding (null for identity).
  function choose(req, asset) {
    const accepted = acceptedEncodings(req.headers['accept-encoding']);
    const digest = availableDictionary(req.headers['available-dictionary']);
    const deltas = digest && asset.deltas && Object.hasOwn(asset.deltas, digest) ? asset.deltas[digest] : {};
    const offered = encodings
      .filter((coding) => accepted.has(coding) && deltas[coding])
      .sort((a, b) => deltas[a].size - deltas[b].size);
    for (const coding of offered) {
      const file = path.join(root, deltas[coding].file);
      const stat = statFile(file);
      if (stat) return { file, stat, coding };
    }
    for (const [coding, suffix] of ORDINARY) {
      if (!accepted.has(coding)) continue;
      const file = path.join(root, `${asset.file}.${suffix}`);
      const stat = statFile(file);
      if (stat) return { file, stat, coding };
    }
    const file = path.join(root, asset.file);
    const stat = statFile(file);
    return stat ? { file, stat, coding: null } : null;
  }

  // Sends `asset` whole; false when its file is gone (nothing was sent).
  function send(req, res, asset) {
    const chosen = choose(req, asset);
    if (!chosen) return false;
    res.statusCode = 200;
    res.setHeader('Content-Type', asset.type);
    res.setHeader('Content-Length', chosen.stat.size);
    res.setHeader('Cache-Control', asset.cacheControl);
    res.setHeader('Vary', 'accept-encoding, available-dictionary');
    if (asset.useAsDictionary) res.setHeader('Use-As-Dictionary', asset.useAsDictionary);
    if (chosen.coding) res.setHeader('Content-Encoding', chosen.coding);
    if (req.method === 'HEAD') {
      res.end();
      return true;
    }
    const stream = fs.createReadStream(chosen.file);
    stream.on('error', () => res.destroy());
    stream.pipe(res);
    return true;
  }

  return {
    lookup,
    send,
    // Express, Connect and node:http: (req, res, next).
    middleware(req, res, next) {
      const asset = lookup(req);
      if (!asset || !send(req, res, asset)) next();
    },
    // Fastify: fastify.addHook('onRequest', server.fastifyHook).
    fastifyHook(request, reply, done) {
      const asset = lookup(request.raw);
      if (!asset) return done();
      reply.hijack();
      if (!send(request.raw, reply.raw, asset)) {
        reply.raw.statusCode = 404;
        reply.raw.end();
      }
    },
  };
}

module.exports = { createDictionaryServer, acceptedEncodings, availableDictionary };
