// The browser build in headless Chromium: a run played with clicks and taps, its scores kept
// across a reload and across two tabs, a controller, full screen and the canvas's size, and a
// scripted session that must report what the native program reports.
// Run by scripts/test-web, which builds the site and sets PELLORA_SITE, PELLORA_FIXTURES,
// PELLORA_SCREENS, PELLORA_NATIVE and PELLORA_NODE_MODULES.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startSite, waitUntil } from './browser.mjs';
import {
    openGame, openPage, firstFrame, quietly, report, waitReport, clickButton, playRun, shoot, soundAfterGesture,
    storedSaveTime, waitStored,
} from './game.mjs';

const env = (name) => {
    const v = process.env[name];
    if (!v) throw new Error(`${name} is not set (scripts/test-web sets it)`);
    return v;
};
const site = env('PELLORA_SITE');
const fixtures = env('PELLORA_FIXTURES');
const screens = env('PELLORA_SCREENS');

let browser;
let base;
let close;

before(async () => {
    ({ browser, base, close } = await startSite({ site, fixtures }));
});

after(async () => close?.());

// A phone-shaped page with touch, so taps are touch events and clicks mouse events; sound only
// after a gesture, as in a user's browser.
async function phone() {
    const context = await browser.newContext({ viewport: { width: 450, height: 800 }, hasTouch: true });
    await context.addInitScript(soundAfterGesture);
    return context;
}

test('a run: log in with a click, hop with taps, die; the best score survives a reload', { timeout: 180000 }, async () => {
    const context = await phone();
    try {
        let page = await openGame(context, base, 'lang=en&seed=3');
        assert.equal((await report(page)).scene, 'Login');
        // No sound before a gesture (the page makes the sound's context only then, or during a
        // slow download); the first click wakes it (the login music).
        assert.notEqual(await quietly(page, 'window.pellora.audioState()'), 'running');
        await shoot(page, screens, 'login');

        await clickButton(page, 'login');
        await waitReport(page, 'the menu', (r) => r.scene === 'Main' && r.ui.visible.includes('MainPanel'));
        await waitUntil('the sound to run after the click', () =>
            quietly(page, "window.pellora.audioState() === 'running'"),
        );
        await shoot(page, screens, 'menu');

        await clickButton(page, 'start');
        const stored = await storedSaveTime(page);
        const over = await playRun(page, 6, {
            onHop: async (n) => {
                if (n === 4) await shoot(page, screens, 'run');
            },
        });
        assert.equal(over.game.score, 6);
        assert.equal(over.ui.visible.includes('GameOverPanel'), true, JSON.stringify(over.ui.visible));
        assert.deepEqual(over.game.saved.bestScoreArr.slice().sort((a, b) => b - a)[0], 6);
        await shoot(page, screens, 'gameover');

        await waitStored(page, stored);
        await page.reload();
        await firstFrame(page);
        await clickButton(page, 'login');
        const again = await waitReport(page, 'the menu after the reload', (r) => r.scene === 'Main' && r.game.saved);
        assert.equal(Math.max(...again.game.saved.bestScoreArr), 6, JSON.stringify(again.game.saved));
        assert.equal(again.game.saved.diamondCount, over.game.saved.diamondCount);
    } finally {
        await context.close();
    }
});

test('a second tab does not lose the first tab\'s progress', { timeout: 180000 }, async () => {
    const context = await phone();
    try {
        const a = await openGame(context, base, 'lang=en&seed=3');
        // A finger's tap wakes the sound too (at the touch's end: its start is no gesture).
        await clickButton(a, 'login', { touch: true });
        await waitReport(a, 'the menu in A', (r) => r.scene === 'Main' && r.ui.visible.includes('MainPanel'));
        await waitUntil('the sound to run after the tap', () => quietly(a, "window.pellora.audioState() === 'running'"));
        await clickButton(a, 'start');
        await playRun(a, 5);

        // The second tab says another one is playing and stops, leaving the data to the first.
        const b = await openPage(context, base, 'lang=en&seed=4');
        await waitUntil('B to say another tab plays', () => b.locator('#notice').isVisible(), { timeout: 60000 });
        assert.match(await b.locator('#notice').innerText(), /another/i);
        await waitUntil('B to end its run', () => quietly(b, 'window.pellora.exitStatus() !== null'));
        assert.equal(await quietly(b, 'window.pellora.exitStatus()'), 1);
        assert.equal(await quietly(b, 'window.pellora.frames()'), 0);

        // A plays on, and what it saves is there for the next tab to hold the data.
        await a.bringToFront();
        await waitReport(a, 'the card in A', (r) => r.ui.visible.includes('GameOverPanel'));
        await waitStored(a, 0);
        await a.close({ runBeforeUnload: true });
        await b.reload();
        await firstFrame(b);
        await clickButton(b, 'login');
        const seen = await waitReport(b, 'the menu in B', (r) => r.scene === 'Main' && r.game.saved);
        assert.equal(Math.max(...seen.game.saved.bestScoreArr), 5, JSON.stringify(seen.game.saved));
    } finally {
        await context.close();
    }
});

