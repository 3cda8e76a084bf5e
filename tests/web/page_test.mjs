// The page in a real browser, loaded from file:// as a user opens it:
//   - every golden transcript (tests/e2e/transcripts/NAME.in) typed into the
//     terminal as key presses, then Ctrl-D twice as the end-to-end terminal
//     runs end their input; the program's standard output must be NAME.tty.out
//     byte for byte, the first line of its standard error NAME.err, its
//     status (the low 8 bits, as a POSIX parent sees it) NAME.status. Where
//     the page cannot do what the platform does, tests/web/expected/NAME.tty.out
//     replaces the expected output, with the reason in NAME.reason;
//   - the page's own cases (tests/web/cases/NAME.keys: what is typed, with
//     {ctrl-c}, {ctrl-d}, {ctrl-z}, {enter}, {backspace}, {left} for those keys; NAME.tty.out, .err, .status
//     and .reason as above, and NAME.note, a text the page must say);
//   - hairpin-sweep's form filled and sent for each row of SWEEP_CASES; its
//     report, standard error, status and every output file must be the native
//     program's bytes for the same command line;
//   - no request may leave the page: every request other than the page
//     itself fails the run.
//
//   node tests/web/page_test.mjs --page build-wasi/hairpin.html \
//       --native-sweep build/hairpin-sweep [--browser chromium|firefox] [--only TEXT] [--cases all|few]
//
// --cases few runs one case of each kind the page handles differently (FEW
// below), for a second browser: the same page in another engine, where
// typing every transcript again would find nothing new in the program.
// --only runs the cases whose name, as printed, holds TEXT ("sweep" runs
// the form's cases, "dialogue loop_" the loop transcripts).
// Prints one line per case and "N passed, N failed"; exit status 1 when any
// failed. Needs web/node_modules (npm ci in web/).
import { execFileSync, spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from './browser.mjs';
import * as Options from '../../web/src/sweep_options.js';
import { fieldCases, removeBigSweeps } from './field_cases.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const transcripts = join(root, 'tests/e2e/transcripts');
const fixtures = join(root, 'tests/sweep/fixtures');

const args = { browser: 'chromium' };
const words = process.argv.slice(2);
for (let i = 0; i < words.length; i += 2) args[words[i].replace(/^--/, '')] = words[i + 1];
if (!args.page) {
    console.error('usage: node tests/web/page_test.mjs --page HTML [--native-sweep PROGRAM] [--browser chromium|firefox] [--only TEXT] [--cases all|few]');
    process.exit(2);
}
const pageUrl = 'file://' + resolve(args.page);

// hairpin-sweep's cases: a label, the sweep file and the form's values
// (the option's name without dashes; true ticks a flag; {file: PATH} is
// chosen in a file row, {file: PATH, as: NAME} as a file of that name from
// another folder).
const SWEEP_CASES = [
    ['the example, loop from wire and spacing', join(root, 'examples/driven_element_20m.s1p'),
        { frequency: '14.2', wire: '2mm', spacing: '25mm' }],
    ['S RI, inductor, quiet', join(fixtures, 's_ri_mhz_r50.s1p'), { frequency: '14.2', quiet: true }],
    ['CSV with commas, line 75, window given', join(fixtures, 'csv_comma_mhz.csv'),
        { frequency: '14.15', line: '75', band: '14-14.35' }],
    ['Touchstone 2.0 Z, stub, velocity factor, limit', join(fixtures, 'ts2_z_ri_mhz_r50.ts'),
        { frequency: '14.2', wire: '0.08in', spacing: '3cm', model: 'stub', 'velocity-factor': '0.97', limit: '1.8' }],
    ['measured through a feed line', join(fixtures, 's_ri_mhz_r50_through_line.s1p'),
        { frequency: '70.33', through: '1.66m', 'through-vf': '0.66', 'through-loss': '0.4', band: 'all' }],
    ['bad data: not a number', join(fixtures, 'bad_nan.s1p'), { frequency: '14.2' }],
    ['bad usage: wire without spacing', join(fixtures, 's_ri_mhz_r50.s1p'), { frequency: '14.2', wire: '2mm' }],
    ['design frequency outside the sweep', join(fixtures, 'y_ri_mhz_r50.s1p'), { frequency: '15' }],
    // Ra above the line: status 1, the antenna's own outputs (not the cards).
    ['no hairpin can match: the antenna alone', join(fixtures, 's_ri_mhz_r50.s1p'),
        { frequency: '14.2', line: '20', wire: '2mm', spacing: '25mm' }],
    // The trim as a length, and the hairpin's NEC-2 cards (asked for when
    // wire and spacing are given).
    ['trim from one sweep, the example', join(root, 'examples/driven_element_20m.s1p'),
        { frequency: '14.2', wire: '2mm', spacing: '25mm', 'element-length': '10.2m' }],
    ['trim from two sweeps (--after), quiet', join(fixtures, 's_ri_mhz_r50.s1p'),
        { frequency: '14.2', wire: '2mm', spacing: '25mm', 'element-length': '10m',
          after: { file: join(fixtures, 's_ri_mhz_r50_shorter_50mm.s1p') }, 'changed-by': '-50mm', quiet: true }],
    ['two sweeps of one name from two folders', join(fixtures, 's_ri_mhz_r50.s1p'),
        { frequency: '14.2', 'element-length': '10m', after: { file: join(fixtures, 's_ri_mhz_r50_shorter_50mm.s1p'), as: 's_ri_mhz_r50.s1p' },
          'changed-by': '-50mm' }],
    // (--after without --changed-by the form refuses itself, as it refuses
    // every option without those its row needs.)
    ['bad usage: --changed-by 0mm', join(fixtures, 's_ri_mhz_r50.s1p'),
        { frequency: '14.2', 'element-length': '10m', after: { file: join(fixtures, 's_ri_mhz_r50_shorter_50mm.s1p') },
          'changed-by': '0mm' }],
    ['bad data in the second sweep', join(fixtures, 's_ri_mhz_r50.s1p'),
        { frequency: '14.2', 'element-length': '10m', after: { file: join(fixtures, 'bad_number.s1p') }, 'changed-by': '5mm' }],
    // NEC-2 output as the sweep.
    ['NEC-2 output with two sources, --source 1:11, stub', join(fixtures, 'nec/two_sources.out'),
        { frequency: '14.2', source: '1:11', wire: '3mm', spacing: '40mm', model: 'stub' }],
    ['NEC-2 output of a Yagi, CR LF lines, trim', join(fixtures, 'nec/yagi_20m_crlf.out'),
        { frequency: '14.2', wire: '2mm', spacing: '25mm', 'element-length': '10.1m' }],
    ['bad data: NEC-2 output with two sources and no --source', join(fixtures, 'nec/two_sources.out'), { frequency: '14.2' }],
    ['bad data: NEC-2 output cut short', join(fixtures, 'nec/bad_truncated.out'), { frequency: '14.2' }],
    ['bad data: --source for a Touchstone file', join(fixtures, 's_ri_mhz_r50.s1p'), { frequency: '14.2', source: '1:11' }],
    // Texts the JSON options must carry as typed: a quote, a backslash, a
    // letter outside ASCII, in the program's message as UTF-8.
    ['bad usage: a quote and a backslash in a number', join(fixtures, 's_ri_mhz_r50.s1p'), { frequency: '14"2,\\x' }],
    ['bad usage: a length in µm', join(fixtures, 's_ri_mhz_r50.s1p'), { frequency: '14.2', wire: '2µm', spacing: '25mm' }],
];

let passed = 0;
let failed = 0;
function report(name, problems) {
    if (problems.length === 0) {
        ++passed;
        console.log(`ok   ${name}`);
    } else {
        ++failed;
        console.log(`FAIL ${name}\n     ${problems.join('\n     ')}`);
    }
}
const show = (text) => JSON.stringify(text.length > 160 ? '...' + text.slice(-160) : text);
function compare(problems, what, got, expected) {
    if (got === expected) return;
    let at = 0;
    while (at < got.length && got[at] === expected[at]) ++at;
    problems.push(`${what} differs at byte ${at}: got ${show(got.slice(Math.max(0, at - 40), at + 60))}, ` +
                  `expected ${show(expected.slice(Math.max(0, at - 40), at + 60))}`);
}
const read = (path) => readFileSync(path, 'latin1');

// ---- the browser -----------------------------------------------------------------
const { browser, cleanup } = await launchBrowser(args.browser);
const stray = [];
async function openPage({ viewport = null, keep = false } = {}) {
    const page = await browser.newPage();
    // Firefox through WebDriver BiDi takes a size only (no touch, no mobile).
    if (viewport) await page.setViewport(args.browser === 'firefox' ? { width: viewport.width, height: viewport.height } : viewport);
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        const url = request.url();
        if (url === pageUrl || url.startsWith('blob:') || url.startsWith('data:')) {
            request.continue();
        } else {
            stray.push(url);
            request.abort();
        }
    });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    // Each page starts with no form values kept from another (keep: true
    // leaves them, as a user's next visit finds them).
    if (!keep) await page.evaluateOnNewDocument(() => { try { localStorage.clear(); } catch { /* none kept */ } });
    await page.goto(pageUrl);
    // The tab in front, as the one a user types into (Firefox otherwise
    // keeps the focus in the tab that had it).
    await page.bringToFront();
    await page.waitForFunction(() => window.hairpinPage && window.hairpinPage.dialogue.ready, { polling: 20, timeout: 20000 });
    return { page, errors };
}

