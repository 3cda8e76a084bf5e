// The dialogue's tab: hairpin in a terminal (xterm) as wide as the screen
// allows. On a narrow screen the terminal has fewer columns and wraps the
// program's long lines as a narrow terminal window does (the bytes are the
// program's; only where lines break on the screen changes); it never
// scrolls sideways, and its scrollbar has a strip of its own beside the
// text. Tab and Shift+Tab leave it, as they leave any field.
//
// Contract:
//   const dialogue = new Dialogue(element, state, {onFirstWait});
//   dialogue.start()      a new run (when one runs, it is dropped: "Start again")
//   dialogue.key(data)    what a key button sends (Enter, Ctrl-C, Ctrl-D)
//   dialogue.focus()
// state (window.hairpinPage.dialogue): log [{source: 'out'|'err'|'echo'|'page', text}],
// runs [{status}] of the runs that ended, ready (the program waits for a
// line), waits (how many times it has begun to wait), columns.
//
// Examples:
//   start()             -> the banner and "Freq (MHz)? "
//   the run ends        -> "[hairpin ended (status 0). Press Enter to start it again.]"
//   390 px wide, type 12 px -> about 46 columns; an 80-column line takes two rows
import { Terminal } from '@xterm/xterm';
import { WasiRun } from './wasi.js';
import { LineDiscipline } from './terminal.js';
import { modules } from './modules.js';

const SCROLLBAR = 14;     // xterm's scrollbar, beside the text
const MIN_COLUMNS = 20;
const MAX_COLUMNS = 80;   // the program's lines are at most 80 columns

export class Dialogue {
    constructor(element, state, { onFirstWait = () => {} } = {}) {
        this.state = state;
        this.onFirstWait = onFirstWait;
        this.element = element;
        this.frame = element.parentElement;
        const narrow = window.matchMedia('(max-width: 600px)').matches;
        this.terminal = new Terminal({
            cols: MAX_COLUMNS,
            rows: narrow ? 24 : 30,
            convertEol: true,  // a lone LF (the pause's) returns the carriage, as a terminal's output does
            cursorBlink: true,
            scrollback: 5000,
            fontFamily: 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace',
            fontSize: narrow ? 12 : 14,
            overviewRuler: { width: SCROLLBAR },
            screenReaderMode: false,
            theme: { background: '#10151b', foreground: '#e6e6e6', cursor: '#f0c040' },
        });
        // Tab is no answer character here: it moves the focus on, as in any
        // other field (xterm then leaves the key to the browser).
        this.terminal.attachCustomKeyEventHandler((event) => event.key !== 'Tab');
        this.terminal.open(element);
        this.terminal.textarea.setAttribute('aria-label', 'The dialogue\'s terminal: type the answers here');
        this.terminal.onData((data) => this.key(data));
        this.decoder = new TextDecoder();
        this.run = null;
        this.discipline = null;
        this.generation = 0;
        this.fit();
        new ResizeObserver(() => this.fit()).observe(this.frame);
    }

    // As many columns as the frame holds (at most 80), the scrollbar's
    // strip beside them.
    fit() {
        const cell = this.cellWidth();
        const style = getComputedStyle(this.frame);
        const room = this.frame.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - SCROLLBAR;
        const columns = Math.max(MIN_COLUMNS, Math.min(MAX_COLUMNS, Math.floor(room / cell)));
        if (columns !== this.terminal.cols) this.terminal.resize(columns, this.terminal.rows);
        this.element.style.width = `${Math.ceil(columns * cell) + SCROLLBAR}px`;
        this.state.columns = columns;
    }

    cellWidth() {
        const dimensions = this.terminal._core && this.terminal._core._renderService && this.terminal._core._renderService.dimensions;
        const width = dimensions && dimensions.css.cell.width;
        if (width) return width;
        const probe = document.createElement('span');
        probe.style.cssText = `position:absolute;visibility:hidden;white-space:pre;font-family:${this.terminal.options.fontFamily};font-size:${this.terminal.options.fontSize}px`;
        probe.textContent = 'W'.repeat(40);
        document.body.append(probe);
        const measured = probe.getBoundingClientRect().width / 40;
        probe.remove();
        return measured;
    }

    focus() { this.terminal.focus(); }

    show(source, bytes) {
        this.state.log.push({ source, text: this.decoder.decode(bytes) });
        this.terminal.write(bytes);
    }
    echo(text) {
        this.state.log.push({ source: 'echo', text });
        this.terminal.write(text);
    }
    // The page's own words: on a line of their own, in another colour, and
    // never among the program's bytes.
    note(text) {
        const start = this.terminal.buffer.active.cursorX === 0 ? '' : '\r\n';
        const shown = `${start}\x1b[36m[${text}]\x1b[0m\r\n`;
        this.state.log.push({ source: 'page', text: shown });
        this.terminal.write(shown);
    }

    key(data) {
        if (this.discipline) this.discipline.key(data);
        else if (data.includes('\r')) this.start();
    }

    // A new run. One that is running is dropped where it waits: it never
    // reads again, and what it would still do is never shown.
    async start() {
        const generation = ++this.generation;
        if (this.run) {
            this.run = null;
            this.terminal.reset();
            this.note('Started again.');
        }
        const state = this.state;
        const line = new LineDiscipline({
            echo: (text) => this.echo(text),
            note: (text) => this.note(text),
            interrupt: (event) => run.interrupt(event),
        });
        const current = () => generation === this.generation;
        const run = new WasiRun({
            args: ['hairpin'],
            stdin: {
                read: (max) => {
                    const chunk = line.read(max);
                    state.ready = chunk === null;
                    if (chunk === null && ++state.waits === 1) setTimeout(this.onFirstWait, 0);
                    return chunk;
                },
                wait: () => line.wait(),
            },
            stdout: (bytes) => { if (current()) { line.programOutput(bytes); this.show('out', bytes); } },
            stderr: (bytes) => { if (current()) { line.programOutput(bytes); this.show('err', bytes); } },
            terminal: true,
        });
        this.discipline = line;
        this.run = run;
        let status;
        try {
            status = await run.start(await modules.dialogue);
        } catch (error) {
            status = null;
            if (current()) this.note(`hairpin stopped: ${error.message}`);
        }
        if (!current()) return;
        state.ready = false;
        this.discipline = null;
        this.run = null;
        const shown = status === null ? 'stopped'
            : `status ${status >>> 0 > 255 ? '0x' + (status >>> 0).toString(16).toUpperCase() : status}`;
        state.runs.push({ status });
        this.note(`hairpin ended (${shown}). Press Enter to start it again.`);
    }
}
