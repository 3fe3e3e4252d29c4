/*
 * Checks drawn pictures against approved PNG files and reports the outcome as a gtest assertion.
 * MatchesGolden either writes the drawn picture as the new golden or reads the stored one through
 * ReadIndexedPng, compares sizes and then pixels, and leaves pictures in the diff folder on
 * failure. ScreenMatchesGolden feeds it a screen, and PagePicture turns a printed page into the
 * same kind of picture. The reader takes a narrow form of PNG, so a golden saved again by an image
 * editor may be refused.
 */
#include "support/golden.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace paycalc::testing {
namespace {

// Big-endian, as PNG stores its numbers: 00 00 01 40 gives 320. The caller must make sure that
// four bytes are there.
std::uint32_t Get32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// Unset, empty and "0" all mean compare; any other value, even "no", approves.
bool UpdatingGoldens() {
  const char* update = std::getenv("PAYCALC_UPDATE_GOLDEN");
  return update != nullptr && *update != '\0' && std::string(update) != "0";
}

std::string GoldenPath(const std::string& name) {
  return std::string(PAYCALC_SOURCE_DIR) + "/tests/golden/" + name + ".png";
}

std::string DiffFolder() {
  // The result is ignored because the folder usually exists from an earlier run. Only this last
  // level is made.
  const std::string dir = std::string(PAYCALC_BINARY_DIR) + "/golden-diff";
  ::mkdir(dir.c_str(), 0777);
  return dir;
}

int WritePicture(const std::string& path, const IndexedPicture& picture) {
  const Outcome written = WriteIndexedPng(path, picture.width, picture.height, picture.pixels, picture.palette);
  return written ? 0 : written.error().number;
}

// An index beyond the palette gives a value wider than 24 bits, which no colour read from a PLTE
// chunk can equal.
std::uint32_t Colour(const IndexedPicture& picture, std::size_t i) {
  const std::uint8_t index = picture.pixels[i];
  return index < picture.palette.size() ? picture.palette[index] : 0xFFFFFFFF;
}

}  // namespace

std::optional<IndexedPicture> ReadIndexedPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  static constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The size test comes first because std::equal reads eight bytes unconditionally.
  if (bytes.size() < 8 || !std::equal(std::begin(Signature), std::end(Signature), bytes.begin())) return std::nullopt;
  IndexedPicture picture;
  std::vector<std::uint8_t> packed;
  // Twelve bytes frame each chunk: length, type and checksum, four each. A 13-byte IHDR at 8
  // therefore puts the next chunk at 33. Checksums are not verified, and chunks of other types are
  // stepped over.
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::size_t length = Get32(bytes, at);
    if (at + 12 + length > bytes.size()) return std::nullopt;
    const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                           bytes.begin() + static_cast<std::ptrdiff_t>(at) + 8);
    const std::size_t data = at + 8;
    if (type == "IHDR") {
      // Eight bits a pixel, colour type 3 (palette) and no interlacing; the unpacking below relies
      // on all three.
      if (length != 13 || bytes[data + 8] != 8 || bytes[data + 9] != 3 || bytes[data + 12] != 0) return std::nullopt;
      picture.width = static_cast<int>(Get32(bytes, data));
      picture.height = static_cast<int>(Get32(bytes, data + 4));
    } else if (type == "PLTE") {
      for (std::size_t i = 0; i + 2 < length; i += 3)
        picture.palette.push_back(std::uint32_t{bytes[data + i]} << 16 | std::uint32_t{bytes[data + i + 1]} << 8 |
                                  bytes[data + i + 2]);
    } else if (type == "IDAT") {
      // The picture data may be split over several IDAT chunks that form one zlib stream, so they
      // are joined before unpacking.
      packed.insert(packed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(data),
                    bytes.begin() + static_cast<std::ptrdiff_t>(data + length));
    }
    at += 12 + length;
  }
  // Each row is preceded by its filter byte: a picture 320 wide takes 321 bytes a row.
  const std::size_t stride = static_cast<std::size_t>(picture.width) + 1;
  std::vector<std::uint8_t> raw(stride * static_cast<std::size_t>(picture.height));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // rawSize goes in as the room available and comes back as the bytes unpacked, so data too long
  // or too short for the stated size is refused.
  if (picture.width <= 0 ||
      uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size())
    return std::nullopt;
  for (int y = 0; y < picture.height; ++y) {
    const auto row = raw.begin() + static_cast<std::ptrdiff_t>(y * stride);
    if (*row != 0) return std::nullopt;  // only unfiltered rows are written
    picture.pixels.insert(picture.pixels.end(), row + 1, row + static_cast<std::ptrdiff_t>(stride));
  }
  return picture;
}

