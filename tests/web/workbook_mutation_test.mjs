// The browser's workbook reader is a parser of outside input that no libFuzzer
// reaches: a few thousand seeded mutations of workbooks, of the archive's bytes and
// of the XML inside it, each read without a throw or a hang, giving the sheet's text
// or one line of why not, and the same answer as the desktop reader.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  fflate,
  nativeSheetText,
  odsOfRows,
  random,
  repository,
  scratch,
  staffRows,
  text,
  utf8,
  workbookToCsv,
  write,
  xlsxOfRows,
  zip,
} from './workbook_fixtures.mjs';

const Mutations = 3000;
// Compared with the desktop reader one mutation in this many (each such comparison
// starts a program).
const ComparedEvery = 3;
// A hang, not a speed: a read of these small files takes milliseconds.
const HangMs = 20000;

const seeds = () => {
  const rows = staffRows(12, 5);
  return [
    ['list.xlsx', xlsxOfRows(rows, random(1), staffRows(3, 6))],
    ['list.ods', odsOfRows(rows.slice(0, 6), random(2))],
    ['whole.xlsx', readFileSync(join(repository, 'fuzz', 'seeds', 'workbook_reader', 'whole.xlsx'))],
    ['whole.ods', readFileSync(join(repository, 'fuzz', 'seeds', 'workbook_reader', 'whole.ods'))],
  ];
};

// Pieces that XML and sheets are made of, to put in at random.
const tokens = [
  '<', '>', '&', ';', '"', "'", '/', '=', '<!DOCTYPE x>', '<![CDATA[', ']]>', '&#0;', '&#x1F600;', '&amp;', '<!--',
  '-->', '<?xml version="1.0"?>', '</row>', '<row r="0">', '<row r="1048577">', '<c r="XFD1">', '<c t="s"><v>99</v></c>',
  '<table:table-row table:number-rows-repeated="999999999">', 'table:number-columns-repeated="16385"', '<text:s text:c="99999"/>',
  '<table:table table:name="S">', '</table:table>', 'E999', 'e-5', '\u0e01', '\u0000', '\r\n', '\uffff', 'xmlns:x="y"',
];

function mutateBytes(bytes, below) {
  const b = new Uint8Array(bytes);
  switch (below(4)) {
    case 0: // bits flipped
      for (let n = below(8) + 1; n > 0; --n) b[below(b.length)] ^= 1 << below(8);
      return b;
    case 1: // cut short
      return b.subarray(0, below(b.length));
    case 2: { // a run of bytes set
      const at = below(b.length);
      b.fill(below(256), at, Math.min(b.length, at + below(64) + 1));
      return b;
    }
    default: { // a piece repeated
      const at = below(b.length);
      const piece = b.subarray(at, Math.min(b.length, at + below(200) + 1));
      const out = new Uint8Array(b.length + piece.length);
      out.set(b.subarray(0, at));
      out.set(piece, at);
      out.set(b.subarray(at), at + piece.length);
      return out;
    }
  }
}

function mutateText(xml, below) {
  let t = xml;
  for (let n = below(4) + 1; n > 0; --n) {
    const at = below(t.length + 1);
    switch (below(4)) {
      case 0: t = t.slice(0, at) + tokens[below(tokens.length)] + t.slice(at); break;
      case 1: t = t.slice(0, at) + t.slice(at + below(30) + 1); break;
      case 2: t = t.slice(0, at) + t.slice(at, at + below(80) + 1).repeat(below(5) + 2) + t.slice(at); break;
      default: t = t.slice(0, at) + String.fromCharCode(below(0x80)) + t.slice(at + 1); break;
    }
  }
  return t;
}

// One member of the archive mutated as text, the archive packed again.
function mutateMember(bytes, below) {
  const members = fflate.unzipSync(bytes);
  const names = Object.keys(members).filter((n) => n.endsWith('.xml') || n.endsWith('.rels') || n === 'mimetype');
  const name = names[below(names.length)];
  members[name] = utf8(mutateText(text(members[name]), below));
  return zip(Object.entries(members).map(([n, data]) => ({ name: n, data, stored: n === 'mimetype' })));
}

// A refusal's gist: which part, and what kind of fault, without the XML parser's own
// words and line, and damaged packing as one kind.
const gist = (reason) =>
  reason
    .replace(/not well-formed XML at line \d+ \(.*\)$/, 'not well-formed XML')
    .replace(/(damaged|ends before its stated size).*$/, 'damaged');

describe('mutated workbooks', () => {
  it(`${Mutations} of them: never a throw or a hang, always the text or one line, and what the desktop gives`, { timeout: 600000 }, async () => {
    const dir = scratch('workbook-mutations');
    const below = random(2901);
    const kinds = seeds();
    const answers = { csv: 0, error: 0, compared: 0 };
    const disagreements = [];
    for (let i = 0; i < Mutations; ++i) {
      const [name, seed] = kinds[i % kinds.length];
      const bytes = below(3) === 0 ? mutateBytes(seed, below) : mutateMember(seed, below);
      const started = Date.now();
      let result;
      try {
        result = await workbookToCsv(bytes, name);
      } catch (error) {
        write(dir, `threw-${i}-${name}`, bytes);
        assert.fail(`mutation ${i} of ${name} threw: ${error.stack}`);
      }
      assert.ok(Date.now() - started < HangMs, `mutation ${i} of ${name} hung`);
      const keys = Object.keys(result);
      assert.equal(keys.length, 1, `mutation ${i}: ${keys}`);
      if (result.csv) {
        assert.ok(result.csv instanceof Uint8Array);
        ++answers.csv;
      } else {
        assert.equal(typeof result.error, 'string');
        assert.match(result.error, new RegExp(`^cannot read the sheet ${name.replace('.', '\\.')}: [^\\n]+$`));
        ++answers.error;
      }
      if (i % ComparedEvery === 0) {
        const path = write(dir, name, bytes);
        const native = nativeSheetText(path);
        const mine = await workbookToCsv(bytes, path);
        if (native.status === 0) {
          assert.equal(mine.error, undefined, `mutation ${i} of ${name}: the desktop reads it`);
          assert.equal(text(mine.csv), text(native.out), `mutation ${i} of ${name}`);
        } else {
          assert.equal(mine.csv, undefined, `mutation ${i} of ${name}: the desktop refuses it (${native.err})`);
          if (gist(mine.error) !== gist(native.err.trimEnd())) {
            disagreements.push(`${i} ${name}\n  desktop: ${native.err.trimEnd()}\n  browser: ${mine.error}`);
          }
        }
        ++answers.compared;
      }
    }
    // Where both refuse a file, the reasons agree but for the XML parser's own words
    // and the point at which two inflaters notice damaged data, now and then.
    assert.ok(disagreements.length <= answers.compared / 50, disagreements.join('\n'));
    // Both answers came up often: the mutations reached the sheets as well as the faults.
    assert.ok(answers.csv > Mutations / 10 && answers.error > Mutations / 10, JSON.stringify(answers));
  });
});
