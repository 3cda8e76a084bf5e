// A small WASI (preview 1) for the page: one program run at a time, its
// standard streams handed to the page, and a file system held in memory.
// Each open descriptor is an object of its kind (descriptors.js): a file, a
// directory, a standard stream or a terminal; the WASI functions here find
// the descriptor and ask it.
//
// Contract:
//   const run = new WasiRun({args, env, stdin, stdout, stderr, files, terminal, now, newFile});
//   const status = await run.start(module);   // the exit status, a number
//   run.outputFiles()                          // Map path -> Uint8Array or Blob after the run
//
// - stdin: an object with `read(max)` returning at most `max` bytes as a
//   Uint8Array (empty at the end of input), or null when no line is there
//   yet, and `wait()`, a Promise kept when there may be one. On null the
//   program is suspended inside fd_read until wait() is kept (the module
//   must have been through `wasm-opt --asyncify` with fd_read as its one
//   asynchronous import); without asyncify null is an error.
// - stdout, stderr: functions given each write's bytes (a copy).
// - files: Map of absolute path ("/in/sweep.s1p") -> Uint8Array or Blob (a
//   Blob is read in slices, in a worker only; or contents of storage.js's
//   kinds); the program sees one
//   directory tree, preopened as "/", and what it writes or renames there
//   is in run.outputFiles() afterwards.
// - newFile: makes the contents of a file the program creates (default
//   growing bytes in memory; storage.js has the others).
// - terminal: true makes fds 0, 1 and 2 character devices (standard output
//   and standard error two distinct ones); false makes standard input an
//   empty regular file and standard output and standard error two pipes.
// - interrupt(event): what a console event does when the program is waiting
//   in fd_read: the program's own export `hairpin_console_event` is called
//   with the event's number, when it has one; the read then ends as an
//   interrupted call (EINTR).
//
// Examples:
//   args ["hairpin-sweep", "/in/a.s1p", "--frequency", "14.2"] -> argv as given
//   a write of "Freq (MHz)? " to fd 1 -> stdout(Uint8Array of those 12 bytes)
//   proc_exit(24) -> start() resolves to 24
//   an import the page does not provide -> returns ENOSYS (52)
import { E, OFLAGS, FDFLAGS, Directory, OpenFile, StandardStream, TerminalStream } from './descriptors.js';
import { GrowingBytes, contentsOf } from './storage.js';

// The program's end, thrown out of proc_exit through the wasm frames.
class ProgramExit {
    constructor(status) { this.status = status; }
}

// Asyncify's states and the area its saved stack goes to (one page of the
// program's memory, taken when the run starts).
const ASYNCIFY_NORMAL = 0, ASYNCIFY_UNWINDING = 1, ASYNCIFY_REWINDING = 2;
const ASYNCIFY_AREA = 65536;

const encoder = new TextEncoder();

function normalise(path) {
    const parts = [];
    for (const part of path.split('/')) {
        if (part === '' || part === '.') continue;
        if (part === '..') { parts.pop(); continue; }
        parts.push(part);
    }
    return '/' + parts.join('/');
}

export class WasiRun {
    constructor(options) {
        this.args = options.args || ['program'];
        this.env = options.env || [];
        const stdin = options.stdin || { read: () => new Uint8Array(0), wait: () => Promise.resolve() };
        this.now = options.now || (() => BigInt(Math.round(Date.now() * 1e6)));
        this.newFile = options.newFile || (() => new GrowingBytes());
        // path -> contents (storage.js): the tree the program sees.
        this.files = new Map();
        for (const [path, data] of options.files || []) this.files.set(normalise(path), contentsOf(data));
        const Stream = options.terminal ? TerminalStream : StandardStream;
        this.fds = new Map([
            [0, new Stream(0, { input: stdin })],
            [1, new Stream(1, { output: options.stdout || (() => {}) })],
            [2, new Stream(2, { output: options.stderr || (() => {}) })],
            [3, new Directory('/', '/')],
        ]);
        this.nextFd = 4;
        this.nextIno = 100n;
        this.inodes = new Map();  // path -> ino, stable for a run
        this.pendingRead = null;  // the awaited line while the program is unwound
        this.wakeRead = null;
        this.pendingEvent = null;
        this.instance = null;
    }

