// Writes compressed copies beside each file of a built site, for a server that sends them by the
// browser's Accept-Encoding (scripts/web-serve.mjs does): NAME.br (Brotli, its best quality) and
// NAME.gz (gzip, level 9). Node.js's own zlib makes both. A copy that would save less than 5 % is
// not written (the PNG icons), and a copy newer than its file is kept as it is.
//   node scripts/web-compress.mjs SITE
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const TEXT = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.svg', '.txt']);

export function compressSite(site) {
    const written = [];
    const names = fs.readdirSync(site).filter((n) => fs.statSync(path.join(site, n)).isFile());
    // Copies whose file is gone or changed go first, so none outlives what it was made from.
    for (const name of names) {
        const m = /^(.*)\.(br|gz)$/.exec(name);
        if (!m) continue;
        const of = fs.statSync(path.join(site, m[1]), { throwIfNoEntry: false });
        if (!of || of.mtimeMs > fs.statSync(path.join(site, name)).mtimeMs) fs.rmSync(path.join(site, name));
    }
    for (const name of names) {
        if (/\.(br|gz)$/.test(name) || name.startsWith('.')) continue;
        const file = path.join(site, name);
        const { mtimeMs } = fs.statSync(file);
        let bytes = null;
        const kinds = {
            br: () =>
                zlib.brotliCompressSync(bytes, {
                    params: {
                        [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
                        [zlib.constants.BROTLI_PARAM_MODE]: TEXT.has(path.extname(name))
                            ? zlib.constants.BROTLI_MODE_TEXT
                            : zlib.constants.BROTLI_MODE_GENERIC,
                        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
                    },
                }),
            gz: () => zlib.gzipSync(bytes, { level: 9 }),
        };
        for (const [suffix, make] of Object.entries(kinds)) {
            const copy = `${file}.${suffix}`;
            const seen = fs.statSync(copy, { throwIfNoEntry: false });
            if (seen && seen.mtimeMs >= mtimeMs) continue;
            bytes ??= fs.readFileSync(file);
            const packed = make();
            if (packed.length > bytes.length * 0.95) {
                fs.rmSync(copy, { force: true });
                continue;
            }
            fs.writeFileSync(copy, packed);
            written.push(`${name}.${suffix}`);
        }
    }
    return written;
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
    const site = process.argv[2];
    if (!site || !fs.existsSync(site)) {
        console.error('usage: node scripts/web-compress.mjs SITE');
        process.exit(2);
    }
    compressSite(site);
}
