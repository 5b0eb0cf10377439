// Runs axe-core's WCAG 2.1 A and AA rules on a page in headless Chromium at
// 1280 and 400 CSS px, in the light and the dark scheme, and prints what
// each run found as one JSON line: per run the width, the scheme and each
// violation's rule, impact, number of nodes and its first few nodes.
//
//   node axe_page.mjs CHROMIUM PROFILE_DIR PAGE_FILE AXE_JS
//
// AXE_JS is axe-core's axe.min.js, installed from the npm registry by
// tools/bootstrap ci into tests/html/browser.
import { readFileSync } from 'node:fs';

import { run, startBrowser } from './devtools_pipe.mjs';

const [chromium, profile, pageFile, axeFile] = process.argv.slice(2);
const axeSource = readFileSync(axeFile, 'utf8');
const browser = startBrowser(chromium, profile, 280000);

// Runs in the page, once axe is loaded.
async function violations() {
    const results = await window.axe.run(document, {
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
        resultTypes: ['violations'],
    });
    return results.violations.map((v) => ({
        id: v.id, impact: v.impact, nodes: v.nodes.length,
        first: v.nodes.slice(0, 3).map((n) => n.target.join(' ') + ': ' + n.failureSummary),
    }));
}

async function main() {
    const runs = [];
    for (const width of [1280, 400]) {
        for (const scheme of ['light', 'dark']) {
            const { sessionId } = await browser.openPage(pageFile, { width, scheme });
            await browser.send('Runtime.evaluate', { expression: axeSource }, sessionId);
            runs.push({ width, scheme, violations: await browser.evaluate(sessionId, violations) });
            await browser.send('Target.closeTarget',
                { targetId: (await browser.send('Target.getTargetInfo', {}, sessionId)).targetInfo.targetId });
        }
    }
    process.stdout.write(JSON.stringify({ runs }) + '\n');
}

run(browser, main);
