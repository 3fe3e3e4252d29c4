// The parts of an .xlsx workbook: xl/workbook.xml names the sheets, its relations
// say which member holds each, xl/sharedStrings.xml holds the texts the cells refer
// to by number, and a sheet's member holds its rows of cells.
#include <algorithm>
#include <charconv>

#include "platform/spreadsheet/sheet_events.h"

namespace paycalc {
namespace {

const std::string RelationsMember = "xl/_rels/workbook.xml.rels";
const std::string SharedStringsMember = "xl/sharedStrings.xml";

struct SheetEntry {
  std::string name;
  std::string relation;
};

// Keeps the sheets in the order the workbook lists them, since ReadXlsxBook takes the first when
// no name is asked for.
class WorkbookEvents final : public XmlEvents {
 public:
  void Start(std::string_view name, const XML_Char** attributes) override {
    // Entries past the limit are left out without a fault, which bounds the list whatever the part
    // holds.
    if (name == "sheet" && sheets.size() < MaxSheets) {
      // The relation's number is written as r:id. Attribute compares names without their prefix,
      // and sheetId is a different name, so the two are not mixed up.
      sheets.push_back({std::string(Attribute(attributes, "name")), std::string(Attribute(attributes, "id"))});
    }
  }
  void End(std::string_view) override {}
  void Text(std::string_view) override {}
  static constexpr std::size_t MaxSheets = 4096;
  std::vector<SheetEntry> sheets;
};

class RelationEvents final : public XmlEvents {
 public:
  explicit RelationEvents(std::string id) : id_(std::move(id)) {}
  void Start(std::string_view name, const XML_Char** attributes) override {
    // The target stays empty when no relation has this Id, and ReadXlsxBook reports that as a
    // sheet without a member.
    if (name == "Relationship" && Attribute(attributes, "Id") == id_) target = Attribute(attributes, "Target");
  }
  void End(std::string_view) override {}
  void Text(std::string_view) override {}
  std::string target;

 private:
  std::string id_;
};

// The text runs of a shared string (<si>) or an inline one (<is>): every <t>, but
// not those of a phonetic reading (<rPh>), which the cell does not show.
class RunText {
 public:
  void Start(std::string_view name) {
    // A count rather than a flag, so a <t> is skipped until the outermost <rPh> has closed.
    if (name == "rPh") ++phonetic_;
    if (name == "t" && phonetic_ == 0) inText_ = true;
  }
  void End(std::string_view name) {
    if (name == "rPh") --phonetic_;
    if (name == "t") inText_ = false;
  }
  bool Taking() const { return inText_; }

 private:
  int phonetic_ = 0;
  bool inText_ = false;
};

// Packs the strings end to end in sharedText and notes in sharedEnds where each one ends. "Ann",
// "" and "Bo" become "AnnBo" with the ends 3, 3 and 5; string 2 is then the bytes from 3 up to 5.
class SharedStringEvents final : public XmlEvents {
 public:
  explicit SharedStringEvents(XlsxBook& book) : book_(book) {}
  void Start(std::string_view name, const XML_Char**) override {
    if (name == "si") inString_ = true;
    if (inString_) run_.Start(name);
  }
  void End(std::string_view name) override {
    if (!inString_) return;
    run_.End(name);
    if (name == "si") {
      inString_ = false;
      // An end is noted for an empty string too, or the numbers the cells use would shift for the
      // strings after it.
      book_.sharedEnds.push_back(static_cast<std::uint32_t>(book_.sharedText.size()));
      Check();
    }
  }
  void Text(std::string_view text) override {
    if (!inString_ || !run_.Taking()) return;
    std::string& kept = book_.sharedText;
    // The limit covers the texts and four bytes for each noted end, so a great many empty strings
    // reach it as well. It is tested before the append, so the text never grows past it.
    if (kept.size() + text.size() + 4 * book_.sharedEnds.size() > MaxSharedStringBytes) return Refuse();
    // Grown at most to the limit, never past it: doubling would hold twice the limit.
    if (kept.size() + text.size() > kept.capacity()) {
      // With 90 bytes kept in a capacity of 100, 20 more need 110, so 200 are reserved. The test
      // above has made sure that the needed size is within the limit, so the outer min cannot make
      // the room too small.
      kept.reserve(std::min(MaxSharedStringBytes, std::max(2 * kept.capacity(), kept.size() + text.size())));
    }
    kept.append(text);
  }

