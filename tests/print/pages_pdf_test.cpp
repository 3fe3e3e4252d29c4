// The many-page PDF: each page read back (its text decoded through the fonts'
// glyph strokes) gives the very dots the interpreter prints, the document holds its
// pages in order, and a document that fails leaves nothing behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/printer/pages_file.h"
#include "print/escp_page.h"
#include "print/escp_render.h"
#include "support/scratch_folder.h"

namespace paycalc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- Streams -------------------------------------------------------------------

void Append(Bytes& out, std::initializer_list<int> bytes) {
  // Takes ints so that character literals and computed values can stand side by side in one list;
  // each is narrowed to its low eight bits.
  for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
}

// A page as the dialogue prints the screen: 60 bands of 8 pixel rows, each pixel
// two pins, empty bands a bare line feed. The picture: lines of "text" (random
// blobs) and a frame, as a tax sheet has.
Bytes ScreenLikeStream(unsigned seed) {
  std::vector<std::uint8_t> pixels(640 * 480, 0);
  unsigned state = seed;
  // A linear congruential generator on unsigned, whose overflow wraps by definition, so a seed
  // gives the same picture on every run. The shift drops the low bits, which repeat after short
  // periods.
  const auto random = [&] { return (state = state * 1103515245u + 12345u) >> 16; };
  for (int y = 20; y < 460; y += 24)
    for (int x = 30; x < 600; ++x)
      for (int dy = 0; dy < 12; ++dy)
        if (random() % 5 == 0) pixels[static_cast<std::size_t>((y + dy) * 640 + x)] = 1;
  // The top edge is row 10 and the right edge column 629. The right edge puts ink in bands 1 to
  // 58, so those send 630 columns; bands 0 and 59 stay empty.
  for (int x = 10; x < 630; ++x) pixels[static_cast<std::size_t>(10 * 640 + x)] = 1;
  for (int y = 10; y < 470; ++y) pixels[static_cast<std::size_t>(y * 640 + 629)] = 1;

  Bytes stream;
  // One inch down, then a margin of two columns. ESC l comes while the line is still unprinted, so
  // the head moves to the margin at once.
  Append(stream, {27, 'J', 180, 27, 'U', 1, 27, 'l', 2});
  for (int band = 0; band < 60; ++band) {
    const auto column = [&](int x) {
      int b = 0;
      for (int j = 0; j < 8; ++j) b |= pixels[static_cast<std::size_t>((band * 8 + j) * 640 + x)] << (7 - j);
      return b;
    };
    // Trailing empty columns are not sent. The search stops at 0 without looking at it, so ink in
    // column 0 alone would count as an empty band; the pictures here start at x = 10.
    int last = 639;
    while (last > 0 && column(last) == 0) --last;
    if (last > 0) {
      const int n = last + 1;
      // A spacing of 16/180 inch is 8 pixel rows of two pins, so consecutive bands join without a
      // gap. The column count goes low byte first: 630 is sent as 118, 2.
      Append(stream, {27, '3', 16, 27, '*', 38, n % 256, n / 256});
      for (int x = 0; x < n; ++x) {
        int upper = 0, lower = 0;
        // Each pixel bit is doubled into two pins, the upper four bits filling the first byte and
        // the lower four the second. 0x81 becomes 0xC0, 0x03. The third byte stays 0, because a
        // band uses 16 of the 24 pins.
        for (int j = 0; j < 4; ++j) {
          if (column(x) & (0x80 >> j)) upper |= 0xC0 >> (2 * j);
          if (column(x) & (0x08 >> j)) lower |= 0xC0 >> (2 * j);
        }
        Append(stream, {upper, lower, 0});
      }
    }
    Append(stream, {10});
  }
  // Puts spacing and margin back, then ejects with a form feed, so the finished page is found
  // among the ejected ones.
  Append(stream, {27, '2', 27, 'l', 0, 27, '<', 12});
  return stream;
}

