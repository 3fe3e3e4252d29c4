// A workbook part's XML read as a stream of events with nothing of the document
// type taken in: a part with a DOCTYPE is refused as soon as the declaration begins,
// before any entity could be declared, so no entity is ever expanded and nothing
// outside is ever fetched. Element and attribute names are given without their
// prefix. saxes checks that the part is well-formed; its complaints are told in the
// words the desktop program uses for the same faults.
import saxes from './vendor/saxes.mjs';

const { SaxesParser } = saxes;

export const DoctypeRefused = 'holds a document type declaration (refused: entities are never read)';

export function localName(name) {
  const colon = name.lastIndexOf(':');
  return colon < 0 ? name : name.slice(colon + 1);
}

// Whether `key` (perhaps prefixed) has the local name `name`, which has no colon.
function named(key, name) {
  if (key === name) return true;
  const colon = key.length - name.length - 1;
  return colon >= 0 && key.charCodeAt(colon) === 58 && key.endsWith(name);
}

// The value of the attribute `name` (without prefix) among a tag's attributes
// (name to value, in document order), '' when absent.
export function attribute(attributes, name) {
  for (const key in attributes) {
    if (named(key, name)) return attributes[key];
  }
  return '';
}

export function hasAttribute(attributes, name) {
  for (const key in attributes) {
    if (named(key, name)) return true;
  }
  return false;
}

// The desktop program's words for what saxes found (its message, whether the root
// element had ended by then, and whether the text ended inside a tag).
function wordsFor(message, afterRoot, inTag) {
  if (/XML declaration (is incomplete|must contain)|version number must|encoding value must|disallowed anywhere in XML declarations/.test(message)) {
    return 'XML declaration not well-formed';
  }
  if (afterRoot) return 'junk after document element';
  if (/document must contain a root element|unclosed tag/.test(message)) return inTag ? 'unclosed token' : 'no element found';
  if (/unexpected close tag/.test(message)) return 'mismatched tag';
  if (/undefined entity/.test(message)) return 'undefined entity';
  if (/malformed character entity/.test(message)) return 'reference to invalid character number';
  if (/duplicate attribute/.test(message)) return 'duplicate attribute';
  if (/XML declaration must be at the start/.test(message)) return 'XML or text declaration not at start of entity';
  if (/text data outside of root node/.test(message)) return 'syntax error';
  return 'not well-formed (invalid token)';
}

class Stop extends Error {}

