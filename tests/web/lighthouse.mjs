// Lighthouse's mobile run (its default: a mid-range phone, 4x CPU slowdown, a slow 4G/fast 3G
// network, simulated by DevTools) against the site on loopback, in the system's Chromium. Prints
// the three scores and what it flags. Run by scripts/bench-web --lighthouse, which sets
// PELLORA_SITE and PELLORA_LIGHTHOUSE (the folder of the pinned install).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from '../../scripts/web-serve.mjs';
import { findChromium } from './browser.mjs';

const { server, url } = await serve({ '/': process.env.PELLORA_SITE });
const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'pellora-lh-')), 'report.json');
// As the browser tests start Chromium: no GPU, so pages composite in software and each frame of
// the game's WebGL canvas is read back on the page's main thread (some 15 ms a frame here, which
// the 4x slowdown makes a long task; a phone composites on its GPU). With Chromium's GPU process
// (SwiftShader) instead, Lighthouse 12.2.3 computes no paint or blocking metrics here.
const flags = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
];
// Run beside the server, which answers from this process's event loop.
const status = await new Promise((resolve, reject) => {
    const child = spawn(
        path.join(process.env.PELLORA_LIGHTHOUSE, 'node_modules/.bin/lighthouse'),
        [`${url}?lang=en`, '--only-categories=performance,accessibility,best-practices', '--output=json',
            `--output-path=${out}`, '--quiet', `--chrome-flags=${flags.join(' ')}`],
        { env: { ...process.env, CHROME_PATH: findChromium() }, stdio: ['ignore', 'inherit', 'inherit'] },
    );
    child.on('error', reject);
    child.on('exit', resolve);
});
server.close();
if (status !== 0) throw new Error(`lighthouse exited with ${status}`);
const r = JSON.parse(fs.readFileSync(out, 'utf8'));
const flagged = [];
for (const category of Object.values(r.categories)) {
    for (const ref of category.auditRefs) {
        const a = r.audits[ref.id];
        if (a.score !== null && a.score < 0.9 && !['notApplicable', 'manual', 'informative'].includes(a.scoreDisplayMode)) {
            flagged.push({ category: category.id, audit: ref.id, score: a.score, value: a.displayValue ?? '' });
        }
    }
}
const metric = (id) => r.audits[id]?.displayValue;
console.log(JSON.stringify({
    scores: Object.fromEntries(Object.entries(r.categories).map(([k, v]) => [k, Math.round(v.score * 100)])),
    metrics: Object.fromEntries(['first-contentful-paint', 'largest-contentful-paint', 'speed-index', 'total-blocking-time', 'interactive'].map((id) => [id, metric(id)])),
    flagged,
    // The longest tasks of the main thread (ms, as simulated on the phone), where the blocking time comes from.
    longTasks: (r.audits['long-tasks']?.details?.items ?? []).slice(0, 10).map((t) => ({
        url: t.url.replace(/^https?:\/\/[^/]+\//, ''), startMs: Math.round(t.startTime), ms: Math.round(t.duration),
    })),
}, null, 2));
