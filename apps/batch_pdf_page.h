// A batch row's printed page as a page of the pages PDF: what --pages FILE.pdf and
// the browser's staff-list page both encode, so that their pages carry the same
// dots and the same text.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "batch/batch.h"
#include "print/pages_pdf.h"

namespace paycalc {

// The program's character code as the pages' text font: each code's Unicode, the
// marks taking no cell.
const PdfTextCodes& BatchPageTextCodes();

// Appends the page whose printer bytes are `page`, with the text its screen was
// drawn with, as the paper's size followed by its compressed content stream.
// Thread-safe.
void EncodeBatchPdfPage(std::span<const std::uint8_t> page, std::span<const PrintedGlyph> text,
                        std::vector<std::uint8_t>& encoded);

// The page EncodeBatchPdfPage appended; false for bytes too short to be one.
bool DecodeBatchPdfPage(std::span<const std::uint8_t> encoded, PdfPageContent& page);

}  // namespace paycalc