 private:
  void Check() {
    if (book_.sharedText.size() + 4 * book_.sharedEnds.size() > MaxSharedStringBytes) Refuse();
  }
  // Only sets the fault; the parser is stopped once the handler has returned. The shift by 20
  // turns bytes into MiB.
  void Refuse() {
    fault = "the shared strings are more than " + std::to_string(MaxSharedStringBytes >> 20) +
            " MiB, more than a staff list has";
  }
  XlsxBook& book_;
  RunText run_;
  bool inString_ = false;
};

// A cell reference's column letters (B7 -> 1); -1 when there are none or too many.
long ColumnOf(std::string_view reference) {
  long column = 0;
  std::size_t letters = 0;
  for (; letters < reference.size() && reference[letters] >= 'A' && reference[letters] <= 'Z'; ++letters) {
    // Four letters give at most 475253 (ZZZZ), so stopping at a fifth keeps the number far from
    // overflowing.
    if (letters == 4) return MaxSheetColumns;  // past the last column XFD
    // Letters count as digits from 1 to 26, with no zero: AA is 1 * 26 + 1 = 27, which is column
    // 26 counted from 0.
    column = column * 26 + (reference[letters] - 'A' + 1);
  }
  return letters == 0 ? -1 : column - 1;
}

// Turns a sheet's events into calls on rows_: a <row> begins one, each </c> hands over one cell,
// and </row> ends it. What a cell holds is gathered between <c> and </c>, because its type says
// how to read the value and the text may come in several pieces. The book and the rows are held by
// reference and must outlive this object.
class XlsxSheet final : public SheetEvents {
 public:
  XlsxSheet(const XlsxBook& book, SheetRows& rows) : book_(book), rows_(rows) {}

  void Start(std::string_view name, const XML_Char** attributes) override {
    if (name == "sheetData") {
      inData_ = true;
    } else if (!inData_) {
      return;
    } else if (name == "row") {
      // A row without a number follows the last one.
      long row = rows_.LastRow() + 1;
      const std::string_view number = Attribute(attributes, "r");
      // A number that cannot be read becomes 0, so it is refused below together with a written 0.
      if (!number.empty() && !ParseCount(number, row)) row = 0;
      if (row <= 0) {
        fault = "a row with the number \"" + std::string(number.substr(0, 20)) + "\"";
        return;
      }
      rows_.BeginRow(row, fault);
      nextColumn_ = 0;
    } else if (name == "c") {
      const std::string_view reference = Attribute(attributes, "r");
      // A cell without a reference stands right after the one before it: after B7 (column 1) it is
      // column 2. The first in a row is column 0.
      column_ = reference.empty() ? nextColumn_ : ColumnOf(reference);
      if (column_ < 0) {
        fault = "a cell with the reference \"" + std::string(reference.substr(0, 20)) + "\"";
        return;
      }
      type_ = Attribute(attributes, "t");
      // Text is appended to these, so they must be emptied here or a cell would begin with the
      // contents of the previous one.
      value_.clear();
      formula_.clear();
      hasValue_ = false;
      inCell_ = true;
    } else if (inCell_) {
      if (name == "v") {
        capture_ = &value_;
        hasValue_ = true;
      } else if (name == "f") {
        capture_ = &formula_;
      } else if (name == "is") {
        inInline_ = true;
      }
      if (inInline_) run_.Start(name);
    }
  }

  void End(std::string_view name) override {
    if (!inData_) return;
    if (name == "sheetData") {
      inData_ = false;
    } else if (name == "row") {
      rows_.EndRow(1, fault);
      // Asked for only at a row's end, so the reading never pauses with a row half filled.
      pause = rows_.Full();
    } else if (name == "c") {
      inCell_ = false;
      EndCell();
    } else if (name == "v" || name == "f") {
      // From here on, blanks between the elements of a cell are dropped, as no string is being
      // filled.
      capture_ = nullptr;
    } else if (inInline_) {
      run_.End(name);
      if (name == "is") inInline_ = false;
    }
  }

  void Text(std::string_view text) override {
    if (capture_ != nullptr) {
      Keep(*capture_, text);
    } else if (inInline_ && run_.Taking()) {
      Keep(value_, text);
    }
  }

 private:
  // Cuts a cell's text at MaxCellBytes however many pieces it comes in. The inner min keeps the
  // unsigned subtraction from going below zero.
  static void Keep(std::string& into, std::string_view text) {
    into.append(text.substr(0, MaxCellBytes - std::min(MaxCellBytes, into.size())));
  }

