// The compressor of a PDF page's content stream. The native build deflates with
// zlib (page_deflate.cpp); the browser build, which has no zlib, brings its own
// definition that hands the stream on as it is, for the browser to deflate.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace paycalc {

// Replaces `out` with the page's content stream as the page's /FlateDecode data.
// False when the compressor could not be started. Thread-safe: each thread keeps
// its own compressor.
bool DeflatePageContent(std::string_view text, std::vector<std::uint8_t>& out);

}  // namespace paycalc
