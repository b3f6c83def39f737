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
        // The icon is part of the page (the build writes it in), drawn with it.
        await waitUntil('the icon drawn', () => page.locator('#loading img').evaluate((img) => img.complete && img.naturalWidth > 0), { timeout: 5000 });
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

// Each shape: its drawing buffer, a mouse click on the login and start buttons where the layout
// puts them (mouse positions come in CSS pixels and are turned into the buffer's), and a shot of
// the run's HUD. The phones have a notch and a home bar (the DevTools protocol's safe-area
// override): the HUD keeps inside them. The desktop has none.
const SHAPES = [
    { w: 360, h: 800, dpr: 3, insets: { top: 32, right: 0, bottom: 24, left: 0 } },
    { w: 412, h: 915, dpr: 2.625, insets: { top: 28, right: 0, bottom: 16, left: 0 } },
    { w: 768, h: 1024, dpr: 2, insets: { top: 24, right: 0, bottom: 20, left: 0 } },
    { w: 1280, h: 800, dpr: 1, insets: null },
];

test('crisp at every pixel density and shape: device pixels, taps where they were, the HUD inside the safe area', { timeout: 300000 }, async () => {
    const seen = {};
    for (const { w, h, dpr, insets } of SHAPES) {
        const shape = `${w}x${h}@${dpr}`;
        const context = await browser.newContext({
            viewport: { width: w, height: h }, deviceScaleFactor: dpr, hasTouch: dpr > 1, isMobile: dpr > 1,
        });
        try {
            const page = await openGame(context, base, 'lang=en&seed=3');
            if (insets) {
                const cdp = await context.newCDPSession(page);
                await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
            }
            await clickButton(page, 'login');
            await waitReport(page, `${shape}: the menu after a click on the login button`, (r) => r.scene === 'Main' && r.ui.visible.includes('MainPanel'));
            await shoot(page, screens, `shape-${shape}-menu`);
            await clickButton(page, 'start');
            await waitReport(page, `${shape}: a run after a click on the start button`, (r) => r.game.IsGameStarted && !r.game.IsGameOver);
            await waitUntil(`${shape}: frames of the run`, async () => (await quietly(page, 'window.pellora.frames()')) > 0);
            await shoot(page, screens, `shape-${shape}`);
            seen[shape] = {
                want: [Math.round(w * dpr), Math.round(h * dpr)],
                got: await quietly(page, '[document.getElementById("canvas").width, document.getElementById("canvas").height]'),
                insets: await quietly(page, 'window.pellora.safeAreaInsets()'),
            };
            if (insets) {
                // The pause button sits in the safe area's top right corner (100 canvas units in from
                // each side): a tap there pauses the run and is no hop. Without the safe area it
                // would be up under the notch, and the tap a hop.
                const box = await page.locator('#canvas').boundingBox();
                const scale = Math.min(box.width / 1080, box.height / 1920);
                const hops = (await report(page)).game.hops;
                await page.touchscreen.tap(box.x + box.width - insets.right - 100 * scale, box.y + insets.top + 100 * scale);
                const r = await waitReport(page, `${shape}: the run paused by the pause button inside the safe area`, (n) => n.game.IsPause, {
                    show: (n) => ({ pause: n.game.IsPause, hops: n.game.hops }),
                });
                assert.equal(r.game.hops, hops, `${shape}: the tap on the pause button was a hop`);
                // Turned on its side: the buffer follows, still in device pixels.
                await page.setViewportSize({ width: h, height: w });
                await waitUntil(
                    `${shape}: the buffer turned`,
                    () => quietly(page, `(() => { const c = document.getElementById('canvas');
                        return Math.abs(c.width - ${h * dpr}) <= 1 && Math.abs(c.height - ${w * dpr}) <= 1; })()`),
                    { seen: () => quietly(page, 'JSON.stringify([document.getElementById("canvas").width, document.getElementById("canvas").height])') },
                );
                const f = await quietly(page, 'window.pellora.frames()');
                await waitUntil(`${shape}: frames after turning`, async () => (await quietly(page, 'window.pellora.frames()')) > f + 2);
                await shoot(page, screens, `shape-${shape}-turned`);
            }
        } finally {
            await context.close();
        }
    }
    for (const [shape, { want, got, insets }] of Object.entries(seen)) {
        // One canvas pixel per device pixel (a CSS size times a ratio such as 2.625 falls between
        // two device pixels: either is one).
        assert.ok(Math.abs(got[0] - want[0]) <= 1 && Math.abs(got[1] - want[1]) <= 1, `${shape}: ${got} for ${want}`);
        const given = SHAPES.find((s) => `${s.w}x${s.h}@${s.dpr}` === shape).insets ?? { top: 0, right: 0, bottom: 0, left: 0 };
        assert.deepEqual(insets, given, `${shape}: the insets the page hands over`);
    }
});