// Types what a .in or .keys file holds, as a user does: one line, then
// the program's answer (it waits again, or ends), then the next line;
// nothing more once it has ended. LF and CR are Enter, Ctrl-Z is typed as
// Ctrl-Z, {name} is that key.
async function type(page, text) {
    const counts = () => page.evaluate(() => [window.hairpinPage.dialogue.waits, window.hairpinPage.dialogue.runs.length]);
    const lines = text.match(/(?:[^\r\n{]|\{(?:backspace|left|ctrl-z)\})*(?:\r|\n|\{(?:enter|ctrl-d|ctrl-c)\}|$)/g)
        .filter((l) => l !== '');
    for (const line of lines) {
        const [waits, runs] = await counts();
        if (runs > 0) return;
        await typeKeys(page, line);
        await page.waitForFunction((w) => window.hairpinPage.dialogue.waits > w || window.hairpinPage.dialogue.runs.length > 0,
                                   { polling: 10, timeout: 20000 }, waits);
    }
}

async function typeKeys(page, text) {
    const keys = { '{ctrl-c}': ['Control', 'c'], '{ctrl-d}': ['Control', 'd'], '{ctrl-z}': ['Control', 'z'] };
    const parts = text.split(/(\{[a-z-]+\}|\r|\n|\x1a)/).filter((part) => part !== '');
    for (const part of parts) {
        if (part === '\n' || part === '\r' || part === '{enter}') await page.keyboard.press('Enter');
        else if (part === '{backspace}') await page.keyboard.press('Backspace');
        else if (part === '{left}') await page.keyboard.press('ArrowLeft');
        else if (part === '\x1a' || keys[part]) {
            const [modifier, key] = part === '\x1a' ? keys['{ctrl-z}'] : keys[part];
            await page.keyboard.down(modifier);
            await page.keyboard.press(key);
            await page.keyboard.up(modifier);
        } else await page.keyboard.type(part);
    }
}

async function dialogueCase(name, keys, expected) {
    const problems = [];
    const { page, errors } = await openPage();
    try {
        await page.focus('#terminal textarea');
        await type(page, keys);
        await page.waitForFunction(() => window.hairpinPage.dialogue.runs.length > 0, { polling: 20, timeout: 20000 });
        const state = await page.evaluate(() => window.hairpinPage.dialogue);
        const stream = (source) => state.log.filter((entry) => entry.source === source).map((e) => e.text).join('');
        // The log holds text decoded as UTF-8; the program writes ASCII.
        compare(problems, 'standard output', stream('out'), expected.output);
        const error = stream('err');
        const firstLine = error.includes('\n') ? error.slice(0, error.indexOf('\n') + 1) : error;
        compare(problems, 'standard error', firstLine, expected.error);
        const status = (state.runs[0].status >>> 0) & 0xff;
        if (status !== expected.status) problems.push(`status ${status}, expected ${expected.status}`);
        if (expected.note && !stream('page').includes(expected.note)) problems.push(`the page did not say "${expected.note}"`);
        // The page offers to start again, and does.
        if (!stream('page').includes('Press Enter to start it again')) problems.push('no offer to start again');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => window.hairpinPage.dialogue.ready, { polling: 20, timeout: 20000 });
        const again = await page.evaluate(() => window.hairpinPage.dialogue.log.slice(-1)[0].text);
        if (!again.endsWith('Freq (MHz)? ')) problems.push(`after Enter the dialogue did not start again: ${show(again)}`);
        problems.push(...errors.map((e) => `page error: ${e}`));
    } catch (error) {
        problems.push(String(error.message || error));
    }
    await page.close();
    report(name, problems);
}