::testing::AssertionResult MatchesGolden(const std::string& name, const IndexedPicture& actual) {
  const std::string golden = GoldenPath(name);
  if (UpdatingGoldens()) {
    if (const int error = WritePicture(golden, actual))
      return ::testing::AssertionFailure() << "cannot write " << golden << ": error " << error;
    return ::testing::AssertionSuccess() << "approved " << golden;
  }
  const std::string actualPath = DiffFolder() + "/" + name + "-actual.png";
  // Nothing comes back for an unreadable format as well as for an absent file, so the message
  // below covers both.
  const std::optional<IndexedPicture> expected = ReadIndexedPng(golden);
  if (!expected) {
    WritePicture(actualPath, actual);
    return ::testing::AssertionFailure() << "no golden picture " << golden << " (drawn: " << actualPath
                                         << "; PAYCALC_UPDATE_GOLDEN=1 approves it)";
  }
  // Sizes must agree before the loop below, which uses one index for both pictures.
  if (expected->width != actual.width || expected->height != actual.height) {
    WritePicture(actualPath, actual);
    return ::testing::AssertionFailure() << name << ": " << actual.width << "x" << actual.height << " drawn, golden is "
                                         << expected->width << "x" << expected->height;
  }
  IndexedPicture diff{
      actual.width, actual.height, std::vector<std::uint8_t>(actual.pixels.size()), {0x000000, 0x606060, 0xFF0000}};
  std::size_t differing = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
    const std::uint32_t want = Colour(*expected, i);
    const std::uint32_t got = Colour(actual, i);
    // Colour and index must both agree: a changed palette entry counts as a difference, and so
    // does another index that happens to have the same colour.
    const bool same = want == got && expected->pixels[i] == actual.pixels[i];
    diff.pixels[i] = same ? (actual.pixels[i] == 0 ? 0 : 1) : 2;
    if (!same && differing++ == 0) first = i;
  }
  // A match writes nothing; pictures from an earlier failure stay in the folder.
  if (differing == 0) return ::testing::AssertionSuccess();
  WritePicture(actualPath, actual);
  const std::string diffPath = DiffFolder() + "/" + name + "-diff.png";
  WritePicture(diffPath, diff);
  // Turns the running index back into a position: with a width of 320, index 965 is (5, 3).
  const auto w = static_cast<std::size_t>(actual.width);
  return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ from " << golden
                                       << ", the first at (" << first % w << ", " << first / w << ") is colour "
                                       << int(actual.pixels[first]) << ", golden " << int(expected->pixels[first])
                                       << "; see " << actualPath << " and " << diffPath;
}

::testing::AssertionResult ScreenMatchesGolden(const std::string& name, const Framebuffer& screen, bool mono) {
  return MatchesGolden(name, ScreenPicture(screen, mono));
}

IndexedPicture PagePicture(const EscpPage& page) {
  constexpr int UnitsPerDot = EscpUnitsPerInch / 180;
  IndexedPicture picture{page.widthUnits / UnitsPerDot, page.heightUnits / UnitsPerDot, {}, {0xFFFFFF, 0x000000}};
  // Starts as blank paper, index 0; dots falling in the same cell simply set it to 1 again.
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), 0);
  for (const EscpDot& dot : page.dots) {
    const int x = dot.x / UnitsPerDot;
    const int y = dot.y / UnitsPerDot;
    // Dots outside the page are dropped, since their index would land in another row or beyond the
    // pixels.
    if (x >= 0 && x < picture.width && y >= 0 && y < picture.height)
      picture
          .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)] =
          1;
  }
  return picture;
}

}  // namespace paycalc::testing
