// The page around the game: it turns the address's query into the program's command line, fetches
// an input script into the virtual file system before main, keeps the canvas filling the page,
// offers full screen, wakes the sound at the first gesture and exposes window.pellora to scripts
// (and to the browser tests): report(), frames(), firstFrame (a promise).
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
    function wakeSound() {
        for (const ctx of audioContexts) {
            if (ctx.state === 'suspended') ctx.resume();
        }
    }
    for (const type of ['pointerdown', 'touchend', 'keydown', 'mousedown']) {
        window.addEventListener(type, wakeSound, { capture: true });
    }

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

    // The long-press menu over the canvas would take the touch from the game.
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());

    function showNotice(text) {
        notice.textContent = text;
        notice.hidden = false;
    }

    const { args, input } = commandLine(location.search);
    let firstFrameResolve;
    const firstFrame = new Promise((resolve) => (firstFrameResolve = resolve));
    let ended = null;

    const Module = {
        canvas,
        arguments: args,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        preRun: [],
        onFirstFrame: () => firstFrameResolve(performance.now()),
        onRunEnd: (code) => {
            ended = code;
        },
        onNotice: showNotice,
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
    };
})();
