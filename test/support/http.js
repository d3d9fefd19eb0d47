'use strict';
// HTTP helpers for the serving tests, on loopback only.
const http = require('node:http');

// A raw GET: the body as sent, not decoded (fetch() would decode it).
function get(port, urlPath, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const request = http.get(
      { host: '127.0.0.1', port, path: urlPath, headers: { 'accept-encoding': acceptEncoding } },
      (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () =>
          resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }),
        );
        response.on('error', reject);
      },
    );
    request.on('error', reject);
    request.setTimeout(10_000, () => request.destroy(new Error(`GET ${urlPath} timed out`)));
  });
}

module.exports = { get };