// Bit images of `columns` columns of the given bytes each, in mode m.
Bytes Image(int m, int columns, std::initializer_list<int> column) {
  // The column must hold as many bytes as the mode takes, 1 for the 8-pin and 3 for the 24-pin
  // modes used here. Otherwise the interpreter would read the commands that follow as image data,
  // or image data as commands.
  Bytes stream{27, '*', static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(columns % 256),
               static_cast<std::uint8_t>(columns / 256)};
  for (int i = 0; i < columns; ++i) Append(stream, column);
  return stream;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Makes a set of the dots for comparison: the PDF may draw them in another order than the
// interpreter, and a spot struck twice counts once. unique drops equal neighbours, so it needs the
// sort first.
std::vector<EscpDot> Sorted(std::vector<EscpDot> dots) {
  std::sort(dots.begin(), dots.end(),
            [](const EscpDot& a, const EscpDot& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  dots.erase(std::unique(dots.begin(), dots.end()), dots.end());
  return dots;
}

// The dots of the first page the stream ejects, or of the page left in the printer.
std::vector<EscpDot> PrintedDots(const Bytes& stream) {
  EscpInterpreter paper;
  paper.Feed(stream);
  // With a form feed in the stream, page 0 counts and later pages are ignored; without one, the
  // dots are still on the current page.
  std::vector<EscpPage> pages = paper.TakeEjected();
  return Sorted(pages.empty() ? paper.Current().dots : pages[0].dots);
}

// ---- Reading the PDF back ----------------------------------------------------------

std::string Inflate(const std::string& packed) {
  // Room for 4 MiB of output; the raster's rows need 374 * 4210 = 1574540 bytes. Output larger
  // than the buffer, like damaged data, makes uncompress fail and gives an empty string.
  std::string text(1 << 22, '\0');
  uLongf size = text.size();
  if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                 packed.size()) != Z_OK)
    return {};
  text.resize(size);
  return text;
}

// The objects of a PDF through its cross-reference table, and their streams.
class PdfReader {
 public:
  // Goes from the end as a PDF reader does: the last startxref gives the table, the table gives
  // the objects. If either is not where it should be, count_ stays 0 and no object is found, which
  // the tests see as failures.
  explicit PdfReader(std::string pdf) : pdf_(std::move(pdf)) {
    const std::size_t start = pdf_.rfind("startxref\n");
    if (start == std::string::npos) return;
    const std::size_t xref = std::stoul(pdf_.substr(start + 10));
    if (pdf_.compare(xref, 7, "xref\n0 ") != 0) return;
    std::size_t digits = 0;
    count_ = std::stol(pdf_.substr(xref + 7), &digits);
    // stol reports how many characters the count took, so the entries are found for a count of any
    // length: 7 for the heading, the digits, one line feed.
    const std::size_t entries = xref + 7 + digits + 1;
    // Entries are 20 bytes, the first 10 the offset. Entry 0 is the free one and is left out, so
    // Object(0) is empty.
    for (long n = 1; n < count_; ++n)
      offsets_[n] = std::stoul(pdf_.substr(entries + 20 * static_cast<std::size_t>(n), 10));
    trailer_ = pdf_.substr(entries + 20 * static_cast<std::size_t>(count_));
  }
  long Count() const { return count_; }
  const std::string& Trailer() const { return trailer_; }
  // The object's text from its header to "endobj"; empty when the offset does not
  // point at that object's header.
  std::string Object(long n) const {
    const auto at = offsets_.find(n);
    if (at == offsets_.end()) return {};
    const std::string header = std::to_string(n) + " 0 obj\n";
    // The offset must hit the header exactly. One byte off gives an empty string, which is how a
    // wrong cross-reference shows up in the tests.
    if (pdf_.compare(at->second, header.size(), header) != 0) return {};
    const std::size_t end = pdf_.find("endobj", at->second);
    return pdf_.substr(at->second + header.size(), end - at->second - header.size());
  }
  std::string Stream(long n) const {
    const std::string object = Object(n);
    const std::size_t length = std::stoul(object.substr(object.find("/Length ") + 8));
    const std::size_t data = object.find("stream\n") + 7;
    // The declared length must end right before endstream. A wrong one yields a text that is no
    // content stream, so the token checks in the callers fail.
    if (object.compare(data + length, 10, "\nendstream") != 0) return "<bad length>";
    const std::string bytes = object.substr(data, length);
    return object.find("/FlateDecode") != std::string::npos ? Inflate(bytes) : bytes;
  }

 private:
  std::string pdf_;
  long count_ = 0;
  std::map<long, std::size_t> offsets_;
  std::string trailer_;
};

// "/Name N 0 R" pairs of a dictionary's text, from `key`'s "<<" to its ">>".
std::map<std::string, long> References(const std::string& text, const std::string& key) {
  // For /Font << /T 9 0 R >> this maps /T to 9. The slash stays in the name, as in Tokens, so a
  // font named in a content stream can be looked up directly.
  std::map<std::string, long> refs;
  const std::size_t open = text.find(key + " <<");
  std::istringstream in(text.substr(open + key.size() + 3, text.find(">>", open) - open - key.size() - 3));
  std::string name;
  long number = 0, generation = 0;
  std::string r;
  while (in >> name >> number >> generation >> r) refs[name] = number;
  return refs;
}

std::vector<long> Kids(const std::string& pages) {
  // Page order is the array's order: [3 0 R 6 0 R] gives 3, 6. An empty array fails the first read
  // and gives no kids.
  const std::size_t open = pages.find("/Kids [");
  std::istringstream in(pages.substr(open + 7, pages.find(']', open) - open - 7));
  std::vector<long> kids;
  long number = 0, generation = 0;
  std::string r;
  while (in >> number >> generation >> r) kids.push_back(number);
  return kids;
}

// One line of a glyph's drawing, in the same units as the dots. A stroke whose ends coincide is a
// single dot.
struct GlyphStroke {
  int x0, y0, x1, y1;
};
using Font = std::map<int, std::vector<GlyphStroke>>;  // by byte

// Tokens of a content stream: numbers and operators as words, names with their
// slash, strings as "(" followed by their bytes.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == ' ' || c == '\n') {
      ++i;
    } else if (c == '(') {
      std::string bytes = "(";
      // The string ends at the first closing parenthesis that is not escaped, so the writer has to
      // escape those among its glyph bytes.
      for (++i; text[i] != ')'; ++i) {
        // As readers do: a bare end of line (CR, LF or both) is one line feed.
        if (text[i] == '\r') {
          bytes += '\n';
          if (text[i + 1] == '\n') ++i;
          continue;
        }
        if (text[i] != '\\') {
          bytes += text[i];
          continue;
        }
        // An escaped r or n becomes the control byte; other escaped characters stand for
        // themselves, as parentheses and the backslash do. Column bytes can take these values, so
        // a CR left unescaped would come out as 10 in place of 13 and draw other dots.
        const char e = text[++i];
        bytes += e == 'r' ? '\r' : e == 'n' ? '\n' : e;
      }
      ++i;
      tokens.push_back(bytes);
    } else {
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '(' && text[end] != '/') ++end;
      tokens.push_back(text.substr(i, end - i));
      i = end;
    }
  }
  return tokens;
}

