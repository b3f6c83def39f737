// Starting the system's Chromium for the browser tests and benchmarks, and the waits they share.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

// The driver is installed by the scripts into a folder of their own (PELLORA_NODE_MODULES).
export function driver() {
    const dir = process.env.PELLORA_NODE_MODULES;
    if (!dir) throw new Error('PELLORA_NODE_MODULES is not set (scripts/test-web sets it)');
    return createRequire(path.join(dir, 'package.json'))('playwright-core');
}

// PELLORA_CHROMIUM, else the first chromium on PATH: users' browsers live in many places.
export function findChromium() {
    const set = process.env.PELLORA_CHROMIUM;
    if (set) return set;
    for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const file = path.join(dir, name);
            try {
                fs.accessSync(file, fs.constants.X_OK);
                return file;
            } catch {
                // not here
            }
        }
    }
    throw new Error('no chromium on PATH (scripts/deps installs Debian\'s; or set PELLORA_CHROMIUM)');
}

// Headless, with nothing that reaches out to the network (this machine's network is closed, and a
// test must not depend on it); each launch has a fresh profile of its own. The sandbox stays on
// unless we run as root, where Chromium refuses to start with it.
function launchOptions(extraArgs) {
    const asRoot = process.getuid?.() === 0;
    return {
        executablePath: findChromium(),
        headless: true,
        chromiumSandbox: !asRoot,
        args: [
            '--disable-gpu',
            '--disable-quic',
            '--no-first-run',
            '--disable-background-networking',
            '--disable-component-update',
            '--disable-sync',
            // WebGL on the software rasteriser, as there is no GPU.
            '--enable-unsafe-swiftshader',
            // As a user's browser: no sound before a gesture on the page.
            '--autoplay-policy=user-gesture-required',
            ...extraArgs,
        ],
    };
}

// A browser whose contexts (browser.newContext()) are each a fresh private profile.
export async function launch(extraArgs = []) {
    return driver().chromium.launch(launchOptions(extraArgs));
}

// One context on a fresh profile folder that is not private (installing an app, for one, is
// refused in a private window); removed again by close().
export async function launchProfile(contextOptions = {}, extraArgs = []) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pellora-profile-'));
    const context = await driver().chromium.launchPersistentContext(dir, { ...launchOptions(extraArgs), ...contextOptions });
    const close = context.close.bind(context);
    context.close = async () => {
        await close();
        fs.rmSync(dir, { recursive: true, force: true });
    };
    return context;
}

// Waits until check() returns a truthy value and returns it. On time-out the error says what was
// awaited and, through seen(), what there was instead.
export async function waitUntil(what, check, { timeout = 20000, every = 50, seen = async () => '' } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
        const value = await check();
        if (value) return value;
        if (Date.now() > deadline) throw new Error(`timed out after ${timeout} ms waiting for ${what} ${await seen()}`);
        await new Promise((r) => setTimeout(r, every));
    }
}

// The site served on loopback (with the test fixtures laid over it at /fixtures/) and a browser:
// what every test file starts with. close() ends both.
export async function startSite({ site, fixtures, extraArgs = [] }) {
    const { serve } = await import('../../scripts/web-serve.mjs');
    const mounts = { '/': site };
    if (fixtures) mounts['/fixtures/'] = fixtures;
    const { server, url } = await serve(mounts);
    const browser = await launch(extraArgs);
    return {
        browser,
        base: url,
        close: async () => {
            await browser.close();
            server.close();
        },
    };
}
