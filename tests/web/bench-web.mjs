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

// Each file's size, gzip'd, and as the server sends it to a browser that takes Brotli (the
// build's .br copy where it wrote one, else the file as it is). The copies themselves are not
// files of the site.
function downloadSize() {
    const files = {};
    let raw = 0;
    let gzip = 0;
    let sent = 0;
    for (const name of fs.readdirSync(site).sort()) {
        const file = path.join(site, name);
        if (!fs.statSync(file).isFile() || /\.(br|gz)$/.test(name)) continue;
        const bytes = fs.readFileSync(file);
        const packed = zlib.gzipSync(bytes, { level: 9 }).length;
        const br = fs.statSync(file + '.br', { throwIfNoEntry: false })?.size ?? bytes.length;
        files[name] = { bytes: bytes.length, gzip: packed, brotli: br };
        raw += bytes.length;
        gzip += packed;
        sent += br;
    }
    return { files, bytes: raw, gzip, gzipMiB: round(gzip / 2 ** 20), brotli: sent, brotliMiB: round(sent / 2 ** 20) };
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

// The frame in WebAssembly: a headless autoplay run (nothing drawn, as BM_GameFrame) under
// Chromium's sampling profiler; the time the samples spend in WebAssembly under the main loop's
// callback, per frame run meanwhile. Also the whole animation-frame callbacks, timed around them
// (those include the browser's own scheduling of the next frame).
async function frameTimes(browser, base) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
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
    const page = await openGame(context, base, `headless&again&autoplay&seed=5&frames=${frames + 120}`);
    // Past the first second (the scene's load, the first textures), as the native warm-up is.
    await waitUntil('the run to settle', async () => (await quietly(page, 'window.pellora.frames()')) >= 60);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
    const f0 = await quietly(page, 'window.pellora.frames()');
    const m0 = await quietly(page, 'window.frameMs.length');
    await cdp.send('Profiler.start');
    await waitUntil('the profiled frames', async () => (await quietly(page, 'window.pellora.frames()')) >= f0 + frames, {
        timeout: frames * 100,
    });
    const { profile } = await cdp.send('Profiler.stop');
    const f1 = await quietly(page, 'window.pellora.frames()');
    const ms = (await quietly(page, 'window.frameMs')).slice(m0);
    const r = JSON.parse(await quietly(page, 'window.pellora.report()'));
    const isolated = await quietly(page, 'crossOriginIsolated');
    await context.close();

    const node = new Map(profile.nodes.map((n) => [n.id, n]));
    const parent = new Map();
    for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
    const underLoop = (id) => {
        for (; id !== undefined; id = parent.get(id)) {
            if (node.get(id).callFrame.functionName === 'Browser_mainLoop_runner') return true;
        }
        return false;
    };
    let wasmUs = 0;
    profile.samples.forEach((id, i) => {
        // WebAssembly functions come from a wasm:// script (named or not, as the build keeps names).
        const { url, functionName } = node.get(id).callFrame;
        if ((url.startsWith('wasm:') || functionName.startsWith('js-to-wasm')) && underLoop(id)) wasmUs += profile.timeDeltas[i] ?? 0;
    });
    return {
        isolated,
        frames: f1 - f0,
        hops: r.game.hops,
        wasmPerFrameUs: round(wasmUs / (f1 - f0), 1),
        callbackMeanUs: round((ms.reduce((a, b) => a + b, 0) / ms.length) * 1000, 1),
        callbackMedianUs: round(median(ms) * 1000, 1),
        callbackP99Us: round(quantile(ms, 0.99) * 1000, 1),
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