// Builds the table from byte to strokes by reading each glyph's program. The identity matrix it
// checks for means that glyph coordinates need no scaling before PageDots adds the text position.
Font ReadFont(const PdfReader& pdf, long object) {
  Font font;
  const std::string dictionary = pdf.Object(object);
  EXPECT_NE(dictionary.find("/Subtype /Type3"), std::string::npos);
  EXPECT_NE(dictionary.find("/FontMatrix [1 0 0 1 0 0]"), std::string::npos);
  for (const auto& [name, glyph] : References(dictionary, "/CharProcs")) {
    const std::vector<std::string> t = Tokens(pdf.Stream(glyph));
    // Skips the slash and one more character; the rest of the name is the glyph's byte in decimal.
    std::vector<GlyphStroke>& strokes = font[std::stoi(name.substr(2))];
    EXPECT_EQ(t.at(2), "d0") << name;  // widthless, coloured by the glyph itself
    // Slides over the tokens looking for x0 y0 m x1 y1 l, six in a row. A glyph without strokes
    // still has its entry in the font, so looking it up later succeeds.
    for (std::size_t i = 0; i + 5 < t.size(); ++i)
      if (t[i + 2] == "m" && t[i + 5] == "l")
        strokes.push_back({std::stoi(t[i]), std::stoi(t[i + 1]), std::stoi(t[i + 3]), std::stoi(t[i + 4])});
  }
  return font;
}

// The dots a page's content draws: each glyph's strokes at the glyph's place, a
// stroke's dots one 24-pin pitch apart (pins further apart never join a stroke).
std::vector<EscpDot> PageDots(const PdfReader& pdf, long pageObject, const std::map<std::string, Font>& fonts) {
  const std::string page = pdf.Object(pageObject);
  const long contents = std::stol(page.substr(page.find("/Contents ") + 10));
  const std::vector<std::string> t = Tokens(pdf.Stream(contents));
  std::vector<EscpDot> dots;
  // Font, spacing and position persist from one operator to the next, as in a PDF's text state, so
  // each Tj uses the latest of each.
  const Font* font = nullptr;
  int spacing = 0, x = 0, y = 0;
  // The first six tokens are a matrix and cm applies it; the coordinates read afterwards are
  // compared with the interpreter's units as they stand.
  EXPECT_GE(t.size(), 7u);
  EXPECT_EQ(t.at(6), "cm");
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == "Tf") font = &fonts.at(t[i - 2]);
    if (t[i] == "Tc") spacing = std::stoi(t[i - 1]);
    // Tm has six operands, of which the last two are the position.
    if (t[i] == "Tm") {
      x = std::stoi(t[i - 2]);
      y = std::stoi(t[i - 1]);
    }
    if (t[i] != "Tj") continue;
    EXPECT_NE(font, nullptr);
    const std::string& glyphs = t[i - 1];
    // Starts at 1 to pass over the parenthesis that marks a string token. As the pin glyphs have
    // no width, Tc alone moves from one to the next: at x = 144 with a spacing of 8 the third
    // glyph lies at 160.
    for (std::size_t k = 1; k < glyphs.size(); ++k) {
      const int gx = x + static_cast<int>(k - 1) * spacing;
      // The cast keeps bytes from 0x80 up positive where char is signed, to match the font's keys.
      // at() throws for a byte the font has no glyph for, which fails the test.
      for (const GlyphStroke& s : font->at(static_cast<std::uint8_t>(glyphs[k]))) {
        EXPECT_EQ(s.x0, s.x1);
        // A stroke from 0 to 12 stands for dots at 0, 4, 8 and 12. A length that is no multiple of
        // the pitch could not be split into pins.
        EXPECT_EQ((s.y1 - s.y0) % EscpPinPitch24, 0);
        for (int sy = s.y0; sy <= s.y1; sy += EscpPinPitch24) dots.push_back({gx + s.x0, y + sy});
      }
    }
  }
  return Sorted(dots);
}

