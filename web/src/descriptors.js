// The open descriptors of a WasiRun (wasi.js), one class per kind: a file
// of the run's tree, a directory, a standard stream, a terminal. Each
// answers the calls that concern it; what a kind cannot do is the error a
// POSIX system gives for it (BADF for a read of a directory, SPIPE for a
// seek on a stream).
//
// Contract (`run` is the WasiRun, `iovs` [[pointer, length], ...]):
//   descriptor.stat(run)                 -> {type, size, ino}
//   descriptor.rights                    what fd_fdstat_get reports
//   descriptor.read(run, iovs, nread)    -> errno, the count written at nread
//   descriptor.write(run, bytes)         -> errno (all bytes taken on SUCCESS);
//                                           bytes may be a view of the program's
//                                           memory: what is kept is copied
//   descriptor.seek(run, offset, whence) -> the new position, or -errno
//   descriptor.setSize(run, size)        -> errno
//
// Examples:
//   new Directory('/', '/').read(...)            -> E.BADF
//   new StandardStream(1, {output}).write(run, b) -> output(b), E.SUCCESS
//   new TerminalStream(0, {input}).stat(run)      -> {type: CHARACTER_DEVICE, ...}
//   new OpenFile('/a.s1p').seek(run, 0, 2)        -> the file's size
export const E = {
    SUCCESS: 0, ACCES: 2, AGAIN: 6, BADF: 8, EXIST: 20, INTR: 27, INVAL: 28, IO: 29, ISDIR: 31,
    NOENT: 44, NOSYS: 52, NOTDIR: 54, NOTEMPTY: 55, SPIPE: 70, NOTCAPABLE: 76,
};
export const FILETYPE = { UNKNOWN: 0, CHARACTER_DEVICE: 2, DIRECTORY: 3, REGULAR_FILE: 4 };
export const OFLAGS = { CREAT: 1, DIRECTORY: 2, EXCL: 4, TRUNC: 8 };
export const FDFLAGS = { APPEND: 1 };
const ALL_RIGHTS = 0x1fffffffn;
// A stream cannot seek or tell: wasi-libc's isatty asks exactly that of a
// character device.
const STREAM_RIGHTS = ALL_RIGHTS & ~((1n << 2n) | (1n << 5n));

class Descriptor {
    get rights() { return ALL_RIGHTS; }
    read() { return E.BADF; }
    write() { return E.BADF; }
    seek() { return -E.SPIPE; }
    setSize() { return E.BADF; }
}

export class Directory extends Descriptor {
    constructor(path, preopen = null) {
        super();
        this.path = path;
        this.preopen = preopen;
    }
    stat(run) { return { type: FILETYPE.DIRECTORY, size: 0, ino: run.inode(this.path) }; }
}

// A file of the run's tree, opened: its position is its own, its contents
// the tree's (so a rename or a second descriptor sees the same bytes).
export class OpenFile extends Descriptor {
    constructor(path, append = false) {
        super();
        this.path = path;
        this.append = append;
        this.position = 0;
    }
    contents(run) {
        let contents = run.files.get(this.path);
        if (!contents) {
            contents = run.newFile();
            run.files.set(this.path, contents);
        }
        return contents;
    }
    stat(run) {
        const contents = run.files.get(this.path);
        return { type: FILETYPE.REGULAR_FILE, size: contents ? contents.size : 0, ino: run.inode(this.path) };
    }
    read(run, iovs, nreadPointer) {
        const contents = this.contents(run);
        const memory = run.bytes();
        let total = 0;
        for (const [pointer, length] of iovs) {
            const part = contents.read(this.position, length);
            memory.set(part, pointer);
            this.position += part.length;
            total += part.length;
            if (part.length < length) break;
        }
        run.view().setUint32(nreadPointer, total, true);
        return E.SUCCESS;
    }
    write(run, bytes) {
        const contents = this.contents(run);
        const at = this.append ? contents.size : this.position;
        contents.write(at, bytes);
        this.position = at + bytes.length;
        return E.SUCCESS;
    }
    seek(run, offset, whence) {
        const base = whence === 0 ? 0 : whence === 1 ? this.position : this.contents(run).size;
        const position = base + offset;
        if (position < 0) return -E.INVAL;
        this.position = position;
        return position;
    }
    setSize(run, size) {
        this.contents(run).resize(size);
        return E.SUCCESS;
    }
}

// Standard input, output or error when they are not a terminal: input an
// (empty, unless the page gives one) regular file, the outputs two pipes.
// `input` is the source WasiRun.readWaiting reads, `output` a function
// given each write's bytes.
export class StandardStream extends Descriptor {
    constructor(fd, { input = null, output = null }) {
        super();
        this.fd = fd;
        this.input = input;
        this.output = output;
    }
    get rights() { return STREAM_RIGHTS; }
    stat() {
        if (this.fd === 0) return { type: FILETYPE.REGULAR_FILE, size: 0, ino: 4n };
        return { type: FILETYPE.UNKNOWN, size: 0, ino: BigInt(4 + this.fd) };
    }
    read(run, iovs, nreadPointer) {
        return this.input ? run.readWaiting(this.input, iovs, nreadPointer) : E.BADF;
    }
    write(run, bytes) {
        if (!this.output) return E.BADF;
        // The page's output functions are given bytes of their own.
        this.output(bytes.slice());
        return E.SUCCESS;
    }
}

// The three streams on the page's terminal: character devices, standard
// output and standard error not one file, as in the end-to-end runs whose
// output the page must match (a report then never adds a line end to the
// prompt standing open).
export class TerminalStream extends StandardStream {
    stat() { return { type: FILETYPE.CHARACTER_DEVICE, size: 0, ino: BigInt(1 + this.fd) }; }
}