// A page hidden while a run is under way (another tab, the phone's home button, the screen off)
// pauses the run and suspends the sound, as a desktop window does; coming back resumes neither:
// the player's tap on play does. Headless Chromium never hides a page (another page in front, a
// minimised window or the protocol's frozen state all leave document.hidden false), so the test
// hides it as the browser would: document.hidden and visibilityState say hidden and the
// visibilitychange event goes out. (A real browser also stops the page's frames while it is hidden;
// here they go on, which the pause must hold through too.)
test('a hidden page pauses the run and silences it; only the player resumes it', { timeout: 180000 }, async () => {
    const context = await browser.newContext({ viewport: { width: 360, height: 800 }, hasTouch: true, isMobile: true });
    try {
        const page = await openGame(context, base, 'lang=en&seed=3');
        await clickButton(page, 'login', { touch: true });
        await waitReport(page, 'the menu', (r) => r.scene === 'Main' && r.ui.visible.includes('MainPanel'));
        await waitUntil('the sound running after the tap', () => quietly(page, 'window.pellora.audioState() === "running"'));
        await clickButton(page, 'start', { touch: true });
        const running = await waitReport(page, 'a run', (r) => r.game.IsGameStarted && !r.game.IsGameOver);
        assert.equal(running.game.IsPause, false);
        const setHidden = (hidden) =>
            quietly(page, `(() => {
                window.testHidden = ${hidden};
                for (const [name, value] of [['hidden', () => window.testHidden], ['visibilityState', () => (window.testHidden ? 'hidden' : 'visible')]])
                    Object.defineProperty(document, name, { configurable: true, get: value });
                document.dispatchEvent(new Event('visibilitychange'));
            })()`);
        await setHidden(true);
        const paused = await waitReport(page, 'the run paused while hidden', (r) => r.game.IsPause && r.ui.timeScale === 0);
        assert.equal(await quietly(page, 'window.pellora.audioState()'), 'suspended');
        await setHidden(false);
        // Back in front: frames go on, the run stays paused and silent until the player acts.
        const f = await quietly(page, 'window.pellora.frames()');
        await waitUntil('frames after coming back', async () => (await quietly(page, 'window.pellora.frames()')) > f + 30);
        const back = await report(page);
        assert.equal(back.game.IsPause, true);
        assert.equal(back.game.hops, paused.game.hops);
        assert.equal(await quietly(page, 'window.pellora.audioState()'), 'suspended');
        // The play button (where the pause button was) resumes it, and the tap wakes the sound.
        const box = await page.locator('#canvas').boundingBox();
        const scale = Math.min(box.width / 1080, box.height / 1920);
        await page.touchscreen.tap(box.x + box.width - 100 * scale, box.y + 100 * scale);
        await waitReport(page, 'the run resumed by the play button', (r) => !r.game.IsPause && r.ui.timeScale === 1);
        await waitUntil('the sound running again', () => quietly(page, 'window.pellora.audioState() === "running"'));
        assert.equal((await report(page)).game.hops, paused.game.hops, 'the tap on play was no hop');
    } finally {
        await context.close();
    }
});
