// Turns the glyph pictures of assets/font/glyphs.txt into the program font's step
// table (a C++ include file), and refuses a font that breaks the cell rules.
//
//   font_compile GLYPHS.txt OUTPUT.inc
//
// The picture file holds blocks. A block starts with a header line
//
//   code 161 ก advancing        (a glyph: code, its character for the reader, class)
//   component head_loop         (a shared shape other blocks include)
//
// followed by `include` lines and a picture. `include code 206 0 0` or
// `include head_loop 1 3` paints that glyph or component with the origin moved by
// (dx, dy). The picture is a ruler line of digits whose first `0` marks column 0
// (`01234567`, `5432101234567`), then one line per row: the row number (dy), and
// `#` for ink or `.` for none under each ruler column. The picture shows the whole
// glyph, included parts too; what the includes paint is taken out, the rest becomes
// runs and pixels. Lines starting with `;` are comments.
//
// Every failed check prints "glyphs.txt:LINE: message" and exits with 1, so the
// build stops at the offending picture.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "font/cell_rules.h"

namespace {

using paycalc::GlyphClass;
using paycalc::InkZone;
using paycalc::InkZoneOf;
using paycalc::RequiredClass;
using Kind = GlyphClass;

const char* KindName(Kind k) {
  switch (k) {
    case Kind::NoGlyph: return "NoGlyph";
    case Kind::Advancing: return "Advancing";
    case Kind::Mark: return "Mark";
    case Kind::StackableMark: return "StackableMark";
  }
  return "?";
}

using Pixel = std::pair<int, int>;  // (dx, dy)
using Ink = std::set<Pixel>;

struct Include {
  std::string target;  // "code N" or a component name
  int dx = 0, dy = 0;
  int line = 0;
};

struct Block {
  bool isCode = false;
  int code = -1;
  std::string name;  // component name, or the reader's character for a code
  Kind kind = Kind::NoGlyph;
  std::vector<Include> includes;
  Ink picture;
  int line = 0;
  bool hasPicture = false;
};

struct Step {
  char kind;  // 'P', 'H', 'V', 'I'
  int a = 0, b = 0, c = 0;
  int target = 0;  // for 'I': code, or 256 + component index
};

std::string gFile;

[[noreturn]] void Fail(int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", gFile.c_str(), line, message.c_str());
  std::exit(1);
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

std::optional<int> ParseInt(const std::string& s) {
  if (s.empty()) return std::nullopt;
  std::size_t used = 0;
  try {
    const int v = std::stoi(s, &used);
    if (used != s.size()) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

std::vector<Block> Parse(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail(0, "cannot open the picture file");
  std::vector<Block> blocks;
  std::string raw;
  int lineNo = 0;
  int rulerStart = -1, rulerZero = -1, rulerLength = 0;
  constexpr int NoRow = -1000;  // before the first picture row of a block
  int lastRow = NoRow;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "code" || first == "component") {
      Block b;
      b.line = lineNo;
      if (first == "code") {
        std::string number, character, kind;
        words >> number >> character >> kind;
        const auto n = ParseInt(number);
        if (!n || *n < 0 || *n > 255) Fail(lineNo, "code number must be 0..255");
        b.isCode = true;
        b.code = *n;
        b.name = character;
        if (kind == "advancing")
          b.kind = Kind::Advancing;
        else if (kind == "mark")
          b.kind = Kind::Mark;
        else if (kind == "stackable")
          b.kind = Kind::StackableMark;
        else
          Fail(lineNo, "class must be advancing, mark or stackable, not '" + kind + "'");
      } else {
        words >> b.name;
        if (b.name.empty()) Fail(lineNo, "component without a name");
      }
      blocks.push_back(b);
      rulerStart = -1;
      lastRow = NoRow;
      continue;
    }
    if (blocks.empty()) Fail(lineNo, "text before the first block header");
    Block& b = blocks.back();
    if (first == "include") {
      Include inc;
      inc.line = lineNo;
      std::string target, dx, dy;
      words >> target;
      if (target == "code") {
        std::string number;
        words >> number;
        target += " " + number;
      }
      words >> dx >> dy;
      const auto x = ParseInt(dx), y = ParseInt(dy);
      if (!x || !y) Fail(lineNo, "include needs a target and two offsets");
      inc.target = target;
      inc.dx = *x;
      inc.dy = *y;
      b.includes.push_back(inc);
      continue;
    }
    if (AllDigits(first) && line == first) {
      // A ruler: its first 0 is column 0.
      rulerStart = static_cast<int>(raw.find(first));
      rulerZero = rulerStart + static_cast<int>(first.find('0'));
      rulerLength = static_cast<int>(first.size());
      if (first.find('0') == std::string::npos) Fail(lineNo, "ruler without a 0 column");
      continue;
    }
    const auto row = ParseInt(first);
    if (!row) Fail(lineNo, "unrecognised line");
    if (rulerStart < 0) Fail(lineNo, "picture row before its ruler");
    if (lastRow != NoRow && *row != lastRow + 1) Fail(lineNo, "picture rows must follow each other");
    lastRow = *row;
    const auto patStart = raw.find_first_not_of(" \t", raw.find(first) + first.size());
    if (patStart == std::string::npos) Fail(lineNo, "picture row without pixels");
    std::string pattern = Trim(raw.substr(patStart));
    if (static_cast<int>(patStart) != rulerStart || static_cast<int>(pattern.size()) != rulerLength)
      Fail(lineNo, "picture row does not line up with the ruler");
    for (int i = 0; i < rulerLength; ++i) {
      const char ch = pattern[static_cast<std::size_t>(i)];
      if (ch == '#')
        b.picture.insert({rulerStart + i - rulerZero, *row});
      else if (ch != '.')
        Fail(lineNo, std::string("picture holds '") + ch + "', not # or .");
    }
    b.hasPicture = true;
  }
  return blocks;
}

// Covers the pixels with runs, longest first, and leaves lone pixels as pixels.
std::vector<Step> RunsOf(Ink ink) {
  std::vector<Step> steps;
  while (!ink.empty()) {
    int bestLen = 0;
    Step best{};
    for (const auto& [x, y] : ink) {
      int h = 0;
      while (ink.count({x + h, y})) ++h;
      int v = 0;
      while (ink.count({x, y + v})) ++v;
      if (h > bestLen) bestLen = h, best = Step{'H', x, x + h - 1, y, 0};
      if (v > bestLen) bestLen = v, best = Step{'V', x, y, y + v - 1, 0};
    }
    if (bestLen < 2) {
      for (const auto& [x, y] : ink) steps.push_back(Step{'P', x, y, 0, 0});
      break;
    }
    if (best.kind == 'H') {
      for (int x = best.a; x <= best.b; ++x) ink.erase({x, best.c});
    } else {
      for (int y = best.b; y <= best.c; ++y) ink.erase({best.a, y});
    }
    steps.push_back(best);
  }
  std::sort(steps.begin(), steps.end(), [](const Step& p, const Step& q) {
    const int py = p.kind == 'H' ? p.c : p.b, qy = q.kind == 'H' ? q.c : q.b;
    return py != qy ? py < qy : p.a < q.a;
  });
  return steps;
}

struct Font {
  std::vector<Block> blocks;
  std::map<int, std::size_t> byCode;
  std::map<std::string, std::size_t> byName;
  std::vector<std::size_t> components;  // block index of component k
  std::map<std::size_t, int> componentIndex;
};

std::size_t Resolve(const Font& f, const Include& inc) {
  if (inc.target.rfind("code ", 0) == 0) {
    const auto n = ParseInt(inc.target.substr(5));
    if (!n || !f.byCode.count(*n)) Fail(inc.line, "include of a code without a glyph: " + inc.target);
    return f.byCode.at(*n);
  }
  if (!f.byName.count(inc.target)) Fail(inc.line, "include of an unknown component: " + inc.target);
  return f.byName.at(inc.target);
}

// The complete ink of a block, includes followed; depth counts include levels.
Ink FullInk(const Font& f, std::size_t block, std::vector<std::size_t>& path, int& depth) {
  const Block& b = f.blocks[block];
  if (std::find(path.begin(), path.end(), block) != path.end()) Fail(b.line, "include loop through this block");
  path.push_back(block);
  depth = std::max(depth, static_cast<int>(path.size()) - 1);
  if (depth > 4) Fail(b.line, "includes nest more than 4 deep");
  Ink all = b.picture;
  for (const auto& inc : b.includes) {
    const Ink part = FullInk(f, Resolve(f, inc), path, depth);
    for (const auto& [x, y] : part) {
      if (!b.picture.count({x + inc.dx, y + inc.dy}))
        Fail(inc.line, "included ink at (" + std::to_string(x + inc.dx) + ", " + std::to_string(y + inc.dy) +
                           ") is not in the picture");
    }
  }
  path.pop_back();
  return all;
}

std::string Emit(const Font& f, std::map<std::size_t, std::vector<Step>>& stepsOf) {
  std::ostringstream out;
  out << "// Generated by font_compile from assets/font/glyphs.txt. Do not edit: edit the\n"
         "// pictures and rebuild.\n";
  std::vector<Step> all;
  auto append = [&](std::size_t block) {
    const auto first = all.size();
    for (const auto& s : stepsOf[block]) all.push_back(s);
    return std::pair{first, all.size() - first};
  };
  std::vector<std::pair<std::size_t, std::size_t>> codeSpans(256, {0, 0});
  for (int c = 0; c < 256; ++c)
    if (f.byCode.count(c)) codeSpans[static_cast<std::size_t>(c)] = append(f.byCode.at(c));
  std::vector<std::pair<std::size_t, std::size_t>> compSpans;
  for (auto block : f.components) compSpans.push_back(append(block));

  out << "inline constexpr GlyphStep GeneratedSteps[] = {\n";
  for (const auto& s : all) {
    switch (s.kind) {
      case 'P': out << "    {StepKind::Pixel, " << s.a << ", " << s.b << ", 0, 0},\n"; break;
      case 'H': out << "    {StepKind::HRun, " << s.a << ", " << s.b << ", " << s.c << ", 0},\n"; break;
      case 'V': out << "    {StepKind::VRun, " << s.a << ", " << s.b << ", " << s.c << ", 0},\n"; break;
      case 'I': out << "    {StepKind::Include, " << s.a << ", " << s.b << ", 0, " << s.target << "},\n"; break;
    }
  }
  if (all.empty()) out << "    {StepKind::Pixel, 0, 0, 0, 0},\n";
  out << "};\n\n";
  out << "inline constexpr GeneratedSpan GeneratedCodes[256] = {\n";
  for (int c = 0; c < 256; ++c) {
    const auto [first, count] = codeSpans[static_cast<std::size_t>(c)];
    const Kind k = f.byCode.count(c) ? f.blocks[f.byCode.at(c)].kind : Kind::NoGlyph;
    out << "    {GlyphClass::" << KindName(k) << ", " << first << ", " << count << "},  // " << c << "\n";
  }
  out << "};\n\n";
  out << "inline constexpr std::size_t GeneratedComponentCount = " << f.components.size() << ";\n";
  out << "inline constexpr GeneratedSpan GeneratedComponents[] = {\n";
  for (std::size_t k = 0; k < f.components.size(); ++k)
    out << "    {GlyphClass::NoGlyph, " << compSpans[k].first << ", " << compSpans[k].second << "},  // "
        << f.blocks[f.components[k]].name << "\n";
  if (f.components.empty()) out << "    {GlyphClass::NoGlyph, 0, 0},\n";
  out << "};\n\n";
  out << "inline constexpr const char* GeneratedComponentNames[] = {\n";
  for (auto block : f.components) out << "    \"" << f.blocks[block].name << "\",\n";
  if (f.components.empty()) out << "    \"\",\n";
  out << "};\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: font_compile GLYPHS.txt OUTPUT.inc\n");
    return 2;
  }
  gFile = argv[1];
  Font f;
  f.blocks = Parse(argv[1]);
  for (std::size_t i = 0; i < f.blocks.size(); ++i) {
    const Block& b = f.blocks[i];
    if (b.isCode) {
      if (f.byCode.count(b.code)) Fail(b.line, "code " + std::to_string(b.code) + " drawn twice");
      f.byCode[b.code] = i;
    } else {
      if (f.byName.count(b.name)) Fail(b.line, "component " + b.name + " defined twice");
      f.byName[b.name] = i;
      f.componentIndex[i] = static_cast<int>(f.components.size());
      f.components.push_back(i);
    }
  }
  // Every code has the class the character code fixes, and every glyph is drawn.
  for (int c = 0; c < 256; ++c) {
    const Kind need = RequiredClass(c);
    if (!f.byCode.count(c)) {
      if (need != Kind::NoGlyph) Fail(0, "code " + std::to_string(c) + " (" + KindName(need) + ") has no picture");
      continue;
    }
    const Block& b = f.blocks[f.byCode.at(c)];
    if (b.kind != need)
      Fail(b.line, "code " + std::to_string(c) + " must be " + KindName(need) + ", not " + KindName(b.kind));
  }

