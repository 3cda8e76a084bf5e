// The contents of a file in a WasiRun's tree (wasi.js), three ways:
//   GrowingBytes   bytes in memory with room to grow (the default);
//   BlobContents   a file given as a Blob (a File the user chose), read in
//                  slices as the program reads it, never whole in memory;
//   SpooledBytes   a file the program writes from start to end, kept as Blob
//                  parts: a browser may keep large Blobs outside the page's
//                  memory, so a big output costs the page little.
// BlobContents and SpooledBytes read Blobs synchronously (FileReaderSync):
// in a worker only. Both turn into GrowingBytes when written out of order.
//
// Contract:
//   contents.size                 the file's size
//   contents.read(at, length)     -> Uint8Array of at most length bytes from at
//   contents.write(at, bytes)     writes a copy of bytes, zero-filling a gap
//   contents.resize(size)         truncates or zero-extends
//   contents.result()             -> Uint8Array or Blob: the file as it stands
//
// Examples:
//   g = new GrowingBytes(); g.write(0, [1,2]); g.write(4, [5]) -> result() [1,2,0,0,5]
//   new BlobContents(file).read(10, 5)   -> bytes 10..14 of the file
//   s = new SpooledBytes(); s.write(0, b); s.result() -> Blob of b
const WINDOW = 1 << 20;  // what a BlobContents reads at once
const SPOOL = 1 << 20;   // what a SpooledBytes gathers before it makes a Blob part

export class GrowingBytes {
    constructor(data = new Uint8Array(0)) {
        this.data = data;
        this.size = data.length;
    }
    read(at, length) { return this.data.subarray(Math.min(at, this.size), Math.min(this.size, at + length)); }
    reserve(end) {
        if (end <= this.data.length) return;
        const grown = new Uint8Array(Math.max(end, 2 * this.data.length, 4096));
        grown.set(this.data.subarray(0, this.size));
        this.data = grown;
    }
    write(at, bytes) {
        const end = at + bytes.length;
        this.reserve(end);
        if (at > this.size) this.data.fill(0, this.size, at);
        this.data.set(bytes, at);
        this.size = Math.max(this.size, end);
    }
    resize(size) {
        this.reserve(size);
        if (size > this.size) this.data.fill(0, this.size, size);
        this.size = size;
    }
    result() { return this.data.slice(0, this.size); }
}

function readBlob(blob) {
    return new Uint8Array(new FileReaderSync().readAsArrayBuffer(blob));
}

// A Blob's contents, turned into GrowingBytes once anything changes them.
class BlobBacked {
    materialise() {
        if (!this.bytes) this.bytes = new GrowingBytes(readBlob(this.blob()));
        return this.bytes;
    }
    write(at, bytes) { this.materialise().write(at, bytes); }
    resize(size) { this.materialise().resize(size); }
}

export class BlobContents extends BlobBacked {
    constructor(blob) {
        super();
        this.given = blob;
        this.bytes = null;
        this.window = new Uint8Array(0);
        this.windowAt = 0;
    }
    blob() { return this.given; }
    get size() { return this.bytes ? this.bytes.size : this.given.size; }
    read(at, length) {
        if (this.bytes) return this.bytes.read(at, length);
        const end = Math.min(this.given.size, at + length);
        if (at >= end) return new Uint8Array(0);
        if (at < this.windowAt || end > this.windowAt + this.window.length) {
            this.windowAt = at;
            this.window = readBlob(this.given.slice(at, Math.min(this.given.size, at + Math.max(length, WINDOW))));
        }
        return this.window.subarray(at - this.windowAt, end - this.windowAt);
    }
    result() { return this.bytes ? this.bytes.result() : this.given; }
}

export class SpooledBytes extends BlobBacked {
    constructor() {
        super();
        this.parts = [];
        this.spooled = 0;
        this.tail = new Uint8Array(SPOOL);
        this.used = 0;
        this.bytes = null;
    }
    blob() { return new Blob([...this.parts, this.tail.subarray(0, this.used)]); }
    get size() { return this.bytes ? this.bytes.size : this.spooled + this.used; }
    read(at, length) { return this.materialise().read(at, length); }
    write(at, bytes) {
        if (this.bytes || at !== this.size) {
            this.materialise().write(at, bytes);
            return;
        }
        let offset = 0;
        while (offset < bytes.length) {
            const n = Math.min(SPOOL - this.used, bytes.length - offset);
            this.tail.set(bytes.subarray(offset, offset + n), this.used);
            this.used += n;
            offset += n;
            if (this.used === SPOOL) {
                this.parts.push(new Blob([this.tail]));
                this.spooled += this.used;
                this.used = 0;
            }
        }
    }
    result() { return this.bytes ? this.bytes.result() : this.blob(); }
}

// The contents of a file given to a run: bytes, or a Blob read in slices.
export function contentsOf(data) {
    if (data instanceof Uint8Array) return new GrowingBytes(data);
    return data instanceof Blob ? new BlobContents(data) : data;
}
