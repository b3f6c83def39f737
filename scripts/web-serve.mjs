// A plain static file server for the browser build: node scripts/web-serve.mjs [DIR] [--port N].
// It sends no cross-origin isolation headers on purpose: the game must run from any static host.
// Loopback only; a request can never name a file outside the served folder.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',  // instantiateStreaming refuses any other type
    '.data': 'application/octet-stream',
    '.json': 'application/json; charset=utf-8',
    '.webmanifest': 'application/manifest+json; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.txt': 'text/plain; charset=utf-8',
    '.ttf': 'font/ttf',
};

// Maps a URL path to a file under one of the mounts ({prefix: folder}), or null. The longest
// prefix wins, so a test can lay a fixture folder over the site.
export function resolveFile(mounts, urlPath) {
    let decoded;
    try {
        decoded = decodeURIComponent(urlPath);
    } catch {
        return null;
    }
    if (decoded.includes('\0')) return null;
    const prefixes = Object.keys(mounts).sort((a, b) => b.length - a.length);
    for (const prefix of prefixes) {
        if (!decoded.startsWith(prefix)) continue;
        const root = path.resolve(mounts[prefix]);
        const file = path.resolve(root, '.' + path.posix.normalize('/' + decoded.slice(prefix.length)));
        if (file !== root && !file.startsWith(root + path.sep)) return null;
        return file;
    }
    return null;
}

// Starts serving; resolves to {server, url} once listening. port 0 takes any free port; headers
// are added to every answer (the benchmarks' fine timers need cross-origin isolation; the game
// itself never does).
export function serve(mounts, { port = 0, host = '127.0.0.1', headers = {} } = {}) {
    const server = http.createServer((req, res) => {
        if (req.method !== 'GET' && req.method !== 'HEAD') {
            res.writeHead(405, { Allow: 'GET, HEAD' }).end();
            return;
        }
        const urlPath = new URL(req.url, 'http://x').pathname;
        let file = resolveFile(mounts, urlPath);
        if (file === null) {
            res.writeHead(404).end();
            return;
        }
        fs.stat(file, (err, st) => {
            if (!err && st.isDirectory()) {
                file = path.join(file, 'index.html');
                st = fs.existsSync(file) ? fs.statSync(file) : null;
            }
            if (err || !st || !st.isFile()) {
                res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
                return;
            }
            res.writeHead(200, {
                'Content-Type': TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
                'Content-Length': st.size,
                // Each load asks again, so a rebuilt site is never mixed with a stale cached part.
                'Cache-Control': 'no-cache',
                ...headers,
            });
            if (req.method === 'HEAD') {
                res.end();
                return;
            }
            fs.createReadStream(file).pipe(res);
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => {
            const { port: bound } = server.address();
            resolve({ server, url: `http://${host}:${bound}/` });
        });
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const args = process.argv.slice(2);
    let dir = null;
    let port = 8080;
    for (let i = 0; i < args.length; i++) {
        if (args[i] === '--port') port = Number(args[++i]);
        else dir = args[i];
    }
    if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
        console.error('usage: node scripts/web-serve.mjs DIR [--port N]');
        process.exit(2);
    }
    if (!fs.existsSync(path.join(dir, 'index.html'))) {
        console.error(`serve: no index.html in ${dir} (build it with scripts/web)`);
        process.exit(1);
    }
    serve({ '/': dir }, { port })
        .then(({ url }) => console.log(`Serving ${path.resolve(dir)} at ${url} (Ctrl-C stops)`))
        .catch((e) => {
            console.error(`serve: ${e.message}`);
            process.exit(1);
        });
}
