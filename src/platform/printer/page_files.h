// Printed pages kept as files: PREFIX-NNN.pdf and PREFIX-NNN.png (and the raw
// stream as PREFIX-NNN.prn), numbered from 001 with the next number none of whose
// files exists yet, so no earlier page is ever overwritten.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "print/escp_page.h"
#include "print/escp_render.h"

namespace paycalc {

struct PageFilesResult {
  int error = 0;     // 0, or the error number of what failed
  int number = 0;    // the page's number
  std::string base;  // PREFIX-NNN
};

// Writes the page's PDF and PNG, and prn when keepStream. Each is written whole
// under a temporary name in the same folder and then given its page name, never
// replacing a name that exists: a page is there complete or not at all.
// pngDpi: the resolution of the PNG and of the raster the PDF carries.
PageFilesResult WritePageFiles(const std::string& prefix, const EscpPage& page, std::span<const std::uint8_t> prn,
                               bool keepStream, int pngDpi = DefaultPngDpi);

}  // namespace paycalc
