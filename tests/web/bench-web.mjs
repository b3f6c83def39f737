// Figures of the browser build (a benchmark, not a test): what a player downloads (gzip), the time
// from the start of loading to the first drawn frame from loopback in headless Chromium, and the
// game's frame in WebAssembly (the main-loop callbacks of a headless autoplay run, nothing drawn).
// Prints one JSON object. Run by scripts/bench-web, which sets PELLORA_SITE and
// PELLORA_NODE_MODULES.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from '../../scripts/web-serve.mjs';
import { launch, waitUntil } from './browser.mjs';
import { openGame, quietly } from './game.mjs';

const site = process.env.PELLORA_SITE;
const loads = Number(process.env.PELLORA_BENCH_LOADS ?? 5);
const frames = Number(process.env.PELLORA_BENCH_FRAMES ?? 1800);
const median = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))];
const round = (x, d = 3) => Math.round(x * 10 ** d) / 10 ** d;

function downloadSize() {
    const files = {};
    let raw = 0;
    let gzip = 0;
    for (const name of fs.readdirSync(site).sort()) {
        const file = path.join(site, name);
        if (!fs.statSync(file).isFile()) continue;
        const bytes = fs.readFileSync(file);
        const packed = zlib.gzipSync(bytes, { level: 9 }).length;
        files[name] = { bytes: bytes.length, gzip: packed };
        raw += bytes.length;
        gzip += packed;
    }
    return { files, bytes: raw, gzip, gzipMiB: round(gzip / 2 ** 20) };
}

async function firstFrameTimes(browser, base) {
    const times = [];
    for (let i = 0; i < loads; i++) {
        // A fresh context each time: nothing cached, nothing stored.
        const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
        const page = await openGame(context, base, 'lang=en');
        // Milliseconds since the navigation began (performance.now() starts there).
        times.push(await quietly(page, 'window.pellora.firstFrame'));
        await context.close();
    }
    return { runs: times.map((t) => round(t, 1)), medianMs: round(median(times), 1) };
}

async function frameTimes(browser, base) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    // Every animation-frame callback timed: the program's main loop is one such callback a frame.
    await context.addInitScript(() => {
        const raf = window.requestAnimationFrame.bind(window);
        window.frameMs = [];
        window.requestAnimationFrame = (cb) =>
            raf((t) => {
                const start = performance.now();
                cb(t);
                window.frameMs.push(performance.now() - start);
            });
    });
    const page = await openGame(context, base, `headless&again&autoplay&seed=5&frames=${frames}`);
    await waitUntil('the autoplay run to end', () => quietly(page, 'window.pellora.exitStatus() !== null'), {
        timeout: frames * 100,
    });
    const ms = await quietly(page, 'window.frameMs');
    const isolated = await quietly(page, 'crossOriginIsolated');
    const r = JSON.parse(await quietly(page, 'window.pellora.report()'));
    await context.close();
    // The first second is start-up (the scene's load, the first textures), as the native
    // benchmark's warm-up is.
    const steady = ms.slice(60);
    return {
        isolated,
        frames: steady.length,
        hops: r.game.hops,
        meanUs: round((steady.reduce((a, b) => a + b, 0) / steady.length) * 1000, 1),
        medianUs: round(median(steady) * 1000, 1),
        p99Us: round(quantile(steady, 0.99) * 1000, 1),
    };
}

// Cross-origin isolated, so performance.now() counts in microseconds rather than in 100 us steps
// (the frame is a few tens of microseconds). The page is the same either way.
const { server, url } = await serve(
    { '/': site },
    { headers: { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' } },
);
const browser = await launch();
try {
    const out = { download: downloadSize() };
    out.firstFrame = await firstFrameTimes(browser, url);
    out.frame = await frameTimes(browser, url);
    console.log(JSON.stringify(out, null, 2));
} finally {
    await browser.close();
    server.close();
}