    // --- memory helpers -------------------------------------------------
    get memory() { return this.instance.exports.memory; }
    view() { return new DataView(this.memory.buffer); }
    bytes() { return new Uint8Array(this.memory.buffer); }
    text(pointer, length) {
        return new TextDecoder().decode(this.bytes().subarray(pointer, pointer + length));
    }
    iovecs(pointer, count) {
        const view = this.view();
        const list = [];
        for (let i = 0; i < count; ++i) {
            list.push([view.getUint32(pointer + 8 * i, true), view.getUint32(pointer + 8 * i + 4, true)]);
        }
        return list;
    }
    inode(path) {
        if (!this.inodes.has(path)) this.inodes.set(path, this.nextIno++);
        return this.inodes.get(path);
    }
    isDirectory(path) {
        if (path === '/') return true;
        const prefix = path + '/';
        for (const name of this.files.keys()) if (name.startsWith(prefix)) return true;
        return false;
    }
    resolve(dirFd, pointer, length) {
        const dir = this.fds.get(dirFd);
        if (!dir) return { error: E.BADF };
        if (!(dir instanceof Directory)) return { error: E.NOTDIR };
        const name = this.text(pointer, length);
        return { path: normalise(name.startsWith('/') ? name : dir.path + '/' + name) };
    }
    // A filestat record: {type, size, ino}.
    writeFilestat(pointer, { type, size, ino }) {
        const view = this.view();
        for (let i = 0; i < 64; i += 8) view.setBigUint64(pointer + i, 0n, true);
        view.setBigUint64(pointer, 1n, true);  // device
        view.setBigUint64(pointer + 8, ino, true);
        view.setUint8(pointer + 16, type);
        view.setBigUint64(pointer + 24, 1n, true);
        view.setBigUint64(pointer + 32, BigInt(size), true);
    }
    // The bytes of a write's iovecs: for one (nearly every write) a view of
    // the program's memory, valid until the program runs again, not copied;
    // for several, one copy gathered from them.
    gather(iovsPointer, count) {
        const iovs = this.iovecs(iovsPointer, count);
        const memory = this.bytes();
        if (iovs.length === 1) return memory.subarray(iovs[0][0], iovs[0][0] + iovs[0][1]);
        const data = new Uint8Array(iovs.reduce((n, [, length]) => n + length, 0));
        let offset = 0;
        for (const [pointer, length] of iovs) {
            data.set(memory.subarray(pointer, pointer + length), offset);
            offset += length;
        }
        return data;
    }
    // Fills the iovecs from `chunk`; returns how many bytes went in.
    scatter(chunk, iovs) {
        let offset = 0;
        const memory = this.bytes();
        for (const [pointer, length] of iovs) {
            const part = chunk.subarray(offset, offset + length);
            memory.set(part, pointer);
            offset += part.length;
            if (offset >= chunk.length) break;
        }
        return offset;
    }

    // --- the run ----------------------------------------------------------
    imports(module) {
        const provided = this.functions();
        const table = {};
        for (const entry of WebAssembly.Module.imports(module)) {
            if (entry.kind !== 'function') continue;
            table[entry.module] = table[entry.module] || {};
            const own = entry.module === 'wasi_snapshot_preview1' ? provided[entry.name] : undefined;
            table[entry.module][entry.name] = own || (() => E.NOSYS);
        }
        return table;
    }

    async start(module) {
        this.instance = await WebAssembly.instantiate(module, this.imports(module));
        const exports = this.instance.exports;
        this.asyncify = typeof exports.asyncify_start_unwind === 'function';
        if (this.asyncify) {
            const base = this.memory.grow(1) * 65536;
            this.asyncifyData = base;
            const view = this.view();
            view.setUint32(base, base + 8, true);
            view.setUint32(base + 4, base + ASYNCIFY_AREA, true);
        }
        try {
            exports._start();
            while (this.asyncify && exports.asyncify_get_state() === ASYNCIFY_UNWINDING) {
                exports.asyncify_stop_unwind();
                await this.pendingRead;
                this.pendingRead = null;
                exports.asyncify_start_rewind(this.asyncifyData);
                exports._start();
            }
            return 0;
        } catch (error) {
            if (error instanceof ProgramExit) return error.status;
            throw error;
        }
    }

    // A console event (Ctrl-C: 0). It reaches the program in its next or
    // current fd_read: through its export `hairpin_console_event`, called
    // from inside that read as a signal handler would run, when the program
    // has one; the read then fails as interrupted (EINTR).
    interrupt(event) {
        this.pendingEvent = event;
        if (this.wakeRead) this.wakeRead();
    }

