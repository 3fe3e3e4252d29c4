// The fast sheet XML reader against expat on random documents, fed in random pieces
// and paused at random events: whatever the fast reader reads it reads as expat does
// (its events a beginning of expat's), and a document it reads to the end is one
// expat takes whole, with the same events.
#include "platform/spreadsheet/xml_scanner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/spreadsheet/xml_events.h"

namespace {

// The events written out, text run together, so that two readers' records compare.
class Record final : public paycalc::XmlEvents {
 public:
  explicit Record(unsigned pauseEvery) : pauseEvery_(pauseEvery) {}
  void Start(std::string_view name, const XML_Char** attributes) override {
    out += '\x01';
    out += name;
    for (; attributes[0] != nullptr; attributes += 2) {
      out += '\x02';
      out += attributes[0];
      out += '\x03';
      out += attributes[1];
    }
    out += '\x04';
    Count();
  }
  void End(std::string_view name) override {
    out += '\x05';
    out += name;
    out += '\x06';
    Count();
  }
  void Text(std::string_view text) override {
    out += text;
    Count();
  }
  std::string out;

 private:
  void Count() {
    if (pauseEvery_ != 0 && ++events_ % pauseEvery_ == 0) pause = true;
  }
  unsigned pauseEvery_;
  unsigned long events_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t piece = data[0] == 0 ? size : data[0];
  const unsigned pauseEvery = data[1] % 8;
  const std::string_view xml(reinterpret_cast<const char*>(data + 2), size - 2);

  Record expat(pauseEvery);
  bool expatTook = false;
  {
    paycalc::XmlPart part("part", expat);
    for (std::size_t at = 0;;) {
      const std::string_view bytes = xml.substr(at, piece);
      at += bytes.size();
      const bool last = at >= xml.size();
      auto status = part.Feed(bytes, last);
      while (status == paycalc::XmlPart::Status::Paused) status = part.Resume();
      if (status == paycalc::XmlPart::Status::Refused) break;
      if (last) {
        expatTook = true;
        break;
      }
    }
  }

  Record fast(pauseEvery);
  paycalc::XmlScanner scanner(fast);
  bool fastTook = false;
  for (std::size_t at = 0;;) {
    const std::string_view bytes = xml.substr(at, piece);
    at += bytes.size();
    const bool last = at >= xml.size();
    auto status = scanner.Feed(bytes, last);
    while (status == paycalc::XmlScanner::Status::Paused) status = scanner.Resume();
    if (status == paycalc::XmlScanner::Status::Unsure) break;
    if (last) {
      fastTook = true;
      break;
    }
  }

  if (expat.out.compare(0, fast.out.size(), fast.out) != 0) std::abort();
  if (fastTook && (!expatTook || expat.out != fast.out)) std::abort();
  return 0;
}
