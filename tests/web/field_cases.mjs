// The page as a builder uses it in the field, one labelled case each, run by
// page_test.mjs (its "field" cases): a keyboard alone, a phone's screen
// (390 x 844), big sweeps in a worker with a Cancel, the answer first, the
// form's own words and kept values, and the small things (Start again, the
// second file's "Remove", the version in the header, no empty report box).
//
// Each case is [label, async ({open, problems, root, browser, nativeSweep}) => {...}]:
// open({viewport, keep}) opens the page (closed after the case); the case
// adds a text to `problems` for each thing found wrong.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';

const PHONE = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
const DESKTOP = { width: 1366, height: 768 };
const state = (page) => page.evaluate(() => window.hairpinPage.dialogue);
const waitsNow = async (page) => (await state(page)).waits;

// Waits until the dialogue asks again (true), or `ms` pass (false).
async function askedAgain(page, waits, ms = 4000) {
    try {
        await page.waitForFunction((w) => window.hairpinPage.dialogue.waits > w, { polling: 20, timeout: ms }, waits);
        return true;
    } catch {
        return false;
    }
}

// Types a line and Enter, waiting for the next question.
async function answer(page, text) {
    const waits = await waitsNow(page);
    await page.keyboard.type(text);
    await page.keyboard.press('Enter');
    return askedAgain(page, waits);
}

const focused = (page) => page.evaluate(() => {
    const e = document.activeElement;
    return e ? { id: e.id, tag: e.tagName, inTerminal: !!e.closest('#terminal'), role: e.getAttribute('role') } : null;
});

// Whether the focused element's focus can be seen: an outline of at least
// 2 px on it or, for a control drawn by its label (a file chooser), on
// the label, around a box a finger or an eye can find (16 x 16 px at least)
// that is not transparent.
const focusSeen = (page) => page.evaluate(() => {
    let e = document.activeElement;
    for (let depth = 0; e && depth < 6; ++depth, e = e.parentElement) {
        const style = getComputedStyle(e);
        const box = e.getBoundingClientRect();
        const width = parseFloat(style.outlineWidth) || 0;
        if (style.outlineStyle !== 'none' && width >= 2 && box.width >= 16 && box.height >= 16 && Number(style.opacity) > 0) return true;
    }
    const own = getComputedStyle(document.activeElement);
    return `${own.outlineStyle} ${own.outlineWidth}, focus-visible ${document.activeElement.matches(":focus-visible")}, document focused ${document.hasFocus()}`;
});

// Every element Tab reaches from the top of the page, in order, with
// whether its focus is seen; stops after `limit` presses or back at the start.
async function tabRound(page, limit = 80) {
    // A click on the header: Tab goes on from the top of the page.
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    await page.mouse.click(5, 5);
    const seen = [];
    for (let i = 0; i < limit; ++i) {
        await page.keyboard.press('Tab');
        const now = await focused(page);
        if (!now || now.tag === 'BODY') break;
        const key = now.id || (now.inTerminal ? 'terminal' : now.tag);
        if (seen.length > 0 && seen[0].key === key) break;
        const visible = await focusSeen(page);
        seen.push({ key, visible: visible === true, how: visible });
    }
    return seen;
}

async function chooseExample(page, values) {
    await page.click('#tab-sweep');
    await page.click('#use-example');
    for (const [name, value] of Object.entries(values)) {
        await page.$eval(`#option-${name}`, (e) => { e.value = ''; });
        await page.type(`#option-${name}`, value);
    }
}

// The form's tab, a sweep chosen from disk and the values typed.
async function chooseFile(page, path, values) {
    await page.click('#tab-sweep');
    await (await page.$('#sweep-file')).uploadFile(path);
    await page.waitForFunction(() => document.getElementById('file-name').textContent !== '', { polling: 20 });
    for (const [name, value] of Object.entries(values)) await page.type(`#option-${name}`, value);
}

async function runForm(page, timeout = 60000) {
    await page.evaluate(() => { window.hairpinPage.sweep.last = null; });
    await page.click('#sweep-run');
    await page.waitForFunction(() => window.hairpinPage.sweep.last !== null, { polling: 20, timeout });
    return page.evaluate(() => window.hairpinPage.sweep.last);
}