std::map<std::string, Font> ReadFonts(const PdfReader& pdf, long pageObject) {
  const std::string page = pdf.Object(pageObject);
  const long resources = std::stol(page.substr(page.find("/Resources ") + 11));
  std::map<std::string, Font> fonts;
  // Goes from the page to its resources and on to each font by reference. The keys keep their
  // slash, as PageDots looks them up by the operand of Tf.
  for (const auto& [name, object] : References(pdf.Object(resources), "/Font")) {
    if (name != "/T") {
      fonts[name] = ReadFont(pdf, object);
      continue;
    }
    // The text font: its glyphs only advance, they draw nothing.
    fonts[name] = {};
    for (const auto& [glyphName, glyph] : References(pdf.Object(object), "/CharProcs")) {
      const std::vector<std::string> t = Tokens(pdf.Stream(glyph));
      // Two numbers for the advance and d0 are the entire program, so nothing is painted.
      EXPECT_EQ(t.size(), 3u) << glyphName;
      EXPECT_EQ(t.back(), "d0") << glyphName;
    }
  }
  return fonts;
}

std::string FileText(const std::string& path) { return testing::ReadFileText(path); }

// A fresh folder for a test's files, removed afterwards.
class PagesPdfFolder : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return scratch_.Path(name); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    // A directory is listed in no set order, so the names are sorted before anything compares
    // them.
    std::sort(names.begin(), names.end());
    return names;
  }
  // A document of the pages, committed; the reader of its bytes.
  PdfReader Written(const std::vector<Bytes>& streams) {
    auto created = PdfPagesFile::Create(Path("pages.pdf"));
    EXPECT_TRUE(created) << created.error().number;
    // ASSERT needs a function returning void, so the failure is recorded with EXPECT and a reader
    // without objects goes back.
    if (!created) return PdfReader("");
    std::unique_ptr<PdfPagesFile> file = std::move(*created);
    // One content object serves all the pages, so EncodePdfPage has to replace what the previous
    // page left in it.
    PdfPageContent page;
    for (const Bytes& stream : streams) {
      EncodePdfPage(stream, page);
      EXPECT_TRUE(file->Add(page));
    }
    EXPECT_EQ(file->Pages(), static_cast<long>(streams.size()));
    EXPECT_TRUE(file->Commit());
    return PdfReader(FileText(Path("pages.pdf")));
  }

  // Members are initialised in the order of declaration, so scratch_ has to stay before folder_,
  // which asks it for the path.
  testing::ScratchFolder scratch_{"pages-pdf"};
  std::string folder_ = scratch_.Folder();
};

// ---- Tests ---------------------------------------------------------------------

