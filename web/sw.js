// Keeps the whole site for play without a network after one visit. The build stamps BUILD with a
// digest of the site's files and FILES with their names, so a new build is a new worker: it
// fetches the new files into a cache of its own and, once active, drops the builds before it.
'use strict';

const BUILD = '@BUILD@';
const CACHE = `pellora-${BUILD}`;
const FILES = ['./', /* @FILES@ */];

// A worker the build has not stamped (the page's files as they are in the tree) keeps nothing.
const STAMPED = !BUILD.startsWith('@');

self.addEventListener('install', (event) => {
    if (!STAMPED) {
        self.skipWaiting();
        return;
    }
    // Each file checked with the server (no-cache), so a build never mixes with a stale file; what
    // the page has just downloaded comes from the HTTP cache once the server says it is unchanged,
    // instead of over the network a second time.
    event.waitUntil(
        caches
            .open(CACHE)
            .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
            .then(() => self.skipWaiting()),
    );
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((keys) => Promise.all(keys.filter((k) => k.startsWith('pellora-') && k !== CACHE).map((k) => caches.delete(k))))
            .then(() => self.clients.claim()),
    );
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (!STAMPED || request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
    // The page's address carries the game's options in its query: any of them is the one page.
    const navigation = request.mode === 'navigate';
    event.respondWith(
        caches
            .open(CACHE)
            .then((cache) => cache.match(navigation ? './' : request, { ignoreSearch: navigation }))
            .then((hit) => hit ?? fetch(request)),
    );
});
