// The game in a page, as the browser tests play it: its report, where its buttons are, and taps
// that follow the path.
import fs from 'node:fs';
import path from 'node:path';
import { waitUntil } from './browser.mjs';
import { drawnStats } from './png.mjs';

// Opens the game at `query` in a new tab of `context` and waits for its first drawn frame.
export async function openGame(context, base, query, { timeout = 60000 } = {}) {
    const page = await openPage(context, base, query);
    await firstFrame(page, timeout);
    return page;
}

// Opens the page in a new tab, keeping its console for the error messages of the tests.
export async function openPage(context, base, query) {
    const page = await context.newPage();
    const log = [];
    page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
    page.gameLog = log;
    await page.goto(new URL('?' + query, base).href);
    return page;
}

// Evaluates `expression` in the page as a script of its own would, not as a user's gesture
// (Playwright's evaluate counts as one, which would let the page play sound or go full screen).
export async function quietly(page, expression) {
    page.cdp ??= await page.context().newCDPSession(page);
    const r = await page.cdp.send('Runtime.evaluate', {
        expression, awaitPromise: true, returnByValue: true, userGesture: false,
    });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description ?? r.exceptionDetails.text);
    return r.result.value;
}

export async function firstFrame(page, timeout = 60000) {
    try {
        return await quietly(
            page,
            `Promise.race([window.pellora.firstFrame,
                new Promise((_, no) => setTimeout(() => no(new Error('no frame drawn in ${timeout} ms')), ${timeout}))])`,
        );
    } catch (e) {
        throw new Error(`${e.message}\npage log:\n${(page.gameLog ?? []).join('\n')}`);
    }
}

export async function report(page) {
    return JSON.parse(await quietly(page, 'window.pellora.report()'));
}

// Waits for a report that passes `test` and returns it; a time-out shows the members it was after.
export async function waitReport(page, what, test, { timeout = 20000, every = 50, show = (r) => r } = {}) {
    let last = null;
    return waitUntil(
        what,
        async () => {
            last = await report(page);
            return test(last) ? last : null;
        },
        { timeout, every, seen: async () => `; last report: ${JSON.stringify(last && show(last))}` },
    );
}

// The interface's layout: canvas units from a 1080x1920 reference, scaled by the smaller ratio
// (the whole reference area fits any shape). Positions are from the anchor, y up.
export async function canvasPoint(page, x, y, anchor = [0.5, 0.5]) {
    const box = await page.locator('#canvas').boundingBox();
    const scale = Math.min(box.width / 1080, box.height / 1920);
    return {
        x: box.x + anchor[0] * box.width + x * scale,
        y: box.y + (1 - anchor[1]) * box.height - y * scale,
    };
}

// A fraction of the screen, x from the left, y from the bottom (as input scripts give it).
export async function screenPoint(page, fx, fy) {
    const box = await page.locator('#canvas').boundingBox();
    return { x: box.x + fx * box.width, y: box.y + (1 - fy) * box.height };
}

export const BUTTONS = {
    login: [0, -690],
    start: [0, 40],
};

// A mouse click on the button, or with touch a finger's tap.
export async function clickButton(page, name, { touch = false } = {}) {
    const [x, y] = BUTTONS[name];
    const p = await canvasPoint(page, x, y);
    if (touch) await page.touchscreen.tap(p.x, p.y);
    else await page.mouse.click(p.x, p.y);
}

// The main path's element after the one the character stands on (what the autoplay bot hops;
// diamonds and side branches are no steps), from the report, and the side it lies on.
export function nextStep(r) {
    const main = r.game.path.filter((e) => !e.branch && e.kind !== 'diamond');
    const { x, y } = r.game.player;
    let at = 0;
    for (let i = 1; i < main.length; i++) {
        if (Math.hypot(main[i].x - x, main[i].y - y) < Math.hypot(main[at].x - x, main[at].y - y)) at = i;
    }
    const next = main[at + 1];
    if (!next) throw new Error(`no path ahead of the character at (${x}, ${y})`);
    return { side: next.x < main[at].x ? 'left' : 'right', target: next };
}

// The character at rest on a platform stands this far above the platform's position.
const STANDING_HEIGHT = 0.015;
const standsOn = (r, p) =>
    Math.abs(r.game.player.x - p.x) < 1e-3 && Math.abs(r.game.player.y - p.y - STANDING_HEIGHT) < 0.01;

const SIDE_X = { left: 0.25, right: 0.75 };