// One of each kind: a whole session, the loop design, a math error, a
// conversion error's report, the end of input at a prompt and on an empty
// line, what the page does at the pause and with Ctrl-Z, its own Ctrl-C and
// line editing; the form on the example, with the trim from two sweeps,
// on NEC-2 output, with bad data and with bad usage; the keyboard cases
// (every control's focus seen in this engine too).
const FEW = new Set([
    'dialogue scripted_session', 'dialogue loop_example1', 'dialogue loop_log_domain', 'dialogue conversion_error',
    'dialogue end_of_input_at_prompt', 'dialogue end_of_input_empty', 'dialogue pause_command', 'dialogue ctrl_z_line',
    'page ctrl_c_at_prompt', 'page line_editing',
    'sweep the example, loop from wire and spacing', 'sweep trim from two sweeps (--after), quiet',
    'sweep NEC-2 output with two sources, --source 1:11, stub', 'sweep bad data: not a number',
    'sweep bad usage: wire without spacing',
    'field keyboard: Tab and Shift+Tab leave the terminal, no tab typed',
    'field keyboard: Escape alone and Alt with a key swallow nothing',
    'field keyboard: every control reached and its focus seen, both tabs',
    'field phone: the answer first, every line within the screen',
]);
if (!['all', 'few', undefined].includes(args.cases)) throw new Error(`--cases ${args.cases}: all or few`);
const only = args.only;
const wanted = (name) => (!only || name.includes(only)) && (args.cases !== 'few' || FEW.has(name));
const overrides = join(here, 'expected');
for (const file of readdirSync(transcripts).filter((f) => f.endsWith('.in')).sort()) {
    const name = basename(file, '.in');
    if (!wanted(`dialogue ${name}`)) continue;
    const base = join(transcripts, name);
    let output = read(`${base}.tty.out`);
    if (existsSync(join(overrides, `${name}.tty.out`))) {
        if (!existsSync(join(overrides, `${name}.reason`))) throw new Error(`tests/web/expected/${name}.tty.out has no .reason`);
        output = read(join(overrides, `${name}.tty.out`));
    }
    const note = existsSync(join(overrides, `${name}.note`)) ? readFileSync(join(overrides, `${name}.note`), 'utf8').trim() : '';
    await dialogueCase(`dialogue ${name}`, read(`${base}.in`) + '{ctrl-d}{ctrl-d}', {
        output, error: read(`${base}.err`), status: Number(read(`${base}.status`)), note,
    });
}
const cases = join(here, 'cases');
for (const file of readdirSync(cases).filter((f) => f.endsWith('.keys')).sort()) {
    const name = basename(file, '.keys');
    if (!wanted(`page ${name}`)) continue;
    const base = join(cases, name);
    if (!existsSync(`${base}.reason`)) throw new Error(`tests/web/cases/${name} has no .reason`);
    await dialogueCase(`page ${name}`, read(`${base}.keys`), {
        output: read(`${base}.tty.out`), error: read(`${base}.err`), status: Number(read(`${base}.status`)),
        note: existsSync(`${base}.note`) ? readFileSync(`${base}.note`, 'utf8').trim() : '',
    });
}

