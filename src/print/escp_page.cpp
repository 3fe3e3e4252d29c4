/*
 * Turns a printer byte stream into dot positions, keeping its state between calls so that the
 * stream may be cut anywhere. Feed tries three states in order: data to skip, image data for a
 * listener, and all else through Byte, which collects a command until Command can run it. Command
 * moves the head, changes the spacing or starts an image, whose bytes become dots of the current
 * page or calls to the listener. Only a form feed or Eject closes a page; running past its bottom
 * does not.
 */
#include "print/escp_page.h"

#include <algorithm>
#include <utility>

namespace paycalc {
namespace {

constexpr std::uint8_t Esc = 27;
constexpr int UnitsPer180 = EscpUnitsPerInch / 180;
constexpr int DefaultLineSpacing = EscpUnitsPerInch / 6;
constexpr int MarginColumn = EscpUnitsPerInch / 10;
// Positions far off the paper stop growing, so no stream can overflow them.
constexpr int FarOff = 1 << 28;

int Clamp(long v) { return static_cast<int>(std::clamp<long>(v, -FarOff, FarOff)); }

// Column density of ESC * m: dots per inch, and bytes per column (8 or 24 pins).
struct ImageMode {
  int dpi;
  int bytesPerColumn;
};
ImageMode ModeOf(std::uint8_t m) {
  switch (m) {
    case 0: return {60, 1};
    case 1: return {120, 1};
    case 2: return {120, 1};
    case 3: return {240, 1};
    case 4: return {80, 1};
    case 5: return {72, 1};
    case 6: return {90, 1};
    case 7: return {144, 1};
    case 32: return {60, 3};
    case 33: return {120, 3};
    case 38: return {90, 3};
    case 39: return {180, 3};
    case 40: return {360, 3};
    // An unknown mode still gets a column size, 3 bytes from 32 up and 1 below, because that size
    // decides how many bytes are taken as image data.
    default: return {60, m >= 32 ? 3 : 1};
  }
}

// Bytes a command takes, ESC and the command letter included, before any data.
std::size_t CommandLength(std::uint8_t letter) {
  switch (letter) {
    case '*':
    case '(': return 5;
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
    case '$':
    case '\\':
    case 'e':
    case 'f': return 4;
    case '3':
    case 'A':
    case '+':
    case 'J':
    case 'j':
    case 'l':
    case 'Q':
    case 'U':
    case 'x':
    case 'k':
    case '!':
    case '-':
    case 'W':
    case 'w':
    case 'p':
    case 'r':
    case 't':
    case 'S':
    case 'C':
    case 'N':
    case 'a':
    case 'I':
    case 'i':
    case 's':
    case 'q':
    case 'R':
    case 'c': return 3;
    default: return 2;
  }
}

}  // namespace

EscpInterpreter::EscpInterpreter() { Reset(); }

// Leaves y_ and the page's dots as they are, so ESC @ in the middle of a page goes on at the same
// height.
void EscpInterpreter::Reset() {
  leftMargin_ = 0;
  lineSpacing_ = DefaultLineSpacing;
  x_ = 0;
  lineTouched_ = false;
}

void EscpInterpreter::Feed(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (skipLeft_ > 0) {
      const auto skipped = static_cast<std::size_t>(std::min<long>(skipLeft_, static_cast<long>(bytes.size() - at)));
      skipLeft_ -= static_cast<long>(skipped);
      fed_ += skipped;
      at += skipped;
    } else if (imageBytesLeft_ > 0 && listener_ != nullptr) {
      at += ImageBytes(bytes.subspan(at));
    } else {
      Byte(bytes[at++]);
    }
  }
}

std::vector<EscpPage> EscpInterpreter::TakeEjected() { return std::exchange(ejected_, {}); }

void EscpInterpreter::Eject() {
  if (listener_ != nullptr) listener_->PageEjected();
  current_.streamEnd = fed_;
  // The fresh page has no dots and the default size; the margin and line spacing carry over to it.
  ejected_.push_back(std::exchange(current_, {}));
  y_ = 0;
  x_ = leftMargin_;
  lineTouched_ = false;
}

void EscpInterpreter::Byte(std::uint8_t byte) {
  ++fed_;
  if (skipLeft_ > 0) {
    --skipLeft_;
    return;
  }
  if (imageBytesLeft_ > 0) {
    ImageByte(byte);
    return;
  }
  if (!command_.empty()) {
    command_.push_back(byte);
    // The letter fixes the length. Until it arrives, commandLength_ may still be that of the
    // previous command.
    if (command_.size() == 2) commandLength_ = CommandLength(byte);
    if (command_.size() >= commandLength_) {
      Command();
      command_.clear();
    }
    return;
  }
  switch (byte) {
    case Esc: command_.push_back(byte); break;
    case 13:
      x_ = leftMargin_;
      lineTouched_ = false;
      break;
    case 10: NewLine(); break;
    case 12: Eject(); break;
    default: break;  // text and other controls leave no dots
  }
}

void EscpInterpreter::NewLine() {
  y_ = Clamp(static_cast<long>(y_) + lineSpacing_);
  x_ = leftMargin_;
  lineTouched_ = false;
}

// Moves the head without returning it to the margin. Going back stops at the top edge: ESC j 10 at
// y 24 gives 0, not -16.
void EscpInterpreter::Feed180(int n) { y_ = Clamp(std::max(0L, static_cast<long>(y_) + n * UnitsPer180)); }

