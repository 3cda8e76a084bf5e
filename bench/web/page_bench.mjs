// The page against the native programs, side by side in one run:
//   - time to the first question: from the start of loading hairpin.html
//     (file://, a fresh tab; the page's navigation start) until the dialogue
//     waits at "Freq (MHz)? " (the moment the page sets
//     hairpinPage.dialogue.ready, on the page's own clock, so that the
//     driver's polling is not counted; any version of the page); beside it
//     the native hairpin started on a terminal-less pipe until it has
//     written the same question;
//   - a 1,000-point sweep: the form sent with the sweep
//     (bench/sweep/make_sweep.py) until the results are shown, against the
//     native hairpin-sweep with the same command line (process start to end);
//     and of the page's time, the module's run alone (instantiated from the
//     module compiled at load, the sweep read from memory, the outputs
//     written there), the rest being the report and downloads shown.
// Runs are interleaved, RUNS of each (default 15); medians and the ranges.
//
//   node bench/web/page_bench.mjs PAGE NATIVE_BUILD [RUNS] [chromium|firefox] [dialogue]
//
// "dialogue" measures the first question alone.
// e.g. node bench/web/page_bench.mjs build-wasi/hairpin.html build
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../../tests/web/browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [pageArg, nativeArg, runsArg, browserName = 'chromium', part = 'both'] = process.argv.slice(2);
if (!pageArg || !nativeArg) {
    console.error('usage: node bench/web/page_bench.mjs PAGE NATIVE_BUILD [RUNS] [chromium|firefox] [dialogue]');
    process.exit(2);
}
const runs = Number(runsArg || 15);
const pageUrl = 'file://' + resolve(pageArg);
const native = resolve(nativeArg);
const work = mkdtempSync(join(tmpdir(), 'hairpin-page-bench-'));
const sweepName = 'sweep-1000.s1p';
const sweep = join(work, sweepName);
spawnSync('/usr/bin/python3', [join(here, '../sweep/make_sweep.py'), sweep, '1000'], { stdio: 'inherit' });
const sweepOptions = { frequency: '14.2', wire: '2mm', spacing: '50mm', band: 'all' };

const { browser, cleanup } = await launchBrowser(browserName);

// Notes on the page's clock when hairpinPage.dialogue.ready is first set true.
function watchReady() {
    let page;
    Object.defineProperty(window, 'hairpinPage', {
        configurable: true,
        get: () => page,
        set: (value) => {
            page = value;
            let ready = value.dialogue.ready;
            Object.defineProperty(value.dialogue, 'ready', {
                get: () => ready,
                set: (now) => {
                    if (now && window.firstQuestionMs === undefined) window.firstQuestionMs = performance.now();
                    ready = now;
                },
            });
        },
    });
}

async function pageFirstQuestion() {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(watchReady);
    await page.goto(pageUrl);
    await page.waitForFunction(() => window.firstQuestionMs !== undefined, { polling: 5, timeout: 30000 });
    const elapsed = await page.evaluate(() => window.firstQuestionMs);
    await page.close();
    return elapsed;
}

function nativeFirstQuestion() {
    return new Promise((done) => {
        const start = performance.now();
        const child = spawn(join(native, 'hairpin'), [], { stdio: ['pipe', 'pipe', 'ignore'] });
        let seen = '';
        child.stdout.on('data', (data) => {
            seen += data.toString('latin1');
            // From a pipe the question is written with the next output: the
            // answer is given at once and the time taken when it appears.
            if (seen.includes('Freq (MHz)? ')) {
                const elapsed = performance.now() - start;
                child.kill();
                done(elapsed);
            }
        });
        child.stdin.end('14.2\n50\n');
    });
}

async function pageSweep() {
    const page = await browser.newPage();
    // No form values kept from the run before (the page keeps them).
    await page.evaluateOnNewDocument(() => { try { localStorage.clear(); } catch { /* none kept */ } });
    await page.goto(pageUrl);
    await page.waitForFunction(() => window.hairpinPage && window.hairpinPage.dialogue.ready, { polling: 5 });
    await page.click('#tab-sweep');
    await (await page.$('#sweep-file')).uploadFile(sweep);
    await page.waitForFunction(() => document.getElementById('file-name').textContent !== '', { polling: 5 });
    for (const [name, value] of Object.entries(sweepOptions)) await page.type(`#option-${name}`, value);
    const start = performance.now();
    await page.click('#sweep-run');
    await page.waitForFunction(() => window.hairpinPage.sweep.last !== null, { polling: 1, timeout: 60000 });
    const elapsed = performance.now() - start;
    const last = await page.evaluate(() => window.hairpinPage.sweep.last);
    await page.close();
    if (last.status !== 0) throw new Error(`the page's run ended with status ${last.status}: ${last.stderr}`);
    // The module's run alone: moduleMs (in the worker), runMs on pages before the worker.
    return { elapsed, command: last.command, run: last.moduleMs ?? last.runMs };
}

function nativeSweep(command) {
    const start = performance.now();
    const result = spawnSync(join(native, 'hairpin-sweep'), command, { cwd: work });
    const elapsed = performance.now() - start;
    if (result.status !== 0) throw new Error(`native hairpin-sweep: status ${result.status}`);
    return elapsed;
}

const figures = { pageFirst: [], nativeFirst: [], pageSweep: [], pageRun: [], nativeSweep: [] };
await pageFirstQuestion();  // the browser's own first start is not the page's
for (let i = 0; i < runs; ++i) {
    figures.pageFirst.push(await pageFirstQuestion());
    figures.nativeFirst.push(await nativeFirstQuestion());
    if (part === 'dialogue') continue;
    const { elapsed, command, run } = await pageSweep();
    figures.pageSweep.push(elapsed);
    figures.pageRun.push(run);
    figures.nativeSweep.push(nativeSweep(command));
}
await browser.close();
cleanup();
rmSync(work, { recursive: true, force: true });

const median = (list) => { const s = [...list].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const range = (list) => `${Math.min(...list).toFixed(1)} to ${Math.max(...list).toFixed(1)}`;
const line = (label, page, native) =>
    console.log(`| ${label} | ${median(page).toFixed(1)} ms (${range(page)}) | ${median(native).toFixed(1)} ms (${range(native)}) | ${(median(page) / median(native)).toFixed(1)} |`);
console.log(`${runs} interleaved runs, ${browserName}; medians (ranges)`);
console.log('| | page | native | page / native |');
console.log('|---|---|---|---|');
line('time to the first question', figures.pageFirst, figures.nativeFirst);
if (part !== 'dialogue') {
    line('1,000-point sweep, --band all, loop, all five outputs', figures.pageSweep, figures.nativeSweep);
    line('of which the module\'s run', figures.pageRun, figures.nativeSweep);
}
