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

const u16 = (b, at) => b[at] | (b[at + 1] << 8);
const u32 = (b, at) => (b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24)) >>> 0;
const u64 = (b, at) => u32(b, at) + u32(b, at + 4) * 2 ** 32;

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

// The end of the central directory: in the last 64 KiB (its comment at most that long).
function findEnd(bytes) {
  if (bytes.length < 22) return -1;
  const lowest = Math.max(0, bytes.length - 22 - 0xffff);
  for (let at = bytes.length - 22; at >= lowest; --at) {
    if (u32(bytes, at) === EndSignature) return at;
  }
  return -1;
}

const decoderUtf8 = new TextDecoder('utf-8');
const decoderLatin = new TextDecoder('latin1');

export class ZipArchive {
  // {archive} or {error}, the error when the bytes are not a zip archive.
  static open(bytes) {
    const end = findEnd(bytes);
    if (end < 0) return { error: NotAZip };
    let disk = u16(bytes, end + 4);
    let directoryDisk = u16(bytes, end + 6);
    let entriesHere = u16(bytes, end + 8);
    let entries = u16(bytes, end + 10);
    let size = u32(bytes, end + 12);
    let offset = u32(bytes, end + 16);
    let directoryEnd = end;
    const locator = end - 20;
    if (locator >= 0 && u32(bytes, locator) === Zip64LocatorSignature) {
      const zip64End = u64(bytes, locator + 8);
      if (zip64End + 56 > bytes.length || u32(bytes, zip64End) !== Zip64EndSignature) return { error: NotAZip };
      disk = u32(bytes, zip64End + 16);
      directoryDisk = u32(bytes, zip64End + 20);
      entriesHere = u64(bytes, zip64End + 24);
      entries = u64(bytes, zip64End + 32);
      size = u64(bytes, zip64End + 40);
      offset = u64(bytes, zip64End + 48);
      directoryEnd = zip64End;
    }
    if (disk !== 0 || directoryDisk !== 0 || entriesHere !== entries || directoryEnd < offset + size) {
      return { error: NotAZip };
    }
    // Bytes before the archive (a self-extracting stub) shift every offset alike.
    const shift = directoryEnd - (offset + size);
    return { archive: new ZipArchive(bytes, offset + shift, entries, shift) };
  }

  constructor(bytes, first, entries, shift) {
    this.bytes = bytes;
    this.first = first;
    this.entries = entries;
    this.shift = shift;
  }

  // The directory's entry named `name` (case counts), or null.
  entry(name) {
    const b = this.bytes;
    let at = this.first;
    for (let i = 0; i < this.entries; ++i) {
      if (at + 46 > b.length || u32(b, at) !== CentralSignature) return null;
      const nameLength = u16(b, at + 28);
      const extraLength = u16(b, at + 30);
      const commentLength = u16(b, at + 32);
      if (at + 46 + nameLength > b.length) return null;
      const flags = u16(b, at + 8);
      const rawName = b.subarray(at + 46, at + 46 + nameLength);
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
      damaged: false,
    };
    // Sizes too large for their fields are in the zip64 extra field, in this order.
    if (e.size === 0xffffffff || e.packedSize === 0xffffffff || e.local === 0xffffffff) {
      const extraEnd = Math.min(at + 46 + nameLength + extraLength, b.length);
      let x = at + 46 + nameLength;
      while (x + 4 <= extraEnd && u16(b, x) !== 1) x += 4 + u16(b, x + 2);
      if (x + 4 > extraEnd) {
        e.damaged = true;
      } else {
        let field = x + 4;
        const take = () => {
          const v = field + 8 <= extraEnd ? u64(b, field) : NaN;
          field += 8;
          return v;
        };
        if (e.size === 0xffffffff) e.size = take();
        if (e.packedSize === 0xffffffff) e.packedSize = take();
        if (e.local === 0xffffffff) e.local = take();
        if (Number.isNaN(e.size + e.packedSize + e.local)) e.damaged = true;
      }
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
    if (e.damaged) return { error: `${name}: its entry in the archive is damaged` };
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
    if (local + 30 > b.length || u32(b, local) !== LocalSignature) return cannot;
    const localFlags = u16(b, local + 6);
    if (u16(b, local + 8) !== e.method || u16(b, local + 26) !== e.nameLength) return cannot;
    if ((localFlags & 8) === 0) {
      const crc = u32(b, local + 14);
      const packed = u32(b, local + 18);
      const size = u32(b, local + 22);
      if (crc !== e.crc) return cannot;
      if (packed !== 0xffffffff && packed !== e.packedSize % 2 ** 32 && e.packedSize < 0xffffffff) return cannot;
      if (size !== 0xffffffff && size !== e.size % 2 ** 32 && e.size < 0xffffffff) return cannot;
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

  // Calls take(chunk) with each piece of the member in order; returns '' at its end
  // or the reason it could not be read whole (the pieces given before stay given).
  // take may return false to stop early (then '' is returned).
  read(take) {
    const { name, entry, packed } = this;
    const stated = entry.size;
    let got = 0;
    let crc = 0;
    let stop = false;
    let full = false;
    const give = (chunk) => {
      if (stop || full || chunk.length === 0) return;
      if (got + chunk.length >= stated) {
        chunk = chunk.subarray(0, stated - got);
        full = true;
      }
      got += chunk.length;
      crc = crc32(crc, chunk);
      if (chunk.length > 0 && take(chunk) === false) stop = true;
    };
    if (entry.method === 0) {
      for (let at = 0; at < packed.length && !stop && !full; at += 1 << 16) {
        give(packed.subarray(at, Math.min(at + (1 << 16), packed.length)));
      }
    } else {
      const inflater = new Inflate((chunk) => give(chunk));
      try {
        for (let at = 0; at < packed.length && !stop && !full; at += PackedStep) {
          inflater.push(packed.subarray(at, Math.min(at + PackedStep, packed.length)), false);
        }
      } catch {
        if (stop) return '';
        return `${name}: damaged (it does not inflate)`;
      }
    }
    if (stop) return '';
    if (got !== stated) return `${name}: ends before its stated size of ${stated} bytes`;
    if (crc !== entry.crc) {
      return `${name}: damaged, or inflates past its stated size of ${stated} bytes (its checksum does not match)`;
    }
    return '';
  }
}
