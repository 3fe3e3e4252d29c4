// Placeholder until the program font lands: texts advance but draw nothing.
#include "display/text.h"

namespace paycalc {

void DrawText(int, int, const ShortText&) {}
void DrawGlyph(std::uint8_t, std::uint8_t, int&, int&) {}
int CentredX(int cells) { return 320 - 4 * cells; }
int CentredTextX(const ShortText& text) { return 320 - 4 * static_cast<int>(text.size()); }

}  // namespace paycalc
