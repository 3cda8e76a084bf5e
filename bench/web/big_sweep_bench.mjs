// Big sweeps in the page against the native hairpin-sweep, side by side in
// one run: for each size, a sweep of POINTS points (bench/sweep/make_sweep.py)
//   - sent through the form (frequency 14.2, wire 2mm, spacing 50mm, the
//     page's default outputs: CSV, JSON, S1P, SVG, NEC-2 cards): the time
//     from the click to the result shown, the longest gap between the
//     ticks of a 10 ms timer meanwhile (how long the tab was frozen at most)
//     and the peak resident size of the page's renderer processes (VmHWM,
//     the renderer and its worker: a fresh browser for each run);
//   - the native hairpin-sweep on the same command line, writing the same
//     files and its report to disk: its time and peak resident size (GNU time).
// Runs are interleaved, RUNS of each (default 3); medians and the ranges.
//
//   node bench/web/big_sweep_bench.mjs PAGE NATIVE_BUILD [RUNS] [POINTS,...]
//
// e.g. node bench/web/big_sweep_bench.mjs build-wasi/hairpin.html build 3 100000,2000000
import { spawnSync } from 'node:child_process';
import { closeSync, mkdtempSync, openSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../../tests/web/browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [pageArg, nativeArg, runsArg, pointsArg = '100000,2000000'] = process.argv.slice(2);
if (!pageArg || !nativeArg) {
    console.error('usage: node bench/web/big_sweep_bench.mjs PAGE NATIVE_BUILD [RUNS] [POINTS,...]');
    process.exit(2);
}
const runs = Number(runsArg || 3);
const pageUrl = 'file://' + resolve(pageArg);
const native = resolve(nativeArg, 'hairpin-sweep');
const work = mkdtempSync(join(tmpdir(), 'hairpin-big-bench-'));
const values = { frequency: '14.2', wire: '2mm', spacing: '50mm' };

// The renderer processes under the browser's process, by /proc.
function renderers(browserPid) {
    const children = new Map();
    for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
        try {
            const ppid = Number(/PPid:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
            if (!children.has(ppid)) children.set(ppid, []);
            children.get(ppid).push(Number(pid));
        } catch { /* gone */ }
    }
    const found = [];
    const walk = (pid) => {
        for (const child of children.get(pid) || []) {
            try {
                if (readFileSync(`/proc/${child}/cmdline`, 'utf8').includes('--type=renderer')) found.push(child);
            } catch { /* gone */ }
            walk(child);
        }
    };
    walk(browserPid);
    return found;
}
const peakKiB = (pid) => {
    try { return Number(/VmHWM:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]); } catch { return 0; }
};

async function pageRun(sweep) {
    const { browser, cleanup } = await launchBrowser('chromium');
    const page = await browser.newPage();
    await page.goto(pageUrl);
    await page.waitForFunction(() => window.hairpinPage && window.hairpinPage.dialogue.ready, { polling: 20, timeout: 30000 });
    await page.click('#tab-sweep');
    await (await page.$('#sweep-file')).uploadFile(sweep);
    await page.waitForFunction(() => document.getElementById('file-name').textContent !== '', { polling: 20 });
    for (const [name, value] of Object.entries(values)) await page.type(`#option-${name}`, value);
    // The sweep's module compiled before the click, as it is once the form is open.
    await page.evaluate(() => new Promise((done) => setTimeout(done, 500)));
    await page.evaluate(() => {
        window.freeze = { last: performance.now(), longest: 0 };
        window.freeze.timer = setInterval(() => {
            const now = performance.now();
            window.freeze.longest = Math.max(window.freeze.longest, now - window.freeze.last);
            window.freeze.last = now;
        }, 10);
    });
    const start = performance.now();
    await page.click('#sweep-run');
    await page.waitForFunction(() => window.hairpinPage.sweep.last !== null, { polling: 20, timeout: 1800000 });
    const elapsed = performance.now() - start;
    const { last, longest } = await page.evaluate(() => {
        clearInterval(window.freeze.timer);
        return { last: window.hairpinPage.sweep.last, longest: window.freeze.longest };
    });
    const peak = Math.max(...renderers(browser.process().pid).map(peakKiB)) * 1024;
    await browser.close();
    cleanup();
    if (last.status !== 0) throw new Error(`the page's run ended with status ${last.status}: ${last.stderr}`);
    return { elapsed, longest, peak, module: last.moduleMs, command: last.command };
}

function nativeRun(sweep, command) {
    const folder = mkdtempSync(join(work, 'native-'));
    spawnSync('cp', [sweep, join(folder, command[0])]);
    // The report to a file, as the page keeps it.
    const report = openSync(join(folder, 'report.txt'), 'w');
    const start = performance.now();
    const result = spawnSync('/usr/bin/time', ['-f', '%M', native, ...command],
                             { cwd: folder, encoding: 'utf8', stdio: ['ignore', report, 'pipe'] });
    const elapsed = performance.now() - start;
    closeSync(report);
    rmSync(folder, { recursive: true, force: true });
    if (result.status !== 0) throw new Error(`native hairpin-sweep: status ${result.status}: ${result.stderr.slice(-300)}`);
    return { elapsed, peak: Number(result.stderr.trim().split('\n').pop()) * 1024 };
}

const median = (list) => { const s = [...list].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const range = (list, digits = 0) => `${Math.min(...list).toFixed(digits)} to ${Math.max(...list).toFixed(digits)}`;
const mb = (bytes) => (bytes / 1e6).toFixed(0);

console.log(`${runs} interleaved runs of each, Chromium; medians (ranges)`);
console.log('| points (file) | page, click to shown | of which the module in the worker | native | page / native | longest freeze | renderer peak | native peak | renderer peak / file |');
console.log('|---|---|---|---|---|---|---|---|---|');
for (const points of pointsArg.split(',').map(Number)) {
    const sweep = join(work, `sweep-${points}.s1p`);
    spawnSync('/usr/bin/python3', [join(here, '../sweep/make_sweep.py'), sweep, String(points)], { stdio: 'inherit' });
    const size = statSync(sweep).size;
    const page = { elapsed: [], longest: [], peak: [], module: [] };
    const nat = { elapsed: [], peak: [] };
    for (let i = 0; i < runs; ++i) {
        const p = await pageRun(sweep);
        for (const key of Object.keys(page)) page[key].push(p[key]);
        const n = nativeRun(sweep, p.command);
        for (const key of Object.keys(nat)) nat[key].push(n[key]);
    }
    const moduleRun = page.module.every((t) => typeof t === 'number') ? `${(median(page.module) / 1000).toFixed(2)} s` : '-';
    console.log(`| ${points.toLocaleString('en')} (${mb(size)} MB) | ${(median(page.elapsed) / 1000).toFixed(2)} s (${range(page.elapsed.map((t) => t / 1000), 2)}) | ${moduleRun} ` +
                `| ${(median(nat.elapsed) / 1000).toFixed(2)} s (${range(nat.elapsed.map((t) => t / 1000), 2)}) ` +
                `| ${(median(page.elapsed) / median(nat.elapsed)).toFixed(2)} | ${median(page.longest).toFixed(0)} ms (${range(page.longest)}) ` +
                `| ${mb(median(page.peak))} MB (${range(page.peak.map((b) => b / 1e6))}) | ${mb(median(nat.peak))} MB ` +
                `| ${(median(page.peak) / size).toFixed(2)} |`);
}
rmSync(work, { recursive: true, force: true });
