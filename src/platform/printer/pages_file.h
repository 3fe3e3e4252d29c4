// The file that keeps a PDF of many pages (print/pages_pdf.h) as a batch run
// prints them: written as they come through a buffer to a file without a name in
// the folder of `path` (a hidden one beside it where the file system has none), and
// given the name `path` (replacing a file of that name) only by Commit. Dropped
// without Commit (destroyed, after any error, or the process killed) it leaves
// nothing behind, and a file that was at `path` stays as it was. Errors are the
// system's error numbers. One thread writes it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/whole_file.h"
#include "print/pages_pdf.h"

namespace paycalc {

class PdfPagesFile {
 public:
  // `codes`: what the codes of the pages' text stand for. A failure has the error
  // number only.
  static Result<std::unique_ptr<PdfPagesFile>> Create(const std::string& path,
                                                      PdfTextCodes codes = PdfTextCodes::Ascii());
  PdfPagesFile(const PdfPagesFile&) = delete;
  PdfPagesFile& operator=(const PdfPagesFile&) = delete;
  ~PdfPagesFile();

  // A failure has the error number only; after an error every call gives that
  // error again.
  Outcome Add(const PdfPageContent& page);
  // Writes the page tree and the cross-reference table; the page count may be 0.
  Outcome Commit();
  long Pages() const { return writer_.Pages(); }

 private:
  PdfPagesFile(std::unique_ptr<WholeFile> file, PdfTextCodes codes);
  int Put(std::span<const std::uint8_t> bytes);
  int Flush();
  int Fail(int error);

  std::unique_ptr<WholeFile> file_;
  int error_ = 0;
  bool committed_ = false;
  std::vector<std::uint8_t> buffer_;
  PdfPagesWriter writer_;
};

}  // namespace paycalc
