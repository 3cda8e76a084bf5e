// The page: the dialogue in a terminal (dialogue.js), hairpin-sweep as a
// form (sweep.js), and the two tabs between them. Both programs come
// inlined in the page (modules.js); nothing is fetched. What the tests read
// is window.hairpinPage: {dialogue, sweep} (see dialogue.js and sweep.js).
//
// Examples:
//   the page opens            -> the dialogue starts; its banner and "Freq (MHz)? " shown
//   #sweep in the address     -> the form's tab is shown first
//   Left/Right on a tab       -> the other tab, focused
import { Dialogue } from './dialogue.js';
import { SweepTab } from './sweep.js';
import { modules } from './modules.js';

// Compiling starts before anything is laid out.
modules.dialogue;

const state = {
    dialogue: { log: [], runs: [], ready: false, waits: 0 },
    sweep: { last: null, running: false, progress: null },
};
window.hairpinPage = state;

const dialogue = new Dialogue(document.getElementById('terminal'), state.dialogue, {
    // hairpin-sweep's module once the first question waits.
    onFirstWait: () => modules.sweep,
});

const tabs = [...document.querySelectorAll('[role="tab"]')];
function show(tab, focus) {
    for (const other of tabs) {
        const selected = other === tab;
        other.setAttribute('aria-selected', String(selected));
        document.getElementById(other.getAttribute('aria-controls')).hidden = !selected;
    }
    if (tab.id === 'tab-dialogue') {
        dialogue.fit();
        if (focus) dialogue.focus();
    } else {
        modules.sweep;  // compiling while the form is filled in
    }
}
for (const tab of tabs) {
    tab.addEventListener('click', () => show(tab, false));
    tab.addEventListener('keydown', (event) => {
        const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
        if (!step) return;
        const next = tabs[(tabs.indexOf(tab) + step + tabs.length) % tabs.length];
        show(next, false);
        next.focus();
        event.preventDefault();
    });
}

const press = (text) => () => { dialogue.key(text); dialogue.focus(); };
document.getElementById('key-enter').addEventListener('click', press('\r'));
document.getElementById('key-ctrl-c').addEventListener('click', press('\x03'));
document.getElementById('key-ctrl-d').addEventListener('click', press('\x04'));
document.getElementById('key-restart').addEventListener('click', () => { dialogue.start(); dialogue.focus(); });

const first = location.hash === '#sweep' ? 'tab-sweep' : 'tab-dialogue';
// The form is built first when it is shown first, else once the dialogue
// has started.
if (first === 'tab-sweep') new SweepTab(state.sweep);
show(document.getElementById(first), first === 'tab-dialogue');
dialogue.start();
if (first === 'tab-dialogue') setTimeout(() => new SweepTab(state.sweep), 0);
