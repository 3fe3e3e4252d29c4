// A workbook part's XML read as a stream of events with nothing of the document
// type taken in: a part with a DOCTYPE is refused before any entity could be
// declared, so no entity is ever expanded and nothing outside is ever fetched.
// Element and attribute names are given without their prefix.
#pragma once

#include <expat.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/spreadsheet/zip_member.h"

namespace paycalc {

class XmlEvents {
 public:
  virtual ~XmlEvents() = default;
  // `attributes` are pairs of name and value, ending with a null.
  virtual void Start(std::string_view name, const XML_Char** attributes) = 0;
  virtual void End(std::string_view name) = 0;
  virtual void Text(std::string_view text) = 0;
  // Set by a handler to stop the part there with that reason.
  std::string fault;
  // Set by a handler to have the reading pause after this event (see XmlPart).
  bool pause = false;
};

// The value of the attribute `name` (without prefix), empty when absent.
std::string_view Attribute(const XML_Char** attributes, std::string_view name);
bool HasAttribute(const XML_Char** attributes, std::string_view name);

struct XmlHandling;

class XmlPart {
 public:
  XmlPart(std::string partName, XmlEvents& events);
  ~XmlPart();
  XmlPart(const XmlPart&) = delete;
  XmlPart& operator=(const XmlPart&) = delete;
  enum class Status { Taken, Paused, Refused };
  // Takes the next bytes of the part (`last` with the final ones; at most 1 MiB),
  // which must stay where they are while the part is paused. Refused: the reason is
  // in Fault(). Paused: a handler asked for it; Resume goes on with the bytes.
  Status Feed(std::string_view bytes, bool last);
  Status Resume();
  const std::string& Fault() const { return fault_; }

 private:
  Status Outcome(int status);

  std::string partName_;
  XmlEvents& events_;
  XML_Parser parser_;
  std::unique_ptr<XmlHandling> handling_;
  std::string fault_;
};

// Reads a whole member through `events`; a failure (error number 0) says why it stopped.
Outcome ReadXmlMember(ZipArchive& archive, const std::string& name, XmlEvents& events);

}  // namespace paycalc