TEST_F(PagesPdfFolder, EachPageReadsBackAsTheInterpretersDots) {
  // Ten feeds of 200/180 inch and one of 92/180: 8368 units down, 51 above the bottom.
  Bytes down;
  for (int i = 0; i < 10; ++i) Append(down, {27, 'J', 200});
  // From here 8-pin columns reach 70 units further down and 24-pin columns 92, both past the 51
  // left, so their last pins have to be dropped. The CR brings the head back to the margin.
  Append(down, {27, 'J', 92, 13});
  // Each stream becomes one page. A margin of 80 columns starts an image at 5760 units, so 60
  // columns of 8 units run past the right edge. Bytes 40, 41, 92, 13 and 10 as image data exercise
  // the string escapes that Tokens undoes.
  struct Case {
    const char* what;
    Bytes stream;
  } cases[] = {
      {"a screen printed as the dialogue does", ScreenLikeStream(1)},
      {"another screen", ScreenLikeStream(7)},
      {"24-pin densities 60, 120, 90, 180 and 360 dpi", Joined({Image(32, 5, {0xF0, 0x0F, 0x81}),
                                                                {13},
                                                                Image(33, 5, {0x81, 0x42, 0x24}),
                                                                {10},
                                                                Image(38, 7, {0xFF, 0xFF, 0xFF}),
                                                                Image(39, 9, {0x01, 0, 0x80}),
                                                                Image(40, 11, {0xAA, 0x55, 0x18})})},
      {"8-pin densities and ESC K, L, Y, Z", Joined({Image(0, 4, {0xFF}),
                                                     Image(1, 4, {0x81}),
                                                     Image(3, 4, {0x7E}),
                                                     {10},
                                                     Image(4, 3, {0xC3}),
                                                     Image(5, 3, {0x18}),
                                                     Image(6, 3, {0x99}),
                                                     Image(7, 3, {0xA5}),
                                                     {13, 27, 'K', 3, 0, 1, 2, 3},
                                                     {27, 'L', 2, 0, 0xFE, 0x7F},
                                                     {27, 'Y', 1, 0, 0x80},
                                                     {27, 'Z', 2, 0, 0x01, 0xFF}})},
      {"margins, feeds and line spacing", Joined({{27, 'l', 5, 27, '3', 30},
                                                  Image(39, 3, {0xFF, 0, 0xFF}),
                                                  {10, 27, 'J', 7},
                                                  Image(39, 2, {1, 1, 1}),
                                                  {27, 'j', 3, 13, 27, 'l', 0, 27, '+', 9, 10, 10},
                                                  Image(38, 2, {0x80, 0x80, 0x80}),
                                                  {27, 'A', 4, 10, 27, '0', 10},
                                                  Image(0, 2, {0x81})})},
      {"bytes that strings escape, and empty columns inside",
       Joined({{27, 'l', 1}, {27,   '*',  39,   9,    0,    '(',  ')',  '\\', '\r', '\n', 0, 0, 0, 0, '\\', '(',
                              0xFF, 0x0D, 0x0A, 0x5C, 0x28, 0x29, 0xFE, 0,    0,    0,    0, 0, 0, 0, 0,    0x01}})},
      {"long gaps of empty columns split a row",
       Joined({Image(39, 1, {0x80, 0, 0}), Image(39, 200, {0, 0, 0}), Image(39, 1, {0, 0x80, 1}),
               Image(39, 30, {0, 0, 0}), Image(39, 1, {0, 0, 2})})},
      {"columns past the right edge and pins below the bottom", Joined({{27, 'l', 80},
                                                                        Image(38, 60, {0xFF, 0x00, 0x81}),
                                                                        down,
                                                                        Image(0, 2, {0xFF}),
                                                                        Image(39, 2, {0xFF, 0xFF, 0xFF})})},
      {"only the first page of a stream with two", Joined({Image(39, 3, {1, 2, 3}), {12}, Image(39, 3, {0xFF, 0, 0})})},
      {"an empty page", {27, '@', 12}},
  };
  std::vector<Bytes> streams;
  for (const Case& c : cases) streams.push_back(c.stream);
  // The pages follow the order of the table, so kids[i] belongs to cases[i].
  const PdfReader pdf = Written(streams);
  const std::vector<long> kids = Kids(pdf.Object(2));
  ASSERT_EQ(kids.size(), std::size(cases));
  // The fonts are read once, through the first page, and used for all: a font name has to mean the
  // same on each page.
  const std::map<std::string, Font> fonts = ReadFonts(pdf, kids[0]);
  ASSERT_EQ(fonts.size(), 3u);  // the two pin pitches and the text
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::vector<EscpDot> expected = PrintedDots(cases[i].stream);
    EXPECT_EQ(PageDots(pdf, kids[i], fonts), expected) << cases[i].what;
    // All but the last case must print something; otherwise two empty lists would pass as equal.
    if (i + 1 < std::size(cases)) {
      EXPECT_FALSE(expected.empty()) << cases[i].what;
    }
  }
}

