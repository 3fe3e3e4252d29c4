#include "platform/spreadsheet/workbook_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "platform/spreadsheet/sheet_events.h"

namespace paycalc {

struct WorkbookSheetText::State {
  std::unique_ptr<ZipArchive> archive;
  WorkbookKind kind;
  std::string sheetName;
  XlsxBook book;
  std::string member;
  // Reading the rows out: the member, the parser, and the text they have given.
  std::unique_ptr<ZipArchive::Member> input;
  std::string text;
  SheetRows rows{&text};
  std::unique_ptr<SheetEvents> events;
  std::unique_ptr<XmlPart> part;
  std::vector<char> chunk = std::vector<char>(64 * 1024);
  bool paused = false;
  bool ended = false;

  std::unique_ptr<SheetEvents> EventsFor(SheetRows& into) const {
    return kind == WorkbookKind::Xlsx ? XlsxSheetEvents(book, into) : OdsSheetEvents(sheetName, into);
  }
};

namespace {

// Inflates the sheet's member once without parsing it: a member that is damaged, or
// inflates past its stated size, shows here before any row is given. (Parsing it
// twice would cost twice the time of the reading.)
bool CheckMember(WorkbookSheetText::State& state, std::string& reason) {
  auto member = state.archive->Open(state.member, reason);
  if (!member) return false;
  long got = 0;
  while ((got = member->Read(state.chunk)) > 0) {
  }
  if (got < 0) reason = member->Fault();
  return got == 0;
}

}  // namespace

std::unique_ptr<WorkbookSheetText> OpenSheetText(std::unique_ptr<ZipArchive> archive, WorkbookKind kind,
                                                 const std::string& sheetName, std::string& reason) {
  if (!archive) return nullptr;
  auto state = std::make_unique<WorkbookSheetText::State>();
  state->archive = std::move(archive);
  state->kind = kind;
  state->sheetName = sheetName;
  if (kind == WorkbookKind::Xlsx) {
    if (!ReadXlsxBook(*state->archive, sheetName, state->book, reason)) return nullptr;
    state->member = state->book.sheetMember;
  } else {
    if (!CheckOdsBook(*state->archive, reason)) return nullptr;
    state->member = OdsContentMember;
  }
  if (!CheckMember(*state, reason)) return nullptr;
  state->input = state->archive->Open(state->member, reason);
  if (!state->input) return nullptr;
  state->events = state->EventsFor(state->rows);
  state->part = std::make_unique<XmlPart>(state->member, *state->events);
  auto text = std::unique_ptr<WorkbookSheetText>(new WorkbookSheetText(std::move(state)));
  // The sheet read up to its first rows: a part refused from its start (a document
  // type, a table that is not there) is refused here, before a row is given.
  try {
    text->sgetc();
  } catch (const std::runtime_error&) {
  }
  if (!text->Fault().empty() || !(reason = text->state_->events->Missing()).empty()) {
    if (reason.empty()) reason = text->Fault();
    return nullptr;
  }
  return text;
}

WorkbookSheetText::WorkbookSheetText(std::unique_ptr<State> state) : state_(std::move(state)) {}
WorkbookSheetText::~WorkbookSheetText() = default;

WorkbookSheetText::int_type WorkbookSheetText::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  State& s = *state_;
  s.text.clear();
  // The parser pauses whenever the text is full, so the text stays about one pause long.
  while (s.text.empty() && fault_.empty()) {
    if (s.rows.RepeatsPending()) {
      s.rows.WriteRepeats();
      continue;
    }
    if (s.ended) break;
    XmlPart::Status status;
    if (s.paused) {
      status = s.part->Resume();
    } else {
      const long got = s.input->Read(s.chunk);
      if (got < 0) {
        fault_ = s.input->Fault();
        break;
      }
      status = s.part->Feed(std::string_view(s.chunk.data(), static_cast<std::size_t>(got)), got == 0);
      if (got == 0 && status == XmlPart::Status::Taken) s.ended = true;
    }
    if (status == XmlPart::Status::Refused) fault_ = s.part->Fault();
    s.paused = status == XmlPart::Status::Paused;
  }
  if (s.text.empty()) {
    setg(nullptr, nullptr, nullptr);
    // A fault is the stream's failure, not its end: the reader says the sheet could not be read further.
    if (!fault_.empty()) throw std::runtime_error(fault_);
    return traits_type::eof();
  }
  setg(s.text.data(), s.text.data(), s.text.data() + s.text.size());
  return traits_type::to_int_type(*gptr());
}

std::optional<WorkbookKind> WorkbookKindOf(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string extension(path.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "xlsx") return WorkbookKind::Xlsx;
  if (extension == "ods") return WorkbookKind::Ods;
  return std::nullopt;
}

std::unique_ptr<WorkbookSheetText> OpenWorkbookSheet(const std::string& path, WorkbookKind kind,
                                                     const std::string& sheetName, std::string& reason) {
  return OpenSheetText(ZipArchive::OpenFile(path, reason), kind, sheetName, reason);
}

std::unique_ptr<WorkbookSheetText> OpenWorkbookSheet(std::span<const std::uint8_t> bytes, WorkbookKind kind,
                                                     const std::string& sheetName, std::string& reason) {
  return OpenSheetText(ZipArchive::OpenBytes(bytes, reason), kind, sheetName, reason);
}

std::unique_ptr<WorkbookSheetText> OpenWorkbookSheet(std::span<const std::uint8_t> bytes, const std::string& sheetName,
                                                     std::string& reason) {
  auto archive = ZipArchive::OpenBytes(bytes, reason);
  if (!archive) return nullptr;
  WorkbookKind kind = WorkbookKind::Xlsx;
  if (archive->Has(OdsContentMember)) {
    kind = WorkbookKind::Ods;
  } else if (!archive->Has(XlsxWorkbookMember)) {
    reason =
        "a zip archive, but not a workbook (neither " + XlsxWorkbookMember + " nor " + OdsContentMember + " in it)";
    return nullptr;
  }
  return OpenSheetText(std::move(archive), kind, sheetName, reason);
}

bool LooksLikeZip(std::string_view start) { return start.starts_with(std::string_view("PK\x03\x04", 4)); }

}  // namespace paycalc
