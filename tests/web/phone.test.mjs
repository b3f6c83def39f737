// The page as a phone's browser has it: installable, playable offline after one visit, touch
// that never scrolls or zooms the page, and a canvas sharp at the screen's pixel density.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startSite, launchProfile, waitUntil } from './browser.mjs';
import { openGame, firstFrame, quietly, report, waitReport, clickButton, playRun, shoot, storedSaveTime, waitStored } from './game.mjs';

const site = process.env.PELLORA_SITE;
const screens = process.env.PELLORA_SCREENS;

let browser;
let base;
let close;

before(async () => {
    ({ browser, base, close } = await startSite({ site }));
});

after(async () => close?.());

const PHONE = { viewport: { width: 360, height: 800 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const phone = () => browser.newContext(PHONE);

test('installable: Chromium finds no installability errors', { timeout: 120000 }, async () => {
    const context = await launchProfile(PHONE);
    try {
        const page = await openGame(context, base, 'lang=en');
        const cdp = await context.newCDPSession(page);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
        const manifest = await cdp.send('Page.getAppManifest');
        assert.deepEqual(manifest.errors, []);
    } finally {
        await context.close();
    }
});

test('offline after one visit: the game starts, a run is played and its best score kept', { timeout: 180000 }, async () => {
    const context = await phone();
    try {
        let page = await openGame(context, base, 'lang=en&seed=3');
        // The worker has kept the whole site once it is active.
        await waitUntil('the offline copy', () =>
            page.evaluate(async () => {
                const r = await navigator.serviceWorker.ready;
                return r.active?.state === 'activated' && (await caches.keys()).some((k) => k.startsWith('pellora-'));
            }),
        );
        await context.setOffline(true);
        await page.reload();
        await firstFrame(page);
        await clickButton(page, 'login');
        await waitReport(page, 'the menu offline', (r) => r.scene === 'Main' && r.ui.visible.includes('MainPanel'));
        await clickButton(page, 'start');
        const stored = await storedSaveTime(page);
        const over = await playRun(page, 3);
        assert.equal(over.game.score, 3);
        await waitStored(page, stored);
        await page.reload();
        await firstFrame(page);
        await clickButton(page, 'login');
        const again = await waitReport(page, 'the menu after an offline reload', (r) => r.scene === 'Main' && r.game.saved);
        assert.equal(Math.max(...again.game.saved.bestScoreArr), 3);
    } finally {
        await context.close();
    }
});

test('touch: taps are touch events on the canvas, the page never scrolls or zooms', { timeout: 120000 }, async () => {
    const context = await phone();
    try {
        const page = await openGame(context, base, 'lang=en');
        const seen = await page.evaluate(() => {
            const c = document.getElementById('canvas');
            const style = getComputedStyle(c);
            return {
                touchAction: style.touchAction,
                userSelect: style.userSelect || style.webkitUserSelect,
                viewport: document.querySelector('meta[name=viewport]').content,
                buffer: [c.width, c.height],
                css: [c.clientWidth, c.clientHeight],
                dpr: devicePixelRatio,
            };
        });
        assert.equal(seen.touchAction, 'none');
        assert.equal(seen.userSelect, 'none');
        assert.match(seen.viewport, /user-scalable=no/);
        // A touch tap logs in (touch events only: Chromium's touch emulation).
        await page.evaluate(() => {
            window.touches = 0;
            window.mice = 0;
            addEventListener('touchstart', () => window.touches++, { capture: true });
            addEventListener('mousedown', () => window.mice++, { capture: true });
        });
        const box = await page.locator('#canvas').boundingBox();
        const scale = Math.min(box.width / 1080, box.height / 1920);
        await page.touchscreen.tap(box.width / 2, box.height / 2 + 690 * scale);
        await waitReport(page, 'the menu after a touch', (r) => r.scene === 'Main');
        assert.ok(await quietly(page, 'window.touches > 0'));
        assert.equal(await quietly(page, 'window.scrollY'), 0);
    } finally {
        await context.close();
    }
});

test('touch: the first finger is the pointer; a second finger down meanwhile is no tap', { timeout: 120000 }, async () => {
    const context = await phone();
    try {
        const page = await openGame(context, base, 'lang=en&seed=3');
        await clickButton(page, 'login', { touch: true });
        await waitReport(page, 'the menu', (r) => r.scene === 'Main' && r.ui.visible.includes('MainPanel'));
        await clickButton(page, 'start', { touch: true });
        await waitReport(page, 'a run', (r) => r.game.IsGameStarted && !r.game.IsGameOver);
        const cdp = await context.newCDPSession(page);
        const box = await page.locator('#canvas').boundingBox();
        const right = { x: box.x + 0.75 * box.width, y: box.y + 0.5 * box.height, id: 1 };
        const left = { x: box.x + 0.25 * box.width, y: box.y + 0.5 * box.height, id: 2 };
        const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
        await touch('touchStart', [right]);
        await waitReport(page, 'the first finger\'s hop', (r) => r.game.taps.length === 1);
        // The second finger goes down and up while the first stays: no hop to the left.
        await touch('touchStart', [right, left]);
        await touch('touchEnd', [right]);
        const f = await quietly(page, 'window.pellora.frames()');
        await waitUntil('frames after the second finger', async () => (await quietly(page, 'window.pellora.frames()')) > f + 30);
        await touch('touchEnd', []);
        const r = await report(page);
        assert.deepEqual(r.game.taps.map((t) => t.side), ['right']);
    } finally {
        await context.close();
    }
});

test('the loading screen: the name and a bar until the first frame; one sentence without WebAssembly', { timeout: 120000 }, async () => {
    const context = await phone();
    try {
        // Until the first frame: the name and a bar that shows the download's progress.
        const page = await context.newPage();
        await page.goto(new URL('?lang=en', base).href, { waitUntil: 'commit' });
        await waitUntil('the loading screen', () => page.locator('#loading h1').isVisible());
        assert.equal(await page.locator('#loading h1').innerText(), 'Pellora');
        await firstFrame(page);
        assert.equal(await page.locator('#loading').isVisible(), false);
        assert.equal(await page.locator('#bar').getAttribute('aria-valuenow'), '100');

        // A browser without WebAssembly: a sentence in the page's language, and no program loaded.
        for (const [lang, words] of [['en', /WebAssembly/], ['zh', /WebAssembly/]]) {
            const bare = await context.newPage();
            await bare.addInitScript(() => delete window.WebAssembly);
            await bare.goto(new URL(`?lang=${lang}`, base).href);
            await waitUntil('the sentence', () => bare.locator('#problem').isVisible());
            const text = await bare.locator('#problem').innerText();
            assert.match(text, words);
            if (lang === 'zh') assert.match(text, /[\u4e00-\u9fff]/);
            assert.equal(await quietly(bare, 'typeof Module.ccall'), 'undefined');
            await bare.close();
        }
    } finally {
        await context.close();
    }
});

test('crisp at every pixel density and shape', { timeout: 180000, todo: 'the canvas is drawn at one pixel per CSS pixel' }, async () => {
    const buffers = {};
    for (const [w, h, dpr] of [[360, 800, 3], [412, 915, 2.625], [768, 1024, 2], [1280, 800, 1]]) {
        const context = await browser.newContext({
            viewport: { width: w, height: h }, deviceScaleFactor: dpr, hasTouch: dpr > 1, isMobile: dpr > 1,
        });
        try {
            const page = await openGame(context, base, 'lang=en&again');
            await waitReport(page, 'a run', (r) => r.scene === 'Main');
            await shoot(page, screens, `shape-${w}x${h}@${dpr}`);
            buffers[`${w}x${h}@${dpr}`] = {
                want: [Math.round(w * dpr), Math.round(h * dpr)],
                got: await quietly(page, '[document.getElementById("canvas").width, document.getElementById("canvas").height]'),
            };
        } finally {
            await context.close();
        }
    }
    // One canvas pixel per device pixel, at every shape (a CSS size times a ratio such as 2.625
    // falls between two device pixels: either is one).
    for (const [shape, { want, got }] of Object.entries(buffers))
        assert.ok(Math.abs(got[0] - want[0]) <= 1 && Math.abs(got[1] - want[1]) <= 1, `${shape}: ${got} for ${want}`);
});