// A big sweep made once per run (bench/sweep/make_sweep.py), never kept.
const bigSweeps = new Map();
function bigSweep(root, points) {
    if (!bigSweeps.has(points)) {
        const path = join(mkdtempSync(join(tmpdir(), 'hairpin-field-')), `sweep-${points}.s1p`);
        const made = spawnSync('/usr/bin/python3', [join(root, 'bench/sweep/make_sweep.py'), path, String(points)]);
        if (made.status !== 0) throw new Error(`make_sweep.py: ${made.stderr}`);
        bigSweeps.set(points, path);
    }
    return bigSweeps.get(points);
}

// The big sweeps' folders removed.
export function removeBigSweeps() {
    for (const path of bigSweeps.values()) rmSync(dirname(path), { recursive: true, force: true });
    bigSweeps.clear();
}

// How long the page was frozen at most while `action` runs: the longest
// gap between ticks of a 10 ms timer, and the longest task the page's own
// thread ran (Chromium's long tasks; where there are none to see, the gap).
// On a busy machine a gap also counts the time the thread waited for a
// processor; a task's length is the page's own.
async function longestFreeze(page, action) {
    await page.evaluate(() => {
        window.freeze = { last: performance.now(), longest: 0, task: 0 };
        if (PerformanceObserver.supportedEntryTypes.includes('longtask')) {
            new PerformanceObserver((list) => {
                for (const entry of list.getEntries()) window.freeze.task = Math.max(window.freeze.task, entry.duration);
            }).observe({ entryTypes: ['longtask'] });
        } else {
            window.freeze.task = null;
        }
        window.freeze.timer = setInterval(() => {
            const now = performance.now();
            window.freeze.longest = Math.max(window.freeze.longest, now - window.freeze.last);
            window.freeze.last = now;
        }, 10);
    });
    const result = await action();
    const { gap, task } = await page.evaluate(() => {
        clearInterval(window.freeze.timer);
        return { gap: window.freeze.longest, task: window.freeze.task };
    });
    return { result, longest: task === null ? gap : task, gap };
}