// ---- hairpin-sweep -------------------------------------------------------------------
async function sweepCase(label, file, values) {
    const problems = [];
    const { page, errors } = await openPage();
    const work = mkdtempSync(join(tmpdir(), 'hairpin-web-'));
    try {
        await page.click('#tab-sweep');
        const chooser = await page.$('#sweep-file');
        await chooser.uploadFile(file);
        await page.waitForFunction(() => document.getElementById('file-name').textContent !== '', { polling: 20 });
        for (const [name, value] of Object.entries(values)) {
            if (value === true) await page.click(`#option-${name}`);
            else if (value.file) {
                let chosen = value.file;
                if (value.as) {
                    mkdirSync(join(work, 'elsewhere'));
                    chosen = join(work, 'elsewhere', value.as);
                    copyFileSync(value.file, chosen);
                }
                await (await page.$(`#option-${name}`)).uploadFile(chosen);
                await page.waitForFunction((id) => document.getElementById(id).textContent !== '', { polling: 20 }, `file-${name}`);
            }
            else if (await page.$eval(`#option-${name}`, (e) => e.tagName) === 'SELECT') await page.select(`#option-${name}`, value);
            else await page.type(`#option-${name}`, value);
        }
        await page.click('#sweep-run');
        await page.waitForFunction(() => window.hairpinPage.sweep.last !== null, { polling: 20, timeout: 60000 });
        const got = await page.evaluate(() => window.hairpinPage.sweep.last);
        // The native program, the same command line, in a folder that holds
        // the sweep and any second file under the names the page gave them.
        const given = [[got.command[0], file]];
        for (const [name, value] of Object.entries(values)) {
            if (value.file) given.push([got.command[got.command.indexOf(`--${name}`) + 1], value.file]);
        }
        // Each file is one of its own beside the sweep: none another's name,
        // none an output's.
        const names = new Set(given.map(([name]) => name));
        if (names.size !== given.length) problems.push(`two files of one name in the run: ${[...names].join(', ')}`);
        const outputFlags = new Set(Options.rows.filter((row) => row.kind === 'output').map((row) => `--${row.name}`));
        const outputs = got.command.filter((word, i) => outputFlags.has(got.command[i - 1]));
        if (outputs.some((name) => names.has(name))) problems.push(`an output is written over a file given: ${got.command.join(' ')}`);
        // NEC-2 cards are asked for when the hairpin's wire and spacing are given.
        if (got.command.includes('--nec') !== Boolean(values.wire && values.spacing)) {
            problems.push(`--nec ${got.command.includes('--nec') ? 'asked for' : 'left out'}: ${got.command.join(' ')}`);
        }
        for (const [name, path] of given) copyFileSync(path, join(work, name));
        // The page decodes the program's standard streams as UTF-8, as it
        // shows them; the native ones are decoded the same way.
        const native = spawnSync(resolve(args['native-sweep']), got.command, { cwd: work, encoding: 'utf8' });
        compare(problems, 'report', got.stdout, native.stdout);
        compare(problems, 'standard error', got.stderr, native.stderr);
        if (got.status !== native.status) problems.push(`status ${got.status}, native ${native.status}`);
        const made = readdirSync(work).filter((name) => name !== 'elsewhere' && !names.has(name)).sort();
        compare(problems, 'output files', Object.keys(got.files).sort().join(' '), made.join(' '));
        // The page keeps each output once, as bytes; the test asks for them.
        if (Object.values(got.files).some((size) => typeof size !== 'number')) problems.push('the outputs are kept as copies in hairpinPage.sweep.last');
        for (const name of made) {
            const encoded = name in got.files ? await page.evaluate((n) => window.hairpinPage.sweep.base64(n), name) : '';
            compare(problems, name, Buffer.from(encoded, 'base64').toString('latin1'), read(join(work, name)));
        }
        // What the user sees: the report, and the picture when there is one.
        const shown = await page.$eval('#sweep-stdout', (e) => e.textContent);
        if (shown !== native.stdout) problems.push('the report shown is not the report');
        if (made.some((n) => n.endsWith('.svg')) && !(await page.$('#sweep-picture img'))) problems.push('no picture shown');
        problems.push(...errors.map((e) => `page error: ${e}`));
    } catch (error) {
        problems.push(String(error.message || error));
    }
    rmSync(work, { recursive: true, force: true });
    await page.close();
    report(`sweep ${label}`, problems);
}
if (args['native-sweep']) {
    for (const [label, file, values] of SWEEP_CASES) if (wanted(`sweep ${label}`)) await sweepCase(label, file, values);
}

// ---- the page as a builder uses it: keyboard, phone, big sweeps (field_cases.mjs) ----
for (const [label, check] of fieldCases) {
    const name = `field ${label}`;
    if (!wanted(name)) continue;
    const problems = [];
    const opened = [];
    const open = async (options = {}) => {
        const made = await openPage(options);
        opened.push(made);
        return made.page;
    };
    try {
        await check({ open, problems, root, browser: args.browser, nativeSweep: args['native-sweep'] && resolve(args['native-sweep']) });
    } catch (error) {
        problems.push(String(error.message || error));
    }
    for (const { page, errors } of opened) {
        problems.push(...errors.map((e) => `page error: ${e}`));
        await page.close();
    }
    report(name, problems);
}
removeBigSweeps();

report('no request left the page', stray.map((url) => `request to ${url}`));
await browser.close();
cleanup();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
