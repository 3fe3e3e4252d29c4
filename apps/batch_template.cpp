/*
 * Writes a starter staff list: the batch column names, then one filled-in example row. The ending
 * of the path chooses the form, a workbook when WorkbookKindOf knows it and CSV text otherwise.
 * Either way the result is 0, or BatchUnreadable after one line on standard error.
 */
#include "batch_template.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>

#include "batch/batch.h"
#include "batch/batch_row.h"
#include "platform/spreadsheet/workbook_writer.h"

namespace paycalc {
namespace {

// The values pair with BatchInputColumns by position, so a change to the columns' order or number
// needs the same change here.
constexpr std::array<std::string_view, 10> ExampleRow{
    "สมชาย ใจดี", "11", "43050", "5600", "2", "1", "2", "1", "10000", "50000",
};

int WriteCsvTemplate(const char* program, const std::string& path) {
  // Beside the file under a hidden name, renamed when whole.
  const std::size_t slash = path.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  // With process id 71, "lists/staff.csv" is first written as "lists/.staff.csv-71". Staying in
  // the same folder keeps the rename within one file system.
  const std::string temporary = path.substr(0, name) + "." + path.substr(name) + "-" + std::to_string(getpid());
  std::string text;
  for (const std::array<std::string_view, 10>& row : {BatchInputColumns, ExampleRow}) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += ',';
      text += row[i];
    }
    text += '\n';
  }
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a late write error shows in the stream's state before the
    // rename.
    out.close();
    if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
      // Saved first, since remove may change errno.
      const int error = errno;
      std::remove(temporary.c_str());
      std::fprintf(stderr, "%s: cannot write %s: %s\n", program, path.c_str(), std::strerror(error));
      return BatchUnreadable;
    }
  }
  return 0;
}

}  // namespace

int WriteBatchTemplate(const char* program, const std::string& path) {
  const auto kind = WorkbookKindOf(path);
  if (!kind) return WriteCsvTemplate(program, path);
  auto writer = WorkbookWriter::Create(path, *kind);
  Outcome written = writer ? Outcome() : Outcome(writer.error());
  if (writer) {
    std::vector<WorkbookColumn> columns;
    for (const std::string_view column : BatchInputColumns) {
      columns.push_back({std::string(column), column != "name", column == "name" ? 36 : 12});
    }
    (*writer)->BeginSheet("staff", columns);
    (*writer)->Row(ExampleRow);
    written = (*writer)->Commit();
    if (written) return 0;
  }
  std::fprintf(stderr, "%s: cannot write %s: %s\n", program, path.c_str(), written.error().message.c_str());
  return BatchUnreadable;
}

}  // namespace paycalc
