#include "platform/spreadsheet/workbook_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "platform/spreadsheet/sheet_events.h"
#include "platform/spreadsheet/xml_scanner.h"

namespace paycalc {

struct WorkbookSheetText::State {
  std::unique_ptr<ZipArchive> archive;
  WorkbookKind kind;
  std::string sheetName;
  XlsxBook book;
  std::string member;
  // Reading the rows out: the member, the parser, and the text they have given. The
  // fast scanner reads the part first; when it is unsure, expat reads it again from
  // its start, and the text already handed out is not given twice.
  std::unique_ptr<ZipArchive::Member> input;
  std::string text;
  SheetRows rows{&text};
  std::unique_ptr<SheetEvents> events;
  std::unique_ptr<XmlScanner> scanner;
  std::unique_ptr<XmlPart> part;
  std::vector<char> chunk = std::vector<char>(64 * 1024);
  bool paused = false;
  bool finalFed = false;  // the part's last bytes have been fed
  bool ended = false;
  std::uint64_t handed = 0;  // bytes of text given to the reader so far
  std::uint64_t skip = 0;    // bytes of text expat gives again, to be dropped

  std::unique_ptr<SheetEvents> EventsFor(SheetRows& into) const {
    return kind == WorkbookKind::Xlsx ? XlsxSheetEvents(book, into) : OdsSheetEvents(sheetName, into);
  }

  // The part read again by expat from its start; a failure says why the member
  // cannot be opened again.
  Outcome ReadWithExpat() {
    scanner.reset();
    input.reset();
    auto opened = archive->Open(member);
    if (!opened) return opened.error();
    input = std::move(*opened);
    text.clear();
    rows = SheetRows(&text);
    events = EventsFor(rows);
    part = std::make_unique<XmlPart>(member, *events);
    paused = false;
    finalFed = false;
    ended = false;
    skip = handed;
    return {};
  }

  // Drops what expat gives again of the text already handed out.
  void DropRepeated() {
    const auto dropped = static_cast<std::size_t>(std::min<std::uint64_t>(skip, text.size()));
    text.erase(0, dropped);
    skip -= dropped;
  }
};

namespace {

// Inflates the sheet's member once without parsing it: a member that is damaged, or
// inflates past its stated size, shows here before any row is given. (Parsing it
// twice would cost twice the time of the reading.)
Outcome CheckMember(WorkbookSheetText::State& state) {
  auto member = state.archive->Open(state.member);
  if (!member) return member.error();
  long got = 0;
  while ((got = (*member)->Read(state.chunk)) > 0) {
  }
  if (got < 0) return Failure{0, (*member)->Fault()};
  return {};
}

}  // namespace

Result<std::unique_ptr<WorkbookSheetText>> OpenSheetText(std::unique_ptr<ZipArchive> archive, WorkbookKind kind,
                                                         const std::string& sheetName) {
  auto state = std::make_unique<WorkbookSheetText::State>();
  state->archive = std::move(archive);
  state->kind = kind;
  state->sheetName = sheetName;
  if (kind == WorkbookKind::Xlsx) {
    if (auto read = ReadXlsxBook(*state->archive, sheetName, state->book); !read) return read.error();
    state->member = state->book.sheetMember;
  } else {
    if (auto checked = CheckOdsBook(*state->archive); !checked) return checked.error();
    state->member = OdsContentMember;
  }
  if (auto checked = CheckMember(*state); !checked) return checked.error();
  auto input = state->archive->Open(state->member);
  if (!input) return input.error();
  state->input = std::move(*input);
  state->events = state->EventsFor(state->rows);
  state->scanner = std::make_unique<XmlScanner>(*state->events);
  auto text = std::unique_ptr<WorkbookSheetText>(new WorkbookSheetText(std::move(state)));
  // The sheet read up to its first rows: a part refused from its start (a document
  // type, a table that is not there) is refused here, before a row is given.
  try {
    text->sgetc();
  } catch (const std::runtime_error&) {
  }
  if (!text->Fault().empty()) return Failure{0, text->Fault()};
  if (std::string missing = text->state_->events->Missing(); !missing.empty()) return Failure{0, std::move(missing)};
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
      s.DropRepeated();
      continue;
    }
    if (s.ended) break;
    std::string_view bytes;
    if (!s.paused) {
      const long got = s.input->Read(s.chunk);
      if (got < 0) {
        fault_ = s.input->Fault();
        break;
      }
      bytes = std::string_view(s.chunk.data(), static_cast<std::size_t>(got));
      s.finalFed = got == 0;
    }
    if (s.scanner) {
      const XmlScanner::Status status = s.paused ? s.scanner->Resume() : s.scanner->Feed(bytes, s.finalFed);
      if (status == XmlScanner::Status::Unsure) {
        if (auto reread = s.ReadWithExpat(); !reread) fault_ = reread.error().message;
        continue;
      }
      s.paused = status == XmlScanner::Status::Paused;
    } else {
      const XmlPart::Status status = s.paused ? s.part->Resume() : s.part->Feed(bytes, s.finalFed);
      if (status == XmlPart::Status::Refused) fault_ = s.part->Fault();
      s.paused = status == XmlPart::Status::Paused;
      s.DropRepeated();
    }
    if (!s.paused && s.finalFed && fault_.empty()) s.ended = true;
  }
  if (s.text.empty()) {
    setg(nullptr, nullptr, nullptr);
    // A fault is the stream's failure, not its end: the reader says the sheet could not be read further.
    if (!fault_.empty()) throw std::runtime_error(fault_);
    return traits_type::eof();
  }
  s.handed += s.text.size();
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

Result<std::unique_ptr<WorkbookSheetText>> OpenWorkbookSheet(const std::string& path, WorkbookKind kind,
                                                             const std::string& sheetName) {
  auto archive = ZipArchive::OpenFile(path);
  if (!archive) return archive.error();
  return OpenSheetText(std::move(*archive), kind, sheetName);
}

Result<std::unique_ptr<WorkbookSheetText>> OpenWorkbookSheet(std::span<const std::uint8_t> bytes, WorkbookKind kind,
                                                             const std::string& sheetName) {
  auto archive = ZipArchive::OpenBytes(bytes);
  if (!archive) return archive.error();
  return OpenSheetText(std::move(*archive), kind, sheetName);
}

Result<std::unique_ptr<WorkbookSheetText>> OpenWorkbookSheet(std::span<const std::uint8_t> bytes,
                                                             const std::string& sheetName) {
  auto archive = ZipArchive::OpenBytes(bytes);
  if (!archive) return archive.error();
  WorkbookKind kind = WorkbookKind::Xlsx;
  if ((*archive)->Has(OdsContentMember)) {
    kind = WorkbookKind::Ods;
  } else if (!(*archive)->Has(XlsxWorkbookMember)) {
    return Failure{
        0, "a zip archive, but not a workbook (neither " + XlsxWorkbookMember + " nor " + OdsContentMember + " in it)"};
  }
  return OpenSheetText(std::move(*archive), kind, sheetName);
}

bool LooksLikeZip(std::string_view start) { return start.starts_with(std::string_view("PK\x03\x04", 4)); }

}  // namespace paycalc