  void EndCell() {
    nextColumn_ = column_ + 1;
    if (type_ == "s") {
      long index = -1;
      // The cast turns a negative number into a huge one, so the one comparison refuses both ends
      // of the range.
      if (!ParseCount(value_, index) || static_cast<std::size_t>(index) >= book_.sharedEnds.size()) {
        fault = "a cell refers to shared string \"" + value_.substr(0, 20) + "\", which is not there";
        return;
      }
      const std::size_t begin = index == 0 ? 0 : book_.sharedEnds[static_cast<std::size_t>(index) - 1];
      const std::size_t end = book_.sharedEnds[static_cast<std::size_t>(index)];
      rows_.Cell(column_, std::string_view(book_.sharedText).substr(begin, end - begin), fault);
    } else if (type_ == "inlineStr" || type_ == "str" || type_ == "e" || type_ == "d") {
      // Text, a formula's text result as last worked out, an error (#N/A) or a date
      // in ISO form: each as the cell shows it, for the row's checks to judge.
      rows_.Cell(column_, value_, fault);
    } else if (type_ == "b") {
      rows_.Cell(column_, value_ == "1" ? "TRUE" : "FALSE", fault);
    } else if (hasValue_) {
      // A number, a formula's result as last worked out included.
      rows_.Cell(column_, PlainNumber(value_), fault);
    } else if (!formula_.empty()) {
      // A formula never worked out: its text, which no field takes.
      rows_.Cell(column_, "=" + formula_, fault);
    } else {
      // A cell with neither value nor formula, such as one that only carries a format, is passed
      // on as empty.
      rows_.Cell(column_, {}, fault);
    }
  }

  const XlsxBook& book_;
  SheetRows& rows_;
  bool inData_ = false;
  bool inCell_ = false;
  bool inInline_ = false;
  bool hasValue_ = false;
  long column_ = 0;
  long nextColumn_ = 0;
  // A copy, because the attributes last only for the call of Start and the type is needed in
  // EndCell.
  std::string type_;
  std::string value_;
  std::string formula_;
  // Points to value_ or formula_ while a <v> or <f> is open, and is null otherwise.
  std::string* capture_ = nullptr;
  RunText run_;
};

// Stops once the list has passed 200 bytes, so that a workbook with thousands of sheets still
// gives a readable message.
std::string SheetNames(const std::vector<SheetEntry>& sheets) {
  std::string names;
  for (const SheetEntry& sheet : sheets) {
    if (!names.empty()) names += ", ";
    names += "\"" + sheet.name + "\"";
    if (names.size() > 200) return names + ", ...";
  }
  return names;
}

}  // namespace

// Follows the chain from sheet name to relation to member, then loads the shared strings. The
// sheet itself is not read here; its member's name is left in the book. The strings must be in
// place before the sheet's events run, since EndCell looks them up.
Outcome ReadXlsxBook(ZipArchive& archive, const std::string& sheetName, XlsxBook& book) {
  WorkbookEvents workbook;
  if (auto read = ReadXmlMember(archive, XlsxWorkbookMember, workbook); !read) return read;
  // An empty name matches the first sheet; any other must match exactly, capitals included.
  const auto sheet = std::find_if(workbook.sheets.begin(), workbook.sheets.end(), [&](const SheetEntry& entry) {
    return sheetName.empty() || entry.name == sheetName;
  });
  if (sheet == workbook.sheets.end()) {
    return Failure{0, workbook.sheets.empty()
                          ? "the workbook has no sheet"
                          : "no sheet named \"" + sheetName + "\" (the sheets: " + SheetNames(workbook.sheets) + ")"};
  }
  RelationEvents relations(sheet->relation);
  if (auto read = ReadXmlMember(archive, RelationsMember, relations); !read) return read;
  if (relations.target.empty()) return Failure{0, "the sheet \"" + sheet->name + "\" has no member in the workbook"};
  // A target is relative to the workbook's folder, or from the archive's root.
  book.sheetMember = relations.target[0] == '/' ? relations.target.substr(1) : "xl/" + relations.target;
  // Cleared even when the workbook has no shared strings, so a book used before keeps none of its
  // old ones.
  book.sharedText.clear();
  book.sharedEnds.clear();
  if (archive.Has(SharedStringsMember)) {
    SharedStringEvents strings(book);
    if (auto read = ReadXmlMember(archive, SharedStringsMember, strings); !read) return read;
  }
  return {};
}

std::unique_ptr<SheetEvents> XlsxSheetEvents(const XlsxBook& book, SheetRows& rows) {
  return std::make_unique<XlsxSheet>(book, rows);
}

}  // namespace paycalc
