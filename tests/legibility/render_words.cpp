// Draws words with the program font for the legibility measurement:
//   render_words [FILE]   reads UTF-8 words, one a line (standard input without FILE)
//
// Each word is turned into program codes as a caption would be and drawn by
// DrawText on a clean headless screen. For every line the output holds either
//   ok WIDTH HEIGHT        followed by HEIGHT rows of '#' (ink) and '.'
//   skip REASON            when the word has no program codes
// The picture is the whole canvas, with room for marks above and below the cell;
// cropping and the rest of the preparation are the measurement's job.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "display/text.h"
#include "font/program_text.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"

namespace paycalc {
namespace {

// Room around the text for stacked marks above and below marks under the cell.
constexpr int Margin = 16;
constexpr int CellHeight = 14;

const char* FaultName(detail::CaptionFault fault) {
  switch (fault) {
    case detail::CaptionFault::None: return "none";
    case detail::CaptionFault::InvalidUtf8: return "invalid-utf8";
    case detail::CaptionFault::CharacterWithoutCode: return "character-without-code";
    case detail::CaptionFault::MarkWithoutLetter: return "mark-without-letter";
    case detail::CaptionFault::TwoMarksOfOneKind: return "two-marks-of-one-kind";
    case detail::CaptionFault::SaraAmWithUpperVowel: return "sara-am-with-upper-vowel";
    case detail::CaptionFault::TwoSaraAm: return "two-sara-am";
    case detail::CaptionFault::TooLong: return "too-long";
    case detail::CaptionFault::PairRuleRefuses: return "pair-rule-refuses";
  }
  return "unknown";
}

void RenderWord(const std::string& utf8, std::ostream& out) {
  const detail::CaptionResult converted = detail::ConvertCaption(utf8);
  if (converted.fault != detail::CaptionFault::None) {
    out << "skip " << FaultName(converted.fault) << '\n';
    return;
  }
  const int width = CellWidth * Cells(converted.text) + 2 * Margin;
  const int height = CellHeight + 2 * Margin;
  Screen().Reset(width, height);
  Screen().SetDrawColour(15);
  DrawText(Margin, Margin, converted.text);
  out << "ok " << width << ' ' << height << '\n';
  std::string row(static_cast<std::size_t>(width), '.');
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) row[static_cast<std::size_t>(x)] = Screen().GetPixel(x, y) ? '#' : '.';
    out << row << '\n';
  }
}

}  // namespace
}  // namespace paycalc

int main(int argc, char** argv) {
  std::ifstream file;
  if (argc > 1) {
    file.open(argv[1]);
    if (!file) {
      std::fprintf(stderr, "render_words: cannot read %s\n", argv[1]);
      return 2;
    }
  }
  std::istream& in = argc > 1 ? static_cast<std::istream&>(file) : std::cin;
  paycalc::HeadlessHost host;
  paycalc::InstallHost(&host);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    paycalc::RenderWord(line, std::cout);
  }
  return std::cout.good() ? 0 : 1;
}
