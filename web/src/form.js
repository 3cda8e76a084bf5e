// hairpin-sweep's form, built from the rows of sweep_options.js: one field
// per row in the row's group, the required ones marked, each with a place
// for what the form says about it. The values typed are kept in the
// browser's storage (localStorage) between visits; reset() forgets them.
//
// Contract:
//   const form = new SweepForm(container, storage);
//   form.values()          -> {name: text or boolean}: what runOptions and check take
//   form.secondFiles       {row name: {name, bytes}} the 'file' rows' choices
//   form.show(problems)    marks the fields of check()'s [{name, message}] (none: clears)
//   form.reset()           every field empty (or as its row says), storage cleared
//
// Examples:
//   a row {required: true} -> its label ends in "(required)", its input aria-required
//   "14.2" typed in Frequency, the page opened again -> Frequency holds "14.2"
//   wire and spacing typed -> the NEC-2 box ticked (its row's on: 'needs'), unless the user
//   has ticked or unticked it
import * as Options from './sweep_options.js';

const STORAGE_KEY = 'hairpin-sweep-form';

export class SweepForm {
    constructor(container, storage = safeStorage()) {
        this.storage = storage;
        this.inputs = new Map();   // row name -> its input element
        this.touched = new Set();  // output rows the user ticked or unticked
        this.secondFiles = {};
        for (const group of Options.groups) {
            const fieldset = document.createElement('fieldset');
            const legend = document.createElement('legend');
            legend.textContent = group.title;
            fieldset.append(legend);
            for (const row of Options.rows.filter((r) => r.group === group.name)) fieldset.append(this.field(row));
            container.append(fieldset);
        }
        this.clear();
        this.restore();
        this.follow();
        container.addEventListener('input', (event) => this.changed(event));
        container.addEventListener('change', (event) => this.changed(event));
    }

    field(row) {
        // A file row is no label of its own: its chooser is the label.
        const label = document.createElement(row.kind === 'file' ? 'div' : 'label');
        const box = row.kind === 'flag' || row.kind === 'output';
        label.className = `field ${box ? 'flag' : row.kind}`;
        const title = document.createElement('span');
        title.textContent = row.label;
        if (row.required) {
            const mark = document.createElement('span');
            mark.className = 'required';
            mark.textContent = ' (required)';
            title.append(mark);
        }
        let input;
        if (row.kind === 'file') {
            input = document.createElement('input');
            input.type = 'file';
            input.addEventListener('change', () => this.takeSecondFile(row, input));
        } else if (row.kind === 'choice') {
            input = document.createElement('select');
            input.append(new Option('(the default)', ''));
            for (const choice of row.choices) input.append(new Option(choice, choice));
        } else {
            input = document.createElement('input');
            input.type = box ? 'checkbox' : 'text';
            // "e.g.": an example, never mistaken for a value given.
            if (row.example) input.placeholder = `e.g. ${row.example}`;
            if (row.inputmode) input.inputMode = row.inputmode;
            if (row.required) { input.required = true; input.setAttribute('aria-required', 'true'); }
            input.autocomplete = 'off';
            input.spellcheck = false;
        }
        input.name = row.name;
        input.id = `option-${row.name}`;
        this.inputs.set(row.name, input);
        if (box) label.append(input, title);
        else if (row.kind === 'file') label.append(title, this.chooser(row, input));
        else label.append(title, input);
        const notes = [];
        const helpText = row.kind === 'output' && !row.help
            ? `NAME-hairpin${row.suffix}${row.needs ? ': needs the wire and the spacing' : ''}` : row.help;
        if (helpText) {
            const help = document.createElement('small');
            help.id = `help-${row.name}`;
            help.textContent = helpText;
            label.append(help);
            notes.push(help.id);
        }
        const problem = document.createElement('small');
        problem.className = 'problem';
        problem.id = `problem-${row.name}`;
        problem.hidden = true;
        label.append(problem);
        notes.push(problem.id);
        input.setAttribute('aria-describedby', notes.join(' '));
        return label;
    }

    // A file chooser styled as the sweep's, with the chosen file's name and
    // a way to take it back.
    chooser(row, input) {
        const chooser = document.createElement('span');
        chooser.className = 'file-row';
        const button = document.createElement('label');
        button.className = 'file-button';
        button.textContent = 'Choose a file';
        button.append(input);
        const chosen = document.createElement('output');
        chosen.id = `file-${row.name}`;
        const remove = document.createElement('button');
        remove.type = 'button';
        remove.className = 'file-remove';
        remove.id = `remove-${row.name}`;
        remove.textContent = 'Remove';
        remove.setAttribute('aria-label', `Remove the ${row.label.toLowerCase()}`);
        remove.hidden = true;
        remove.addEventListener('click', (event) => {
            event.preventDefault();
            input.value = '';
            this.takeSecondFile(row, input);
            button.focus();
        });
        chooser.append(button, chosen, remove);
        return chooser;
    }

