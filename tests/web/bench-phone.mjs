// The browser build on an emulated mid-range phone (a benchmark, not a test): Chromium's CPU
// throttled 4x and the network held to Lighthouse's mobile profile ("Slow 4G", once called "Fast
// 3G": 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips; applied per request as DevTools does,
// so 562.5 ms of latency and 90 % of the rates), at a phone's viewport with touch. Measures the
// first drawn login frame on a first visit (a fresh profile: everything over the network) and on
// a repeat visit (the service worker's copy), with when each part of the download arrived, and the
// frame times of a 60 s autoplay run under the same CPU slowdown. Prints one JSON object. Run by
// scripts/bench-web --phone, which sets PELLORA_SITE and PELLORA_NODE_MODULES.
//
// Chromium as the tests start it (--disable-gpu) composites in software: each frame of the
// WebGL canvas is then read back on the page's main thread, some 15 ms a frame here, which the
// CPU slowdown multiplies; a phone composites on its GPU. PELLORA_BENCH_GPU=1 starts Chromium with
// its GPU process instead, SwiftShader standing in for the phone's GPU (drawing off the page's
// main thread, as there).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from '../../scripts/web-serve.mjs';
import { driver, findChromium, launchProfile, waitUntil } from './browser.mjs';
import { clickButton, firstFrame, quietly, waitReport } from './game.mjs';

const site = process.env.PELLORA_SITE;
const loads = Number(process.env.PELLORA_BENCH_LOADS ?? 3);
const seconds = Number(process.env.PELLORA_BENCH_SECONDS ?? 60);

export const PHONE = { viewport: { width: 412, height: 823 }, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true };
export const CPU_SLOWDOWN = Number(process.env.PELLORA_BENCH_CPU ?? 4);
// Bytes a second and milliseconds, as DevTools' own "Slow 4G" preset and Lighthouse's devtools
// throttling give them.
export const NETWORK = {
    offline: false,
    latency: 150 * 3.75,
    downloadThroughput: ((1.6 * 1024 * 1024) / 8) * 0.9,
    uploadThroughput: ((750 * 1024) / 8) * 0.9,
};
const BUDGET_MS = 1000 / 60;
// Frames come at the display's beat: a gap over one and a half beats is a frame missed.
const MISSED_MS = 1.5 * BUDGET_MS;
const GPU = process.env.PELLORA_BENCH_GPU === '1';

// A fresh profile (nothing cached, nothing stored) on the phone; close() removes it.
async function phoneProfile(options = {}) {
    if (!GPU) return launchProfile({ ...PHONE, ...options });
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pellora-phone-'));
    const context = await driver().chromium.launchPersistentContext(dir, {
        ...PHONE,
        ...options,
        executablePath: findChromium(),
        headless: true,
        chromiumSandbox: process.getuid?.() !== 0,
        args: [
            '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--disable-quic',
            '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--autoplay-policy=user-gesture-required',
        ],
    });
    const close = context.close.bind(context);
    context.close = async () => {
        await close();
        fs.rmSync(dir, { recursive: true, force: true });
    };
    return context;
}

const median = (xs) => quantile(xs, 0.5);
const quantile = (xs, q) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN;
};
const round = (x, d = 1) => Math.round(x * 10 ** d) / 10 ** d;
const distribution = (ms, limit = BUDGET_MS) => ({
    count: ms.length,
    medianMs: round(median(ms), 2),
    p95Ms: round(quantile(ms, 0.95), 2),
    p99Ms: round(quantile(ms, 0.99), 2),
    maxMs: round(Math.max(...ms), 2),
    [`over${round(limit, 1)}Ms`]: round((100 * ms.filter((x) => x > limit).length) / ms.length, 2) + ' %',
});

// A tab on the phone: the throttles go on before the page's first request.
async function phoneTab(context, { network = true } = {}) {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    page.cdp = cdp;  // quietly() evaluates through the same session
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
    if (network) {
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', NETWORK);
    }
    return page;
}

