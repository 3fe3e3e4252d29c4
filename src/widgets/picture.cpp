#include "widgets/picture.h"

#include <cerrno>
#include <string>

#include "display/display.h"
#include "graphics/framebuffer.h"
#include "platform/platform.h"

namespace paycalc {

namespace {

constexpr std::uint8_t MonoLitColour = 1;

std::int16_t ReadWord(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// No picture of the program is longer than LOGO.PIC: one byte more than that
// is enough to tell that a file is too long, and a device or an endless file costs
// no more.
constexpr std::size_t PictureReadLimit = LogoFileSize + 1;

// The file's first bytes; a file that cannot be read stops the program.
FileData ReadPictureFile(const std::string& fileName, std::size_t maxBytes) {
  FileData file = ReadFileStart(fileName, maxBytes);
  if (file.error != 0) {
    IoStop(file.error, file.lookedIn.empty() ? fileName : fileName + " (looked in " + file.lookedIn + ")");
  }
  return file;
}

[[noreturn]] void StopShortFile(const std::string& fileName) {
  IoStop(EIO, fileName + ": fewer picture cells than its header announces");
}

}  // namespace

PictureHeader ReadPictureHeader(std::span<const std::uint8_t> bytes) {
  return {ReadWord(bytes, 0), ReadWord(bytes, 2), ReadWord(bytes, 4), ReadWord(bytes, 6)};
}

int PictureColumns(const PictureHeader& header) {
  return header.lastColumn < header.firstColumn ? 0 : header.lastColumn - header.firstColumn + 1;
}

int PictureRows(const PictureHeader& header) {
  // The drawing loop runs at least once and steps 8 rows a time up to the last.
  const int span = header.bottomY - header.topY;
  return span < 0 ? 1 : span / 8 + 1;
}

int CheckLogoFile() {
  // The length is the file system's: nothing is read. A pipe or a device has no
  // length of its own and is no picture.
  const FileData file = ReadPictureFile(LogoFileName, 0);
  return file.plainFile && file.length == LogoFileSize ? LogoFileFine : LogoFileWrongLength;
}

namespace {

// checkedLength: the length the file had when it was checked (0: not checked).
void DrawPictureFile(int x, int y, const std::string& fileName, std::uint8_t colour, std::size_t checkedLength) {
  if (MonoMode()) colour = MonoLitColour;
  const FileData file = ReadPictureFile(fileName, PictureReadLimit);
  const std::span<const std::uint8_t> bytes = file.bytes;
  if (bytes.size() < checkedLength) {
    IoStop(EIO, fileName + ": now " + std::to_string(bytes.size()) + " bytes long, " + std::to_string(checkedLength) +
                    " when it was checked at start-up");
  }
  if (bytes.size() < PictureHeaderSize) StopShortFile(fileName);
  const PictureHeader header = ReadPictureHeader(bytes);

  // Truncating remainders, as the picture's positions were always taken: a
  // negative position moves towards zero.
  x -= x % 8;
  y -= y % 8;
  const int lastY = y + header.bottomY - header.topY;
  const int columns = PictureColumns(header);

  Framebuffer& screen = Screen();
  std::size_t at = PictureHeaderSize;
  int cy = y;
  do {
    int cx = x;
    for (int column = 0; column < columns; ++column) {
      if (bytes.size() - at < PictureCellSize) StopShortFile(fileName);
      FillPattern pattern{};
      for (std::size_t row = 0; row < PictureCellSize; ++row) pattern[row] = bytes[at + row];
      at += PictureCellSize;
      screen.SetPatternFill(pattern, colour);
      screen.Bar(cx, cy, cx + 7, cy + 7);
      cx += 8;
    }
    cy += 8;
  } while (cy <= lastY);
}

}  // namespace

void DrawPicture(int x, int y, const std::string& fileName, std::uint8_t colour) {
  DrawPictureFile(x, y, fileName, colour, 0);
}

void DrawLogo() { DrawPictureFile(145, 165, LogoFileName, 14, LogoFileSize); }

}  // namespace paycalc
