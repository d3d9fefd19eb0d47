#!/usr/bin/env node
// node registry.js PORT_FILE TARBALL...: a package registry on 127.0.0.1
// that serves these tarballs (what npm asks of a registry to install them:
// each package's document with its version, and the tarball), and writes
// its URL to PORT_FILE. An install from a registry is what users run, and
// npm judges a package from one otherwise than from a file.
'use strict';

const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');

const [urlFile, ...tarballs] = process.argv.slice(2);
const packages = new Map();
for (const file of tarballs) {
  const bytes = fs.readFileSync(file);
  const manifest = JSON.parse(execFileSync('tar', ['-xOzf', file, 'package/package.json'], { encoding: 'utf8' }));
  packages.set(manifest.name, { manifest, bytes });
}

const server = http.createServer((request, response) => {
  const url = `http://127.0.0.1:${server.address().port}`;
  const name = decodeURIComponent(request.url.slice(1)).split('/-/')[0];
  const entry = packages.get(name);
  if (!entry) {
    response.writeHead(404, { 'content-type': 'application/json' }).end('{"error":"not found"}');
    return;
  }
  const { manifest, bytes } = entry;
  const file = `${name.split('/').pop()}-${manifest.version}.tgz`;
  if (request.url.includes('/-/')) {
    response.writeHead(200, { 'content-type': 'application/octet-stream' }).end(bytes);
    return;
  }
  const dist = {
    tarball: `${url}/${name}/-/${file}`,
    shasum: crypto.createHash('sha1').update(bytes).digest('hex'),
    integrity: `sha512-${crypto.createHash('sha512').update(bytes).digest('base64')}`,
  };
  const document = {
    name,
    'dist-tags': { latest: manifest.version },
    versions: { [manifest.version]: { ...manifest, _id: `${name}@${manifest.version}`, dist } },
  };
  response.writeHead(200, { 'content-type': 'application/json' }).end(JSON.stringify(document));
});
server.listen(0, '127.0.0.1', () => fs.writeFileSync(urlFile, `http://127.0.0.1:${server.address().port}/`));
