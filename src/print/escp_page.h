// A 24-pin ESC/P printer's paper, as the byte stream leaves it: the dots each page
// receives. Pure and deterministic; it knows nothing of files or pictures.
//
// Understood: CR, LF (which also returns to the left margin, as on the real
// printers), FF (ejects the page), ESC @, ESC l n (left margin n columns of 1/10
// inch from the left edge), ESC J n and ESC j n (feed n/180 inch forward or back),
// ESC 3 n, ESC + n, ESC A n, ESC 2, ESC 0 (line spacing), ESC * m nL nH (bit images
// of 8 and 24 pins in every density), ESC K/L/Y/Z, and the commands without visible
// effect (ESC U, ESC <, ...) with their parameters, so the stream stays in step.
// Text characters are not printed; bytes it does not know are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace paycalc {

// Page positions are in 1/720 inch from the top-left corner of the paper.
inline constexpr int EscpUnitsPerInch = 720;
inline constexpr int A4WidthUnits = 5953;   // 210 mm
inline constexpr int A4HeightUnits = 8419;  // 297 mm
// From one pin to the next: 1/180 inch on the 24-pin head, 1/72 inch in 8-pin images.
inline constexpr int EscpPinPitch24 = EscpUnitsPerInch / 180;
inline constexpr int EscpPinPitch8 = EscpUnitsPerInch / 72;

struct EscpDot {
  int x = 0;  // centre of the dot
  int y = 0;
  friend bool operator==(const EscpDot&, const EscpDot&) = default;
};

// Whole columns of one bit-image command as the head prints them, for outputs that
// draw columns rather than single dots.
struct EscpColumns {
  int x = 0;                            // centre of the first column's dots
  int y = 0;                            // centre of the top pin's dot
  int step = 0;                         // from one column to the next
  int pinPitch = 0;                     // from one pin to the next below it
  int bytesPerColumn = 1;               // 1 (8 pins) or 3 (24 pins); bit 7 of a column's first byte is the top pin
  std::span<const std::uint8_t> bytes;  // the columns one after another
};

class EscpColumnListener {
 public:
  virtual ~EscpColumnListener() = default;
  // Positions are the head's: the parts that fall off the paper are the listener's to drop.
  virtual void Columns(const EscpColumns& columns) = 0;
  virtual void PageEjected() {}
};

struct EscpPage {
  std::vector<EscpDot> dots;  // in the order printed; dots off the paper are dropped
  int widthUnits = A4WidthUnits;
  int heightUnits = A4HeightUnits;
  // Bytes of the stream fed up to and including the form feed that ejected it.
  std::size_t streamEnd = 0;
};

class EscpInterpreter {
 public:
  EscpInterpreter();

  // Interprets bytes; a command may be split over several calls.
  void Feed(std::span<const std::uint8_t> bytes);
  void Feed(const std::uint8_t* bytes, std::size_t count) { Feed({bytes, count}); }

  // Pages ejected by a form feed since the last call.
  std::vector<EscpPage> TakeEjected();
  // The page in the printer (not yet ejected).
  const EscpPage& Current() const { return current_; }
  // Ejects the page in the printer, as the form feed button would.
  void Eject();
  // With a listener, bit-image columns go to it (most of a command in one call)
  // instead of becoming the page's dots; nullptr: dots again.
  void ReportColumns(EscpColumnListener* listener) { listener_ = listener; }

  // Print head position, for tests.
  int HeadX() const { return x_; }
  int HeadY() const { return y_; }
  int LineSpacing() const { return lineSpacing_; }

 private:
  void Byte(std::uint8_t byte);
  void Command();
  void StartImage(int densityDpi, int bytesPerColumn, int columns);
  void ImageByte(std::uint8_t byte);
  std::size_t ImageBytes(std::span<const std::uint8_t> bytes);
  void Feed180(int n);
  void NewLine();
  void Reset();

  EscpPage current_;
  EscpColumnListener* listener_ = nullptr;
  std::vector<EscpPage> ejected_;
  int x_ = 0;
  int y_ = 0;
  int leftMargin_ = 0;
  int lineSpacing_ = 0;
  std::size_t fed_ = 0;
  bool lineTouched_ = false;  // something printed since the head came back to the margin

  // A command being collected: ESC and its bytes so far, and how many it needs.
  std::vector<std::uint8_t> command_;
  std::size_t commandLength_ = 0;
  // Graphics data still to come, and what it draws.
  int imageStep_ = 0;      // column pitch
  int imagePinPitch_ = 0;  // pin pitch
  int imageBytesPerColumn_ = 0;
  long imageBytesLeft_ = 0;
  int imageByteInColumn_ = 0;
  std::uint8_t column_[3]{};
  // Bytes of a command whose data is skipped (ESC ( c nL nH ...).
  long skipLeft_ = 0;
};

}  // namespace paycalc