void EscpInterpreter::Command() {
  const std::uint8_t letter = command_[1];
  const int n = command_.size() > 2 ? command_[2] : 0;
  // Low byte first: ESC * 39 44 1 gives 44 + 256 = 300 columns. Four-byte commands leave this at
  // 0, so K, L, Y and Z work out their own count from bytes 2 and 3.
  const int count = command_.size() > 4 ? command_[3] + 256 * command_[4] : 0;
  switch (letter) {
    case '@': Reset(); break;
    case '2': lineSpacing_ = DefaultLineSpacing; break;
    case '0': lineSpacing_ = EscpUnitsPerInch / 8; break;
    // The units differ by command: ESC 3 24, ESC + 48 and ESC A 8 all give 96 units.
    case '3': lineSpacing_ = n * UnitsPer180; break;
    case '+': lineSpacing_ = n * EscpUnitsPerInch / 360; break;
    case 'A': lineSpacing_ = n * EscpUnitsPerInch / 60; break;
    case 'J': Feed180(n); break;
    case 'j': Feed180(-n); break;
    case 'l':
      // Set at the start of a line, the margin applies to that line already.
      leftMargin_ = n * MarginColumn;
      if (!lineTouched_) x_ = leftMargin_;
      break;
    case '*': {
      const ImageMode mode = ModeOf(static_cast<std::uint8_t>(n));
      StartImage(mode.dpi, mode.bytesPerColumn, count);
      break;
    }
    case 'K': StartImage(60, 1, command_[2] + 256 * command_[3]); break;
    case 'L': StartImage(120, 1, command_[2] + 256 * command_[3]); break;
    case 'Y': StartImage(120, 1, command_[2] + 256 * command_[3]); break;
    case 'Z': StartImage(240, 1, command_[2] + 256 * command_[3]); break;
    case '(': skipLeft_ = count; break;
    default: break;  // no visible effect (ESC U, ESC <, type styles, ...)
  }
}

void EscpInterpreter::StartImage(int densityDpi, int bytesPerColumn, int columns) {
  // Every density used here divides 720 exactly, so columns do not drift: 180 dpi steps 4 units,
  // 80 dpi steps 9.
  imageStep_ = EscpUnitsPerInch / densityDpi;
  imagePinPitch_ = bytesPerColumn == 3 ? EscpPinPitch24 : EscpPinPitch8;
  imageBytesPerColumn_ = bytesPerColumn;
  imageBytesLeft_ = static_cast<long>(columns) * bytesPerColumn;
  imageByteInColumn_ = 0;
  if (columns > 0) lineTouched_ = true;
}

void EscpInterpreter::ImageByte(std::uint8_t byte) {
  --imageBytesLeft_;
  column_[imageByteInColumn_++] = byte;
  if (imageByteInColumn_ < imageBytesPerColumn_) return;
  imageByteInColumn_ = 0;
  if (listener_ != nullptr) {
    // The span refers to column_, which the next column overwrites, so it holds these bytes only
    // during the call.
    listener_->Columns({x_,
                        y_,
                        imageStep_,
                        imagePinPitch_,
                        imageBytesPerColumn_,
                        {column_, static_cast<std::size_t>(imageBytesPerColumn_)}});
    x_ = Clamp(static_cast<long>(x_) + imageStep_);
    return;
  }
  for (int i = 0; i < imageBytesPerColumn_; ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      if ((column_[i] & (0x80 >> bit)) == 0) continue;
      // Pins count from the top: in a 24-pin column at y 100, bit 0x10 of the second byte is pin 8
      // + 3 = 11, at 100 + 11 * 4 = 144.
      const long y = y_ + static_cast<long>(i * 8 + bit) * imagePinPitch_;
      if (x_ >= 0 && x_ < current_.widthUnits && y >= 0 && y < current_.heightUnits)
        current_.dots.push_back({x_, static_cast<int>(y)});
    }
  }
  x_ = Clamp(static_cast<long>(x_) + imageStep_);
}

// Image data for the listener: the whole columns at hand in one call, a column
// split between two Feed calls byte by byte. Returns the bytes used.
std::size_t EscpInterpreter::ImageBytes(std::span<const std::uint8_t> bytes) {
  // For example, 10 columns of 3 bytes fed as 8 and 22 bytes: the first call reports 2 columns and
  // keeps 2 bytes in column_, the second completes that column with 1 byte and reports the other 7
  // at once.
  std::size_t used = 0;
  const auto byteByByte = [&] {
    ++fed_;
    ImageByte(bytes[used++]);
  };
  while (imageByteInColumn_ != 0 && used < bytes.size()) byteByByte();
  const std::size_t perColumn = static_cast<std::size_t>(imageBytesPerColumn_);
  // Limited by imageBytesLeft_, so bytes after the image stay for Feed to read as commands.
  const std::size_t available = std::min(bytes.size() - used, static_cast<std::size_t>(imageBytesLeft_));
  const std::size_t columns = available / perColumn;
  if (columns > 0) {
    listener_->Columns(
        {x_, y_, imageStep_, imagePinPitch_, imageBytesPerColumn_, bytes.subspan(used, columns * perColumn)});
    x_ = Clamp(static_cast<long>(x_) + static_cast<long>(columns) * imageStep_);
    imageBytesLeft_ -= static_cast<long>(columns * perColumn);
    fed_ += columns * perColumn;
    used += columns * perColumn;
  }
  while (imageBytesLeft_ > 0 && used < bytes.size() && bytes.size() - used < perColumn) byteByByte();
  return used;
}

}  // namespace paycalc
