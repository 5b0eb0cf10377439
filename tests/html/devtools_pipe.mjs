// Headless Chromium driven over its DevTools pipe (fds 3 and 4, one JSON
// message per NUL-terminated chunk), for the page's browser tests. Only
// node's own modules: nothing is downloaded.
//
//   const browser = startBrowser(CHROMIUM, PROFILE_DIR);
//   const session = await browser.openPage(FILE, { width, scheme });
//   await browser.evaluate(session, fn);   // fn's JSON result, run in the page
//   await browser.close();
import { spawn } from 'node:child_process';
import { pathToFileURL } from 'node:url';

// A browser of its own: a fresh profile, no background fetches, killed when
// `limitMs` has passed (the script then exits 3).
export function startBrowser(chromium, profile, limitMs = 240000) {
    const flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                   '--disable-component-update', '--disable-sync', '--remote-debugging-pipe',
                   `--user-data-dir=${profile}`, 'about:blank'];
    if (process.getuid && process.getuid() === 0)
        flags.push('--no-sandbox');  // Chromium's sandbox does not start as root
    const child = spawn(chromium, flags, { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
    const toBrowser = child.stdio[3];
    const fromBrowser = child.stdio[4];
    const timer = setTimeout(() => { child.kill('SIGKILL'); process.exit(3); }, limitMs);

    let nextId = 1;
    const waiting = new Map();   // id -> resolve, reject
    const listeners = [];        // event handlers: (message) => void
    let pending = Buffer.alloc(0);
    fromBrowser.on('data', (chunk) => {
        pending = Buffer.concat([pending, chunk]);
        for (let end; (end = pending.indexOf(0)) >= 0;) {
            const message = JSON.parse(pending.subarray(0, end).toString('utf8'));
            pending = pending.subarray(end + 1);
            if (message.id && waiting.has(message.id)) {
                const { resolve, reject } = waiting.get(message.id);
                waiting.delete(message.id);
                if (message.error)
                    reject(new Error(JSON.stringify(message.error)));
                else
                    resolve(message.result);
            } else {
                for (const listener of listeners)
                    listener(message);
            }
        }
    });

    function send(method, params = {}, sessionId = undefined) {
        const id = nextId++;
        toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
        return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
    }

    function event(method, sessionId) {
        return new Promise((resolve) => {
            listeners.push((message) => {
                if (message.method === method && message.sessionId === sessionId)
                    resolve(message.params);
            });
        });
    }

    // The viewport `width` CSS px wide (a phone's below 600) in colour
    // `scheme` ('light' or 'dark'), under `media` ('' for the screen).
    async function emulate(sessionId, { width, scheme = 'light', media = '' }) {
        await send('Emulation.setDeviceMetricsOverride',
            { width, height: 900, deviceScaleFactor: 1, mobile: width < 600 }, sessionId);
        await send('Emulation.setEmulatedMedia',
            { media, features: [{ name: 'prefers-color-scheme', value: scheme }] }, sessionId);
    }

    // The page at `file` in a tab of its own, loaded: its session and the
    // milliseconds from navigating to the load event.
    async function openPage(file, view) {
        const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
        const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
        await send('Page.enable', {}, sessionId);
        await emulate(sessionId, view);
        const loaded = event('Page.loadEventFired', sessionId);
        const start = Date.now();
        await send('Page.navigate', { url: pathToFileURL(file).href }, sessionId);
        await loaded;
        return { sessionId, loadMs: Date.now() - start };
    }

    // What `fn` returns run in the page (awaited when it is a promise),
    // through JSON.
    async function evaluate(sessionId, fn, argument = null) {
        const { result, exceptionDetails } = await send('Runtime.evaluate', {
            expression: `(async () => JSON.stringify(await (${fn.toString()})(${JSON.stringify(argument)})))()`,
            returnByValue: true, awaitPromise: true,
        }, sessionId);
        if (exceptionDetails)
            throw new Error(JSON.stringify(exceptionDetails));
        return JSON.parse(result.value);
    }

    async function close() {
        await send('Browser.close').catch(() => {});
        clearTimeout(timer);
    }

    function kill() {
        child.kill('SIGKILL');
        clearTimeout(timer);
    }

    return { send, emulate, openPage, evaluate, close, kill };
}

// Runs `main` and ends the process: 2 with the error on standard error
// when it fails.
export function run(browser, main) {
    main().then(() => browser.close(), (error) => {
        process.stderr.write(String(error.stack || error) + '\n');
        browser.kill();
        process.exit(2);
    });
}
