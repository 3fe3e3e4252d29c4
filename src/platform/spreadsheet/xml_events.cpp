/*
 * Runs the expat parser over a part and passes its callbacks on to an XmlEvents object. XmlPart
 * owns the parser and an XmlHandling record, which the callbacks receive as user data. After each
 * event they look at the fault and pause the events may have set, and stop the parser from inside
 * the callback. Control then returns to Feed or Resume, where Outcome turns expat's status into
 * Taken, Paused or Refused. A refusal is kept and answers every later call. ReadXmlMember feeds a
 * whole archive member through one such part.
 */
#include "platform/spreadsheet/xml_events.h"

#include <algorithm>
#include <array>

namespace paycalc {

// What the parser's handlers reach: the events, and the parser to stop as soon as
// they have a fault.
struct XmlHandling {
  XML_Parser parser;
  XmlEvents* events;

  void StopOnFault() const {
    if (!events->fault.empty()) {
      // XML_FALSE ends the parse for good, while XML_TRUE below suspends it so that
      // XML_ResumeParser can go on. A fault therefore goes before a pause.
      XML_StopParser(parser, XML_FALSE);
    } else if (events->pause) {
      // Cleared before the parser suspends, or the first event after Resume would pause again.
      events->pause = false;
      XML_StopParser(parser, XML_TRUE);
    }
  }
  void Refuse(const char* reason) const {
    // Keeps an earlier reason, which is the one that explains the stop.
    if (events->fault.empty()) events->fault = reason;
    XML_StopParser(parser, XML_FALSE);
  }
};

namespace {

std::string_view LocalName(const XML_Char* name) {
  const std::string_view full(name);
  // "x:row" becomes "row". The view points into the given name and lasts no longer than it does.
  const std::size_t colon = full.rfind(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  const auto* handling = static_cast<XmlHandling*>(data);
  handling->events->Start(LocalName(name), attributes);
  handling->StopOnFault();
}

void OnEnd(void* data, const XML_Char* name) {
  const auto* handling = static_cast<XmlHandling*>(data);
  handling->events->End(LocalName(name));
  handling->StopOnFault();
}

void OnText(void* data, const XML_Char* text, int length) {
  const auto* handling = static_cast<XmlHandling*>(data);
  handling->events->Text(std::string_view(text, static_cast<std::size_t>(length)));
  handling->StopOnFault();
}

void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  static_cast<XmlHandling*>(data)->Refuse("holds a document type declaration (refused: entities are never read)");
}

void OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*, const XML_Char*,
              const XML_Char*) {
  static_cast<XmlHandling*>(data)->Refuse("declares an entity (refused: entities are never read)");
}

int OnExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
  // An error status makes expat fail the parse instead of going on past the reference.
  return XML_STATUS_ERROR;
}

}  // namespace

std::string_view Attribute(const XML_Char** attributes, std::string_view name) {
  for (; attributes[0] != nullptr; attributes += 2) {
    if (LocalName(attributes[0]) == name) return attributes[1];
  }
  return {};
}

bool HasAttribute(const XML_Char** attributes, std::string_view name) {
  for (; attributes[0] != nullptr; attributes += 2) {
    if (LocalName(attributes[0]) == name) return true;
  }
  return false;
}

// parser_ is declared before handling_, so it already exists when the record copies its handle.
// The record lives on the heap because expat keeps its bare address.
XmlPart::XmlPart(std::string partName, XmlEvents& events)
    : partName_(std::move(partName)),
      events_(events),
      parser_(XML_ParserCreate(nullptr)),
      handling_(std::make_unique<XmlHandling>(XmlHandling{parser_, &events})) {
  XML_SetUserData(parser_, handling_.get());
  XML_SetElementHandler(parser_, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser_, OnText);
  XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetStartDoctypeDeclHandler(parser_, OnDoctype);
  XML_SetEntityDeclHandler(parser_, OnEntity);
  XML_SetExternalEntityRefHandler(parser_, OnExternalEntity);
}

XmlPart::~XmlPart() { XML_ParserFree(parser_); }

XmlPart::Status XmlPart::Feed(std::string_view bytes, bool last) {
  // A parser that has failed is not called again; the first reason stays in Fault().
  if (!fault_.empty()) return Status::Refused;
  return Outcome(XML_Parse(parser_, bytes.data(), static_cast<int>(bytes.size()), last ? XML_TRUE : XML_FALSE));
}

XmlPart::Status XmlPart::Resume() {
  if (!fault_.empty()) return Status::Refused;
  return Outcome(XML_ResumeParser(parser_));
}

XmlPart::Status XmlPart::Outcome(int status) {
  // Looked at before the status, because a stop by a handler also makes expat return an error and
  // would otherwise be reported as malformed XML.
  if (!events_.fault.empty()) {
    fault_ = partName_ + ": " + events_.fault;
    return Status::Refused;
  }
  if (status == XML_STATUS_SUSPENDED) return Status::Paused;
  if (status != XML_STATUS_OK) {
    fault_ = partName_ + ": not well-formed XML at line " + std::to_string(XML_GetCurrentLineNumber(parser_)) + " (" +
             XML_ErrorString(XML_GetErrorCode(parser_)) + ")";
    return Status::Refused;
  }
  return Status::Taken;
}

// A pause is not resumed here but ends the reading, so this suits events that never ask for one.
Outcome ReadXmlMember(ZipArchive& archive, const std::string& name, XmlEvents& events) {
  auto member = archive.Open(name);
  if (!member) return member.error();
  XmlPart part(name, events);
  std::array<char, 64 * 1024> buffer;
  for (;;) {
    const long got = (*member)->Read(buffer);
    if (got < 0) return Failure{0, (*member)->Fault()};
    // The read that gives 0 bytes is fed too, as the last and empty piece; that is how expat
    // learns of the end and can report a document cut short.
    if (part.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)), got == 0) != XmlPart::Status::Taken)
      return Failure{0, part.Fault()};
    if (got == 0) return {};
  }
}

}  // namespace paycalc
