// A plain static file server for the browser build: node scripts/web-serve.mjs [DIR] [--port N].
// It sends no cross-origin isolation headers on purpose: the game must run from any static host.
// Loopback only; a request can never name a file outside the served folder. Where the build wrote
// a compressed copy beside a file (NAME.br, NAME.gz: scripts/web-compress.mjs) and the browser
// accepts that encoding, the copy is sent, as any static host should.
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

// The encodings worth sending, best first, that the Accept-Encoding header allows (a q of 0
// refuses one; "*" stands for any not named).
export function acceptedEncodings(header) {
    const q = new Map();
    for (const part of (header ?? '').split(',')) {
        const [name, ...params] = part.trim().toLowerCase().split(';');
        if (!name) continue;
        let weight = 1;
        for (const p of params) {
            const m = /^\s*q\s*=\s*([0-9.]+)\s*$/.exec(p);
            if (m) weight = Number(m[1]);
        }
        q.set(name, weight);
    }
    const weight = (name) => q.get(name) ?? q.get('*') ?? 0;
    return ['br', 'gzip'].filter((e) => weight(e) > 0).sort((a, b) => weight(b) - weight(a));
}

const SUFFIX = { br: '.br', gzip: '.gz' };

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
            // A compressed copy only where it is at least as new as the file itself.
            let body = file;
            let encoding = null;
            for (const e of acceptedEncodings(req.headers['accept-encoding'])) {
                const copy = fs.statSync(file + SUFFIX[e], { throwIfNoEntry: false });
                if (copy?.isFile() && copy.mtimeMs >= st.mtimeMs) {
                    body = file + SUFFIX[e];
                    encoding = e;
                    st = copy;
                    break;
                }
            }
            // A validator, so that a browser asking again (no-cache) is told "unchanged" in a few
            // bytes instead of getting the file once more.
            const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
            const common = {
                ETag: etag,
                // Whether a copy is compressed depends on the request's header.
                Vary: 'Accept-Encoding',
                // Each load asks again, so a rebuilt site is never mixed with a stale cached part.
                'Cache-Control': 'no-cache',
                ...headers,
            };
            const known = (req.headers['if-none-match'] ?? '').split(',').map((t) => t.trim().replace(/^W\//, ''));
            if (known.includes(etag) || known.includes('*')) {
                res.writeHead(304, common).end();
                return;
            }
            res.writeHead(200, {
                'Content-Type': TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
                'Content-Length': st.size,
                ...(encoding ? { 'Content-Encoding': encoding } : {}),
                ...common,
            });
            if (req.method === 'HEAD') {
                res.end();
                return;
            }
            fs.createReadStream(body).pipe(res);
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
