// One run of hairpin-sweep in a Web Worker (sweep_worker.js, whose bundled
// source is the page's block #sweep-worker), cancellable, with progress.
//
// Contract:
//   const running = runSweep({module, args, files, input}, onProgress);
//   running.result    Promise of {status, stderr, report: {blob, lines, text}, files: {path: Blob}},
//                     status null when the module stopped (stderr says why),
//                     or {cancelled: true}
//   running.cancel()  ends the worker at once; result then is {cancelled: true}
// onProgress({lines, bytes, size}) while the sweep is read.
//
// Example: runSweep({...}).result -> {status: 0, stderr: '', report: {...}, files: {...}}
let workerUrl = null;

function workerSource() {
    if (!workerUrl) {
        const source = document.getElementById('sweep-worker').textContent;
        workerUrl = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    }
    return workerUrl;
}

export function runSweep(job, onProgress = () => {}) {
    const worker = new Worker(workerSource());
    let finish;
    const result = new Promise((resolve) => { finish = resolve; });
    const end = (value) => { worker.terminate(); finish(value); };
    worker.onmessage = ({ data }) => {
        if (data.progress) onProgress(data.progress);
        // A worker that is done has closed itself (ending it from here
        // would hold up the page while its memory is freed).
        else if (data.done) finish(data.done);
        else if (data.failed) end({ status: null, stderr: `hairpin-sweep stopped: ${data.failed}\n`, report: null, files: {} });
    };
    worker.onerror = (event) => {
        event.preventDefault();
        end({ status: null, stderr: `hairpin-sweep stopped: ${event.message || 'the worker failed'}\n`, report: null, files: {} });
    };
    worker.postMessage(job);
    return { result, cancel: () => end({ cancelled: true }) };
}
