// The browser's HTTP client held to the desktop client's rules, seen through the login check: a
// loopback endpoint of this file's own answers with a redirect, a 404, a body over the cap, headers
// over the cap, a reply that never ends, a reply without CORS headers and a good reply, and the
// report says what the check gave. And the game without IndexedDB: it plays in memory and the page
// says so once.
// Run by scripts/test-web, which builds the site and sets PELLORA_SITE and PELLORA_NODE_MODULES.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import { startSite, waitUntil } from './browser.mjs';
import { openGame, openPage, firstFrame, report, waitReport, clickButton, playRun } from './game.mjs';

const site = process.env.PELLORA_SITE;
if (!site) throw new Error('PELLORA_SITE is not set (scripts/test-web sets it)');

// The desktop client's caps (the login check's options): 16 KiB of headers, 64 KiB of body.
const HEADER_CAP = 16 * 1024;
const BODY_CAP = 64 * 1024;

// Every reply but the one that tests the browser's own rule allows any origin: the page is served
// from another port, so the check is a cross-origin fetch.
const CORS = { 'Access-Control-Allow-Origin': '*' };
// Each failing reply would read as something else than "failed" if its rule were not kept.
const ROUTES = {
    '/login.txt': (res) => res.writeHead(200, { ...CORS, 'Content-Type': 'text/plain' }).end('2.5 click btn_Login\n'),
    '/good/api/open/force_login': (res) => res.writeHead(200, CORS).end('{"data":false}'),
    '/other/api/open/force_login': (res) => res.writeHead(200, CORS).end('{"data":"yes"}'),
    '/redirect/api/open/force_login': (res) =>
        res.writeHead(302, { ...CORS, Location: '/other/api/open/force_login' }).end(),
    '/missing/api/open/force_login': (res) => res.writeHead(404, CORS).end('{"data":false}'),
    '/big-body/api/open/force_login': (res) =>
        res.writeHead(200, CORS).end(`{"data":false,"pad":"${'x'.repeat(BODY_CAP)}"}`),
    // The page sees only the headers CORS lets it see; this one is exposed to it.
    '/big-headers/api/open/force_login': (res) =>
        res
            .writeHead(200, { ...CORS, 'Access-Control-Expose-Headers': 'X-Pad', 'X-Pad': 'p'.repeat(HEADER_CAP) })
            .end('{"data":false}'),
    // Headers and the start of a body, then nothing: only the one deadline over the whole
    // request ends it.
    '/hangs/api/open/force_login': (res) => {
        res.writeHead(200, CORS);
        res.write('{"data":fal');
    },
    '/no-cors/api/open/force_login': (res) => res.writeHead(200).end('{"data":false}'),
};

let browser;
let base;
let close;
let endpoint;
let origin;
const hanging = new Set();

before(async () => {
    ({ browser, base, close } = await startSite({ site }));
    endpoint = http.createServer((req, res) => {
        const route = ROUTES[new URL(req.url, 'http://x').pathname];
        if (!route) return res.writeHead(500, CORS).end('no such route');
        if (req.url.startsWith('/hangs/')) hanging.add(res);
        route(res);
    });
    await new Promise((ok) => endpoint.listen(0, '127.0.0.1', ok));
    origin = `http://127.0.0.1:${endpoint.address().port}`;
});

after(async () => {
    for (const res of hanging) res.destroy();
    endpoint?.close();
    await close?.();
});

// The login check's host comes from PELLORA_LOGIN_CHECK_HOST, as on the desktop. The page has no
// way to set it (a link must not point the check elsewhere), so the test sets it in the program's
// environment before main: the loader is not modularised, its ENV is a global of the page, and a
// preRun function added to the page's Module runs before main reads it.
function loginCheckHost(host) {
    let kept;
    Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => kept,
        set: (m) => {
            if (m && m !== kept && Array.isArray(m.preRun)) {
                m.preRun.push(() => {
                    // eslint-disable-next-line no-undef
                    ENV.PELLORA_LOGIN_CHECK_HOST = host;
                });
            }
            kept = m;
        },
    });
}

