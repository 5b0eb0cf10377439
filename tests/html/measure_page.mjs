// Loads a page in headless Chromium over the DevTools protocol (the
// browser's own pipe, fds 3 and 4, one JSON message per NUL-terminated
// chunk) and prints what the tests measure as one JSON line.
//
//   node measure_page.mjs CHROMIUM PROFILE_DIR PAGE_FILE WIDTH [PDF_FILE]
//
// At a viewport WIDTH CSS px wide: how long the page took to load and
// paint, the document's width against the viewport's, the elements wider
// than the viewport that no scrolling box holds, the smallest chart text
// as rendered, the narrowest table header cell and the header words
// wrapped inside themselves, where the calendar charts'
// scrolling boxes open, the number of elements, the shades of the charts'
// keys in the light and the dark scheme, and how the print rules lay out
// sections, charts and tables while the dark scheme is asked for. With
// PDF_FILE, the page printed to PDF on A4 and on Letter (the time and the
// number of pages of each), and on A4 without background graphics in the
// dark scheme (PDF_FILE.plain.pdf). Only node's own modules: nothing is
// downloaded.
import { writeFileSync } from 'node:fs';

import { run, startBrowser } from './devtools_pipe.mjs';

const [chromium, profile, pageFile, widthText, pdfFile] = process.argv.slice(2);
const width = Number(widthText);
const kPrintedWidth = 718;
const browser = startBrowser(chromium, profile);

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
    // In em of its own text, the widest a header cell's text may wrap to.
    let narrowestHeaderEm = Infinity;
    for (const cell of document.querySelectorAll('th'))
        narrowestHeaderEm = Math.min(narrowestHeaderEm,
            cell.getBoundingClientRect().width / parseFloat(getComputedStyle(cell).fontSize));
    // The words of header cells (runs of text between spaces) that wrap
    // inside themselves: a word drawn on more than one line.
    const splitHeaderWords = [];
    for (const cell of document.querySelectorAll('th')) {
        const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
        for (let node; (node = walker.nextNode());) {
            for (const match of node.data.matchAll(/\S+/g)) {
                const range = document.createRange();
                range.setStart(node, match.index);
                range.setEnd(node, match.index + match[0].length);
                if (range.getClientRects().length > 1)
                    splitHeaderWords.push(match[0]);
            }
        }
    }
    // A calendar chart's box shows its latest dates (the panels' right
    // edges), and each panel's scale labels at the box's left.
    const calendars = [...document.querySelectorAll('.calendar')].map((box) => {
        const edges = box.getBoundingClientRect();
        return {
            scrolls: box.scrollWidth > box.clientWidth,
            atEnd: [...box.querySelectorAll('svg[role=img]')]
                .every((svg) => Math.abs(svg.getBoundingClientRect().right - edges.right) < 2),
            scaleInView: [...box.querySelectorAll('.scale-strip')]
                .every((strip) => Math.abs(strip.getBoundingClientRect().left - edges.left) < 2),
        };
    });
    const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
    return {
        viewport, documentWidth: document.documentElement.scrollWidth,
        overflowing: overflowing.slice(0, 10), smallestText, narrowestHeaderEm,
        splitHeaderWords: splitHeaderWords.slice(0, 10), calendars,
        elements: document.getElementsByTagName('*').length,
        firstPaintMs: paint ? paint.startTime : null,
    };
}

// The background and the shades the charts are painted with, as the
// browser computes them: "rgb(r, g, b)", "missing" where the page holds no
// such element.
function shades() {
    const style = (selector, property) => {
        const element = document.querySelector(selector);
        return element ? getComputedStyle(element)[property] : 'missing';
    };
    const fill = (selector) => style(selector, 'fill');
    const stroke = (selector) => style(selector, 'stroke');
    return {
        background: getComputedStyle(document.body).backgroundColor,
        idle: stroke('.swatch .idle'), running: fill('.swatch .running'),
        serial: fill('.swatch .serial'),
        heat: ['h0', 'h1', 'h2', 'h3', 'h4'].map((shade) => fill(`.swatch .${shade}`)),
        mainBand: fill('.main .band'), mainLine: stroke('.main .average'),
        subBand: fill('.sub .band'), subLine: stroke('.sub .average'),
    };
}

// The print rules as the browser applies them under print media.
function printLayout() {
    const shown = (element) => element.getClientRects().length > 0;
    const dayRows = [...document.querySelectorAll('.day-table tbody tr')];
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
        textColor: getComputedStyle(document.body).color,
        chartTextColor: getComputedStyle(document.querySelector('svg text')).fill,
        linksShown: [...document.querySelectorAll('a')].filter(shown).length,
        foldMarkers: [...document.querySelectorAll('summary')]
            .filter((s) => getComputedStyle(s).display === 'list-item' &&
                           getComputedStyle(s).listStyleType !== 'none').length,
        stripsShown: [...document.querySelectorAll('.scale-strip')].filter(shown).length,
        dayRows: dayRows.length, dayRowsShown: dayRows.filter(shown).length,
        documentWidth: document.documentElement.scrollWidth,
        pageWidth: document.documentElement.clientWidth,
    };
}

async function main() {
    const { sessionId, loadMs } = await browser.openPage(pageFile, { width });
    const report = { loadMs, ...(await browser.evaluate(sessionId, layout)) };
    report.shades = { light: await browser.evaluate(sessionId, shades) };
    await browser.emulate(sessionId, { width, scheme: 'dark' });
    report.shades.dark = await browser.evaluate(sessionId, shades);
    // Under print media, as wide as A4's printed area (210 mm less Chromium's
    // margins of about 10 mm a side), the dark scheme asked for.
    await browser.emulate(sessionId, { width: kPrintedWidth, media: 'print', scheme: 'dark' });
    report.print = await browser.evaluate(sessionId, printLayout);
    await browser.emulate(sessionId, { width });
    if (pdfFile) {
        for (const [paper, paperWidth, paperHeight] of [['a4', 8.27, 11.69], ['letter', 8.5, 11]]) {
            const printStart = Date.now();
            const { data } = await browser.send('Page.printToPDF',
                { paperWidth, paperHeight, printBackground: true }, sessionId);
            const bytes = Buffer.from(data, 'base64');
            writeFileSync(`${pdfFile}.${paper}.pdf`, bytes);
            report[paper] = { ms: Date.now() - printStart, bytes: bytes.length, pages: pdfPages(bytes) };
        }
        // As a browser prints by default, without background graphics, while
        // the screen is in the dark scheme.
        await browser.emulate(sessionId, { width, scheme: 'dark' });
        const { data } = await browser.send('Page.printToPDF',
            { paperWidth: 8.27, paperHeight: 11.69, printBackground: false }, sessionId);
        writeFileSync(`${pdfFile}.plain.pdf`, Buffer.from(data, 'base64'));
    }
    process.stdout.write(JSON.stringify(report) + '\n');
}

run(browser, main);
