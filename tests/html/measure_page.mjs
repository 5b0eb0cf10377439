// Loads a page in headless Chromium over the DevTools protocol (the
// browser's own pipe, fds 3 and 4, one JSON message per NUL-terminated
// chunk) and prints what the tests measure as one JSON line.
//
//   node measure_page.mjs CHROMIUM PROFILE_DIR PAGE_FILE WIDTH [PDF_FILE]
//
// At a viewport WIDTH CSS px wide: how long the page took to load and
// paint, the document's width against the viewport's, the elements wider
// than the viewport that no scrolling box holds, the smallest chart text
// as rendered, the number of elements, and how the print rules lay out
// sections, charts and tables. With PDF_FILE, the page printed to PDF on
// A4 and on Letter: the time and the number of pages of each. Only node's
// own modules: nothing is downloaded.
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const [chromium, profile, pageFile, widthText, pdfFile] = process.argv.slice(2);
const width = Number(widthText);
const kPrintedWidth = 718;
const flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', '--remote-debugging-pipe',
               `--user-data-dir=${profile}`, 'about:blank'];
if (process.getuid && process.getuid() === 0)
    flags.push('--no-sandbox');  // Chromium's sandbox does not start as root
const browser = spawn(chromium, flags, { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];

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

function pdfPages(data) {
    return (data.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
}

// Runs in the page: what the tests check of its layout.
function layout() {
    const viewport = document.documentElement.clientWidth;
    const scrolled = (element) => {
        for (let e = element.parentElement; e; e = e.parentElement)
            if (getComputedStyle(e).overflowX === 'auto')
                return true;
        return false;
    };
    const overflowing = [];
    for (const element of document.body.querySelectorAll('*')) {
        const box = element.getBoundingClientRect();
        if ((box.right > viewport + 0.5 || box.left < -0.5) && !scrolled(element))
            overflowing.push(element.tagName + '.' + element.getAttribute('class'));
    }
    let smallestText = Infinity;
    for (const text of document.querySelectorAll('svg text')) {
        const matrix = text.getScreenCTM();
        const size = parseFloat(getComputedStyle(text).fontSize) * Math.hypot(matrix.a, matrix.b);
        smallestText = Math.min(smallestText, size);
    }
    const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
    return {
        viewport, documentWidth: document.documentElement.scrollWidth,
        overflowing: overflowing.slice(0, 10), smallestText,
        elements: document.getElementsByTagName('*').length,
        firstPaintMs: paint ? paint.startTime : null,
    };
}

// The print rules as the browser applies them under print media.
function printLayout() {
    const sections = [...document.querySelectorAll('section')];
    return {
        sectionBreaks: sections.slice(1).map((s) => getComputedStyle(s).breakBefore),
        chartsSplit: [...document.querySelectorAll('svg[role=img]')]
            .filter((s) => getComputedStyle(s).breakInside !== 'avoid').length,
        headingsAlone: [...document.querySelectorAll('h2, h3')]
            .filter((h) => getComputedStyle(h).breakAfter !== 'avoid').length,
        repeatedHeads: [...document.querySelectorAll('thead')]
            .filter((t) => getComputedStyle(t).display === 'table-header-group').length,
        footers: document.querySelectorAll('tfoot').length,
        documentWidth: document.documentElement.scrollWidth,
        pageWidth: document.documentElement.clientWidth,
    };
}

async function evaluate(session, fn) {
    const { result } = await send('Runtime.evaluate',
        { expression: `JSON.stringify((${fn.toString()})())`, returnByValue: true }, session);
    return JSON.parse(result.value);
}

async function main() {
    const { targetInfos } = await send('Target.getTargets');
    const page = targetInfos.find((t) => t.type === 'page');
    const { sessionId } = await send('Target.attachToTarget', { targetId: page.targetId, flatten: true });
    await send('Page.enable', {}, sessionId);
    await send('Emulation.setDeviceMetricsOverride',
        { width, height: 900, deviceScaleFactor: 1, mobile: width < 600 }, sessionId);
    const loaded = event('Page.loadEventFired', sessionId);
    const start = Date.now();
    await send('Page.navigate', { url: pathToFileURL(pageFile).href }, sessionId);
    await loaded;
    const report = { loadMs: Date.now() - start, ...(await evaluate(sessionId, layout)) };
    // Under print media, as wide as A4's printed area (210 mm less Chromium's
    // margins of about 10 mm a side).
    await send('Emulation.setDeviceMetricsOverride',
        { width: kPrintedWidth, height: 1000, deviceScaleFactor: 1, mobile: false }, sessionId);
    await send('Emulation.setEmulatedMedia', { media: 'print' }, sessionId);
    report.print = await evaluate(sessionId, printLayout);
    await send('Emulation.setEmulatedMedia', { media: '' }, sessionId);
    if (pdfFile) {
        for (const [paper, paperWidth, paperHeight] of [['a4', 8.27, 11.69], ['letter', 8.5, 11]]) {
            const printStart = Date.now();
            const { data } = await send('Page.printToPDF',
                { paperWidth, paperHeight, printBackground: true }, sessionId);
            const bytes = Buffer.from(data, 'base64');
            writeFileSync(`${pdfFile}.${paper}.pdf`, bytes);
            report[paper] = { ms: Date.now() - printStart, bytes: bytes.length, pages: pdfPages(bytes) };
        }
    }
    process.stdout.write(JSON.stringify(report) + '\n');
    await send('Browser.close').catch(() => {});
}

const timer = setTimeout(() => { browser.kill('SIGKILL'); process.exit(3); }, 240000);
main().then(() => { clearTimeout(timer); }, (error) => {
    process.stderr.write(String(error.stack || error) + '\n');
    browser.kill('SIGKILL');
    process.exit(2);
});
