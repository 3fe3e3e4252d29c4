#include "print/page_deflate.h"

#include <zlib.h>

namespace paycalc {
namespace {

constexpr int DeflateLevel = 1;

// One compressor per thread, reset for each page instead of set up again.
struct Compressor {
  z_stream stream{};
  bool ready = false;
  // An 8 KB window and a small hash: a quarter of zlib's usual 256 KB a thread, for
  // pages 2% larger (their runs of columns repeat within a few lines).
  Compressor() {
    ready = deflateInit2(&stream, DeflateLevel, Z_DEFLATED, WindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  static constexpr int WindowBits = 13;
  static constexpr int MemoryLevel = 6;
  ~Compressor() {
    if (ready) deflateEnd(&stream);
  }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  bool Deflate(std::string_view text, std::vector<std::uint8_t>& out) {
    if (!ready || deflateReset(&stream) != Z_OK) return false;
    out.resize(deflateBound(&stream, static_cast<uLong>(text.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) return false;
    out.resize(stream.total_out);
    return true;
  }
};

}  // namespace

bool DeflatePageContent(std::string_view text, std::vector<std::uint8_t>& out) {
  thread_local Compressor compressor;
  return compressor.Deflate(text, out);
}

}  // namespace paycalc