// axe-core (web/node_modules, pinned by web/package-lock.json) over what
// the page shows now: its serious and critical violations as texts.
async function axeProblems(page, root, where) {
    const source = readFileSync(join(root, 'web/node_modules/axe-core/axe.min.js'), 'utf8');
    // Evaluated through the browser's debugging protocol: the page's own
    // Content-Security-Policy lets no script in.
    await page.evaluate(source);
    const violations = await page.evaluate(async () => {
        const result = await window.axe.run(document, { resultTypes: ['violations'] });
        return result.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.slice(0, 3).map((n) => n.target.join(' ')) }));
    });
    return violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${where}: ${v.impact} ${v.id} at ${v.nodes.join(', ')}`);
}

export const fieldCases = [
    ['accessibility (axe-core): both tabs, with and without a result, no serious or critical violation', async ({ open, problems, root }) => {
        // Each state once, the two screens between them.
        const desktop = await open({ viewport: DESKTOP });
        problems.push(...await axeProblems(desktop, root, 'the dialogue, 1366x768'));
        await desktop.click('#tab-sweep');
        problems.push(...await axeProblems(desktop, root, 'the form, 1366x768'));
        const phone = await open({ viewport: PHONE });
        await phone.focus('#terminal textarea');
        for (const text of ['14.2', '50', '25', '-30', '2', '', '0.1']) await answer(phone, text);
        problems.push(...await axeProblems(phone, root, 'the dialogue after answers, 390x844'));
        await chooseExample(phone, { frequency: '14.2', wire: '2mm', spacing: '25mm' });
        await runForm(phone);
        problems.push(...await axeProblems(phone, root, 'the form with a result, 390x844'));
    }],
    ['keyboard: Tab and Shift+Tab leave the terminal, no tab typed', async ({ open, problems }) => {
        const page = await open({ viewport: DESKTOP });
        await page.focus('#terminal textarea');
        await page.keyboard.press('Tab');
        let now = await focused(page);
        if (!now || now.inTerminal) problems.push('Tab left the focus in the terminal');
        await page.focus('#terminal textarea');
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        now = await focused(page);
        if (!now || now.inTerminal) problems.push('Shift+Tab left the focus in the terminal');
        // No tab went into the answer: 14.2 is still the whole line.
        await page.focus('#terminal textarea');
        if (!(await answer(page, '14.2'))) problems.push('14.2 was not taken after Tab');
        const echoed = (await state(page)).log.filter((e) => e.source === 'echo').map((e) => e.text).join('');
        if (echoed.includes('\t')) problems.push(`a tab was typed into the line: ${JSON.stringify(echoed)}`);
    }],
    ['keyboard: every control reached and its focus seen, both tabs', async ({ open, problems }) => {
        const page = await open({ viewport: DESKTOP });
        const round = await tabRound(page);
        for (const id of ['tab-dialogue', 'tab-sweep', 'terminal', 'key-enter', 'key-ctrl-c', 'key-ctrl-d', 'key-restart']) {
            if (!round.some((r) => r.key === id)) problems.push(`the dialogue's tab: ${id} not reached by Tab (${round.map((r) => r.key).join(' ')})`);
        }
        // The form's tab, chosen from the keyboard, on a page opened afresh:
        // Firefox moves the focus out of the document (to its own toolbar)
        // on the Tab after the last control, and under WebDriver BiDi no
        // click gives it back (document.hasFocus() stays false, so Tab
        // moves nothing and :focus-visible never matches).
        const again = await open({ viewport: DESKTOP });
        await again.focus('#tab-sweep');
        await again.keyboard.press('Enter');
        const form = await tabRound(again, 120);
        const wanted = ['sweep-file', 'use-example', 'option-frequency', 'option-wire', 'option-after', 'option-nec', 'sweep-run', 'sweep-reset'];
        for (const id of wanted) if (!form.some((r) => r.key === id)) problems.push(`the form: ${id} not reached by Tab`);
        for (const r of [...round, ...form]) if (!r.visible) problems.push(`${r.key}: its focus cannot be seen (${r.how})`);
    }],
    ['keyboard: a whole session typed without a mouse', async ({ open, problems, root }) => {
        const page = await open({ viewport: DESKTOP });
        // From the top of the page, Tab until the terminal has the focus.
        await page.evaluate(() => document.activeElement && document.activeElement.blur());
        for (let i = 0; i < 10 && !(await focused(page)).inTerminal; ++i) await page.keyboard.press('Tab');
        if (!(await focused(page)).inTerminal) { problems.push('Tab never reached the terminal'); return; }
        const transcripts = join(root, 'tests/e2e/transcripts');
        for (const line of readFileSync(join(transcripts, 'scripted_session.in'), 'latin1').split('\n').slice(0, -1)) {
            const waits = await waitsNow(page);
            if ((await state(page)).runs.length > 0) break;
            await page.keyboard.type(line);
            await page.keyboard.press('Enter');
            await page.waitForFunction((w) => window.hairpinPage.dialogue.waits > w || window.hairpinPage.dialogue.runs.length > 0,
                                       { polling: 10, timeout: 20000 }, waits);
        }
        for (let i = 0; i < 2 && (await state(page)).runs.length === 0; ++i) {
            await page.keyboard.down('Control'); await page.keyboard.press('d'); await page.keyboard.up('Control');
            await new Promise((r) => setTimeout(r, 100));
        }
        await page.waitForFunction(() => window.hairpinPage.dialogue.runs.length > 0, { polling: 20, timeout: 20000 });
        const out = (await state(page)).log.filter((e) => e.source === 'out').map((e) => e.text).join('');
        if (out !== readFileSync(join(transcripts, 'scripted_session.tty.out'), 'latin1')) problems.push('the session typed from the keyboard gave other bytes');
    }],
    ['keyboard: Escape alone and Alt with a key swallow nothing', async ({ open, problems }) => {
        const page = await open({ viewport: DESKTOP });
        await page.focus('#terminal textarea');
        await page.keyboard.press('Escape');
        if (!(await answer(page, '14.2'))) problems.push('after Escape, "14.2" and Enter were swallowed');
        await page.keyboard.down('Alt');
        await page.keyboard.press('1');
        await page.keyboard.up('Alt');
        if (!(await answer(page, '50'))) problems.push('after Alt+1, "50" and Enter were swallowed');
        const echoed = (await state(page)).log.filter((e) => e.source === 'echo').map((e) => e.text).join('');
        if (!echoed.includes('14.2\r\n') || !echoed.includes('50\r\n')) problems.push(`echoed ${JSON.stringify(echoed)}`);
    }],
    ['Start again while the dialogue waits starts it again', async ({ open, problems }) => {
        const page = await open({ viewport: DESKTOP });
        await page.focus('#terminal textarea');
        await answer(page, '14.2');
        const before = await state(page);
        await page.click('#key-restart');
        if (!(await askedAgain(page, before.waits))) problems.push('no new run asked its first question');
        const after = await state(page);
        const since = after.log.slice(before.log.length);
        const out = since.filter((e) => e.source === 'out').map((e) => e.text).join('');
        if (!out.includes('Freq (MHz)? ')) problems.push(`no first question after Start again: ${JSON.stringify(out.slice(-200))}`);
        if (since.some((e) => e.source === 'page' && e.text.includes('ended'))) problems.push('Start again ended the run without starting one');
    }],
    ['the second file\'s "Remove" shows only with a file chosen', async ({ open, problems, root }) => {
        const page = await open({ viewport: DESKTOP });
        await page.click('#tab-sweep');
        const shown = () => page.$eval('#remove-after', (e) => e.getBoundingClientRect().width > 0 && getComputedStyle(e).display !== 'none');
        if (await shown()) problems.push('"Remove" shows with no second file');
        await (await page.$('#option-after')).uploadFile(join(root, 'tests/sweep/fixtures/s_ri_mhz_r50_shorter_50mm.s1p'));
        await page.waitForFunction(() => document.getElementById('file-after').textContent !== '', { polling: 20 });
        if (!(await shown())) problems.push('"Remove" does not show with a second file');
        await page.click('#remove-after');
        if (await shown()) problems.push('"Remove" still shows once the file is removed');
    }],
    ['phone: the terminal fits, never pans, its scrollbar beside the text', async ({ open, problems }) => {
        const page = await open({ viewport: PHONE });
        await page.focus('#terminal textarea');
        for (const text of ['14.2', '50', '25', '-30', '2', '', '0.1']) await answer(page, text);
        const look = await page.evaluate(() => {
            const frame = document.getElementById('terminal-frame');
            const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
            const bar = document.querySelector('#terminal .scrollbar.vertical');
            const rows = document.querySelector('#terminal .xterm-rows');
            return {
                scrollLeft: frame.scrollLeft, frameRight: frame.getBoundingClientRect().right,
                screenRight: screen.right, barLeft: bar ? bar.getBoundingClientRect().left : Infinity,
                font: parseFloat(getComputedStyle(rows).fontSize), pageWidth: document.documentElement.scrollWidth,
                frameScroll: frame.scrollWidth - frame.clientWidth,
            };
        });
        if (look.scrollLeft !== 0) problems.push(`the terminal panned by itself: scrollLeft ${look.scrollLeft}`);
        if (look.frameScroll > 0) problems.push(`the terminal is ${look.frameScroll} px wider than its frame`);
        if (look.screenRight > look.frameRight + 0.5) problems.push(`the text runs ${look.screenRight - look.frameRight} px past the frame`);
        if (look.barLeft < look.screenRight - 0.5) problems.push(`the scrollbar covers ${(look.screenRight - look.barLeft).toFixed(1)} px of text`);
        if (!(look.font >= 12)) problems.push(`the terminal's type is ${look.font} px`);
        if (look.pageWidth > PHONE.width) problems.push(`the page is ${look.pageWidth} px wide`);
        // The program's bytes stay the program's: the banner's lines are whole in the log.
        const out = (await state(page)).log.filter((e) => e.source === 'out').map((e) => e.text).join('');
        if (!out.includes('Freq (MHz)? ')) problems.push('the dialogue\'s output is not the program\'s');
    }],
    ['phone: the answer first, every line within the screen', async ({ open, problems }) => {
        const page = await open({ viewport: PHONE });
        await chooseExample(page, { frequency: '14.2', wire: '2mm', spacing: '25mm', 'element-length': '10.2m' });
        const last = await runForm(page);
        if (last.status !== 0) { problems.push(`status ${last.status}: ${last.stderr}`); return; }
        const look = await page.evaluate(() => {
            const panel = document.getElementById('sweep-answer');
            const parts = [...panel.querySelectorAll('h2, dt, dd, li')];
            const report = document.getElementById('sweep-report');
            const images = [...document.querySelectorAll('#sweep-picture img')];
            return {
                shown: !panel.hidden && panel.getBoundingClientRect().height > 0,
                text: panel.innerText,
                wide: parts.filter((e) => e.getBoundingClientRect().right > window.innerWidth || e.scrollWidth > e.clientWidth + 1)
                    .map((e) => e.textContent.slice(0, 60)),
                size: parseFloat(getComputedStyle(panel.querySelector('dd')).fontSize),
                top: document.getElementById('answer-heading').getBoundingClientRect().top,
                live: document.getElementById('sweep-status').getAttribute('aria-live'),
                reportOpen: report.open,
                // Shown width over drawn width: of the view box the picture asks for, or the whole.
                pictures: images.map((img) => {
                    const view = /viewBox\(([^)]*)\)/.exec(decodeURIComponent(img.src));
                    return img.getBoundingClientRect().width / (view ? Number(view[1].split(',')[2]) : img.naturalWidth || 1);
                }),
                // The chart's title and subtitle as the page's own text above its pieces.
                header: [...document.querySelectorAll('#sweep-picture .chart-title, #sweep-picture .chart-subtitle')]
                    .map((e) => ({ text: e.textContent, right: e.getBoundingClientRect().right, wide: e.scrollWidth > e.clientWidth + 1 })),
                pageWidth: document.documentElement.scrollWidth,
                chartAbove: panel.compareDocumentPosition(document.getElementById('sweep-picture')) & Node.DOCUMENT_POSITION_FOLLOWING,
            };
        });
        if (!look.shown) { problems.push('no answer panel'); return; }
        for (const line of look.wide) problems.push(`wider than the screen: ${JSON.stringify(line)}`);
        if (!(look.size >= 18)) problems.push(`the answer's type is ${look.size} px`);
        if (look.top < -2 || look.top > PHONE.height - 100) problems.push(`the answer is not brought into view (top ${look.top})`);
        if (look.live !== 'polite') problems.push('the result is not announced (aria-live)');
        if (look.reportOpen) problems.push('the report is not folded away on a phone');
        if (!look.chartAbove) problems.push('the answer is not above the chart');
        if (look.pageWidth > PHONE.width) problems.push(`the page is ${look.pageWidth} px wide`);
        // The answer is the report's: each leg as the report's cut list says it.
        const report = await page.$eval('#sweep-stdout', (e) => e.textContent);
        const leg = /Legs: two, each (?:cut )?([\d.]+ mm)/.exec(report);
        if (!leg || !look.text.includes(leg[1])) problems.push(`the leg ${leg && leg[1]} is not in the answer: ${JSON.stringify(look.text)}`);
        // The chart's title whole on the screen, with the same legs.
        if (look.header.length !== 2) problems.push(`the chart's title and subtitle are not shown as text: ${JSON.stringify(look.header)}`);
        else {
            for (const line of look.header) if (line.wide || line.right > PHONE.width) problems.push(`the chart's header runs past the screen: ${line.text}`);
            const cut = /Legs: two, each cut ([\d.]+ mm)/.exec(report);
            if (!cut || !look.header[0].text.includes(`legs cut ${cut[1]}`)) problems.push(`the chart's title ${JSON.stringify(look.header[0].text)} is not the cut list's`);
            if (!look.header[1].text.includes('coupled model')) problems.push(`the chart's subtitle is not whole: ${JSON.stringify(look.header[1].text)}`);
        }
        const change = /(Shorten|Lengthen) the element by about ([\d.]+ mm)/.exec(report);
        if (!change || !look.text.includes(change[2])) problems.push(`the element's change ${change && change[2]} is not in the answer`);
        // The chart at a size whose legend can be read: half the picture as wide as the screen.
        if (look.pictures.length === 0 || look.pictures.some((scale) => scale < 0.6)) {
            problems.push(`the chart is shown at ${look.pictures.map((s) => `${Math.round(100 * s)} %`).join(', ')}`);
        }
    }],
    ['form words: required fields marked, messages in the form\'s terms, the command line\'s under Details', async ({ open, problems }) => {
        const page = await open({ viewport: DESKTOP });
        await page.click('#tab-sweep');
        await page.click('#use-example');
        await page.$eval('#option-frequency', (e) => { e.value = ''; });
        const marked = await page.$eval('#option-frequency', (e) => e.closest('.field').textContent.includes('required') && e.required);
        if (!marked) problems.push('the frequency is not marked as required');
        await page.click('#sweep-run');
        await new Promise((r) => setTimeout(r, 300));
        const said = await page.$eval('#problem-frequency', (e) => (e.hidden ? '' : e.textContent));
        if (!said.includes('Design frequency (MHz) is required')) problems.push(`an empty frequency gives ${JSON.stringify(said)}`);
        if (await page.evaluate(() => window.hairpinPage.sweep.last !== null)) problems.push('the run went ahead without a frequency');
        // --nec without --wire: refused as the command line refuses it.
        await page.type('#option-frequency', '14.2');
        await page.click('#option-nec');
        await page.click('#sweep-run');
        await new Promise((r) => setTimeout(r, 300));
        const nec = await page.$eval('#problem-nec', (e) => (e.hidden ? '' : e.textContent));
        if (!/needs "Wire diameter" and "Spacing/.test(nec)) problems.push(`the NEC-2 cards without wire: ${JSON.stringify(nec)}`);
        await page.click('#option-nec');
        // The program's usage error in the form's words, its own under Details.
        await page.type('#option-wire', '2mm');
        const last = await runForm(page);
        const shown = await page.$eval('#sweep-errors', (e) => ({
            words: e.querySelector('.problem') ? e.querySelector('.problem').textContent : '',
            details: e.querySelector('details pre') ? e.querySelector('details pre').textContent : '',
        }));
        if (last.status !== 2) problems.push(`wire without spacing: status ${last.status}`);
        if (!shown.words.includes('"Wire diameter"') || shown.words.includes('--')) problems.push(`the message is not in the form's terms: ${JSON.stringify(shown.words)}`);
        if (shown.details !== last.stderr) problems.push('the command line\'s text is not under Details');
    }],
    ['form words: values kept between visits, Reset forgets them', async ({ open, problems }) => {
        const first = await open({ viewport: DESKTOP });
        await first.click('#tab-sweep');
        await first.type('#option-frequency', '7.1');
        await first.type('#option-wire', '3mm');
        const second = await open({ viewport: DESKTOP, keep: true });
        const kept = await second.evaluate(() => [document.getElementById('option-frequency').value, document.getElementById('option-wire').value]);
        if (kept.join(' ') !== '7.1 3mm') problems.push(`the next visit found ${JSON.stringify(kept)}`);
        await second.click('#tab-sweep');
        await second.click('#sweep-reset');
        const cleared = await second.$eval('#option-frequency', (e) => e.value);
        if (cleared !== '') problems.push(`Reset left ${JSON.stringify(cleared)}`);
        const third = await open({ viewport: DESKTOP, keep: true });
        if ((await third.$eval('#option-frequency', (e) => e.value)) !== '') problems.push('Reset did not forget the kept values');
    }],
    ['the header says the banner\'s version; no empty report box under an error', async ({ open, problems, root }) => {
        const page = await open({ viewport: DESKTOP });
        const banner = (await state(page)).log.filter((e) => e.source === 'out').map((e) => e.text).join('');
        const version = /version (\S+)/.exec(banner);
        const header = await page.$eval('header', (e) => e.textContent);
        if (!version || !header.includes(`version ${version[1]}`)) problems.push(`the header says ${JSON.stringify(/version \S+/.exec(header))}, the banner ${version && version[0]}`);
        await chooseFile(page, join(root, 'tests/sweep/fixtures/bad_nan.s1p'), { frequency: '14.2' });
        const last = await runForm(page);
        if (last.status !== 1) problems.push(`bad data: status ${last.status}`);
        const empty = await page.evaluate(() => [...document.querySelectorAll('#sweep-results pre, #sweep-results details')]
            .filter((e) => e.getBoundingClientRect().height > 0 && e.textContent.trim() === '').length);
        if (empty > 0) problems.push(`${empty} empty box(es) shown under the error`);
    }],
    ['big sweep: 100,000 points in a worker, the tab never frozen over 100 ms, outputs kept once', async ({ open, problems, root }) => {
        const page = await open({ viewport: DESKTOP });
        await chooseFile(page, bigSweep(root, 100000), { frequency: '14.2', wire: '2mm', spacing: '50mm' });
        await page.evaluate(() => { window.progressSeen = []; });
        const { result: last, longest, gap } = await longestFreeze(page, async () => {
            await page.evaluate(() => { window.hairpinPage.sweep.last = null; });
            await page.click('#sweep-run');
            await page.waitForFunction(() => {
                const p = window.hairpinPage.sweep.progress;
                if (p) window.progressSeen.push(p.bytes);
                return window.hairpinPage.sweep.last !== null;
            }, { polling: 20, timeout: 120000 });
            return page.evaluate(() => window.hairpinPage.sweep.last);
        });
        if (last.status !== 0) problems.push(`status ${last.status}: ${last.stderr}`);
        if (longest > 100) problems.push(`the tab froze for ${longest.toFixed(0)} ms (the longest gap between timer ticks ${gap.toFixed(0)} ms)`);
        const progress = await page.evaluate(() => new Set(window.progressSeen).size);
        if (progress < 2) problems.push(`progress shown ${progress} time(s)`);
        if (Object.values(last.files).some((v) => typeof v !== 'number')) problems.push('the outputs are copied into hairpinPage.sweep.last');
        const lines = await page.$eval('#sweep-stdout', (e) => e.textContent.split('\n').length);
        if (lines > 6000) problems.push(`the report's ${lines} lines are all laid out`);
        const note = await page.$eval('#sweep-report-note', (e) => (e.hidden ? '' : e.textContent));
        if (!note.includes('not shown')) problems.push('no note that the report is shown in part');
        const report = await page.$$eval('#sweep-downloads a', (links) => links.some((a) => a.download.endsWith('-report.txt')));
        if (!report) problems.push('the whole report is not among the downloads');
    }],
    ['big sweep: Cancel ends the run, and the next run goes', async ({ open, problems, root }) => {
        const page = await open({ viewport: DESKTOP });
        await chooseFile(page, bigSweep(root, 100000), { frequency: '14.2' });
        await page.evaluate(() => { window.hairpinPage.sweep.last = null; });
        await page.click('#sweep-run');
        try {
            await page.waitForFunction(() => window.hairpinPage.sweep.progress !== null, { polling: 10, timeout: 30000 });
            await page.click('#sweep-cancel');
            await page.waitForFunction(() => !window.hairpinPage.sweep.running, { polling: 10, timeout: 1000 });
        } catch (error) {
            problems.push(`no Cancel that ends the run: ${error.message}`);
            return;
        }
        const last = await page.evaluate(() => window.hairpinPage.sweep.last);
        if (!last || !last.cancelled) problems.push('the run is not said to be cancelled');
        await page.click('#use-example');
        const next = await runForm(page);
        if (next.status !== 0) problems.push(`the run after Cancel: status ${next.status}`);
    }],
];

