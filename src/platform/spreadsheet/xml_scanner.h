// A fast reader for the plain XML that spreadsheets write into a sheet's part:
// elements, attributes, text, the five named references and character references,
// and an XML declaration for UTF-8. It gives the same events as XmlPart would, about
// four times as fast, and it decides nothing it is not sure of: anything outside
// that plain form (a document type, a comment, CDATA, a processing instruction, a
// name or character beyond ASCII names and plain UTF-8, a line end written as a
// carriage return) and every fault (mismatched tags, a duplicate attribute, an
// unknown entity, a handler's fault) makes it stop as Unsure. The part is then read
// again from its start by XmlPart, which refuses, or goes on, as it always does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spreadsheet/xml_events.h"

namespace paycalc {

class XmlScanner {
 public:
  explicit XmlScanner(XmlEvents& events) : events_(events) {}
  XmlScanner(const XmlScanner&) = delete;
  XmlScanner& operator=(const XmlScanner&) = delete;

  enum class Status { Taken, Paused, Unsure };
  // Takes the next bytes of the part (`last` with the final ones); they are copied.
  // Taken: all whole tokens read (and with `last`, the document whole). Paused: a
  // handler asked for it; Resume goes on. Unsure: read the part with XmlPart instead.
  Status Feed(std::string_view bytes, bool last);
  Status Resume();

  // Beyond these a part is left to XmlPart: a token or a run of text held whole
  // while it is read (checked as each piece comes), the elements open at once, the
  // attributes of one element.
  static constexpr std::size_t MaxTokenBytes = 1 << 20;
  static constexpr std::size_t MaxDepth = 256;
  static constexpr std::size_t MaxAttributes = 64;

 private:
  enum class Step { Done, More, Paused, Unsure };
  Status Scan();
  Step Prolog();
  Step Element();
  Step EndTag();
  Step CloseElement();
  Step Text();
  // After an event: a handler's fault leaves the part to XmlPart; a pause is kept.
  Step Emitted();
  // A token the bytes end inside: More while it may still come whole, else Unsure.
  Step Short() const;
  bool Name(std::size_t& at, std::string_view& name);
  bool Value(std::size_t& at, char quote, std::string& out);
  bool Reference(std::size_t& at, std::string& out);

  XmlEvents& events_;
  std::string buffer_;
  std::size_t at_ = 0;  // the next byte of buffer_ to read
  bool last_ = false;
  bool started_ = false;  // past the byte order mark and the declaration
  bool rootEnded_ = false;
  bool pendingEnd_ = false;  // an empty element's end, after a pause at its start
  bool ranOut_ = false;      // the token being read goes on past the bytes
  // The names of the open elements, one after another, and their lengths.
  std::string openNames_;
  std::vector<std::size_t> openLengths_;
  // A start tag's names and values, each ending with a NUL, and the pointers handed over.
  std::string attributeText_;
  std::vector<std::size_t> attributeAt_;
  std::vector<const XML_Char*> attributes_;
  std::string decoded_;
};

}  // namespace paycalc