TEST(EncodePdfPage, PagesEncodedAtOnceOnManyThreadsAreThoseOfOneThread) {
  std::vector<Bytes> streams;
  for (unsigned seed = 0; seed < 8; ++seed) streams.push_back(ScreenLikeStream(seed));
  std::vector<std::vector<std::uint8_t>> alone;
  PdfPageContent page;
  for (const Bytes& stream : streams) {
    EncodePdfPage(stream, page);
    alone.push_back(page.deflated);
  }
  // Sized before the threads start, so each thread appends to its own element and no lock is
  // needed.
  std::vector<std::vector<std::vector<std::uint8_t>>> together(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < together.size(); ++t) {
    // t is copied, as the loop changes it while the threads run. The rest is shared by reference
    // and outlives them through the join below.
    threads.emplace_back([&, t] {
      PdfPageContent mine;  // reused from page to page, as the batch's jobs do
      // Three rounds let the reused object carry leftovers from one stream into the next; the last
      // round's output is compared.
      for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < streams.size(); ++i) {
          // Each thread starts at another stream, so different pages can be in work at the same
          // time. Thread 3 ends on (7 + 3) % 8, stream 2, and the comparison below uses the same
          // index.
          EncodePdfPage(streams[(i + t) % streams.size()], mine);
          if (round == 2) together[t].push_back(mine.deflated);
        }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < together.size(); ++t)
    for (std::size_t i = 0; i < streams.size(); ++i)
      EXPECT_EQ(together[t][i], alone[(i + t) % streams.size()]) << t << " " << i;
}

TEST(EscpColumns, GiveTheDotsWhereverTheStreamIsCut) {
  // Columns reported to a listener, drawn pin by pin, are the dots the page gets;
  // cut anywhere (a column split between two calls), the same columns come.
  const Bytes stream = Joined({{27, 'l', 2, 27, '3', 16},
                               Image(38, 4, {0xFF, 0x81, 0x10}),
                               {10, 27, '(', 'C', 2, 0, 9, 9},
                               Image(1, 3, {0x81}),
                               {13},
                               Image(40, 2, {0x01, 0x80, 0x42}),
                               {12}});
  struct Drawn : EscpColumnListener {
    std::vector<EscpDot> dots;
    int ejected = 0;
    void Columns(const EscpColumns& c) override {
      for (std::size_t i = 0; i < c.bytes.size(); ++i) {
        // Integer division gives the column, the remainder the byte within it. With 3 bytes per
        // column, byte 4 is column 1, row 1, so its bits are pins 8 to 15.
        const int x = c.x + static_cast<int>(i) / c.bytesPerColumn * c.step;
        const int row = static_cast<int>(i) % c.bytesPerColumn;
        for (int pin = 0; pin < 8; ++pin)
          if (c.bytes[i] & (0x80 >> pin)) dots.push_back({x, c.y + (row * 8 + pin) * c.pinPitch});
      }
    }
    void PageEjected() override { ++ejected; }
  };
  const std::vector<EscpDot> expected = PrintedDots(stream);
  // The bits set per column, 8 + 2 + 1, then 2, then 1 + 1 + 2, times the columns. No two dots
  // coincide, so Sorted drops none.
  ASSERT_EQ(expected.size(), 4u * 11 + 3 * 2 + 2 * 4);
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    Drawn drawn;
    EscpInterpreter paper;
    paper.ReportColumns(&drawn);
    paper.Feed(stream.data(), cut);
    paper.Feed(stream.data() + cut, stream.size() - cut);
    EXPECT_EQ(Sorted(drawn.dots), expected) << cut;
    EXPECT_EQ(drawn.ejected, 1) << cut;
    const std::vector<EscpPage> pages = paper.TakeEjected();
    ASSERT_EQ(pages.size(), 1u);
    // The form feed is the last byte, so streamEnd has to count the bytes of both calls. With a
    // listener set, the page keeps no dots of its own, as the next check demands.
    EXPECT_EQ(pages[0].streamEnd, stream.size()) << cut;
    EXPECT_TRUE(pages[0].dots.empty()) << cut;
  }
}

TEST_F(PagesPdfFolder, DocumentHoldsItsPagesInOrder) {
  // A count of 0 checks that a document without pages still has its catalog, an empty page tree
  // and a correct table.
  for (const int count : {0, 1, 3}) {
    std::vector<Bytes> streams;
    // Page k: one dot at x = 100 + 8k.
    for (int k = 0; k < count; ++k) {
      // 12 + k empty columns and then one with its top pin: x = 8 * (12 + k), thus 96, 104 and
      // 112.
      const auto columns = static_cast<std::uint8_t>(13 + k);
      streams.push_back(Joined({{27, '*', 38, columns, 0}, Bytes(3u * (columns - 1), 0), {0x80, 0, 0, 12}}));
    }
    const PdfReader pdf = Written(streams);
    const std::string tree = pdf.Object(2);
    EXPECT_NE(tree.find("/Type /Pages /Count " + std::to_string(count) + " "), std::string::npos) << count;
    const std::vector<long> kids = Kids(tree);
    ASSERT_EQ(kids.size(), static_cast<std::size_t>(count));
    EXPECT_TRUE(std::is_sorted(kids.begin(), kids.end()));
    EXPECT_NE(pdf.Object(1).find("/Type /Catalog /Pages 2 0 R"), std::string::npos) << count;
    for (int k = 0; k < count; ++k) {
      EXPECT_NE(
          pdf.Object(kids[static_cast<std::size_t>(k)]).find("/Type /Page /Parent 2 0 R /MediaBox [0 0 595.3 841.9]"),
          std::string::npos);
      // The fonts are read anew through each page, so every page's own /Resources reference is
      // followed.
      const auto fonts = ReadFonts(pdf, kids[static_cast<std::size_t>(k)]);
      EXPECT_EQ(PageDots(pdf, kids[static_cast<std::size_t>(k)], fonts), (std::vector<EscpDot>{{8 * (12 + k), 0}}))
          << k;
    }
    // Every object's cross-reference points at it, and the trailer names them all.
    for (long n = 1; n < pdf.Count(); ++n) EXPECT_FALSE(pdf.Object(n).empty()) << n;
    // rfind from position 0 matches at the start only. /Size counts the free entry 0 too, as Count
    // does.
    EXPECT_EQ(pdf.Trailer().rfind("trailer\n<< /Size " + std::to_string(pdf.Count()) + " /Root 1 0 R >>\n", 0), 0u);
    EXPECT_EQ(Names(), std::vector<std::string>{"pages.pdf"}) << "no temporary file is left";
  }
}