// The first drawn frame (ms since navigation) and when each big part had arrived.
async function visit(page, base) {
    await page.goto(new URL('?lang=en', base).href);
    const at = await firstFrame(page, 120000);
    const parts = await quietly(
        page,
        `Object.fromEntries(performance.getEntriesByType('resource')
            .filter((e) => /pellora[^/]*$/.test(e.name))
            .map((e) => [e.name.replace(/^.*\\//, ''), { endMs: Math.round(e.responseEnd), bytes: e.transferSize }]))`,
    );
    return { firstFrameMs: round(at), parts };
}

// The first visit with service workers blocked: the DevTools protocol holds the page's own
// requests to the network profile, not a worker's, which would otherwise fetch the site at full
// speed beside the page. The repeat visit follows one visit, unthrottled, after which the worker
// has kept the site.
async function loadTimes(base) {
    const first = [];
    const repeat = [];
    for (let i = 0; i < loads; i++) {
        let context = await phoneProfile({ serviceWorkers: 'block' });
        try {
            first.push(await visit(await phoneTab(context), base));
        } finally {
            await context.close();
        }
        context = await phoneProfile();
        try {
            const page = await context.newPage();
            await page.goto(new URL('?lang=en', base).href);
            await firstFrame(page, 120000);
            // The offline copy is complete once the worker controls the page (it claims its pages
            // after it has kept every file).
            await waitUntil('the service worker', () => quietly(page, 'navigator.serviceWorker.controller !== null'), {
                timeout: 180000,
                every: 200,
            });
            await page.close();
            repeat.push(await visit(await phoneTab(context), base));
        } finally {
            await context.close();
        }
    }
    const summary = (runs) => ({
        medianMs: round(median(runs.map((r) => r.firstFrameMs))),
        runsMs: runs.map((r) => r.firstFrameMs),
        parts: runs[0].parts,
    });
    return { firstVisit: summary(first), repeatVisit: summary(repeat) };
}

// Every animation frame of an autoplay run: the time the page's frame callback takes (the game's
// update and drawing) and the time between frames (a frame over budget shows as a longer gap).
async function autoplay(base) {
    const context = await phoneProfile();
    try {
        await context.addInitScript(() => {
            const raf = window.requestAnimationFrame.bind(window);
            window.benchFrames = { work: [], at: [] };
            window.requestAnimationFrame = (cb) =>
                raf((t) => {
                    const start = performance.now();
                    cb(t);
                    window.benchFrames.work.push(performance.now() - start);
                    window.benchFrames.at.push(t);
                });
        });
        const page = await phoneTab(context, { network: false });
        // From the menu, with a finger on its start button, as a player starts a run (a page
        // opened with ?again starts its run before the headless browser's first focus change,
        // which pauses it).
        await page.goto(new URL('?lang=en&scene=Main&autoplay&seed=5', base).href);
        await firstFrame(page, 120000);
        await waitReport(page, 'the menu', (r) => r.ui.visible.includes('MainPanel'), { timeout: 60000 });
        await clickButton(page, 'start', { touch: true });
        await waitReport(page, 'the run', (r) => r.game.IsGameStarted && r.game.hops > 0, { timeout: 60000 });
        await quietly(page, 'window.benchFrames = { work: [], at: [] }');
        const hops0 = JSON.parse(await quietly(page, 'window.pellora.report()')).game.hops;
        await new Promise((r) => setTimeout(r, seconds * 1000));
        const { work, at } = await quietly(page, 'window.benchFrames');
        const r = JSON.parse(await quietly(page, 'window.pellora.report()'));
        const gaps = at.slice(1).map((t, i) => t - at[i]);
        return {
            seconds,
            paused: r.game.IsPause,
            hops: r.game.hops - hops0,
            death: r.game.death,
            frameWork: distribution(work),
            frameInterval: distribution(gaps, MISSED_MS),
        };
    } finally {
        await context.close();
    }
}

const { server, url } = await serve({ '/': site });
try {
    const out = {
        phone: { ...PHONE, cpuSlowdown: CPU_SLOWDOWN, network: NETWORK, compositing: GPU ? 'GPU process (SwiftShader)' : 'software' },
        load: loads > 0 ? await loadTimes(url) : null,
        autoplay: await autoplay(url),
    };
    console.log(JSON.stringify(out, null, 2));
} finally {
    server.close();
}
