// Pictures of the page as a user sees it, for looking at (no test reads
// them): at a phone's 390 x 844 and a laptop's 1366 x 768, the dialogue
// after a session (the scripted session's first design typed in) and the
// form after a sweep; in Chromium and Firefox ESR. Each picture is of the
// whole page (its full height).
//
//   node tests/web/screenshots.mjs PAGE SWEEP OUT_DIR [FREQUENCY] [chromium,firefox]
//
// e.g. node tests/web/screenshots.mjs build-wasi/hairpin.html ../shared/data/sweeps/se-hf360xp-20m.s1p /tmp/shots 14.175
// writes OUT_DIR/BROWSER-WIDTHxHEIGHT-dialogue.png and ...-form.png.
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launchBrowser } from './browser.mjs';

const [pageArg, sweep, out, frequency = '14.2', browsers = 'chromium,firefox'] = process.argv.slice(2);
if (!pageArg || !sweep || !out) {
    console.error('usage: node tests/web/screenshots.mjs PAGE SWEEP OUT_DIR [FREQUENCY] [chromium,firefox]');
    process.exit(2);
}
mkdirSync(out, { recursive: true });
const answers = ['14.2', '50', '25', '-30', '2', '', '0.1', '1', 'y', '28.5'];
const sizes = [{ width: 390, height: 844, mobile: true }, { width: 1366, height: 768, mobile: false }];

for (const name of browsers.split(',')) {
    const { browser, cleanup } = await launchBrowser(name);
    for (const size of sizes) {
        const page = await browser.newPage();
        const mobile = name === 'chromium' && size.mobile ? { isMobile: true, hasTouch: true, deviceScaleFactor: 1 } : {};
        await page.setViewport({ width: size.width, height: size.height, ...mobile });
        await page.evaluateOnNewDocument(() => { try { localStorage.clear(); } catch { /* none kept */ } });
        await page.goto('file://' + resolve(pageArg));
        await page.waitForFunction(() => window.hairpinPage && window.hairpinPage.dialogue.ready, { polling: 20, timeout: 20000 });
        await page.focus('#terminal textarea');
        for (const text of answers) {
            const waits = await page.evaluate(() => window.hairpinPage.dialogue.waits);
            await page.keyboard.type(text);
            await page.keyboard.press('Enter');
            await page.waitForFunction((w) => window.hairpinPage.dialogue.waits > w, { polling: 20, timeout: 20000 }, waits);
        }
        await new Promise((done) => setTimeout(done, 300));
        const base = join(out, `${name}-${size.width}x${size.height}`);
        await page.screenshot({ path: `${base}-dialogue.png`, fullPage: false });
        await page.click('#tab-sweep');
        await (await page.$('#sweep-file')).uploadFile(resolve(sweep));
        await page.waitForFunction(() => document.getElementById('file-name').textContent !== '', { polling: 20 });
        for (const [field, value] of [['frequency', frequency], ['wire', '2mm'], ['spacing', '25mm']]) await page.type(`#option-${field}`, value);
        await page.click('#sweep-run');
        await page.waitForFunction(() => window.hairpinPage.sweep.last !== null, { polling: 20, timeout: 60000 });
        await new Promise((done) => setTimeout(done, 500));
        await page.screenshot({ path: `${base}-form.png`, fullPage: false });
        await page.evaluate(() => window.scrollTo(0, 0));
        await page.screenshot({ path: `${base}-form-top.png`, fullPage: false });
        console.log(`${base}: status ${await page.evaluate(() => window.hairpinPage.sweep.last.status)}`);
        await page.close();
    }
    await browser.close();
    cleanup();
}
