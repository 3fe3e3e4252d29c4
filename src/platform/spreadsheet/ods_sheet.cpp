// The sheets of an .ods workbook are the tables of content.xml. A row or a cell can
// stand for several alike (number-rows-repeated, number-columns-repeated): that is how
// empty rows to the sheet's end are written, and how a run of equal rows is kept.
#include <algorithm>
#include <array>

#include "platform/spreadsheet/sheet_events.h"

namespace paycalc {
namespace {

constexpr std::string_view OdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

// An absent or empty attribute counts as 1. The result is 0 only when a fault has been set (for
// "0" or "x", say), so a caller can test for 0; the fault quotes at most 20 bytes of the value.
long Repeat(const XML_Char** attributes, std::string_view name, std::string& fault) {
  const std::string_view text = Attribute(attributes, name);
  long count = 1;
  if (!text.empty() && (!ParseCount(text, count) || count < 1)) {
    fault = std::string(name) + " is \"" + std::string(text.substr(0, 20)) + "\"";
    return 0;
  }
  return count;
}

// Start opens a row or cell, Text gathers what the cell shows, and End passes the finished cell or
// row to SheetRows. Rows and cells are acted on only at table depth 1 of the chosen table, so the
// rows of a table nested in a cell are not taken for rows of the sheet.
class OdsSheet final : public SheetEvents {
 public:
  OdsSheet(std::string sheetName, SheetRows& rows) : sheetName_(std::move(sheetName)), rows_(rows) {}

  void Start(std::string_view name, const XML_Char** attributes) override {
    if (name == "table") {
      ++tableDepth_;
      // Only the first matching table is read. The names of other outer tables are gathered for
      // the message in Missing, until the list has reached 200 bytes.
      if (tableDepth_ == 1 && !found_ && !done_ &&
          (sheetName_.empty() || Attribute(attributes, "name") == sheetName_)) {
        found_ = true;
        inTable_ = true;
      } else if (tableDepth_ == 1 && names_.size() < 200) {
        if (!names_.empty()) names_ += ", ";
        names_ += "\"" + std::string(Attribute(attributes, "name")) + "\"";
      }
      return;
    }
    if (!inTable_ || tableDepth_ != 1) return;
    if (name == "table-row") {
      rowRepeat_ = Repeat(attributes, "number-rows-repeated", fault);
      // Rows carry no number here, so each follows the last one. EndRow moves LastRow over the
      // repeats: row 5 standing for 3 rows leaves it at 7, and the next row is 8.
      if (rowRepeat_ > 0) rows_.BeginRow(rows_.LastRow() + 1, fault);
      column_ = 0;
    } else if (name == "table-cell" || name == "covered-table-cell") {
      // A cell covered by a merged one still takes up its columns; leaving it out would shift the
      // cells to its right.
      StartCell(attributes);
    } else if (inCell_) {
      if (name == "annotation") ++annotation_;
      if (annotation_ > 0) return;
      // The break goes between paragraphs, not before the first: "A" and "B" give "A\nB". The
      // count also tells Text that a paragraph has begun.
      if (name == "p" && paragraphs_++ > 0) Keep("\n");
      if (name == "s") {
        long spaces = 1;
        const std::string_view count = Attribute(attributes, "c");
        if (!count.empty() && !ParseCount(count, spaces)) spaces = 1;
        // The size test ends the loop once the cell is full, however large the stated count.
        for (long i = 0; i < spaces && text_.size() < MaxCellBytes; ++i) Keep(" ");
      }
      if (name == "tab") Keep("\t");
      if (name == "line-break") Keep("\n");
    }
  }

  void End(std::string_view name) override {
    if (name == "table") {
      if (tableDepth_ == 1 && inTable_) {
        inTable_ = false;
        done_ = true;
      }
      // Lowered after the test above, so that depth 1 there still means the outer table's own end
      // tag.
      --tableDepth_;
      return;
    }
    if (!inTable_ || tableDepth_ != 1) return;
    if (name == "table-row") {
      if (rowRepeat_ > 0) rows_.EndRow(rowRepeat_, fault);
      // A pause is asked for only at a row's end. Repeats left over must be written before the
      // next row begins, because BeginRow clears the line they are copied from.
      pause = rows_.Full();
    } else if (name == "table-cell" || name == "covered-table-cell") {
      EndCell();
    } else if (name == "annotation" && inCell_) {
      --annotation_;
    }
  }

