// The static server never answers with a file outside the folders it serves, and sends the
// build's compressed copies where the browser takes them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { acceptedEncodings, resolveFile, serve } from '../../scripts/web-serve.mjs';
import { compressSite } from '../../scripts/web-compress.mjs';

test('request paths map into the served folders only', () => {
    const mounts = { '/': '/srv/site', '/fixtures/': '/srv/fixtures' };
    const cases = [
        ['/', '/srv/site'],
        ['/index.html', '/srv/site/index.html'],
        ['/a/../pellora.wasm', '/srv/site/pellora.wasm'],
        ['/fixtures/sessions/run.txt', '/srv/fixtures/sessions/run.txt'],
        ['/../../etc/passwd', '/srv/site/etc/passwd'],
        ['/%2e%2e/%2e%2e/etc/passwd', '/srv/site/etc/passwd'],
        ['/fixtures/..%2f..%2fsite/index.html', '/srv/fixtures/site/index.html'],
        ['/%00', null],
        ['/%zz', null],
    ];
    for (const [url, want] of cases) {
        assert.equal(resolveFile(mounts, url), want === null ? null : path.resolve(want), url);
    }
});

test('Accept-Encoding: the encodings allowed, best first', () => {
    const cases = [
        [undefined, []],
        ['', []],
        ['gzip, deflate, br, zstd', ['br', 'gzip']],
        ['gzip', ['gzip']],
        ['br;q=0.5, gzip;q=0.8', ['gzip', 'br']],
        ['br;q=0, gzip', ['gzip']],
        ['*', ['br', 'gzip']],
        ['*;q=0.1, br;q=0', ['gzip']],
        ['identity', []],
    ];
    for (const [header, want] of cases) assert.deepEqual(acceptedEncodings(header), want, String(header));
});

test('a compressed copy is sent where the browser takes it and it is not older than its file', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pellora-serve-'));
    const text = 'let a = 1;\n'.repeat(500);
    fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html>');
    fs.writeFileSync(path.join(dir, 'a.js'), text);
    const first = compressSite(dir);
    assert.ok(first.includes('a.js.br') && first.includes('a.js.gz'), first.join());
    const { server, url } = await serve({ '/': dir });
    try {
        const get = (name, encoding, headers = {}) =>
            new Promise((resolve, reject) => {
                http.get(new URL(name, url), { headers: { 'Accept-Encoding': encoding, ...headers } }, (res) => {
                    const chunks = [];
                    res.on('data', (c) => chunks.push(c));
                    res.on('end', () => resolve({ res, body: Buffer.concat(chunks) }));
                }).on('error', reject);
            });
        let { res, body } = await get('a.js', 'gzip, deflate, br');
        assert.equal(res.headers['content-encoding'], 'br');
        assert.equal(res.headers['content-type'], 'text/javascript; charset=utf-8');
        assert.equal(Number(res.headers['content-length']), body.length);
        assert.equal(zlib.brotliDecompressSync(body).toString(), text);
        assert.match(res.headers.vary, /Accept-Encoding/);
        ({ res, body } = await get('a.js', 'gzip'));
        assert.equal(res.headers['content-encoding'], 'gzip');
        assert.equal(zlib.gunzipSync(body).toString(), text);
        ({ res, body } = await get('a.js', 'identity'));
        assert.equal(res.headers['content-encoding'], undefined);
        assert.equal(body.toString(), text);
        // Asked again with its validator: unchanged, no body.
        const etag = res.headers.etag;
        ({ res, body } = await get('a.js', 'identity', { 'If-None-Match': etag }));
        assert.equal(res.statusCode, 304);
        assert.equal(body.length, 0);
        // The file changed after its copies were made: the copies are stale and not sent, and
        // the old validator no longer matches.
        fs.writeFileSync(path.join(dir, 'a.js'), text + '// new\n');
        const earlier = new Date(Date.now() - 10000);
        for (const copy of ['a.js.br', 'a.js.gz']) fs.utimesSync(path.join(dir, copy), earlier, earlier);
        ({ res, body } = await get('a.js', 'br, gzip', { 'If-None-Match': etag }));
        assert.equal(res.statusCode, 200);
        assert.equal(res.headers['content-encoding'], undefined);
        assert.equal(body.toString(), text + '// new\n');
    } finally {
        server.close();
    }
    // A new pass replaces the stale copies; a copy that would save nothing is not written.
    fs.writeFileSync(path.join(dir, 'noise.bin'), crypto.randomBytes(4096));
    const written = compressSite(dir);
    assert.ok(written.includes('a.js.br') && written.includes('a.js.gz'), written.join());
    assert.equal(zlib.gunzipSync(fs.readFileSync(path.join(dir, 'a.js.gz'))).toString(), text + '// new\n');
    assert.ok(!fs.existsSync(path.join(dir, 'noise.bin.br')) && !fs.existsSync(path.join(dir, 'noise.bin.gz')));
    // Nothing changed: nothing is made again.
    assert.deepEqual(compressSite(dir), []);
    fs.rmSync(dir, { recursive: true, force: true });
});
