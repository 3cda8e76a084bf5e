// The programs inlined in the page: base64 in the data blocks #hairpin-wasm
// and #hairpin-sweep-wasm (web/build_page.mjs writes them), compiled once.
// The dialogue's module is compiled first; hairpin-sweep's, seven times
// larger, when asked for (the form shown, or the dialogue waiting for its
// first answer), so that it does not hold up the first question. The page's
// script runs before the page is read to its end (page.html): what comes
// after it is there once `pageRead` is kept.
//
// Example: await modules.dialogue -> a WebAssembly.Module
function bytesOf(id) {
    const text = document.getElementById(id).textContent.replace(/\s+/g, '');
    if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
}

export const pageRead = document.readyState === 'loading'
    ? new Promise((resolve) => document.addEventListener('DOMContentLoaded', resolve, { once: true }))
    : Promise.resolve();

let dialogue = null;
let sweep = null;
export const modules = {
    get dialogue() { return dialogue || (dialogue = WebAssembly.compile(bytesOf('hairpin-wasm'))); },
    get sweep() { return sweep || (sweep = pageRead.then(() => WebAssembly.compile(bytesOf('hairpin-sweep-wasm')))); },
};