// How the part's bytes are text: UTF-8 unless it begins with a UTF-16 mark or its
// declaration names ISO-8859-1 or US-ASCII. Null with the words when it names
// another encoding.
function decoderFor(start) {
  if (start[0] === 0xff && start[1] === 0xfe) return { decoder: new TextDecoder('utf-16le', { fatal: true }) };
  if (start[0] === 0xfe && start[1] === 0xff) return { decoder: new TextDecoder('utf-16be', { fatal: true }) };
  // Only a declaration that is well-formed names an encoding: saxes tells what is
  // wrong with another.
  const head = String.fromCharCode(...start.subarray(0, 200));
  const declaration =
    /^(?:\xef\xbb\xbf)?<\?xml\s+version\s*=\s*(["'])[^"']*\1\s+encoding\s*=\s*(["'])([A-Za-z][A-Za-z0-9._-]*)\2(?:\s+standalone\s*=\s*(["'])(?:yes|no)\4)?\s*\?>/.exec(
      head,
    );
  const name = declaration ? declaration[3].toLowerCase() : 'utf-8';
  if (name === 'utf-8') return { decoder: new TextDecoder('utf-8', { fatal: true }) };
  if (name === 'iso-8859-1' || name === 'us-ascii') {
    const ascii = name === 'us-ascii';
    return {
      decoder: {
        decode(bytes = new Uint8Array(0)) {
          let text = '';
          for (let at = 0; at < bytes.length; at += 8192) {
            const piece = bytes.subarray(at, at + 8192);
            if (ascii && piece.some((b) => b > 0x7f)) throw new TypeError('not ASCII');
            text += String.fromCharCode(...piece);
          }
          return text;
        },
      },
    };
  }
  if (name === 'utf-16') return { words: 'encoding specified in XML declaration is incorrect' };
  return { words: 'unknown encoding' };
}

// Reads a part through `events` ({start(name, attributes), end(name), text(text),
// fault}): feed(bytes) with each piece, finish() after the last; both return '' or
// the reason the part is refused ("PART: why"). A handler sets events.fault to stop
// the part there with that reason.
export class XmlPart {
  constructor(partName, events) {
    this.partName = partName;
    this.events = events;
    this.fault = '';
    this.decoder = null;
    this.rootOpened = false;
    this.rootClosed = false;
    this.depth = 0;
    this.carry = ''; // text before the root not yet followed
    this.prolog = 'markup'; // or in a 'comment' or an 'instruction'
    this.prologDone = false;
    this.pendingEnd = null;
    this.inTag = false; // the text so far ends inside a tag
    const parser = new SaxesParser({ xmlns: false, position: true });
    this.parser = parser;
    parser.on('error', (error) => {
      // saxes closes the elements a wrong end tag skips before it complains: they
      // were never closed. Any other end tag before the fault was.
      if (/unexpected close tag/.test(error.message)) this.pendingEnd = null;
      try {
        this.endPending();
      } catch (stop) {
        if (!(stop instanceof Stop)) throw stop;
      }
      if (!this.fault) {
        const words = wordsFor(error.message, this.rootClosed, this.inTag);
        this.fault = `${partName}: not well-formed XML at line ${parser.line} (${words})`;
      }
      throw new Stop();
    });
    const check = () => {
      if (events.fault) {
        if (!this.fault) this.fault = `${partName}: ${events.fault}`;
        throw new Stop();
      }
    };
    this.check = check;
    parser.on('opentag', (tag) => {
      this.endPending();
      if (this.rootClosed) return;
      this.rootOpened = true;
      ++this.depth;
      events.start(localName(tag.name), tag.attributes);
      check();
    });
    // An end tag is passed on at the next event, when saxes has not complained of it.
    parser.on('closetag', (tag) => {
      this.endPending();
      this.pendingEnd = tag.name;
    });
    const text = (t) => {
      this.endPending();
      if (this.depth === 0) return;
      events.text(t);
      check();
    };
    parser.on('text', text);
    parser.on('cdata', text);
  }

  endPending() {
    const name = this.pendingEnd;
    if (name === null) return;
    this.pendingEnd = null;
    this.events.end(localName(name));
    if (--this.depth === 0) this.rootClosed = true;
    this.check();
  }

  feed(bytes) {
    if (this.fault) return this.fault;
    if (!this.decoder) {
      const chosen = decoderFor(bytes);
      if (chosen.words) return (this.fault = `${this.partName}: not well-formed XML at line 1 (${chosen.words})`);
      this.decoder = chosen.decoder;
    }
    let text;
    try {
      text = this.decoder.decode(bytes, { stream: true });
    } catch {
      return this.invalid();
    }
    return this.write(text);
  }

  finish() {
    if (this.fault) return this.fault;
    if (!this.decoder) return this.feed(new Uint8Array(0)) || this.finish();
    let text;
    try {
      text = this.decoder.decode();
    } catch {
      return this.invalid();
    }
    if (this.write(text)) return this.fault;
    try {
      this.parser.close();
      this.endPending();
    } catch (error) {
      if (!(error instanceof Stop)) throw error;
    }
    return this.fault;
  }

  // Where a document type declaration begins in `text` (before it when it began in
  // the text before), or null: the text before the root is followed through its
  // comments and processing instructions, which may hold the words.
  doctypeAt(text) {
    const seen = this.carry + text;
    let i = 0;
    while (i < seen.length) {
      if (this.prolog !== 'markup') {
        const close = this.prolog === 'comment' ? '-->' : '?>';
        const end = seen.indexOf(close, i);
        if (end < 0) {
          i = Math.max(i, seen.length - close.length + 1);
          break;
        }
        i = end + close.length;
        this.prolog = 'markup';
        continue;
      }
      const open = seen.indexOf('<', i);
      if (open < 0) {
        i = seen.length;
        break;
      }
      if (seen.length - open < 9) {
        i = open; // too little to tell yet
        break;
      }
      if (seen.startsWith('<!--', open)) {
        this.prolog = 'comment';
        i = open + 4;
      } else if (seen.startsWith('<?', open)) {
        this.prolog = 'instruction';
        i = open + 2;
      } else if (seen.startsWith('<!DOCTYPE', open)) {
        return open - this.carry.length;
      } else {
        this.prologDone = true; // the root, or markup saxes refuses
        return null;
      }
    }
    this.carry = seen.slice(i);
    return null;
  }

  invalid() {
    this.fault = `${this.partName}: not well-formed XML at line ${this.parser.line} (not well-formed (invalid token))`;
    return this.fault;
  }

  write(text) {
    try {
      if (!this.prologDone) {
        // A document type is refused where it begins, before its declarations are read.
        const at = this.doctypeAt(text);
        if (at !== null) {
          const cut = Math.max(0, at);
          this.parser.write(text.slice(0, cut));
          if (this.fault) return this.fault;
          return (this.fault = `${this.partName}: ${DoctypeRefused}`);
        }
      }
      const open = text.lastIndexOf('<');
      const close = text.lastIndexOf('>');
      if (open >= 0 || close >= 0) this.inTag = open > close;
      this.parser.write(text);
      this.endPending();
    } catch (error) {
      if (!(error instanceof Stop)) throw error;
    }
    return this.fault;
  }
}

// Reads a whole member of `archive` through `events`; '' or the reason.
export function readXmlMember(archive, name, events) {
  const opened = archive.open(name);
  if (opened.error) return opened.error;
  const part = new XmlPart(name, events);
  let fault = '';
  const zipFault = opened.member.read((chunk) => {
    fault = part.feed(chunk);
    return !fault;
  });
  if (zipFault) return zipFault;
  return fault || part.finish();
}
