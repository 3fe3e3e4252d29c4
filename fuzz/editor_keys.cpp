// Random key streams into free-text and number fields of several sizes, positions
// and capacities. After every return from the field, and where the stream runs out
// mid-field, the text must fit its capacity and 160 codes, the cursor must lie within
// the field and agree with the text, and nothing may be drawn outside the field's band.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "display/display.h"
#include "display/text.h"
#include "editor/edit_line.h"
#include "font/cell_rules.h"
#include "font/pair_rules.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"

namespace {

using namespace paycalc;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "editor invariant broken: %s\n", what);
  std::abort();
}

struct Field {
  EditMode mode;
  int x;
  int y;
  int rightLimit;
  std::size_t capacity;
};

int Advancing(const ShortText& text) {
  int cells = 0;
  for (std::uint8_t c : text.view())
    if (!MarkCodes.Contains(c)) ++cells;
  return cells;
}

void CheckField(const Field& field, const ShortText& text) {
  const EditorState& editor = CurrentEditor();
  Check(text.size() <= std::min<std::size_t>(field.capacity, ShortTextCapacity), "capacity");
  Check(editor.x >= field.x, "cursor left of the field");
  Check(editor.x <= std::max(field.x, field.rightLimit), "cursor past the right limit");
  Check(editor.x == field.x + CellWidth * Advancing(text), "cursor does not match the text");
  Check(editor.y == field.y, "cursor left its row");
  if (field.mode == EditMode::FreeText && !text.empty())
    Check(!NoStartCodes.Contains(text[0]), "text begins with a code no text may begin with");
  for (std::size_t i = 1; i < text.size(); ++i) {
    const bool numberCode = text[i] == '-' || text[i] == '.' || (text[i] >= '0' && text[i] <= '9');
    if (field.mode == EditMode::Number) Check(numberCode, "number field holds a non-number code");
    Check(!(text[i] == 92 && text[i - 1] == 92), "doubled underline");
  }
}

// The highest row above a field's that ink reaches: the tallest mark's zone, lifted
// over an upper mark (SARA II with MAI EK over NIKHAHIT reaches 14 rows up).
int HighestInkRow() {
  int top = CellZone.y1;
  for (const InkZoneRange& range : InkZones) top = std::min(top, range.zone.y1);
  return top - MarkLift;
}

// Nothing outside the rows and columns a field's glyphs and cursor can reach.
void CheckBand(const Framebuffer& screen, const Field& field) {
  const int left = field.x - 2 * CellWidth;
  const int right = std::max(field.x, field.rightLimit) + 2 * CellWidth;
  for (int y = 0; y < screen.Height(); ++y) {
    const bool inRows = y >= field.y + HighestInkRow() && y <= field.y + 18;
    for (int x = 0; x < screen.Width(); ++x) {
      if (inRows && x >= left && x <= right) continue;
      Check(screen.GetPixel(x, y) == 0, "pixel drawn outside the field");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t shape = data[0];
  const std::uint8_t where = data[1];
  const std::uint8_t cap = data[2];
  const std::uint8_t limit = data[3];
  const std::size_t capacities[] = {0, 1, 2, 9, 35, 135, 160, 1000};
  Field field{
      (shape & 1) ? EditMode::Number : EditMode::FreeText,
      -16 + (where % 84) * 8 + ((shape >> 1) & 7),  // across and beyond the screen
      (where / 84) % 3 == 0 ? 0 : ((where / 84) % 3 == 1 ? 219 : 470),
      0,
      capacities[cap % 8],
  };
  field.rightLimit = field.x + (limit % 40) * 8 + ((limit >> 5) & 7) - 8;

  HeadlessHost host;
  InstallHost(&host);
  for (std::size_t i = 4; i + 1 < size; i += 2) host.QueueKey(KeyStroke{data[i], data[i + 1]});

  ShortText text;
  try {
    for (int run = 0; run < 1000; ++run) {
      SetColor(static_cast<std::uint8_t>(1 + shape % 15));
      EditLine(field.mode, field.x, field.y, field.rightLimit, text, field.capacity);
      CheckField(field, text);
      Check(CurrentColour() == 1 + shape % 15, "field colour not current on return");
    }
  } catch (const ProgramEnd&) {
    CheckField(field, text);  // the stream ran out while the field waited for a key
  }
  if (size > 64) CheckBand(host.Screen(), field);
  return 0;
}