test('the login check through Fetch: no redirects, non-2xx failed, size caps, one deadline, CORS', { timeout: 240000 }, async () => {
    const cases = [
        { path: 'good', endpoint: 'false', entered: false },
        { path: 'redirect', endpoint: 'failed', entered: true, why: 'ProtocolError: redirects are not followed' },
        { path: 'missing', endpoint: 'failed', entered: true, why: 'ProtocolError: HTTP status 404' },
        { path: 'big-body', endpoint: 'failed', entered: true, why: `DataProcessingError: the reply body is over ${BODY_CAP} bytes` },
        { path: 'big-headers', endpoint: 'failed', entered: true, why: `DataProcessingError: the reply headers are over ${HEADER_CAP} bytes` },
        { path: 'hangs', endpoint: 'failed', entered: true, why: 'ConnectionError: the request is over its deadline of 8000 ms' },
        // The browser's own rule: a reply without Access-Control-Allow-Origin is a network error.
        { path: 'no-cors', endpoint: 'failed', entered: true, why: 'ConnectionError: Failed to fetch' },
    ];
    const query = new URLSearchParams({
        'device-sim': '',
        'host-sim': 'checkLog=0,login=0,loginDelay=0.2',
        lang: 'en',
        seed: '3',
        verbose: '',
        input: `${origin}/login.txt`,
    })
        .toString()
        .replace(/=(&|$)/g, '$1');
    // All at once (the hanging one takes its deadline); every case that fails is named.
    const outcomes = await Promise.allSettled(
        cases.map(async (c) => {
            const context = await browser.newContext({ viewport: { width: 450, height: 800 } });
            try {
                await context.addInitScript(loginCheckHost, `${origin}/${c.path}`);
                const page = await openGame(context, base, query);
                const started = Date.now();
                const show = (n) => n.services.login;
                const r = await waitReport(
                    page,
                    `the login check of ${c.path} to end`,
                    (n) => !['none', 'pending'].includes(n.services.login.endpoint),
                    { timeout: 30000, show },
                );
                assert.equal(r.services.login.endpoint, c.endpoint, c.path);
                if (c.entered) await waitReport(page, `the menu after ${c.path}`, (n) => n.services.login.enteredMain, { show });
                else assert.equal(r.services.login.enteredMain, false, c.path);
                if (c.why) {
                    const line = `force login failed ${c.why}`;
                    await waitUntil(`"${line}" in the log of ${c.path}`, () => page.gameLog.some((l) => l.includes(line)), {
                        seen: async () => page.gameLog.filter((l) => l.includes('force login')).join('\n'),
                    });
                }
                if (c.path === 'hangs') assert.ok(Date.now() - started >= 7000, 'the deadline ended the request early');
            } finally {
                await context.close();
            }
        }),
    );
    const failed = outcomes.flatMap((o, i) => (o.status === 'rejected' ? [`${cases[i].path}: ${o.reason.message}`] : []));
    assert.deepEqual(failed, []);
});

test('without IndexedDB the game plays in memory, and the page says so once', { timeout: 120000 }, async () => {
    const context = await browser.newContext({ viewport: { width: 450, height: 800 }, hasTouch: true });
    try {
        await context.addInitScript(() => {
            Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined });
        });
        const page = await openPage(context, base, 'lang=en&seed=3');
        await firstFrame(page);
        const said = (l) => l.includes('progress is kept only while this page is open');
        const notice = page.locator('#notice');
        assert.equal(await notice.isVisible(), true);
        assert.match(await notice.textContent(), /^progress is kept only while this page is open: .*no IndexedDB/);
        await clickButton(page, 'login', { touch: true });
        await waitReport(page, 'the menu', (r) => r.scene === 'Main' && r.ui.visible.includes('MainPanel'));
        await clickButton(page, 'start');
        await playRun(page, 3);
        const r = await report(page);
        assert.equal(r.game.gameOverShown, true);
        assert.equal(page.gameLog.filter(said).length, 1, page.gameLog.join('\n'));
    } finally {
        await context.close();
    }
});