// Hops `good` times along the path with taps (touch, or mouse clicks), then (unless die is
// false) once off it, and waits for the game-over card. Platforms start to fall a few seconds into the run, so each tap
// follows the last landing at once, as a player's would.
export async function playRun(page, good, { touch = true, die = true, onHop = async () => {} } = {}) {
    let r = await waitReport(page, 'a run under way', (n) => n.game.IsGameStarted && !n.game.IsGameOver);
    const tap = async (side) => {
        const p = await screenPoint(page, SIDE_X[side], 0.5);
        if (touch) await page.touchscreen.tap(p.x, p.y);
        else await page.mouse.click(p.x, p.y);
    };
    for (let i = 0; i < good; i++) {
        const { side, target } = nextStep(r);
        // A tap in the frame the character comes to rest may find the hop not yet over, and is no
        // hop (for a player too): tapped again, but only while the game has not taken it (its hop
        // count), so a slow frame never turns one hop into two.
        const hops = r.game.hops;
        let taken = null;
        for (let attempt = 1; attempt <= 3 && !taken; attempt++) {
            await tap(side);
            taken = await waitReport(page, `hop ${i + 1} to be taken`, (n) => n.game.IsGameOver || n.game.hops > hops, {
                timeout: 1500,
                every: 10,
            }).catch(() => null);
        }
        if (!taken) throw new Error(`hop ${i + 1}: three taps were not taken`);
        // Landed, and the landing counted (the ground ray finds the platform a frame or two after
        // the character comes to rest, later still when frames are slow).
        r = await waitReport(page, `hop ${i + 1} to land`, (n) => n.game.IsGameOver || (standsOn(n, target) && n.game.score >= i + 1), {
            timeout: 10000,
            every: 10,
            show: (n) => ({ score: n.game.score, player: n.game.player, target, death: n.game.death }),
        });
        if (r.game.IsGameOver) throw new Error(`the run ended on hop ${i + 1}: ${r.game.death}`);
        await onHop(i + 1, r);
    }
    if (!die) return r;
    await tap(nextStep(r).side === 'left' ? 'right' : 'left');
    return waitReport(page, 'the game-over card', (n) => n.game.gameOverShown, {
        show: (n) => ({ score: n.game.score, death: n.game.death, over: n.game.IsGameOver }),
    });
}

// Saves a screenshot under dir/name.png and checks it is drawn: many colours, and most of the
// picture not one flat colour would be far from a game scene; a blank or one-colour canvas fails.
export async function shoot(page, dir, name) {
    const png = await page.screenshot();
    fs.mkdirSync(dir, { recursive: true });
    fs.writeFileSync(path.join(dir, `${name}.png`), png);
    const stats = drawnStats(png);
    if (stats.colours < 32 || stats.notBackground < 0.05) {
        throw new Error(`screenshot ${name} looks blank: ${JSON.stringify(stats)}`);
    }
    return stats;
}

// Headless Chromium lets any page play sound; a user's browser starts a page's audio suspended
// and lets it resume only once the page has had a gesture (a click, a key, a touch's end: not a
// touch's start). This init script gives the page that rule, so a test sees whether the page
// wakes the game's sound itself, at the right event.
export function soundAfterGesture() {
    for (const name of ['AudioContext', 'webkitAudioContext']) {
        const Base = window[name];
        if (typeof Base !== 'function') continue;
        window[name] = class extends Base {
            constructor(...a) {
                super(...a);
                if (!navigator.userActivation.hasBeenActive) super.suspend();
            }
            resume() {
                return navigator.userActivation.hasBeenActive ? super.resume() : Promise.resolve();
            }
        };
    }
}

// When the save file last reached IndexedDB (emscripten's IDBFS keeps each file of the data
// folder as one record of the database named after the mount point), in ms; 0 before any.
export async function storedSaveTime(page) {
    return quietly(
        page,
        `new Promise((ok, no) => {
            const open = indexedDB.open('/data');
            open.onerror = () => no(open.error);
            open.onsuccess = () => {
                const db = open.result;
                if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); ok(0); return; }
                const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/pellora/GameData.data');
                get.onsuccess = () => { db.close(); ok(get.result ? +get.result.timestamp : 0); };
                get.onerror = () => { db.close(); no(get.error); };
            };
        })`,
    );
}

export async function waitStored(page, after) {
    return waitUntil('the save to reach IndexedDB', async () => (await storedSaveTime(page)) > after);
}
