// Figures of the browser build (a benchmark, not a test): what a player downloads (gzip), the time
// from the start of loading to the first drawn frame from loopback in headless Chromium, the page's
// frame loop (the main-loop callbacks of a headless autoplay run, nothing drawn), and the game's
// frame in WebAssembly against the native BM_GameFrame. Prints one JSON object. Run by
// scripts/bench-web, which sets PELLORA_SITE, PELLORA_NODE_MODULES, PELLORA_WEB_BENCH (the frame
// benchmark's folder; without it, no gameFrame) and, unless --no-native, PELLORA_NATIVE_BENCH (the
// native benchmarks' folder; without it, no native side).
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import zlib from 'node:zlib';
import { serve } from '../../scripts/web-serve.mjs';
import { launch, waitUntil } from './browser.mjs';
import { openGame, quietly } from './game.mjs';

const site = process.env.PELLORA_SITE;
const loads = Number(process.env.PELLORA_BENCH_LOADS ?? 5);
const frames = Number(process.env.PELLORA_BENCH_FRAMES ?? 1800);
// The native benchmarks' folder (bench_frame, bench_frame_paced), unless scripts/bench-web --no-native.
const nativeBench = process.env.PELLORA_NATIVE_BENCH;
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

// The page's frame loop: a headless autoplay run (nothing drawn, as BM_GameFrame), each
// animation-frame callback timed around it (the program's frame plus the browser's scheduling of
// the next one). No profiler is attached: it would slow what it measures.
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
    const f0 = await quietly(page, 'window.pellora.frames()');
    const m0 = await quietly(page, 'window.frameMs.length');
    await waitUntil('the timed frames', async () => (await quietly(page, 'window.pellora.frames()')) >= f0 + frames, {
        timeout: frames * 100,
    });
    const f1 = await quietly(page, 'window.pellora.frames()');
    const ms = (await quietly(page, 'window.frameMs')).slice(m0);
    const r = JSON.parse(await quietly(page, 'window.pellora.report()'));
    const isolated = await quietly(page, 'crossOriginIsolated');
    await context.close();
    return {
        isolated,
        frames: f1 - f0,
        hops: r.game.hops,
        callbackMeanUs: round((ms.reduce((a, b) => a + b, 0) / ms.length) * 1000, 1),
        callbackMedianUs: round(median(ms) * 1000, 1),
        callbackP99Us: round(quantile(ms, 0.99) * 1000, 1),
    };
}

// The game frame in WebAssembly against the native BM_GameFrame: the same running game
// (bench/RunningGame.h; the browser's form is bench/web/bench_frame.cpp), each side warmed up,
// a batch of frames in one call timed by the page's clock, the two sides in turn on the same
// cores. The browser's side also runs past V8's tier-up (a function starts on its baseline
// compiler and is optimised once it is hot), as a long-running game is. Then the same frames one
// per animation frame, as the page runs them, against BM_GameFramePaced.
const reps = Number(process.env.PELLORA_BENCH_REPETITIONS ?? 7);
const batch = Number(process.env.PELLORA_BENCH_BATCH ?? 50000);
const tierUp = Number(process.env.PELLORA_BENCH_TIER_UP ?? 30000);
const paced = Number(process.env.PELLORA_BENCH_PACED_FRAMES ?? 600);

// The one benchmark of a native program of bench/ that `filter` (a regular expression) names,
// from Google Benchmark's JSON: its time in us a frame and its counters.
function nativeBenchmark(program, filter) {
    const file = path.join(nativeBench, program);
    const r = spawnSync(file, [`--benchmark_filter=${filter}`, '--benchmark_format=json'], {
        env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
        encoding: 'utf8',
    });
    if (r.status !== 0) throw new Error(`${file} failed: ${r.stderr}`);
    const b = JSON.parse(r.stdout).benchmarks[0];
    if (!b) throw new Error(`${file}: no benchmark matches ${filter}`);
    return { us: b.real_time, frames: b.iterations, hops: b.hops ?? 0, deaths: b.deaths ?? 0 };
}

