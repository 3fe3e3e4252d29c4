// The members of a workbook's zip archive, read with the checks that keep a hostile
// archive from costing more than a sheet of the largest size would: no encrypted
// member, none larger than MaxMemberBytes or packed tighter than MaxPackingRatio,
// none inflated past the size its directory states (the checksum then shows it as
// damaged). fflate inflates; this finds the members in the archive's central
// directory, as a zip reader does, and checks them before a byte is inflated.
import { Inflate } from './vendor/fflate.mjs';

// The largest member read: the XML of a sheet of 1,048,576 rows of ten cells.
export const MaxMemberBytes = 2 ** 30;
// Above this many bytes a member must inflate to no more than MaxPackingRatio times
// its packed size: sheet XML packs about 10 to 40 times, a zip bomb about 1000.
export const RatioCheckedBytes = 16 * 1024 * 1024;
export const MaxPackingRatio = 200;

const NotAZip = 'not a workbook (not a zip archive, or a damaged one)';
const EndSignature = 0x06054b50;
const Zip64LocatorSignature = 0x07064b50;
const Zip64EndSignature = 0x06064b50;
const CentralSignature = 0x02014b50;
const LocalSignature = 0x04034b50;
const Deflated = 8;
// Packed bytes given to the inflater at a time: what one step can inflate to stays
// a few MiB however tightly the member is packed.
const PackedStep = 4096;

// A field of `count` bytes at `at`, least significant first. Past the end of the
// bytes a field reads as a zip reader reads it there: each missing byte as the one
// before it in the field (0 for the first), so a cut archive fails where it would.
function field(b, at, count) {
  let value = 0;
  let last = 0;
  for (let i = 0; i < count; ++i) {
    if (at + i < b.length && at + i >= 0) last = b[at + i];
    value += last * 2 ** (8 * i);
  }
  return value;
}
const u16 = (b, at) => field(b, at, 2);
const u32 = (b, at) => field(b, at, 4);
const u64 = (b, at) => field(b, at, 8);

let crcTable = null;
function crc32(crc, bytes) {
  if (!crcTable) {
    crcTable = new Int32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c;
    }
  }
  let c = ~crc;
  for (let i = 0; i < bytes.length; ++i) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return ~c >>> 0;
}

// The last `signature` in the last 64 KiB of the bytes (where a directory's end is,
// its comment at most that long); 0 for none, as one at the very start cannot be.
function findLast(bytes, signature) {
  const lowest = Math.max(1, bytes.length - 0xffff);
  for (let at = bytes.length - 4; at >= lowest; --at) {
    if (u32(bytes, at) === signature) return at;
  }
  return 0;
}

// The zip64 end of the central directory that a locator points to; 0 for none.
function findZip64End(bytes) {
  const locator = findLast(bytes, Zip64LocatorSignature);
  if (locator === 0 || u32(bytes, locator + 4) !== 0 || u32(bytes, locator + 16) !== 1) return 0;
  const end = u64(bytes, locator + 8);
  return u32(bytes, end) === Zip64EndSignature ? end : 0;
}

const decoderUtf8 = new TextDecoder('utf-8');
const decoderLatin = new TextDecoder('latin1');

export class ZipArchive {
  // {archive} or {error}, the error when the bytes are not a zip archive.
  static open(bytes) {
    let end = findZip64End(bytes);
    let directory;
    if (end !== 0) {
      directory = {
        disk: u32(bytes, end + 16),
        directoryDisk: u32(bytes, end + 20),
        entries: u64(bytes, end + 24),
        entriesHere: u64(bytes, end + 32),
        size: u64(bytes, end + 40),
        offset: u64(bytes, end + 48),
      };
    } else {
      end = findLast(bytes, EndSignature);
      if (end === 0) return { error: NotAZip };
      directory = {
        disk: u16(bytes, end + 4),
        directoryDisk: u16(bytes, end + 6),
        entries: u16(bytes, end + 8),
        entriesHere: u16(bytes, end + 10),
        size: u32(bytes, end + 12),
        offset: u32(bytes, end + 16),
      };
    }
    const { disk, directoryDisk, entries, entriesHere, size, offset } = directory;
    if (disk !== 0 || directoryDisk !== 0 || entriesHere !== entries || end < offset + size) {
      return { error: NotAZip };
    }
    // Bytes before the archive (a self-extracting stub) shift every offset alike.
    const shift = end - (offset + size);
    return { archive: new ZipArchive(bytes, offset + shift, entries, shift) };
  }

