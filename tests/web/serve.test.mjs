// The static server never answers with a file outside the folders it serves.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { resolveFile } from '../../scripts/web-serve.mjs';

test('request paths map into the served folders only', () => {
    const mounts = { '/': '/srv/site', '/fixtures/': '/srv/fixtures' };
    const cases = [
        ['/', '/srv/site'],
        ['/index.html', '/srv/site/index.html'],
        ['/a/../pellora.wasm', '/srv/site/pellora.wasm'],
        ['/fixtures/sessions/run.txt', '/srv/fixtures/sessions/run.txt'],
        ['/../../etc/passwd', '/srv/site/etc/passwd'],
        ['/%2e%2e/%2e%2e/etc/passwd', '/srv/site/etc/passwd'],
        ['/fixtures/..%2f..%2fsite/index.html', '/srv/fixtures/site/index.html'],
        ['/%00', null],
        ['/%zz', null],
    ];
    for (const [url, want] of cases) {
        assert.equal(resolveFile(mounts, url), want === null ? null : path.resolve(want), url);
    }
});