test(
    'a reload at once after the game-over card keeps the best score',
    { timeout: 180000 },
    async () => {
        const context = await phone();
        try {
            const page = await openGame(context, base, 'lang=en&seed=3');
            await clickButton(page, 'login');
            await waitReport(page, 'the menu', (r) => r.scene === 'Main' && r.ui.visible.includes('MainPanel'));
            await clickButton(page, 'start');
            await playRun(page, 2);
            await page.reload();
            await firstFrame(page);
            await clickButton(page, 'login');
            const again = await waitReport(page, 'the menu after the reload', (r) => r.scene === 'Main' && r.game.saved);
            assert.equal(Math.max(...again.game.saved.bestScoreArr), 2, JSON.stringify(again.game.saved));
        } finally {
            await context.close();
        }
    },
);

test('the canvas fills the page at any shape, and full screen goes through the browser', { timeout: 180000 }, async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    try {
        const page = await openGame(context, base, 'lang=en');
        const size = () =>
            page.evaluate(() => {
                const c = document.getElementById('canvas');
                const box = c.getBoundingClientRect();
                return { w: box.width, h: box.height, pw: c.width, ph: c.height, dpr: devicePixelRatio };
            });
        for (const viewport of [{ width: 1280, height: 720 }, { width: 360, height: 800 }]) {
            await page.setViewportSize(viewport);
            // The drawing buffer follows the page's size (in device pixels).
            const s = await waitUntil(
                `the canvas at ${viewport.width}x${viewport.height}`,
                async () => {
                    const s = await size();
                    return s.w === viewport.width && s.h === viewport.height && s.pw === Math.round(s.w * s.dpr) && s.ph === Math.round(s.h * s.dpr) ? s : null;
                },
                { seen: async () => JSON.stringify(await size()) },
            );
            assert.ok(s);
        }
        await shoot(page, screens, 'login-narrow');
        await page.click('#fullscreen');
        await waitUntil('full screen', () => quietly(page, 'document.fullscreenElement !== null'));
        await page.keyboard.press('F11');
        await waitUntil('full screen left with F11', () => quietly(page, 'document.fullscreenElement === null'));
    } finally {
        await context.close();
    }
});

test('a controller through the Gamepad API presses the focused login button', { timeout: 180000 }, async () => {
    const context = await browser.newContext({ viewport: { width: 450, height: 800 } });
    try {
        // The browser's gamepad list, with one standard-mapping pad whose buttons the test presses.
        await context.addInitScript(() => {
            const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
            const pad = {
                id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                axes: [0, 0, 0, 0], buttons, timestamp: 0,
            };
            navigator.getGamepads = () => [pad, null, null, null];
            window.testPad = {
                connect: () => window.dispatchEvent(Object.assign(new Event('gamepadconnected'), { gamepad: pad })),
                set: (i, on) => {
                    buttons[i] = { pressed: on, touched: on, value: on ? 1 : 0 };
                    pad.timestamp = performance.now();
                },
            };
        });
        const page = await openGame(context, base, 'lang=en');
        await quietly(page, 'window.testPad.connect()');
        const frames = () => quietly(page, 'window.pellora.frames()');
        // A held for a few frames, then let go: the A button (0) presses the focused button.
        await quietly(page, 'window.testPad.set(0, true)');
        const f = await frames();
        await waitUntil('frames with A down', async () => (await frames()) > f + 5);
        await quietly(page, 'window.testPad.set(0, false)');
        await waitReport(page, 'the menu, entered by the pad', (r) => r.scene === 'Main');
    } finally {
        await context.close();
    }
});

test('a scripted session reports what the native program reports', { timeout: 180000 }, async (t) => {
    const script = 'sessions/device-login-run.txt';
    // The same options both ways: on the command line, and as the page's query.
    const options = [['lang', 'en'], ['device-sim'], ['seed', '3'], ['seconds', '13']];
    const args = options.flatMap(([k, v]) => (v === undefined ? [`--${k}`] : [`--${k}`, v]));
    let native;
    if (process.env.PELLORA_NATIVE) {
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pellora-native-'));
        try {
            native = JSON.parse(
                execFileSync(process.env.PELLORA_NATIVE, [
                    '--headless', ...args, '--input', path.join(fixtures, script),
                    '--data-dir', dir, '--report', '-',
                ], { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } }),
            );
        } finally {
            fs.rmSync(dir, { recursive: true, force: true });
        }
    } else {
        t.diagnostic('no PELLORA_NATIVE: comparing with the kept native report');
        native = JSON.parse(fs.readFileSync(path.join(fixtures, 'reports/device-session.json'), 'utf8'));
    }
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    try {
        const query = ['headless', ...options.map((o) => o.join('=')), `input=/fixtures/${script}`].join('&');
        const page = await openGame(context, base, query);
        await waitUntil('the session to end', () => quietly(page, 'window.pellora.exitStatus() !== null'), {
            timeout: 60000,
        });
        assert.equal(await quietly(page, 'window.pellora.exitStatus()'), 0);
        const web = await report(page);
        assert.deepEqual(web.ui, native.ui);
        assert.deepEqual(web.game, native.game);
        // The rest too: the services' record, the scenes, the frames and the game time.
        assert.deepEqual(web, native);
    } finally {
        await context.close();
    }
});
