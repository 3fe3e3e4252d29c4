// workbook_sheet_text FILE [SHEET]: the text the workbook reader hands the batch for
// a sheet of FILE (.xlsx or .ods; the first sheet without SHEET), written to standard
// output as it is read, so that another reader of workbooks can be compared with it
// byte for byte. A workbook that cannot be read gives the line the batch gives for
// it on standard error ("cannot read the sheet FILE: why") and exit status 2, also
// when reading stops part way (the text read until then is written first).
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/spreadsheet/workbook_reader.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: workbook_sheet_text FILE.xlsx|FILE.ods [SHEET]\n");
    return 64;
  }
  const std::string path = argv[1];
  const auto kind = paycalc::WorkbookKindOf(path);
  if (!kind) {
    std::fprintf(stderr, "workbook_sheet_text: %s is not named .xlsx or .ods\n", path.c_str());
    return 64;
  }
  auto opened = paycalc::OpenWorkbookSheet(path, *kind, argc == 3 ? argv[2] : "");
  if (!opened) {
    std::fprintf(stderr, "cannot read the sheet %s: %s\n", path.c_str(), opened.error().message.c_str());
    return 2;
  }
  const auto sheet = std::move(*opened);
  std::istream in(sheet.get());
  std::cout << in.rdbuf();
  std::cout.flush();
  if (!sheet->Fault().empty()) {
    std::fprintf(stderr, "cannot read the sheet %s: %s\n", path.c_str(), sheet->Fault().c_str());
    return 2;
  }
  return 0;
}