  void Text(std::string_view text) override {
    // Text before the first paragraph, such as the white space between tags, is not part of the
    // cell, nor is the text of an annotation.
    if (inCell_ && annotation_ == 0 && paragraphs_ > 0) Keep(text);
  }

  std::string Missing() const override {
    if (found_) return {};
    if (sheetName_.empty()) return "the workbook has no sheet";
    return "no sheet named \"" + sheetName_ + "\" (the sheets: " + names_ + ")";
  }

 private:
  void Keep(std::string_view text) {
    // Takes only what still fits: with 65530 bytes held, 6 more. The inner min keeps the unsigned
    // subtraction from wrapping.
    text_.append(text.substr(0, MaxCellBytes - std::min(MaxCellBytes, text_.size())));
  }

  void StartCell(const XML_Char** attributes) {
    cellRepeat_ = Repeat(attributes, "number-columns-repeated", fault);
    inCell_ = true;
    paragraphs_ = 0;
    annotation_ = 0;
    text_.clear();
    // The value a typed cell holds, rather than the text it shows in its format.
    const std::string_view type = Attribute(attributes, "value-type");
    value_.clear();
    hasValue_ = true;
    if (type == "float" || type == "percentage" || type == "currency") {
      // An exponent is written out here, so a stored 4.305E4 reaches the row as 43050.
      value_ = PlainNumber(Attribute(attributes, "value"));
    } else if (type == "date") {
      value_ = Attribute(attributes, "date-value");
    } else if (type == "time") {
      value_ = Attribute(attributes, "time-value");
    } else if (type == "boolean") {
      value_ = Attribute(attributes, "boolean-value") == "true" ? "TRUE" : "FALSE";
    } else if (type == "string" && HasAttribute(attributes, "string-value")) {
      // Tested by presence, so an empty string-value still wins over the paragraphs; a string cell
      // without the attribute falls through to its shown text.
      value_ = Attribute(attributes, "string-value");
    } else {
      hasValue_ = false;
    }
  }

  void EndCell() {
    inCell_ = false;
    const std::string& text = hasValue_ ? value_ : text_;
    if (text.empty()) {
      // Empty cells repeated to the sheet's right edge are usual: only counted.
      column_ = std::min(MaxSheetColumns, column_ + cellRepeat_);
      return;
    }
    // Each copy takes its own column. A filled cell repeated past the last column stops at the
    // first fault from Cell instead of running through the whole count.
    for (long i = 0; i < cellRepeat_ && fault.empty(); ++i) rows_.Cell(column_++, text, fault);
  }

  std::string sheetName_;
  SheetRows& rows_;
  int tableDepth_ = 0;
  // Stays true after the table has ended, since Missing is asked about the whole part.
  bool found_ = false;
  bool done_ = false;
  bool inTable_ = false;
  bool inCell_ = false;
  bool hasValue_ = false;
  int paragraphs_ = 0;
  int annotation_ = 0;
  long rowRepeat_ = 1;
  long cellRepeat_ = 1;
  // The column of the next cell, from 0; each row starts it again.
  long column_ = 0;
  std::string text_;
  std::string value_;
  std::string names_;
};

}  // namespace

Outcome CheckOdsBook(ZipArchive& archive) {
  // An archive without a mimetype member is told by its content alone.
  if (auto mimetype = archive.Open("mimetype")) {
    // Longer than the 46 bytes of the expected type, so that a type which merely begins with it,
    // as a spreadsheet template's does, fails the comparison.
    std::array<char, 128> type{};
    const long got = (*mimetype)->Read(type);
    if (got < 0) return Failure{0, (*mimetype)->Fault()};
    if (std::string_view(type.data(), static_cast<std::size_t>(got)) != OdsMimeType)
      return Failure{0, "not a spreadsheet workbook (its type is not " + std::string(OdsMimeType) + ")"};
  }
  if (!archive.Has(OdsContentMember))
    return Failure{0, "not a workbook of this kind (no " + OdsContentMember + " in it)"};
  return {};
}

std::unique_ptr<SheetEvents> OdsSheetEvents(const std::string& sheetName, SheetRows& rows) {
  return std::make_unique<OdsSheet>(sheetName, rows);
}

}  // namespace paycalc
