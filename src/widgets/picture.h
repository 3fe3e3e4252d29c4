// The start-up picture: a one-colour picture stored as a grid of 8x8-pixel cells,
// each cell an 8-byte bit pattern, drawn by filling each cell's square with it.
//
// File layout, 16-bit words little-endian: the 8-byte PictureHeader (firstColumn,
// topY, lastColumn, bottomY, all signed), then the cells row after row from the
// top, each row from firstColumn to lastColumn. A row holds lastColumn -
// firstColumn + 1 cells (none when lastColumn < firstColumn); the picture has
// (bottomY - topY) div 8 + 1 cell rows, at least one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace paycalc {

struct PictureHeader {
  std::int16_t firstColumn = 0;
  std::int16_t topY = 0;
  std::int16_t lastColumn = 0;
  std::int16_t bottomY = 0;
  friend bool operator==(const PictureHeader&, const PictureHeader&) = default;
};

inline constexpr std::size_t PictureHeaderSize = 8;
inline constexpr std::size_t PictureCellSize = 8;

inline constexpr const char* LogoFileName = "LOGO.PIC";
// LOGO.PIC is 45 x 25 cells: the header and 1125 cells.
inline constexpr std::size_t LogoFileSize = 9008;
// What CheckLogoFile returns.
inline constexpr int LogoFileFine = 0;
inline constexpr int LogoFileWrongLength = 9;

// The header at the start of the bytes; the caller makes sure there are 8.
PictureHeader ReadPictureHeader(std::span<const std::uint8_t> bytes);
// Cells per row and cell rows the header announces.
int PictureColumns(const PictureHeader& header);
int PictureRows(const PictureHeader& header);

// Looks at LOGO.PIC in the current directory: LogoFileFine when it is a plain file
// exactly 9008 bytes long, LogoFileWrongLength otherwise (a pipe or a device
// included). It reads nothing and never waits. A file that cannot be opened ends
// the program with the system's error number (IoStop).
int CheckLogoFile();

// Draws the picture file with the top-left corner of its first cell at (x, y),
// both made multiples of 8 first (145, 165 becomes 144, 160): 1 bits in colour, 0
// bits in colour 0 (in MonoMode 1 bits in the lit colour 1, whatever colour is
// given). The fill pattern and fill colour of the last cell stay current. A file
// that cannot be read, or that holds fewer cells than its header announces, ends
// the program with an I/O error once the cells it holds are drawn. At most 9009
// bytes of the file are read.
void DrawPicture(int x, int y, const std::string& fileName, std::uint8_t colour);

// The start-up picture in yellow inside the start-up panel: LOGO.PIC at (145, 165),
// which draws from (144, 160). A LOGO.PIC that has become shorter than the 9008
// bytes CheckLogoFile found ends the program with an I/O error saying so.
void DrawLogo();

}  // namespace paycalc
