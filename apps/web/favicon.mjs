// Wraps PNG pictures into one .ico file (PNG entries, as every current browser
// reads them): node favicon.mjs OUT.ico IN.png...
import { readFileSync, writeFileSync } from 'node:fs';

const [out, ...inputs] = process.argv.slice(2);
if (!out || inputs.length === 0) {
  console.error('usage: node favicon.mjs OUT.ico IN.png...');
  process.exit(64);
}
const pictures = inputs.map((path) => readFileSync(path));
const header = Buffer.alloc(6 + 16 * pictures.length);
header.writeUInt16LE(0, 0);
header.writeUInt16LE(1, 2);  // an icon
header.writeUInt16LE(pictures.length, 4);
let offset = header.length;
pictures.forEach((png, i) => {
  if (png.toString('latin1', 1, 4) !== 'PNG') throw new Error(`${inputs[i]} is not a PNG picture`);
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20);
  const entry = 6 + 16 * i;
  header.writeUInt8(width >= 256 ? 0 : width, entry);
  header.writeUInt8(height >= 256 ? 0 : height, entry + 1);
  header.writeUInt16LE(1, entry + 4);   // colour planes
  header.writeUInt16LE(32, entry + 6);  // bits per pixel
  header.writeUInt32LE(png.length, entry + 8);
  header.writeUInt32LE(offset, entry + 12);
  offset += png.length;
});
writeFileSync(out, Buffer.concat([header, ...pictures]));