TEST_F(PagesPdfFolder, NothingTakesTheNameBeforeCommit) {
  const std::string path = Path("pages.pdf");
  // The temporary stream closes at the end of the statement, so the text is written out before
  // Create is called.
  std::ofstream(path) << "the earlier file";
  {
    // The inner block lets the file go out of scope uncommitted, so its destructor has run before
    // the checks that follow the block.
    auto created = PdfPagesFile::Create(path);
    ASSERT_TRUE(created);
    std::unique_ptr<PdfPagesFile> file = std::move(*created);
    PdfPageContent page;
    EncodePdfPage(ScreenLikeStream(3), page);
    ASSERT_TRUE(file->Add(page));
    EXPECT_EQ(FileText(path), "the earlier file");
    EXPECT_EQ(Names().size(), 1u) << "the pages are in a file without a name";
  }
  EXPECT_EQ(FileText(path), "the earlier file") << "dropped without Commit";
  EXPECT_EQ(Names(), std::vector<std::string>{"pages.pdf"});

  const auto missing = PdfPagesFile::Create(Path("missing/pages.pdf"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().number, ENOENT);
  // A path ending in a slash names a folder, not a file, and has to be refused with an error of
  // its own.
  const auto folder = PdfPagesFile::Create(folder_ + "/");
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().number, EISDIR);
}

TEST_F(PagesPdfFolder, AFailedWriteGivesItsErrorAndLeavesNothing) {
  // A file size limit makes a write fail half-way (as a full disk would) in a child.
  const std::string path = Path("pages.pdf");
  std::ofstream(path) << "the earlier file";
  const Bytes stream = ScreenLikeStream(5);
  // The size limit holds for a whole process, so the child takes it and the parent stays free to
  // run the checks and the other tests.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Without this the signal would kill the child at the limit; when it is ignored, the write
    // returns EFBIG instead.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{400 * 1024, 400 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    auto created = PdfPagesFile::Create(path);
    // _exit leaves without running the exit handlers or flushing the buffers copied from the
    // parent. 10 means no file could be created, 11 that the errors were not as expected.
    if (!created) _exit(10);
    std::unique_ptr<PdfPagesFile> file = std::move(*created);
    Outcome outcome;
    PdfPageContent page;
    EncodePdfPage(stream, page);
    // Counts the pages added before the limit stops them. More than 10 must have gone in, so that
    // the failure falls among the pages and not at the start.
    int added = 0;
    while ((outcome = file->Add(page))) ++added;
    // The first failing page's error stays, and Commit reports it too.
    const bool ok = outcome.error().number == EFBIG && added > 10 && file->Add(page).error().number == EFBIG &&
                    file->Commit().error().number == EFBIG;
    // _exit runs no destructors, so the file is dropped by hand to have its clean-up happen in the
    // child.
    file.reset();
    _exit(ok ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Tells a normal exit from death by a signal, for which WEXITSTATUS has no meaning.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"pages.pdf"});
  EXPECT_EQ(FileText(path), "the earlier file");
}

