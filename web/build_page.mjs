// Writes the page: one HTML file that holds everything it needs (both
// programs as base64, xterm's style, the page's script, the sweep's worker,
// the example sweep), with a Content-Security-Policy that allows no request
// at all. The script is web/src/page.js and the ES modules it imports
// (xterm's among them, from web/node_modules), bundled by esbuild into one
// classic script, which runs as soon as the parser reaches it; the worker is
// web/src/sweep_worker.js bundled the same way, which the page starts from a
// blob: URL.
//
//   node web/build_page.mjs --dialogue hairpin.page.wasm --sweep hairpin-sweep.wasm \
//       --example examples/driven_element_20m.s1p --version 2026-12-12 --out hairpin.html
//
// --dialogue is the dialogue after `wasm-opt --asyncify` (its fd_read may
// wait for a line); --sweep is hairpin-sweep as built; --version the
// program's version as its banner says it. xterm and esbuild come from
// web/node_modules (npm ci in web/, pinned by package-lock.json). Prints the
// page's size and its size gzipped.
//
// Example: with both programs as the WebAssembly build makes them (99 KB and
// 667 KB), the page is 1.45 MB, 0.53 MB gzipped.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync, renameSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { buildSync } from 'esbuild';

const here = dirname(fileURLToPath(import.meta.url));
const usage = 'usage: node web/build_page.mjs --dialogue WASM --sweep WASM --example S1P --version V --out HTML';

const args = {};
const words = process.argv.slice(2);
for (let i = 0; i < words.length; i += 2) {
    if (!words[i].startsWith('--') || i + 1 >= words.length) { console.error(usage); process.exit(2); }
    args[words[i].slice(2)] = words[i + 1];
}
for (const name of ['dialogue', 'sweep', 'example', 'version', 'out']) {
    if (!args[name]) { console.error(usage); process.exit(2); }
}

// An inline script or style must not end its element early.
function inline(text, what) {
    const safe = text.replace(/<\/(script|style)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');
    if (/<\/(script|style)/i.test(safe)) throw new Error(`${what} cannot be inlined`);
    return safe;
}

// One script from an entry module and what it imports; no source map.
function bundle(entry, format) {
    const result = buildSync({
        entryPoints: [join(here, 'src', entry)],
        bundle: true,
        format,
        target: 'es2022',
        minifyWhitespace: true,
        legalComments: 'inline',
        write: false,
        logLevel: 'error',
    });
    return result.outputFiles[0].text;
}

const pageScript = inline(bundle('page.js', 'iife'), 'the page script');
const workerScript = inline(bundle('sweep_worker.js', 'iife'), 'the worker script');
const scripts = [pageScript];
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const csp = [
    "default-src 'none'",
    `script-src ${scripts.map(hash).join(' ')} 'wasm-unsafe-eval'`,
    // The sweep's worker, started from its source in the page.
    'worker-src blob:',
    // xterm sets the style of its elements and writes a style element of
    // its own, so styles cannot be held to hashes.
    "style-src 'unsafe-inline'",
    'img-src blob:',
    "base-uri 'none'",
    "form-action 'none'",
].join('; ');

const escapeText = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
const base64Lines = (bytes) => Buffer.from(bytes).toString('base64').replace(/.{1,120}/g, '$&\n');
const values = {
    CSP: csp,
    VERSION: escapeText(args.version),
    XTERM_CSS: inline(readFileSync(join(here, 'node_modules/@xterm/xterm/css/xterm.css'), 'utf8'), 'xterm.css'),
    PAGE_CSS: inline(readFileSync(join(here, 'src/page.css'), 'utf8'), 'page.css'),
    HAIRPIN_WASM: base64Lines(readFileSync(args.dialogue)),
    HAIRPIN_SWEEP_WASM: base64Lines(readFileSync(args.sweep)),
    EXAMPLE_SWEEP: inline(readFileSync(args.example, 'utf8'), 'the example sweep'),
    WORKER_JS: workerScript,
    PAGE_JS: pageScript,
};
const template = readFileSync(join(here, 'src/page.html'), 'utf8');
const page = template.replace(/@([A-Z_]+)@/g, (whole, name) => {
    if (!(name in values)) throw new Error(`page.html: no value for ${whole}`);
    return values[name];
});
const temporary = `${args.out}.tmp`;
writeFileSync(temporary, page);
renameSync(temporary, args.out);
const size = Buffer.byteLength(page);
console.log(`${args.out}: ${size} bytes, ${gzipSync(page, { level: 9 }).length} gzipped`);
