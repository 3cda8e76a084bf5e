// The tab "From a measured sweep": the sweep chosen or dropped, the form
// (form.js), a run in a worker with its progress and a Cancel, the result
// (results.js). What the tests read is window.hairpinPage.sweep:
//   running      true while a run goes on
//   progress     {lines, bytes, size} of the sweep read so far
//   last         {status, stdout, stderr, files: {name: size}, command, runMs, moduleMs} of the
//                last run: stdout the report's text (null when over 1 MB: it is a download),
//                runMs from the click to the result shown, moduleMs the module's run in the worker
//   base64(name) -> Promise of an output file's bytes as base64 (the files are kept once, as Blobs)
//
// Examples:
//   the form sent without a frequency -> "Design frequency (MHz) is required." under the field, no run
//   Cancel during a run -> the worker ended, "Cancelled." and last.status null
import * as Options from './sweep_options.js';
import { SweepForm } from './form.js';
import { ResultView } from './results.js';
import { runSweep } from './sweep_run.js';
import { modules, pageRead } from './modules.js';

function base64(blob) {
    return new Promise((resolve, reject) => {
        const reader = new FileReader();
        reader.onload = () => resolve(String(reader.result).replace(/^data:[^,]*,/, ''));
        reader.onerror = () => reject(reader.error);
        reader.readAsDataURL(blob);
    });
}

export class SweepTab {
    constructor(state) {
        this.state = state;
        this.files = new Map();  // the last run's outputs by name
        state.base64 = (name) => base64(this.files.get(name));
        this.sweepFile = null;   // {name, blob}
        this.form = new SweepForm(document.getElementById('sweep-fields'));
        this.view = new ResultView();
        this.running = null;
        this.message = document.getElementById('sweep-message');
        this.fileName = document.getElementById('file-name');
        const chooser = document.getElementById('sweep-file');
        chooser.addEventListener('change', () => this.take(chooser.files[0]));
        const drop = document.getElementById('drop-zone');
        drop.addEventListener('dragover', (event) => { event.preventDefault(); drop.classList.add('over'); });
        drop.addEventListener('dragleave', () => drop.classList.remove('over'));
        drop.addEventListener('drop', (event) => {
            event.preventDefault();
            drop.classList.remove('over');
            this.take(event.dataTransfer.files[0]);
        });
        document.getElementById('use-example').addEventListener('click', () => this.useExample());
        document.getElementById('sweep-reset').addEventListener('click', () => {
            this.form.reset();
            this.message.textContent = 'The form is as new: the values kept in this browser are forgotten.';
        });
        document.getElementById('sweep-cancel').addEventListener('click', () => this.running && this.running.cancel());
        document.getElementById('sweep-form').addEventListener('submit', (event) => {
            event.preventDefault();
            this.submit();
        });
    }

    take(file) {
        if (!file) return;
        this.sweepFile = { name: file.name.replace(/[\/\\]/g, '_'), blob: file };
        this.fileName.textContent = `${this.sweepFile.name}, ${file.size.toLocaleString('en')} bytes`;
        this.message.textContent = '';
    }

    async useExample() {
        await pageRead;
        const text = document.getElementById('example-sweep').textContent.replace(/^\n/, '');
        const blob = new Blob([text]);
        this.sweepFile = { name: 'driven_element_20m.s1p', blob };
        this.fileName.textContent = `${this.sweepFile.name} (the example), ${blob.size} bytes`;
        const frequency = document.getElementById('option-frequency');
        if (frequency.value === '') {
            frequency.value = '14.2';
            frequency.dispatchEvent(new Event('input', { bubbles: true }));
        }
        this.message.textContent = '';
    }

    progress({ lines, bytes, size }) {
        this.state.progress = { lines, bytes, size };
        const bar = document.getElementById('sweep-progress');
        bar.max = size;
        bar.value = bytes;
        document.getElementById('sweep-progress-text').textContent = bytes < size
            ? `Reading the sweep: ${lines.toLocaleString('en')} lines (${Math.floor((100 * bytes) / size)} %)`
            : `Sweep read (${lines.toLocaleString('en')} lines): designing and writing the files...`;
    }

    busy(on) {
        this.state.running = on;
        document.getElementById('sweep-run').disabled = on;
        document.getElementById('sweep-running').hidden = !on;
        if (on) {
            document.getElementById('sweep-progress').removeAttribute('value');
            document.getElementById('sweep-progress-text').textContent = 'Starting...';
        }
    }

    async submit() {
        if (this.state.running) return;
        const values = this.form.values();
        const problems = Options.check(values);
        this.form.show(problems);
        if (!this.sweepFile) {
            this.message.textContent = 'Choose the analyzer\'s file first, or the example.';
            document.getElementById('sweep-file').focus();
            return;
        }
        if (problems.length > 0) {
            this.message.textContent = `The form is not complete: ${problems.map((p) => p.message).join(' ')}`;
            return;
        }
        this.message.textContent = '';
        const options = Options.runOptions(this.sweepFile.name, values);
        const started = performance.now();
        this.busy(true);
        const files = [[`/${options.input}`, this.sweepFile.blob],
                       ...Options.rows.filter((row) => row.kind === 'file' && row.name in options)
                           .map((row) => [`/${options[row.name]}`, this.form.secondFiles[row.name].bytes])];
        let result;
        try {
            this.running = runSweep({ module: await modules.sweep, args: Options.moduleArguments(options), files, input: `/${options.input}` },
                                    (progress) => this.progress(progress));
            result = await this.running.result;
        } catch (error) {
            result = { status: null, stderr: `hairpin-sweep stopped: ${error.message}\n`, report: null, files: {} };
        }
        this.running = null;
        this.busy(false);
        if (result.cancelled) {
            this.state.last = { status: null, cancelled: true, stdout: null, stderr: '', files: {}, command: Options.commandLine(options) };
            this.message.textContent = 'Cancelled: the run was ended.';
            document.getElementById('sweep-run').focus();
            return;
        }
        // The outputs by their names, the files given left out.
        const given = new Set([options.input, ...Options.rows.filter((r) => r.kind === 'file').map((r) => options[r.name])]);
        const outputs = {};
        for (const [path, blob] of Object.entries(result.files)) {
            const name = path.replace(/^\//, '');
            if (!given.has(name)) outputs[name] = blob;
        }
        result.files = outputs;
        this.files = new Map(Object.entries(outputs));
        await this.view.show({ options, values, result });
        this.state.last = {
            status: result.status,
            stdout: result.report ? result.report.text : '',
            stderr: result.stderr,
            files: Object.fromEntries(Object.entries(outputs).map(([name, blob]) => [name, blob.size])),
            command: Options.commandLine(options),
            runMs: performance.now() - started,
            moduleMs: result.moduleMs,
        };
    }
}