// Inked pixels of a grey PGM (darker than mid-grey), row by row.
std::vector<bool> PgmInk(const std::string& pgm, int& width, int& height) {
  std::istringstream in(pgm);
  std::string magic;
  int maximum = 0;
  in >> magic >> width >> height >> maximum;
  // One whitespace byte ends the header. Skipping more would eat pixels, whose values can be those
  // of a space or line feed.
  in.get();
  const std::string pixels = pgm.substr(static_cast<std::size_t>(in.tellg()));
  if (magic != "P5" || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return {};
  std::vector<bool> ink(pixels.size());
  // Without the cast, values from 128 up would be negative where char is signed, and white would
  // count as ink.
  for (std::size_t i = 0; i < pixels.size(); ++i) ink[i] = static_cast<std::uint8_t>(pixels[i]) < 128;
  return ink;
}

// The raster picture's inked pixels (index 0 of its 1-bit rows).
std::vector<bool> RasterInk(const PageRaster& raster) {
  const std::string rows = Inflate(std::string(raster.deflatedRows.begin(), raster.deflatedRows.end()));
  // Each row has a leading filter byte, then the bits rounded up to bytes: 2977 pixels take 373,
  // so the stride is 374. The filter byte is passed over and the bits are read as stored, the
  // leftmost pixel in the highest.
  const std::size_t stride = 1 + (static_cast<std::size_t>(raster.width) + 7) / 8;
  std::vector<bool> ink(static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(raster.height); ++y)
    for (std::size_t x = 0; x < static_cast<std::size_t>(raster.width); ++x)
      ink[y * static_cast<std::size_t>(raster.width) + x] =
          (static_cast<std::uint8_t>(rows[y * stride + 1 + x / 8]) & (0x80 >> (x % 8))) == 0;
  return ink;
}

TEST_F(PagesPdfFolder, AViewerDrawsThePageAsTheRasterDoes) {
  // A real PDF renderer at the raster's resolution, its smoothed pixels taken as ink from mid-grey.
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is not installed";
  const Bytes stream = ScreenLikeStream(11);
  Written({stream});
  const std::string pgm = Path("drawn");
  // -singlefile leaves out the page number, so the output is drawn.pgm. The quotes keep a path
  // with spaces in one piece.
  const std::string command = "pdftoppm -r 360 -gray -singlefile '" + Path("pages.pdf") + "' '" + pgm + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  int width = 0, height = 0;
  const std::vector<bool> drawn = PgmInk(FileText(pgm + ".pgm"), width, height);
  EscpInterpreter paper;
  paper.Feed(stream);
  const PageRaster raster = RasterisePage(paper.TakeEjected().at(0), 360);
  const std::vector<bool> expected = RasterInk(raster);
  ASSERT_EQ(width, raster.width);
  ASSERT_EQ(height, raster.height);
  // The loop below indexes both lists by the same i, so their sizes have to agree first. PgmInk's
  // empty list for an unexpected format is also caught here.
  ASSERT_EQ(drawn.size(), expected.size());
  long drawnInk = 0, expectedInk = 0, differing = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    drawnInk += drawn[i];
    expectedInk += expected[i];
    differing += drawn[i] != expected[i];
  }
  std::printf("inked pixels: viewer %ld, raster %ld, differing %ld\n", drawnInk, expectedInk, differing);
  // This bound keeps two nearly blank pictures from passing. The next compares totals: at 200000
  // expected pixels the viewer may be 2000 off. The count of differing pixels is printed and not
  // tested.
  EXPECT_GT(expectedInk, 100000);
  EXPECT_NEAR(static_cast<double>(drawnInk), static_cast<double>(expectedInk), 0.01 * static_cast<double>(expectedInk));
  std::filesystem::create_directories(PAYCALC_BINARY_DIR "/test-shots");
  // Copied out because the scratch folder goes away after the test; overwriting lets a second run
  // replace the first.
  std::filesystem::copy_file(pgm + ".pgm", PAYCALC_BINARY_DIR "/test-shots/pages_pdf_viewer.pgm",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(PAYCALC_BINARY_DIR "/test-shots/pages_pdf_raster.png", std::ios::binary) << [&] {
    const std::vector<std::uint8_t> png = EncodePagePng(raster);
    return std::string(png.begin(), png.end());
  }();
}

// A text extractor gives a page's text layer and nothing of its dots: the pin fonts'
// glyphs stand for no text, whatever their names would suggest to a reader.
TEST_F(PagesPdfFolder, TextExtractionGivesOnlyTheTextLayer) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  // The same codes are passed to Create and, through advancing, to EncodePdfPage, so document and
  // page agree on them.
  const PdfTextCodes codes = PdfTextCodes::Ascii();
  const std::vector<std::string> lines = {"Anna Lee", "6980 2556.00"};
  std::vector<PdfTextGlyph> text;
  for (std::size_t line = 0; line < lines.size(); ++line)
    for (std::size_t i = 0; i < lines[line].size(); ++i)
      text.push_back({1440 + 64 * static_cast<int>(i), 1440 + 512 * static_cast<int>(line),
                      static_cast<std::uint8_t>(lines[line][i])});
  auto created = PdfPagesFile::Create(Path("pages.pdf"), codes);
  ASSERT_TRUE(created) << created.error().number;
  std::unique_ptr<PdfPagesFile> file = std::move(*created);
  PdfPageContent page;
  // A page of dots with the text over them, and a page of dots alone.
  EncodePdfPage(ScreenLikeStream(3), text, codes.advancing, {}, page);
  ASSERT_TRUE(file->Add(page));
  EncodePdfPage(ScreenLikeStream(5), page);
  ASSERT_TRUE(file->Add(page));
  ASSERT_TRUE(file->Commit());

  const std::string command = "pdftotext '" + Path("pages.pdf") + "' '" + Path("pages.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Each page's lines (a form feed ends a page), empty ones left out.
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  for (const char c : FileText(Path("pages.txt"))) {
    // A form feed ends the line as well as the page. With one after each page, two pages leave a
    // third, empty entry, hence the check for at least two.
    if (c == '\n' || c == '\f') {
      if (!line.empty()) pages.back().push_back(line);
      line.clear();
      if (c == '\f') pages.emplace_back();
    } else {
      line += c;
    }
  }
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[0], lines);
  EXPECT_EQ(pages[1], std::vector<std::string>{}) << "a page of dots alone has no text";
}

}  // namespace
}  // namespace paycalc