    // A read of standard input that may wait: TerminalStream and
    // StandardStream call it with their source.
    readWaiting(source, iovs, nreadPointer) {
        const exports = this.instance.exports;
        if (this.asyncify && exports.asyncify_get_state() === ASYNCIFY_REWINDING) {
            exports.asyncify_stop_rewind();
        }
        if (this.pendingEvent !== null) {
            const event = this.pendingEvent;
            this.pendingEvent = null;
            const handler = exports.hairpin_console_event;
            if (typeof handler === 'function') handler(event);
            return E.INTR;
        }
        const capacity = iovs.reduce((sum, [, length]) => sum + length, 0);
        const chunk = source.read(capacity);
        if (chunk !== null) {
            this.view().setUint32(nreadPointer, this.scatter(chunk, iovs), true);
            return E.SUCCESS;
        }
        if (!this.asyncify) throw new Error('standard input waits, but the program was not built to wait');
        // Unwind the program's stack; start() awaits input (or an event)
        // and rewinds into this same call, which then reads again.
        this.pendingRead = new Promise((resolve) => {
            this.wakeRead = () => { this.wakeRead = null; resolve(); };
            source.wait().then(() => this.wakeRead && this.wakeRead());
        });
        exports.asyncify_start_unwind(this.asyncifyData);
        return E.SUCCESS;
    }

    // The descriptor of `fd`, or the call's BADF.
    withFd(fd, action) {
        const entry = this.fds.get(fd);
        return entry ? action(entry) : E.BADF;
    }

