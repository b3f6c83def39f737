// The page around the game: it turns the address's query into the program's command line, fetches
// an input script into the virtual file system before main, keeps the canvas filling the page,
// offers full screen, wakes the sound at the first gesture, shows the loading screen with the
// download's progress, and exposes window.pellora to scripts (and to the browser tests):
// report(), frames(), firstFrame (a promise of the first frame's time since navigation).
'use strict';

(function () {
    const canvas = document.getElementById('canvas');
    const notice = document.getElementById('notice');
    const INPUT_PATH = '/input.txt';

    // `?device-sim&lang=zh&seed=3` -> --device-sim --lang zh --seed 3. Keys are option names only
    // (letters, digits, dashes), so a link cannot hand the program anything that is not an option.
    function commandLine(search) {
        const args = [];
        let input = null;
        const decode = (s) => decodeURIComponent(s.replace(/\+/g, ' '));
        for (const part of search.replace(/^\?/, '').split('&')) {
            if (part === '') continue;
            const eq = part.indexOf('=');
            let key;
            let value;
            try {
                key = decode(eq < 0 ? part : part.slice(0, eq));
                value = eq < 0 ? null : decode(part.slice(eq + 1));
            } catch {
                console.warn(`pellora: ignored malformed query part ${JSON.stringify(part)}`);
                continue;
            }
            if (!/^[a-z][a-z0-9-]*$/.test(key)) {
                console.warn(`pellora: ignored query key ${JSON.stringify(key)}`);
                continue;
            }
            if (key === 'input') {
                input = value ?? '';
                args.push('--input', INPUT_PATH);
                continue;
            }
            args.push('--' + key);
            if (value !== null) args.push(value);
        }
        return { args, input };
    }

    // Browsers start an AudioContext suspended until a user gesture; the game opens its sound
    // device before any, so every context made is kept and resumed at the first click, tap or key.
    // (The runtime tries once at the first key, mouse press or touch start; a touch's start is no
    // gesture to the browser, so the page tries at every gesture until the sound runs.)
    const audioContexts = [];
    for (const name of ['AudioContext', 'webkitAudioContext']) {
        const Base = window[name];
        if (typeof Base !== 'function') continue;
        const Kept = class extends Base {
            constructor(...a) {
                super(...a);
                audioContexts.push(this);
            }
        };
        window[name] = Kept;
    }
    // The page makes the sound's context (SDL takes Module.SDL2.audioContext, and the program opens
    // its sound once there is one): at the first gesture, or while a download that is still
    // going after a second leaves the time for it. Making one takes tens of milliseconds, which
    // the program's start would otherwise spend with the page frozen.
    function makeSoundContext() {
        const Module = window.Module;
        const Context = window.AudioContext ?? window.webkitAudioContext;
        if (!Module || Module.SDL2?.audioContext || typeof Context !== 'function') return;
        try {
            Module.SDL2 = Object.assign(Module.SDL2 ?? {}, { audioContext: new Context() });
        } catch (e) {
            console.warn(`pellora: no sound: ${e.message}`);
        }
    }
    function wakeSound() {
        makeSoundContext();
        for (const ctx of audioContexts) {
            if (ctx.state === 'suspended') ctx.resume();
        }
    }
    for (const type of ['pointerdown', 'touchend', 'keydown', 'mousedown']) {
        window.addEventListener(type, wakeSound, { capture: true });
    }
    // A hidden page is silent (the game pauses its run itself); the sound comes back with the
    // player's next gesture, not on its own.
    document.addEventListener('visibilitychange', () => {
        if (!document.hidden) return;
        for (const ctx of audioContexts) {
            if (ctx.state === 'running') ctx.suspend();
        }
    });

    // Full screen through the browser: the button, and F11 taken before the game sees it (its own
    // F11 would ask SDL, whose request the browser may refuse outside a gesture).
    function toggleFullscreen() {
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        } else if (document.documentElement.requestFullscreen) {
            document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch((e) => {
                console.warn(`pellora: full screen refused: ${e.message}`);
            });
        }
    }
    const fsButton = document.getElementById('fullscreen');
    if (!document.fullscreenEnabled) fsButton.hidden = true;
    fsButton.addEventListener('click', (e) => {
        toggleFullscreen();
        fsButton.blur();  // the keys go back to the game
        e.stopPropagation();
    });
    window.addEventListener(
        'keydown',
        (e) => {
            if (e.key !== 'F11') return;
            e.preventDefault();
            e.stopImmediatePropagation();
            if (!e.repeat) toggleFullscreen();
        },
        { capture: true },
    );

    // What a notch, rounded corners or system bars cover at each edge, in CSS pixels: CSS's
    // env(safe-area-inset-*) (with viewport-fit=cover), read off a probe's padding. The program
    // asks every frame (web/CONTRACT.md), so a rotation or a bar that comes and goes is followed
    // at once; an unchanged style costs next to nothing to read.
    const probe = document.createElement('div');
    probe.setAttribute('aria-hidden', 'true');
    probe.style.cssText =
        'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
    document.body.appendChild(probe);
    const probeStyle = getComputedStyle(probe);
    function safeAreaInsets() {
        const px = (v) => Math.max(0, parseFloat(v) || 0);
        return {
            top: px(probeStyle.paddingTop),
            right: px(probeStyle.paddingRight),
            bottom: px(probeStyle.paddingBottom),
            left: px(probeStyle.paddingLeft),
        };
    }

    // The long-press menu over the canvas would take the touch from the game.
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());

    function showNotice(text) {
        notice.textContent = text;
        notice.hidden = false;
    }

    // The download of the program and its packed data, as one bar.
    const loading = document.getElementById('loading');
    const bar = document.getElementById('bar');
    const fill = document.getElementById('fill');
    const parts = { wasm: { loaded: 0, total: 0 }, data: { loaded: 0, total: 0 } };
    // The files' sizes as built (scripts/web-page writes them in): a server that compresses them
    // sends the compressed length, while the page counts the bytes as they come out unpacked.
    const SIZES = { /* @SIZES@ */ };
    function showProgress() {
        const total = parts.wasm.total + parts.data.total;
        if (total === 0) return;
        const done = Math.min(1, (parts.wasm.loaded + parts.data.loaded) / total);
        fill.style.width = `${(done * 100).toFixed(1)}%`;
        bar.setAttribute('aria-valuenow', Math.round(done * 100));
    }

    // One sentence in the page's language where the browser cannot run the game.
    const chinese = /^zh\b/i.test(new URLSearchParams(location.search).get('lang') ?? navigator.language ?? '');
    function missing() {
        if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
            return chinese ? '此浏览器不支持 WebAssembly，无法运行 Pellora。' : 'This browser cannot run Pellora: it has no WebAssembly.';
        }
        return null;
    }
    // Asked only once the program has ended without a frame: a trial context costs as much as the
    // game's own, which every start would pay.
    function missingWebGL() {
        const probe = document.createElement('canvas');
        if (probe.getContext('webgl2') || probe.getContext('webgl')) return null;
        return chinese ? '此浏览器未开启 WebGL，无法显示 Pellora。' : 'This browser cannot show Pellora: WebGL is off or missing.';
    }

    const { args, input } = commandLine(location.search);
    let firstFrameResolve;
    const firstFrame = new Promise((resolve) => (firstFrameResolve = resolve));
    let drawn = false;
    firstFrame.then(() => {
        drawn = true;
        loading.hidden = true;
    });
    let ended = null;

    const Module = {
        canvas,
        safeAreaInsets,
        arguments: args,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        preRun: [],
        onFirstFrame: () => firstFrameResolve(performance.now()),
        onRunEnd: (code) => {
            ended = code;
            const why = code !== 0 && !drawn ? missingWebGL() : null;
            if (why) problem(why);
        },
        onNotice: showNotice,
        // The packed data's loader reports "... (loaded/total)".
        setStatus: (text) => {
            const m = /\((\d+)\/(\d+)\)/.exec(text ?? '');
            if (m) {
                parts.data.loaded = Number(m[1]);
                parts.data.total = Number(m[2]);
                showProgress();
            }
        },
        // The program's own download, counted as it streams in (and compiled as it comes).
        instantiateWasm: (imports, done) => {
            fetch('pellora.wasm', { credentials: 'same-origin' })
                .then((r) => {
                    if (!r.ok) throw new Error(`pellora.wasm: HTTP ${r.status}`);
                    parts.wasm.total =
                        SIZES['pellora.wasm'] ?? (r.headers.get('Content-Encoding') ? 0 : Number(r.headers.get('Content-Length')) || 0);
                    // Counted on a copy: the reply itself goes to the compiler, which can then keep
                    // the compiled code with it for the next visit (a reply made here has no
                    // address to keep it under).
                    const counter = r.clone().body.getReader();
                    const count = () =>
                        counter.read().then(({ done, value }) => {
                            if (done) return;
                            parts.wasm.loaded += value.byteLength;
                            showProgress();
                            return count();
                        });
                    count().catch(() => {});
                    return WebAssembly.instantiateStreaming(r, imports);
                })
                .then((r) => done(r.instance, r.module))
                .catch((e) => {
                    console.error(`pellora: ${e.message}`);
                    problem(chinese ? '游戏下载失败，请刷新页面重试。' : 'The game could not be downloaded; reload the page to try again.');
                });
            return {};
        },
    };
    if (input !== null) {
        // Fetched while the program downloads; main waits for it.
        const script = fetch(new URL(input, location.href), { redirect: 'error' }).then((r) => {
            if (!r.ok) throw new Error(`HTTP ${r.status}`);
            return r.arrayBuffer();
        });
        script.catch(() => {});  // reported below, once the program asks for it
        Module.preRun.push(() => {
            Module.addRunDependency('pellora-input');
            script
                .then((bytes) => Module.FS.writeFile(INPUT_PATH, new Uint8Array(bytes)))
                .catch((e) => {
                    // The program then refuses the missing script by name, as it does a missing file.
                    console.warn(`pellora: input ${input}: ${e.message}`);
                    showNotice(`The input script ${input} could not be read (${e.message}).`);
                })
                .finally(() => Module.removeRunDependency('pellora-input'));
        });
    }
    window.Module = Module;

    function problem(text) {
        const p = document.getElementById('problem');
        p.textContent = text;
        p.hidden = false;
        bar.hidden = true;
        loading.hidden = false;
    }
    // Offline play after one visit (sw.js); a page without it still plays. Registered once the
    // game shows its first frame: the worker's copy of the site then never competes with the
    // page's own download (and takes what the page fetched from the HTTP cache).
    firstFrame.then(() => {
        if (!('serviceWorker' in navigator)) return;
        navigator.serviceWorker.register('sw.js').catch((e) => console.warn(`pellora: no offline copy: ${e.message}`));
    });
    // Everything the first frame waits for is asked for at once: the loader would ask for the
    // program and its data only once it runs, and for the fonts only once the program has arrived.
    // Asked for once the loading screen is drawn, so that nothing stands before its first paint.
    function startProgram() {
        for (const file of ['pellora.wasm', 'pellora.data', 'pellora-font.ttf', 'pellora-font-cjk.ttf']) {
            const link = document.createElement('link');
            link.rel = 'preload';
            link.as = 'fetch';
            link.crossOrigin = 'anonymous';
            link.href = file;
            document.head.appendChild(link);
        }
        const script = document.createElement('script');
        script.src = 'pellora.js';
        script.onerror = () => problem(chinese ? '游戏下载失败，请刷新页面重试。' : 'The game could not be downloaded; reload the page to try again.');
        document.body.appendChild(script);
        setTimeout(() => {
            if (parts.wasm.total === 0 || parts.wasm.loaded < parts.wasm.total) makeSoundContext();
        }, 1000);
    }
    const why = missing();
    if (why) {
        problem(why);
    } else if (document.hidden) {
        startProgram();  // a page opened behind others draws nothing until shown
    } else {
        requestAnimationFrame(() => setTimeout(startProgram, 0));
    }

    function loaded() {
        if (typeof Module.ccall !== 'function') throw new Error('the program is not loaded yet');
        return Module;
    }

    window.pellora = {
        arguments: args,
        firstFrame,
        // The run's report as the JSON text --report writes, at this moment (after the run, the
        // report it ended with).
        report: () => loaded().ccall('pellora_report', 'string', [], []),
        frames: () => loaded()._pellora_frame_count(),
        // The program's exit code once its run has ended, else null.
        exitStatus: () => ended,
        audioState: () => (audioContexts.length ? audioContexts[audioContexts.length - 1].state : 'none'),
        // What the page hands the program as the safe area's insets (CSS pixels).
        safeAreaInsets,
    };
})();