async function gameFrame(browser, base) {
    const context = await browser.newContext();
    const page = await context.newPage();
    const log = [];
    page.on('console', (m) => log.push(m.text()));
    await page.goto(new URL('bench/', base).href);
    await waitUntil('the frame benchmark to load', async () => quietly(page, 'window.benchReady === true'), {
        timeout: 60000,
        seen: async () => log.join('\n'),
    });
    const run = async (n) => quietly(page, `Module._pellora_bench_frames(${n})`);
    await quietly(page, 'Module._pellora_bench_start()');
    const tierUpMs = await run(tierUp);
    const wasm = [];
    const native = [];
    let hops = 0;
    let wasmFrames = 0;
    for (let i = 0; i < reps; i++) {
        const h0 = await quietly(page, 'Module._pellora_bench_hops()');
        wasm.push(((await run(batch)) * 1000) / batch);
        hops += (await quietly(page, 'Module._pellora_bench_hops()')) - h0;
        wasmFrames += batch;
        if (nativeBench) native.push(nativeBenchmark('bench_frame', '^BM_GameFrame$'));
    }
    // One frame per animation frame, as the page's loop runs the game (BM_GameFramePaced natively).
    const pacedMs = await quietly(
        page,
        `new Promise((done) => {
            const ms = [];
            const tick = () => {
                ms.push(Module._pellora_bench_frames(1));
                if (ms.length < ${paced}) requestAnimationFrame(tick);
                else done(ms);
            };
            requestAnimationFrame(tick);
        })`,
    );
    const deaths = await quietly(page, 'Module._pellora_bench_deaths()');
    await context.close();
    const pacedMeanUs = (pacedMs.reduce((a, b) => a + b, 0) * 1000) / pacedMs.length;
    const out = {
        wasm: {
            runsUs: wasm.map((x) => round(x, 2)),
            medianUs: round(median(wasm), 2),
            bestUs: round(Math.min(...wasm), 2),
            framesPerRun: batch,
            tierUpFrames: tierUp,
            tierUpPerFrameUs: round((tierUpMs * 1000) / tierUp, 2),
            hopsPer1000Frames: round((hops * 1000) / wasmFrames, 1),
            deaths,
            pacedFrames: paced,
            pacedMeanUs: round(pacedMeanUs, 1),
        },
    };
    if (nativeBench) {
        const us = native.map((n) => n.us);
        const frames = native.reduce((a, n) => a + n.frames, 0);
        const nativePaced = nativeBenchmark('bench_frame_paced', '^BM_GameFramePaced/');
        out.native = {
            runsUs: us.map((x) => round(x, 2)),
            medianUs: round(median(us), 2),
            bestUs: round(Math.min(...us), 2),
            hopsPer1000Frames: round((native.reduce((a, n) => a + n.hops, 0) * 1000) / frames, 1),
            deaths: native.reduce((a, n) => a + n.deaths, 0),
            pacedFrames: nativePaced.frames,
            pacedMeanUs: round(nativePaced.us, 1),
        };
        out.ratio = round(median(wasm) / median(us), 2);
        // Of the fastest runs: other work on the machine only ever adds time to a run.
        out.bestRatio = round(Math.min(...wasm) / Math.min(...us), 2);
        out.pacedRatio = round(pacedMeanUs / nativePaced.us, 2);
    }
    return out;
}

// Cross-origin isolated, so performance.now() counts in microseconds rather than in 100 us steps
// (the frame is a few tens of microseconds). The page is the same either way.
const { server, url } = await serve(
    { '/': site, ...(process.env.PELLORA_WEB_BENCH ? { '/bench/': process.env.PELLORA_WEB_BENCH } : {}) },
    { headers: { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' } },
);
const browser = await launch();
try {
    const out = { download: downloadSize() };
    out.firstFrame = await firstFrameTimes(browser, url);
    out.frame = await frameTimes(browser, url);
    if (process.env.PELLORA_WEB_BENCH) out.gameFrame = await gameFrame(browser, url);
    console.log(JSON.stringify(out, null, 2));
} finally {
    await browser.close();
    server.close();
}
