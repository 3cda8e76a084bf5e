// The terminal between the user and one run of the dialogue: what a
// terminal's line discipline does in canonical mode, for xterm.
//
// Contract:
//   const line = new HairpinTerminal.LineDiscipline({echo, interrupt, note});
//   line.key(data)      xterm's onData text: one key's sequence, or pasted text
//   line.read(max) / line.wait()   standard input for HairpinWasi.WasiRun
//   line.programOutput(bytes)      what the program wrote, seen by the discipline
//
// - Enter (CR or LF) ends a line: its text and one LF are queued, CR LF is
//   echoed. Each read takes at most one line, as a terminal gives it.
// - Backspace (DEL or BS) erases the last character typed on the line;
//   Ctrl-U the whole line; arrows and other escape sequences do nothing.
//   A sequence is whole within one key(data): xterm hands each key's
//   sequence at once. So Escape alone ("\x1b") and Alt with a key ("\x1b1")
//   are dropped and what is typed next is text, never taken for the rest of
//   a sequence.
// - Ctrl-D at the start of a line is the end of input (the read gives 0
//   bytes) and echoes "^D" with a line end, so that what follows starts a
//   line; after text on the line it hands that text over without a line end.
// - Ctrl-C echoes "^C" and a line end, forgets the line being typed and
//   calls interrupt(0): the program's console event.
// - There is no shell behind the page: a non-empty line answered to the
//   dialogue's pause ("... Pause - Enter command<CR> or <CR> to continue.",
//   src/console/console.cpp) is not run by anything, and note() says so.
//   The pause then comes again, as after a command that printed nothing.
// - Every other character (Ctrl-Z too: the page has no job control) is text.
//
// Examples:
//   key("14.2\r")          echo "14.2" then "\r\n"; read(100) -> "14.2\n"
//   key("1\x7f2\r")        read(100) -> "2\n"
//   key("\x04")            read(100) -> empty (end of input)
//   key("ab\x04")          read(100) -> "ab"
//   key("\x1b"); key("14.2\r")   read(100) -> "14.2\n"
//   key("\x1b[A"); key("7\r")    read(100) -> "7\n"
const PAUSE_PROMPT = ' Pause - Enter command<CR> or <CR> to continue.\n';
const encoder = new TextEncoder();

export class LineDiscipline {
    constructor({ echo, interrupt, note }) {
        this.echo = echo;
        this.interrupt = interrupt;
        this.note = note;
        this.typed = [];          // characters of the line being typed
        this.queue = [];          // {bytes} of lines handed over, or {end: true}
        this.waiters = [];
        this.escape = null;       // the escape sequence being read: '', '[' or 'O' and what followed
        this.lastOutput = '';     // the tail of the program's output
    }

    programOutput(bytes) {
        this.lastOutput = (this.lastOutput + new TextDecoder().decode(bytes)).slice(-200);
    }

    atPause() {
        return this.lastOutput.endsWith(PAUSE_PROMPT);
    }

    hand(entry) {
        this.queue.push(entry);
        const waiters = this.waiters;
        this.waiters = [];
        for (const wake of waiters) wake();
    }

    key(data) {
        for (const character of data) this.character(character);
        this.escape = null;  // a sequence never runs on into the next key
    }

    character(character) {
        const code = character.codePointAt(0);
        if (this.escape !== null) {
            // ESC [ and ESC O begin a CSI or SS3 sequence, which ends
            // with a byte from @ to ~; ESC and any other character is
            // Alt with that key: neither is text.
            if (this.escape === '' && (character === '[' || character === 'O')) this.escape = character;
            else if (this.escape === '' || (code >= 0x40 && code <= 0x7e)) this.escape = null;
            return;
        }
        if (code === 0x1b) { this.escape = ''; return; }
        if (character === '\r' || character === '\n') {
            const text = this.typed.join('');
            this.typed = [];
            this.echo('\r\n');
            if (text !== '' && this.atPause()) {
                this.note('There is no shell behind this page: the command was not run.');
            }
            this.hand({ bytes: encoder.encode(text + '\n') });
            return;
        }
        if (code === 0x7f || code === 0x08) {
            if (this.typed.length > 0) {
                const erased = this.typed.pop();
                if (erased.codePointAt(0) >= 0x20) this.echo('\b \b');
            }
            return;
        }
        if (code === 0x15) {
            for (const erased of this.typed) if (erased.codePointAt(0) >= 0x20) this.echo('\b \b');
            this.typed = [];
            return;
        }
        if (code === 0x04) {
            if (this.typed.length === 0) {
                this.echo('^D\r\n');
                this.hand({ end: true });
            } else {
                this.hand({ bytes: encoder.encode(this.typed.join('')) });
                this.typed = [];
            }
            return;
        }
        if (code === 0x03) {
            this.echo('^C\r\n');
            this.typed = [];
            this.queue = [];
            this.interrupt(0);
            return;
        }
        this.typed.push(character);
        if (code >= 0x20) this.echo(character);
    }

    read(max) {
        if (this.queue.length === 0) return null;
        const entry = this.queue[0];
        if (entry.end) {
            this.queue.shift();
            return new Uint8Array(0);
        }
        if (entry.bytes.length <= max) {
            this.queue.shift();
            return entry.bytes;
        }
        const part = entry.bytes.subarray(0, max);
        entry.bytes = entry.bytes.subarray(max);
        return part;
    }

    wait() {
        if (this.queue.length > 0) return Promise.resolve();
        return new Promise((resolve) => this.waiters.push(resolve));
    }
}