  std::map<std::size_t, std::vector<Step>> stepsOf;
  for (std::size_t i = 0; i < f.blocks.size(); ++i) {
    const Block& b = f.blocks[i];
    std::vector<std::size_t> path;
    int depth = 0;
    const Ink ink = FullInk(f, i, path, depth);
    // What the includes paint is not painted again.
    Ink own = b.picture;
    std::vector<Step> steps;
    for (const auto& inc : b.includes) {
      const std::size_t target = Resolve(f, inc);
      std::vector<std::size_t> p2;
      int d2 = 0;
      for (const auto& [x, y] : FullInk(f, target, p2, d2)) own.erase({x + inc.dx, y + inc.dy});
      const Block& t = f.blocks[target];
      if (!b.isCode && t.isCode) Fail(inc.line, "a component may include only components");
      const int ref = t.isCode ? t.code : 256 + f.componentIndex.at(target);
      steps.push_back(Step{'I', inc.dx, inc.dy, 0, ref});
    }
    for (const auto& s : RunsOf(own)) steps.push_back(s);
    stepsOf[i] = steps;

    const int count = static_cast<int>(ink.size());
    if (!b.isCode) {
      if (count < 1) Fail(b.line, "component " + b.name + " has no ink");
      continue;
    }
    const std::string who = "code " + std::to_string(b.code) + " (" + b.name + ")";
    if (b.code == 32) {
      if (count != 0) Fail(b.line, "the space has no ink");
      continue;
    }
    if (count < 4 || count > 45) Fail(b.line, who + " sets " + std::to_string(count) + " pixels; a glyph sets 4 to 45");
    const InkZone z = InkZoneOf(b.code);
    for (const auto& [x, y] : ink) {
      if (x < z.x1 || x > z.x2 || y < z.y1 || y > z.y2)
        Fail(b.line, who + ": ink at column " + std::to_string(x) + ", row " + std::to_string(y) +
                         " lies outside columns " + std::to_string(z.x1) + ".." + std::to_string(z.x2) + ", rows " +
                         std::to_string(z.y1) + ".." + std::to_string(z.y2));
    }
    if (b.code == 92 && count != 9) Fail(b.line, "the underline mark is 9 pixels long");
  }

  const std::string text = Emit(f, stepsOf);
  std::ofstream out(argv[2]);
  out << text;
  if (!out) {
    std::fprintf(stderr, "font_compile: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
