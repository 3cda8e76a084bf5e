// hairpin-sweep's run in a Web Worker, so that a big sweep never holds up
// the page: the sweep is read from the chosen File in slices as the program
// reads it, the outputs and the report are spooled into Blobs, and the page
// is told how far the reading has come.
//
// Messages (sweep_run.js sends and reads them):
//   in:  {module, args, files: [[path, File or Uint8Array], ...], input: path}
//   out: {progress: {lines, bytes, size}}       at most every PROGRESS_MS while the sweep is read
//        {done: {status, stderr, report, files, moduleMs}} once: stderr text; report
//             {blob, lines, text} (text: the whole report when it is at most
//             REPORT_WHOLE bytes, else null); files {path: Blob} of every
//             file in the run's tree afterwards; moduleMs the module's run alone
//        {failed: message}                       when the module stopped (a trap)
// After done the worker closes itself.
//
// Example: a 100,000-point sweep -> about 40 progress messages, then done.
import { WasiRun } from './wasi.js';
import { BlobContents, GrowingBytes, SpooledBytes } from './storage.js';

const PROGRESS_MS = 100;
const REPORT_WHOLE = 1 << 20;

// The sweep's contents, counting the lines the program has read.
class CountedSweep extends BlobContents {
    constructor(blob, tell) {
        super(blob);
        this.tell = tell;
        this.reached = 0;
        this.lines = 0;
        this.told = 0;
    }
    read(at, length) {
        const part = super.read(at, length);
        const end = at + part.length;
        if (end > this.reached) {
            for (let i = Math.max(0, this.reached - at); i < part.length; ++i) if (part[i] === 10) ++this.lines;
            this.reached = end;
            const now = performance.now();
            if (now - this.told >= PROGRESS_MS || end === this.size) {
                this.told = now;
                this.tell({ lines: this.lines, bytes: end, size: this.size });
            }
        }
        return part;
    }
}

self.onmessage = async ({ data: { module, args, files, input } }) => {
    const report = new SpooledBytes();
    const errors = new GrowingBytes();
    let lines = 0;
    const tree = files.map(([path, data]) => [path, path === input && data instanceof Blob
        ? new CountedSweep(data, (progress) => self.postMessage({ progress })) : data]);
    const run = new WasiRun({
        args,
        files: tree,
        newFile: () => new SpooledBytes(),
        stdout: (bytes) => {
            report.write(report.size, bytes);
            for (let at = bytes.indexOf(10); at >= 0; at = bytes.indexOf(10, at + 1)) ++lines;
        },
        stderr: (bytes) => errors.write(errors.size, bytes),
    });
    let status;
    const started = performance.now();
    try {
        status = await run.start(module);
    } catch (error) {
        self.postMessage({ failed: String(error.message || error) });
        return;
    }
    const moduleMs = performance.now() - started;
    const blob = report.result();
    const text = blob.size <= REPORT_WHOLE ? new FileReaderSync().readAsText(blob) : null;
    const outputs = {};
    for (const [path, contents] of run.outputFiles()) {
        outputs[path] = contents instanceof Blob ? contents : new Blob([contents]);
    }
    self.postMessage({
        done: { status, stderr: new TextDecoder().decode(errors.result()), report: { blob, lines, text }, files: outputs, moduleMs },
    });
    self.close();
};
