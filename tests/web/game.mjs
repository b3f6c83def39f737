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

export async function clickButton(page, name) {
    const [x, y] = BUTTONS[name];
    const p = await canvasPoint(page, x, y);
    await page.mouse.click(p.x, p.y);
}

// The side of the next hop: the main path's element after the one the character stands on (what
// the autoplay bot does), from the report.
export function nextSide(r) {
    const main = r.game.path.filter((e) => !e.branch);
    const { x, y } = r.game.player;
    let at = 0;
    for (let i = 1; i < main.length; i++) {
        if (Math.hypot(main[i].x - x, main[i].y - y) < Math.hypot(main[at].x - x, main[at].y - y)) at = i;
    }
    const next = main[at + 1];
    if (!next) throw new Error(`no path ahead of the character at (${x}, ${y})`);
    return next.x < main[at].x ? 'left' : 'right';
}

const SIDE_X = { left: 0.25, right: 0.75 };

// Hops `good` times along the path with touch taps, then once off it; waits for the game-over card.
export async function playRun(page, good, { touch = true, onHop = async () => {} } = {}) {
    let r = await waitReport(page, 'a run under way', (r) => r.game.IsGameStarted && !r.game.IsGameOver);
    const tap = async (side) => {
        const p = await screenPoint(page, SIDE_X[side], 0.5);
        if (touch) await page.touchscreen.tap(p.x, p.y);
        else await page.mouse.click(p.x, p.y);
    };
    for (let i = 0; i < good; i++) {
        const score = r.game.score;
        await tap(nextSide(r));
        // The point comes as the hop finds its platform; the next tap waits until the character
        // stands still on it (a tap during a hop is no hop, for a player too).
        r = await waitReport(page, `hop ${i + 1} to land`, (n) => n.game.score > score || n.game.IsGameOver, {
            show: (n) => ({ score: n.game.score, hops: n.game.hops, death: n.game.death }),
        });
        let before = r;
        r = await waitReport(page, `the character to stand after hop ${i + 1}`, (n) => {
            const still = n.frames > before.frames && n.game.player.x === before.game.player.x && n.game.player.y === before.game.player.y;
            if (!still) before = n;
            return still || n.game.IsGameOver;
        }, { every: 20 });
        if (r.game.IsGameOver) throw new Error(`the run ended on hop ${i + 1}: ${r.game.death}`);
        await onHop(i + 1, r);
    }
    await tap(nextSide(r) === 'left' ? 'right' : 'left');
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
// until the first gesture on it. This init script gives the page that rule, so a test sees
// whether the page wakes the game's sound itself.
export function soundAfterGesture() {
    for (const name of ['AudioContext', 'webkitAudioContext']) {
        const Base = window[name];
        if (typeof Base !== 'function') continue;
        window[name] = class extends Base {
            constructor(...a) {
                super(...a);
                if (!navigator.userActivation.hasBeenActive) this.suspend();
            }
        };
    }
}
