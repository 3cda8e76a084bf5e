// The programs inlined in the page: base64 in the data blocks #hairpin-wasm
// and #hairpin-sweep-wasm (web/build_page.mjs writes them), compiled once.
// The dialogue's module is compiled first; hairpin-sweep's, seven times
// larger, when asked for (the form shown, or the dialogue waiting for its
// first answer), so that it does not hold up the first question.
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

let dialogue = null;
let sweep = null;
export const modules = {
    get dialogue() { return dialogue || (dialogue = WebAssembly.compile(bytesOf('hairpin-wasm'))); },
    get sweep() { return sweep || (sweep = WebAssembly.compile(bytesOf('hairpin-sweep-wasm'))); },
};