  constructor(bytes, first, entries, shift) {
    this.bytes = bytes;
    this.first = first;
    this.entries = entries;
    this.shift = shift;
    // A look-up that meets a broken entry leaves the directory unreadable, for every
    // later look-up too, as the desktop reader's does.
    this.broken = !this.readable(first);
  }

  readable(at) {
    return u32(this.bytes, at) === CentralSignature;
  }

  // The directory's entry named `name` (case counts), or null.
  entry(name) {
    if (this.broken) return null;
    const b = this.bytes;
    let at = this.first;
    // The count 0xffff is no count: the entries go on while they are entries.
    for (let i = 0; i === 0 || this.entries === 0xffff || i < this.entries; ++i) {
      if (!this.readable(at)) {
        this.broken = true;
        return null;
      }
      const nameLength = u16(b, at + 28);
      const extraLength = u16(b, at + 30);
      const commentLength = u16(b, at + 32);
      // A name cut off by the archive's end ends the look-up there.
      if (at + 46 + nameLength > b.length) return null;
      const flags = u16(b, at + 8);
      // A name is compared up to 256 bytes, as the reader keeps it.
      const rawName = b.subarray(at + 46, at + 46 + Math.min(nameLength, 256));
      const entryName = (flags & 0x800 ? decoderUtf8 : decoderLatin).decode(rawName);
      if (entryName === name) return this.describe(at, nameLength, extraLength);
      at += 46 + nameLength + extraLength + commentLength;
    }
    return null;
  }

  describe(at, nameLength, extraLength) {
    const b = this.bytes;
    const e = {
      flags: u16(b, at + 8),
      method: u16(b, at + 10),
      crc: u32(b, at + 16),
      packedSize: u32(b, at + 20),
      size: u32(b, at + 24),
      nameLength,
      local: u32(b, at + 42),
    };
    // Sizes too large for their fields are in the zip64 extra field, in this order
    // (without one they stay as large as their fields say).
    const max = 0xffffffff;
    const extraEnd = at + 46 + nameLength + extraLength;
    for (let x = at + 46 + nameLength; x < extraEnd; x += 4 + u16(b, x + 2)) {
      if (u16(b, x) !== 1) continue;
      let f = x + 4;
      const next = () => {
        const v = u64(b, f);
        f += 8;
        return v;
      };
      if (e.size === max) e.size = next();
      if (e.packedSize === max) e.packedSize = next();
      if (e.local === max) e.local = next();
    }
    return e;
  }

  has(name) {
    return this.entry(name) !== null;
  }