    functions() {
        const run = this;
        const sizes = (list, countPointer, sizePointer) => {
            const view = run.view();
            view.setUint32(countPointer, list.length, true);
            view.setUint32(sizePointer, list.reduce((n, a) => n + encoder.encode(a).length + 1, 0), true);
            return E.SUCCESS;
        };
        return {
            args_sizes_get: (countPointer, sizePointer) => sizes(run.args, countPointer, sizePointer),
            args_get: (argvPointer, bufferPointer) => run.writeStrings(run.args, argvPointer, bufferPointer),
            environ_sizes_get: (countPointer, sizePointer) => sizes(run.env, countPointer, sizePointer),
            environ_get: (environPointer, bufferPointer) => run.writeStrings(run.env, environPointer, bufferPointer),
            clock_res_get(id, resolutionPointer) {
                run.view().setBigUint64(resolutionPointer, 1000n, true);
                return E.SUCCESS;
            },
            clock_time_get(id, precision, timePointer) {
                const time = id === 0 ? run.now() : BigInt(Math.round(performance.now() * 1e6));
                run.view().setBigUint64(timePointer, time, true);
                return E.SUCCESS;
            },
            random_get(pointer, length) {
                crypto.getRandomValues(run.bytes().subarray(pointer, pointer + length));
                return E.SUCCESS;
            },
            proc_exit(status) {
                throw new ProgramExit(status);
            },
            sched_yield: () => E.SUCCESS,
            fd_write: (fd, iovsPointer, count, writtenPointer) => run.withFd(fd, (entry) => {
                // A descriptor copies what it keeps (gather may give a view).
                const data = run.gather(iovsPointer, count);
                const error = entry.write(run, data);
                if (error === E.SUCCESS) run.view().setUint32(writtenPointer, data.length, true);
                return error;
            }),
            fd_read: (fd, iovsPointer, count, readPointer) =>
                run.withFd(fd, (entry) => entry.read(run, run.iovecs(iovsPointer, count), readPointer)),
            fd_seek: (fd, offset, whence, resultPointer) => run.withFd(fd, (entry) => {
                const position = entry.seek(run, Number(offset), whence);
                if (position < 0) return -position;
                run.view().setBigUint64(resultPointer, BigInt(position), true);
                return E.SUCCESS;
            }),
            fd_tell: (fd, resultPointer) => run.withFd(fd, (entry) => {
                const position = entry.seek(run, 0, 1);
                if (position < 0) return -position;
                run.view().setBigUint64(resultPointer, BigInt(position), true);
                return E.SUCCESS;
            }),
            fd_close: (fd) => run.withFd(fd, () => { run.fds.delete(fd); return E.SUCCESS; }),
            fd_sync: () => E.SUCCESS,
            fd_datasync: () => E.SUCCESS,
            fd_fdstat_get: (fd, pointer) => run.withFd(fd, (entry) => {
                const view = run.view();
                view.setUint8(pointer, entry.stat(run).type);
                view.setUint16(pointer + 2, entry.append ? FDFLAGS.APPEND : 0, true);
                view.setBigUint64(pointer + 8, entry.rights, true);
                view.setBigUint64(pointer + 16, entry.rights, true);
                return E.SUCCESS;
            }),
            fd_fdstat_set_flags: () => E.SUCCESS,
            fd_filestat_get: (fd, pointer) => run.withFd(fd, (entry) => {
                run.writeFilestat(pointer, entry.stat(run));
                return E.SUCCESS;
            }),
            fd_filestat_set_size: (fd, size) => run.withFd(fd, (entry) => entry.setSize(run, Number(size))),
            fd_prestat_get: (fd, pointer) => run.withFd(fd, (entry) => {
                if (!entry.preopen) return E.BADF;
                const view = run.view();
                view.setUint8(pointer, 0);
                view.setUint32(pointer + 4, encoder.encode(entry.preopen).length, true);
                return E.SUCCESS;
            }),
            fd_prestat_dir_name: (fd, pointer, length) => run.withFd(fd, (entry) => {
                if (!entry.preopen) return E.BADF;
                run.bytes().set(encoder.encode(entry.preopen).subarray(0, length), pointer);
                return E.SUCCESS;
            }),
            path_open(dirFd, lookupFlags, pathPointer, pathLength, oflags, rightsBase, rightsInheriting, fdflags, fdPointer) {
                const { path, error } = run.resolve(dirFd, pathPointer, pathLength);
                if (error) return error;
                const exists = run.files.has(path);
                const directory = !exists && run.isDirectory(path);
                if (directory) {
                    if (oflags & (OFLAGS.CREAT | OFLAGS.TRUNC)) return E.ISDIR;
                } else if (oflags & OFLAGS.DIRECTORY) {
                    return exists ? E.NOTDIR : E.NOENT;
                } else if (!exists) {
                    if (!(oflags & OFLAGS.CREAT)) return E.NOENT;
                    run.files.set(path, run.newFile());
                } else if (oflags & OFLAGS.EXCL) {
                    return E.EXIST;
                }
                if (!directory && (oflags & OFLAGS.TRUNC)) run.files.set(path, run.newFile());
                const fd = run.nextFd++;
                run.fds.set(fd, directory ? new Directory(path) : new OpenFile(path, !!(fdflags & FDFLAGS.APPEND)));
                run.view().setUint32(fdPointer, fd, true);
                return E.SUCCESS;
            },
            path_filestat_get(dirFd, lookupFlags, pathPointer, pathLength, pointer) {
                const { path, error } = run.resolve(dirFd, pathPointer, pathLength);
                if (error) return error;
                if (run.files.has(path)) {
                    run.writeFilestat(pointer, new OpenFile(path).stat(run));
                } else if (run.isDirectory(path)) {
                    run.writeFilestat(pointer, new Directory(path).stat(run));
                } else {
                    return E.NOENT;
                }
                return E.SUCCESS;
            },
            path_rename(oldFd, oldPointer, oldLength, newFd, newPointer, newLength) {
                const from = run.resolve(oldFd, oldPointer, oldLength);
                const to = run.resolve(newFd, newPointer, newLength);
                if (from.error || to.error) return from.error || to.error;
                if (!run.files.has(from.path)) return E.NOENT;
                run.files.set(to.path, run.files.get(from.path));
                run.files.delete(from.path);
                run.inodes.set(to.path, run.inode(from.path));
                run.inodes.delete(from.path);
                // Open descriptors follow their file.
                for (const entry of run.fds.values()) if (entry.path === from.path) entry.path = to.path;
                return E.SUCCESS;
            },
            path_unlink_file(dirFd, pathPointer, pathLength) {
                const { path, error } = run.resolve(dirFd, pathPointer, pathLength);
                if (error) return error;
                if (!run.files.has(path)) return run.isDirectory(path) ? E.ISDIR : E.NOENT;
                run.files.delete(path);
                return E.SUCCESS;
            },
            path_create_directory: () => E.SUCCESS,
            path_readlink: () => E.INVAL,  // no symbolic links here
            poll_oneoff: () => E.NOSYS,
        };
    }

    writeStrings(strings, pointersPointer, bufferPointer) {
        const view = this.view();
        const memory = this.bytes();
        let offset = bufferPointer;
        strings.forEach((string, index) => {
            const encoded = encoder.encode(string);
            view.setUint32(pointersPointer + 4 * index, offset, true);
            memory.set(encoded, offset);
            memory[offset + encoded.length] = 0;
            offset += encoded.length + 1;
        });
        return E.SUCCESS;
    }

    // Every file as it stands, by absolute path: a Uint8Array or a Blob,
    // as its contents hold it.
    outputFiles() {
        const result = new Map();
        for (const [path, contents] of this.files) result.set(path, contents.result());
        return result;
    }
}

