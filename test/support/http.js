'use strict';
// HTTP helpers for the serving tests, on loopback only.
const http = require('node:http');

// A raw request (GET by default): the body as sent, not decoded (fetch()
// would decode it).
function request(port, urlPath, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: urlPath, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () =>
        resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }),
      );
      response.on('error', reject);
    });
    req.on('error', reject);
    req.setTimeout(10_000, () => req.destroy(new Error(`${method} ${urlPath} timed out`)));
    req.end();
  });
}

// A raw GET with one Accept-Encoding.
function get(port, urlPath, acceptEncoding) {
  return request(port, urlPath, { 'accept-encoding': acceptEncoding });
}

module.exports = { get, request };