    async takeSecondFile(row, input) {
        const file = input.files[0];
        const shown = document.getElementById(`file-${row.name}`);
        if (!file) {
            delete this.secondFiles[row.name];
            shown.textContent = '';
        } else {
            const taken = { name: file.name.replace(/[\/\\]/g, '_'), bytes: new Uint8Array(await file.arrayBuffer()) };
            this.secondFiles[row.name] = taken;
            shown.textContent = `${taken.name}, ${taken.bytes.length} bytes`;
        }
        document.getElementById(`remove-${row.name}`).hidden = !file;
    }

    values() {
        const values = {};
        for (const row of Options.rows) {
            const input = this.inputs.get(row.name);
            if (row.kind === 'file') values[row.name] = this.secondFiles[row.name] ? this.secondFiles[row.name].name : '';
            else values[row.name] = input.type === 'checkbox' ? input.checked : input.value;
        }
        return values;
    }

    // Output boxes whose row says 'needs' follow those options until the
    // user has ticked or unticked them.
    follow() {
        const values = this.values();
        for (const row of Options.rows.filter((r) => r.kind === 'output' && r.on === 'needs')) {
            if (!this.touched.has(row.name)) {
                this.inputs.get(row.name).checked = row.needs.every((name) => String(values[name]).trim() !== '');
            }
        }
    }

    changed(event) {
        const name = event.target.name;
        if (!name || event.target.type === 'file') return;
        const row = Options.rows.find((r) => r.name === name);
        if (row && row.kind === 'output') this.touched.add(name);
        this.follow();
        this.save();
        // A field's complaint goes once it is changed.
        const problem = document.getElementById(`problem-${name}`);
        if (problem && !problem.hidden) this.mark(name, null);
    }

    mark(name, message) {
        const problem = document.getElementById(`problem-${name}`);
        const input = this.inputs.get(name);
        problem.hidden = !message;
        problem.textContent = message || '';
        if (message) input.setAttribute('aria-invalid', 'true');
        else input.removeAttribute('aria-invalid');
    }

    show(problems) {
        for (const row of Options.rows) this.mark(row.name, null);
        for (const { name, message } of problems) this.mark(name, message);
        if (problems.length > 0) this.inputs.get(problems[0].name).focus();
    }

    save() {
        const kept = { touched: [...this.touched], values: {} };
        for (const [name, input] of this.inputs) {
            if (input.type === 'file') continue;
            kept.values[name] = input.type === 'checkbox' ? input.checked : input.value;
        }
        try { this.storage.setItem(STORAGE_KEY, JSON.stringify(kept)); } catch { /* storage full or refused */ }
    }

    restore() {
        let kept = null;
        try { kept = JSON.parse(this.storage.getItem(STORAGE_KEY) || 'null'); } catch { kept = null; }
        if (!kept || typeof kept.values !== 'object') return;
        this.touched = new Set(kept.touched || []);
        for (const [name, value] of Object.entries(kept.values)) {
            const input = this.inputs.get(name);
            if (!input || input.type === 'file') continue;
            if (input.type === 'checkbox') input.checked = value === true;
            else input.value = String(value);
        }
    }

    reset() {
        try { this.storage.removeItem(STORAGE_KEY); } catch { /* nothing kept */ }
        this.clear();
        this.follow();
    }

    // Every field as a new form has it.
    clear() {
        this.touched.clear();
        for (const row of Options.rows) {
            const input = this.inputs.get(row.name);
            if (row.kind === 'file') {
                input.value = '';
                this.takeSecondFile(row, input);
            } else if (input.type === 'checkbox') {
                input.checked = row.kind === 'output' && row.on === true;
            } else {
                input.value = '';
            }
            this.mark(row.name, null);
        }
    }
}

// localStorage where the browser gives it (a page from file:// may not).
function safeStorage() {
    try {
        const storage = window.localStorage;
        storage.getItem(STORAGE_KEY);
        return storage;
    } catch {
        const memory = new Map();
        return { getItem: (k) => memory.get(k) ?? null, setItem: (k, v) => memory.set(k, v), removeItem: (k) => memory.delete(k) };
    }
}
