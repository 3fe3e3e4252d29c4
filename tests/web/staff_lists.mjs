// Staff lists for the staff-list page's tests and benchmark: rows that are computed
// and rows that are refused for each of the reasons a list's rows have, in UTF-8 or
// in the Thai Windows code page, with the line ends spreadsheets write.
export const Header = 'name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b';

const Names = ['สมชาย ใจดี', 'สุดา รัตนวงศ์', 'Anan Chai', 'ชัยวัฒน์ ศรีสุวรรณ', '"มานี, มีนา"', 'Somsri K.'];
const Rungs = [[1, 5620], [2, 8040], [6, 12720], [10, 28230], [11, 43050]];
// Rows the batch refuses, one for each kind of fault.
const Faults = [
  'สมชาย ใจดี,12,43050,,1,,,,,',
  'สมชาย ใจดี,11,43051,,1,,,,,',
  'สมชาย ใจดี,11,43050,,9,,,,,',
  'ชื่อที่ยาวเกินกว่าช่องของชื่อจะรับได้ทั้งหมดเลย,1,5620,,1,,,,,',
  'only,three,fields',
  '"unclosed,1,5620,,1,,,,,',
  'Anan,1,5620,abc,1,,,,,',
];

// `rows` rows after the header: every seventh refused, a blank line now and then,
// CR LF line ends when `crlf`.
export function staffList(rows, { crlf = false } = {}) {
  const end = crlf ? '\r\n' : '\n';
  const lines = [Header];
  for (let i = 0; i < rows; ++i) {
    if (i % 7 === 3) {
      lines.push(Faults[(i / 7 | 0) % Faults.length]);
      continue;
    }
    if (i % 50 === 49) lines.push('');
    const [grade, pay] = Rungs[i % Rungs.length];
    const status = 1 + (i % 3);
    const allowance = grade > 5 ? String(1000 + (i * 37) % 9000) : '';
    const spouse = status === 2 ? String(1 + (i % 2)) : '';
    const dependants = status === 1 ? '' : String(i % 4);
    const higher = status === 1 ? '' : String((i >> 2) % 3);
    lines.push([Names[i % Names.length], grade, pay, allowance, status, spouse, dependants, higher,
                (i * 131) % 20000, `${(i * 977) % 60000}.${i % 100}`].join(','));
  }
  return lines.join(end) + end;
}

// The text in the Thai Windows code page (Thai letters U+0E01..U+0E5B are bytes
// 0xA1..0xFB; the lists hold nothing else beyond ASCII).
export function cp874(text) {
  const bytes = [];
  for (const ch of text) {
    const code = ch.codePointAt(0);
    if (code < 0x80) bytes.push(code);
    else if (code >= 0x0e01 && code <= 0x0e5b) bytes.push(code - 0x0e01 + 0xa1);
    else throw new Error(`no cp874 byte for U+${code.toString(16)}`);
  }
  return Buffer.from(bytes);
}
