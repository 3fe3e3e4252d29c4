/*
 * Scans the common, simple kind of UTF-8 XML by itself and answers Unsure for whatever it does not
 * handle. Feed adds bytes to buffer_, and Scan picks a step by the state and the byte at at_. A
 * step reads with an index of its own and moves at_ only past what is complete, so a token cut
 * short is read again from its start after the next Feed. ranOut_ tells Short whether a step
 * failed for lack of bytes or for what it saw. After each event, Emitted turns a fault or a pause
 * into the step's result. Events given before an Unsure are not taken back.
 */
#include "platform/spreadsheet/xml_scanner.h"

#include <cstring>

namespace paycalc {
namespace {

constexpr bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Setting bit 0x20 folds capitals onto small letters: 'Q' (0x51) becomes 'q' (0x71). The colon
// counts as a name character, so a prefix is read as part of the name.
constexpr bool IsNameStart(unsigned char c) { return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_' || c == ':'; }

// The ASCII characters a name may go on with, looked up per byte: names are most of a sheet's bytes.
struct NameChars {
  bool table[256] = {};
  constexpr NameChars() {
    for (int c = 0; c < 256; ++c) {
      const auto byte = static_cast<unsigned char>(c);
      table[c] = IsNameStart(byte) || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.';
    }
  }
};
constexpr NameChars NameCharTable;
bool IsNameChar(unsigned char c) { return NameCharTable.table[c]; }

std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The length of the UTF-8 character at p (its lead byte 0x80 or above), or 0 when
// it is cut short by `end`, malformed, or a character the reader might not take
// (surrogates, non-characters): those are left to the full parser.
std::size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
  // Tests the bound before it reads the byte, so a character cut short by `end` fails like a
  // malformed one.
  const auto in = [&](std::size_t i, unsigned low, unsigned high) {
    return p + i < end && p[i] >= low && p[i] <= high;
  };
  const unsigned lead = p[0];
  // 0xC0 and 0xC1 are left out, as they could only begin an overlong form of an ASCII character.
  if (lead >= 0xC2 && lead <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above 0x9F
    // would be a surrogate (U+D800 to U+DFFF).
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;
    if (!in(1, low, high) || !in(2, 0x80, 0xBF)) return 0;
    if (lead == 0xEF && p[1] == 0xBF && p[2] >= 0xBE) return 0;                  // U+FFFE, U+FFFF
    if (lead == 0xEF && p[1] == 0xB7 && p[2] >= 0x90 && p[2] <= 0xAF) return 0;  // U+FDD0..U+FDEF
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // After 0xF0 a second byte below 0x90 would be an overlong form; after 0xF4 one above 0x8F
    // would lie past U+10FFFF.
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    if (!in(1, low, high) || !in(2, 0x80, 0xBF) || !in(3, 0x80, 0xBF)) return 0;
    if ((p[1] & 0x0F) == 0x0F && p[2] == 0xBF && p[3] >= 0xBE) return 0;  // U+xFFFE, U+xFFFF
    return 4;
  }
  return 0;
}

// Expects a value already checked by the caller. 0xE9 takes two bytes: 0xC0 | 3 = 0xC3, then 0x80
// | 0x29 = 0xA9.
void AppendUtf8(std::string& out, unsigned long c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A character reference's value as text ("#233", "#xE9"); false for anything else
// and for characters a document may not hold (a carriage return included: it is
// left to the full parser's line-end rules).
bool CharacterReference(std::string_view ref, std::string& out) {
  if (ref.size() < 2 || ref[0] != '#') return false;
  const bool hex = ref[1] == 'x';
  const std::string_view digits = ref.substr(hex ? 2 : 1);
  // The digit limits keep the value at 0xFFFFFF or 9999999 at most, so the sum cannot overflow
  // before the range is checked.
  if (digits.empty() || digits.size() > (hex ? 6u : 7u)) return false;
  unsigned long value = 0;
  for (const char d : digits) {
    unsigned digit;
    if (d >= '0' && d <= '9') {
      digit = static_cast<unsigned>(d - '0');
    } else if (hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f') {
      digit = static_cast<unsigned>((d | 0x20) - 'a' + 10);
    } else {
      return false;
    }
    // "#xE9" gives 14, then 14 * 16 + 9 = 233.
    value = value * (hex ? 16 : 10) + digit;
  }
  const bool allowed = value == 0x9 || value == 0xA || (value >= 0x20 && value <= 0xD7FF) ||
                       (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
  if (!allowed) return false;
  AppendUtf8(out, value);
  return true;
}

}  // namespace

XmlScanner::Status XmlScanner::Feed(std::string_view bytes, bool last) {
  // Bytes already read are dropped here and not during a scan, so views into buffer_ hold for a
  // whole step. With "<a><b" read up to 3, feeding ">" leaves "<b>" to be read from 0.
  if (at_ > 0) {
    buffer_.erase(0, at_);
    at_ = 0;
  }
  buffer_.append(bytes);
  last_ = last;
  return Scan();
}

// Needs no bytes, because buffer_ holds its own copy of what was fed and at_ already stands past
// the event that paused.
XmlScanner::Status XmlScanner::Resume() { return Scan(); }

XmlScanner::Status XmlScanner::Scan() {
  for (;;) {
    Step step;
    ranOut_ = false;
    // The end of an empty element (<c/>) gets a round of its own, so a pause asked for in its
    // Start takes effect before its End is given.
    if (pendingEnd_) {
      pendingEnd_ = false;
      step = CloseElement();
    } else if (!started_) {
      step = Prolog();
    } else if (at_ >= buffer_.size()) {
      if (!last_) return Status::Taken;
      // With no more bytes to come, the document is complete only if its outermost element has
      // closed; an empty or cut-off one is Unsure.
      return rootEnded_ ? Status::Taken : Status::Unsure;
    } else if (buffer_[at_] == '<') {
      // A lone '<' does not yet tell which kind of tag follows.
      if (at_ + 1 >= buffer_.size()) {
        ranOut_ = true;
        step = Short();
      } else if (buffer_[at_ + 1] == '/') {
        step = EndTag();
      } else if (IsNameStart(static_cast<unsigned char>(buffer_[at_ + 1]))) {
        step = Element();
      } else {
        step = Step::Unsure;  // a comment, CDATA, a document type or a processing instruction
      }
    } else {
      step = Text();
    }
    switch (step) {
      case Step::Done: continue;
      // Taken here means that the bytes were accepted; the unfinished token waits in buffer_ for
      // the next Feed.
      case Step::More: return Status::Taken;
      case Step::Paused: return Status::Paused;
      case Step::Unsure: return Status::Unsure;
    }
  }
}

// Waiting makes sense only if bytes were missing, more are to come and the token is still within
// MaxTokenBytes. The last condition keeps an endless token from filling the memory.
XmlScanner::Step XmlScanner::Short() const {
  return ranOut_ && !last_ && buffer_.size() - at_ <= MaxTokenBytes ? Step::More : Step::Unsure;
}

XmlScanner::Step XmlScanner::Emitted() {
  // A handler's fault comes out as Unsure as well; its reason stays in events_.fault.
  if (!events_.fault.empty()) return Step::Unsure;
  if (events_.pause) {
    events_.pause = false;
    return Step::Paused;
  }
  return Step::Done;
}

XmlScanner::Step XmlScanner::Prolog() {
  const std::string_view bom = "\xEF\xBB\xBF";
  const std::string_view declaration = "<?xml";
  std::size_t i = 0;
  // Nine bytes (3 + 5 + 1) are enough to see a byte order mark, "<?xml" and the blank after it. A
  // document shorter than that is looked at once it is known to be whole.
  if (buffer_.size() < bom.size() + declaration.size() + 1 && !last_) {
    ranOut_ = true;
    return Short();
  }
  const std::string_view all = buffer_;
  if (all.starts_with(bom)) i = bom.size();
  // The blank is required because "<?xml-stylesheet" begins the same way but is no declaration.
  if (all.substr(i).starts_with(declaration) && i + declaration.size() < all.size() &&
      IsSpace(static_cast<unsigned char>(all[i + declaration.size()]))) {
    // version="1.0", then encoding UTF-8 and standalone, each if there, in that order.
    i += declaration.size();
    // The last part seen: 1 version, 2 encoding, 3 standalone. It only goes up, so a part that is
    // repeated or out of order is Unsure; version followed by standalone goes from 1 to 3.
    int stage = 0;
    for (;;) {
      while (i < all.size() && IsSpace(static_cast<unsigned char>(all[i]))) ++i;
      if (i + 1 >= all.size()) {
        ranOut_ = true;
        return Short();
      }
      if (all[i] == '?' && all[i + 1] == '>') {
        i += 2;
        break;
      }
      std::string_view name;
      if (!Name(i, name)) return Short();
      if (i + 1 >= all.size()) {
        ranOut_ = true;
        return Short();
      }
      const char quote = all[i + 1];
      if (all[i] != '=' || (quote != '"' && quote != '\'')) return Step::Unsure;
      const std::size_t end = all.find(quote, i + 2);
      if (end == std::string_view::npos) {
        ranOut_ = true;
        return Short();
      }
      std::string value(all.substr(i + 2, end - i - 2));
      i = end + 1;
      // Lets "UTF-8" match the small letters it is compared with below.
      for (char& c : value) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
      if (stage == 0 && name == "version" && value == "1.0") {
        stage = 1;
      } else if (stage == 1 && name == "encoding" && value == "utf-8") {
        stage = 2;
      } else if (stage >= 1 && stage <= 2 && name == "standalone" && (value == "yes" || value == "no")) {
        stage = 3;
      } else {
        return Step::Unsure;
      }
      if (i < all.size() && !IsSpace(static_cast<unsigned char>(all[i])) && all[i] != '?') return Step::Unsure;
    }
    if (stage == 0) return Step::Unsure;
  }
  // Moved only now, so a declaration cut short is read again from the first byte.
  at_ = i;
  started_ = true;
  return Step::Done;
}

// Moves `at` past the name only on success. On failure ranOut_ tells the caller whether bytes were
// missing or the name was one not handled here. The name is a view into buffer_.
bool XmlScanner::Name(std::size_t& at, std::string_view& name) {
  std::size_t i = at;
  if (i >= buffer_.size()) {
    ranOut_ = true;
    return false;
  }
  if (!IsNameStart(static_cast<unsigned char>(buffer_[i]))) return false;
  ++i;
  while (i < buffer_.size() && IsNameChar(static_cast<unsigned char>(buffer_[i]))) ++i;
  // A name that touches the end of the buffer may go on in the next bytes ("ro" and then "w"), so
  // it counts as cut short.
  if (i >= buffer_.size()) {
    ranOut_ = true;
    return false;
  }
  // A name going on beyond ASCII is left to the full parser, which knows its classes.
  if (static_cast<unsigned char>(buffer_[i]) >= 0x80) return false;
  name = std::string_view(buffer_).substr(at, i - at);
  at = i;
  return true;
}

// Expects `at` on the '&' and moves it past the ';'. It knows the five names built into XML and
// the character references; any other name would need a declaration, so it fails.
bool XmlScanner::Reference(std::size_t& at, std::string& out) {
  constexpr std::size_t Longest = 10;  // "&#x10FFFF;"
  const std::size_t end = buffer_.find(';', at + 1);
  if (end == std::string::npos || end - at > Longest) {
    // "&am" at the end of the buffer may still be completed, but a longer tail without a ';'
    // cannot become a reference that is read here.
    if (end == std::string::npos && buffer_.size() - at <= Longest) ranOut_ = true;
    return false;
  }
  const std::string_view ref = std::string_view(buffer_).substr(at + 1, end - at - 1);
  if (ref == "lt") {
    out += '<';
  } else if (ref == "gt") {
    out += '>';
  } else if (ref == "amp") {
    out += '&';
  } else if (ref == "quot") {
    out += '"';
  } else if (ref == "apos") {
    out += '\'';
  } else if (!CharacterReference(ref, out)) {
    return false;
  }
  at = end + 1;
  return true;
}

// Copies plain stretches whole: `from` marks where the uncopied part begins, and a blank to
// replace or a reference closes the stretch. A&amp;B is appended as "A", "&" and "B". On failure
// `out` may be partly filled, which is harmless because Element empties it before reading the tag
// again.
bool XmlScanner::Value(std::size_t& at, char quote, std::string& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer_.data());
  const std::size_t size = buffer_.size();
  std::size_t i = at, from = at;
  for (;;) {
    if (i >= size) {
      ranOut_ = true;
      return false;
    }
    const unsigned char c = bytes[i];
    if (c == static_cast<unsigned char>(quote)) break;
    if (c >= 0x20 && c < 0x80 && c != '<' && c != '&') {
      ++i;
    } else if (c == '\t' || c == '\n') {
      // A tab or a line feed in a value is read as a space.
      out.append(buffer_, from, i - from);
      out += ' ';
      from = ++i;
    } else if (c >= 0x80) {
      const std::size_t length = Utf8Length(bytes + i, bytes + size);
      if (length == 0) {
        // With fewer than four bytes left the character may only be cut short, so more bytes are
        // asked for before it is judged.
        if (size - i < 4) ranOut_ = true;
        return false;
      }
      i += length;
    } else if (c == '&') {
      out.append(buffer_, from, i - from);
      if (!Reference(i, out)) return false;
      from = i;
    } else {
      return false;  // '<', a carriage return, a control character
    }
  }
  out.append(buffer_, from, i - from);
  at = i + 1;
  return true;
}

XmlScanner::Step XmlScanner::Element() {
  // A second outermost element is not well-formed, and the depth limit bounds the record of open
  // names.
  if (rootEnded_ || openLengths_.size() >= MaxDepth) return Step::Unsure;
  const std::string_view all = buffer_;
  std::size_t i = at_ + 1;
  std::string_view name;
  if (!Name(i, name)) return Short();
  // Emptied on every try, as a tag cut short is read again from its '<'.
  attributeText_.clear();
  attributeAt_.clear();
  bool empty = false;
  for (;;) {
    bool spaced = false;
    while (i < all.size() && IsSpace(static_cast<unsigned char>(all[i]))) {
      ++i;
      spaced = true;
    }
    if (i >= all.size()) {
      ranOut_ = true;
      return Short();
    }
    if (all[i] == '>') {
      ++i;
      break;
    }
    if (all[i] == '/') {
      if (i + 1 >= all.size()) {
        ranOut_ = true;
        return Short();
      }
      if (all[i + 1] != '>') return Step::Unsure;
      i += 2;
      empty = true;
      break;
    }
    // Attributes must be set apart by blanks. attributeAt_ holds two offsets for each one, hence
    // the doubled limit.
    if (!spaced || attributeAt_.size() >= 2 * MaxAttributes) return Step::Unsure;
    std::string_view attribute;
    if (!Name(i, attribute)) return Short();
    while (i < all.size() && IsSpace(static_cast<unsigned char>(all[i]))) ++i;
    if (i >= all.size()) {
      ranOut_ = true;
      return Short();
    }
    if (all[i] != '=') return Step::Unsure;
    ++i;
    while (i < all.size() && IsSpace(static_cast<unsigned char>(all[i]))) ++i;
    if (i >= all.size()) {
      ranOut_ = true;
      return Short();
    }
    const char quote = all[i];
    if (quote != '"' && quote != '\'') return Step::Unsure;
    ++i;
    // Offsets are kept rather than pointers, because attributeText_ may move as it grows. r="B7"
    // is stored as r, a null, B7 and a null, with the offsets 0 and 2; the pointers are made once
    // the text is complete.
    attributeAt_.push_back(attributeText_.size());
    attributeText_.append(attribute);
    attributeText_ += '\0';
    attributeAt_.push_back(attributeText_.size());
    if (!Value(i, quote, attributeText_)) return Short();
    attributeText_ += '\0';
  }
  attributes_.clear();
  for (const std::size_t offset : attributeAt_) attributes_.push_back(attributeText_.data() + offset);
  // The closing null is what Attribute and HasAttribute stop at.
  attributes_.push_back(nullptr);
  // A repeated attribute is not well-formed. Names are compared with their prefixes, and
  // MaxAttributes bounds the number of pairs.
  for (std::size_t a = 0; a + 2 < attributes_.size(); a += 2) {
    for (std::size_t b = a + 2; b + 1 < attributes_.size(); b += 2) {
      if (std::strcmp(attributes_[a], attributes_[b]) == 0) return Step::Unsure;
    }
  }
  // Set before the event, so that after a pause the scan goes on behind this tag.
  at_ = i;
  // The open names stand end to end with their lengths beside them: <row><c> gives "rowc" with 3
  // and 1. This needs no string of its own for each element.
  openNames_.append(name);
  openLengths_.push_back(name.size());
  events_.Start(LocalName(name), attributes_.data());
  if (empty) pendingEnd_ = true;
  return Emitted();
}

// Needs an open element. The event comes before the name is cut off, because the view it receives
// points into openNames_.
XmlScanner::Step XmlScanner::CloseElement() {
  const std::size_t length = openLengths_.back();
  const std::string_view name = std::string_view(openNames_).substr(openNames_.size() - length);
  events_.End(LocalName(name));
  openNames_.resize(openNames_.size() - length);
  openLengths_.pop_back();
  if (openLengths_.empty()) rootEnded_ = true;
  return Emitted();
}

XmlScanner::Step XmlScanner::EndTag() {
  std::size_t i = at_ + 2;
  std::string_view name;
  if (!Name(i, name)) return Short();
  while (i < buffer_.size() && IsSpace(static_cast<unsigned char>(buffer_[i]))) ++i;
  if (i >= buffer_.size()) {
    ranOut_ = true;
    return Short();
  }
  if (buffer_[i] != '>' || openLengths_.empty()) return Step::Unsure;
  const std::size_t length = openLengths_.back();
  // An end tag must match the innermost open element, prefix included.
  if (std::string_view(openNames_).substr(openNames_.size() - length) != name) return Step::Unsure;
  at_ = i + 1;
  return CloseElement();
}

XmlScanner::Step XmlScanner::Text() {
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer_.data());
  std::size_t end = buffer_.find('<', at_);
  if (openLengths_.empty()) {
    // Outside the document's element only blanks may stand; they are not text.
    if (end == std::string::npos) end = buffer_.size();
    for (std::size_t i = at_; i < end; ++i) {
      if (!IsSpace(bytes[i])) return Step::Unsure;
    }
    at_ = end;
    return Step::Done;
  }
  // A run of text is read once it is whole, up to the next tag.
  if (end == std::string::npos) {
    ranOut_ = true;
    return Short();
  }
  // `from` marks the text not yet handed over. References split a run: a&lt;b arrives as three
  // Text calls, "a", "<" and "b", so handlers must append.
  std::size_t from = at_;
  for (std::size_t i = at_; i < end;) {
    const unsigned char c = bytes[i];
    if ((c >= 0x20 && c < 0x80 && c != '&' && c != ']') || c == '\n' || c == '\t') {
      ++i;
    } else if (c >= 0x80) {
      const std::size_t length = Utf8Length(bytes + i, bytes + end);
      if (length == 0) return Step::Unsure;
      i += length;
    } else if (c == ']') {
      // XML does not allow "]]>" in text, while a ']' elsewhere is plain.
      if (i + 2 < end && bytes[i + 1] == ']' && bytes[i + 2] == '>') return Step::Unsure;
      ++i;
    } else if (c == '&') {
      if (i > from) {
        // Set to the '&' before the event, so a pause here goes on with the reference and does not
        // repeat the text before it.
        at_ = i;
        events_.Text(std::string_view(buffer_).substr(from, i - from));
        if (const Step step = Emitted(); step != Step::Done) return step;
      }
      decoded_.clear();
      // The run is already whole up to the next tag, so an unfinished reference cannot be
      // completed by more bytes and is Unsure at once.
      if (!Reference(i, decoded_) || i > end) return Step::Unsure;
      at_ = i;
      from = i;
      events_.Text(decoded_);
      if (const Step step = Emitted(); step != Step::Done) return step;
    } else {
      return Step::Unsure;  // a carriage return or a control character
    }
  }
  at_ = end;
  if (end == from) return Step::Done;
  events_.Text(std::string_view(buffer_).substr(from, end - from));
  return Emitted();
}

}  // namespace paycalc