  // {member} or {error}: the member is missing, encrypted, too large or not a member
  // a workbook holds.
  open(name) {
    const e = this.entry(name);
    if (!e) return { error: `not a workbook of this kind (no ${name} in it)` };
    if (e.flags & 1) return { error: `the workbook is encrypted (${name}): save it without a password` };
    if (e.method !== 0 && e.method !== Deflated) {
      return { error: `${name}: packed in a way a workbook is not (method ${e.method})` };
    }
    if (e.size > MaxMemberBytes) {
      return { error: `${name}: ${e.size} bytes unpacked, more than a sheet of the largest size` };
    }
    if (e.size > RatioCheckedBytes && Math.floor(e.size / MaxPackingRatio) > e.packedSize) {
      return {
        error: `${name}: inflates ${Math.floor(e.size / Math.max(e.packedSize, 1))} times, far more than a sheet does (a zip bomb?)`,
      };
    }
    // The local header must agree with the directory on what it can state.
    const b = this.bytes;
    const local = e.local + this.shift;
    const cannot = { error: `${name}: cannot be unpacked` };
    if (u32(b, local) !== LocalSignature) return cannot;
    const localFlags = u16(b, local + 6);
    if (u16(b, local + 8) !== e.method || u16(b, local + 26) !== e.nameLength) return cannot;
    // Without a data descriptor (flag 8) the local header states the sizes and checksum too.
    if ((localFlags & 8) === 0) {
      const packed = u32(b, local + 18);
      const size = u32(b, local + 22);
      if (u32(b, local + 14) !== e.crc) return cannot;
      if (packed !== 0xffffffff && packed !== e.packedSize) return cannot;
      if (size !== 0xffffffff && size !== e.size) return cannot;
    }
    const data = local + 30 + e.nameLength + u16(b, local + 28);
    const packed = b.subarray(Math.min(data, b.length), Math.min(data + e.packedSize, b.length));
    return { member: new ZipMember(name, e, packed) };
  }
}

// One member, inflated a piece at a time and no further than its stated size.
export class ZipMember {
  constructor(name, entry, packed) {
    this.name = name;
    this.entry = entry;
    this.packed = packed;
  }

  // Calls take(block) with the member in blocks of `blockSize` bytes (the last one
  // shorter), as a reader asks for them; returns '' at its end or the reason it could
  // not be read whole. A block that could not be inflated whole is not given, and the
  // size and checksum are checked after the last block. take may return false to
  // stop early (then '' is returned).
  read(take, blockSize = 64 * 1024) {
    const { name, entry, packed } = this;
    const stated = entry.size;
    let got = 0;
    let crc = 0;
    let stop = false;
    let full = stated === 0;
    let block = new Uint8Array(Math.min(blockSize, Math.max(stated, 1)));
    let filled = 0;
    const give = (chunk) => {
      if (stop || full) return;
      if (got + chunk.length >= stated) {
        chunk = chunk.subarray(0, stated - got);
        full = true;
      }
      got += chunk.length;
      crc = crc32(crc, chunk);
      for (let at = 0; at < chunk.length && !stop; ) {
        const n = Math.min(chunk.length - at, block.length - filled);
        block.set(chunk.subarray(at, at + n), filled);
        filled += n;
        at += n;
        if (filled === block.length) {
          if (take(block) === false) stop = true;
          block = new Uint8Array(block.length);
          filled = 0;
        }
      }
    };
    if (entry.method === 0) {
      for (let at = 0; at < packed.length && !stop && !full; at += 1 << 16) {
        give(packed.subarray(at, Math.min(at + (1 << 16), packed.length)));
      }
    } else {
      // The last packed bytes are given as the last: a stream that stops short of its
      // end is damaged, one that ends before the stated size is short.
      const inflater = new Inflate((chunk) => give(chunk));
      try {
        for (let at = 0; !stop && !full; at += PackedStep) {
          const last = at + PackedStep >= packed.length;
          inflater.push(packed.subarray(at, Math.min(at + PackedStep, packed.length)), last);
          if (last) break;
        }
      } catch {
        // Damage past the stated size is never reached by a reader that stops there.
        if (stop) return '';
        if (!full) return `${name}: damaged (it does not inflate)`;
      }
    }
    if (stop) return '';
    if (filled > 0 && take(block.subarray(0, filled)) === false) return '';
    if (got !== stated) return `${name}: ends before its stated size of ${stated} bytes`;
    if (crc !== entry.crc) {
      return `${name}: damaged, or inflates past its stated size of ${stated} bytes (its checksum does not match)`;
    }
    return '';
  }
}
