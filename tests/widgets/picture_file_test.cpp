// The picture file: where and how its cells are drawn, what the header's odd values
// do, the length check of LOGO.PIC, and files that hold less than they announce.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/display.h"
#include "picture_encode/picture_encode.h"
#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "widgets/picture.h"

namespace paycalc {
namespace {

// A cell whose rows are all different, so a flipped or shifted cell shows.
const std::vector<std::uint8_t> TellingCell = {0x80, 0x40, 0x20, 0x10, 0x0F, 0x03, 0x01, 0xFF};
constexpr int LitBitsPerCell = 19;

std::vector<std::uint8_t> Repeat(const std::vector<std::uint8_t>& cell, int times) {
  std::vector<std::uint8_t> cells;
  for (int i = 0; i < times; ++i) cells.insert(cells.end(), cell.begin(), cell.end());
  return cells;
}

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(HeadlessOptions{}); }
  void TearDown() override { InstallHost(nullptr); }

  void Start(HeadlessOptions options) {
    host = std::make_unique<HeadlessHost>(options);
    InstallHost(host.get());
    InitDisplay();
  }

  // Screen pixels of the square (x, y)-(x+7, y+7) as an 8-byte pattern of the
  // pixels that are `colour`.
  std::vector<std::uint8_t> CellAt(int x, int y, std::uint8_t colour) {
    std::vector<std::uint8_t> rows;
    for (int row = 0; row < 8; ++row) {
      std::uint8_t bits = 0;
      for (int column = 0; column < 8; ++column) {
        if (Screen().GetPixel(x + column, y + row) == colour) bits |= static_cast<std::uint8_t>(0x80 >> column);
      }
      rows.push_back(bits);
    }
    return rows;
  }

  int CountPixels(std::uint8_t colour) {
    int count = 0;
    for (std::uint8_t pixel : Screen().Pixels()) count += pixel == colour;
    return count;
  }

  // The exit code DrawPicture ends with, or -1 when it returns.
  int DrawEndCode(int x, int y, std::uint8_t colour) {
    try {
      DrawPicture(x, y, "TEST.PIC", colour);
    } catch (const ProgramEnd& end) {
      return end.code;
    }
    return -1;
  }

  std::unique_ptr<HeadlessHost> host;
};

TEST_F(PictureTest, CellsAreDrawnBitByBitFromTheAlignedCorner) {
  // Two columns by two rows; each cell a different shift of the telling cell.
  std::vector<std::uint8_t> cells = Repeat(TellingCell, 4);
  cells[8] = 0xAA;   // second cell, top row
  cells[31] = 0x55;  // fourth cell, bottom row
  host->AddFile("TEST.PIC", PictureFileBytes({3, 40, 4, 55}, cells));
  // Everything the 0 bits cover must become colour 0 again.
  Screen().SetSolidFill(9);
  Screen().Bar(0, 0, 639, 479);

  EXPECT_EQ(DrawEndCode(145, 165, 14), -1);
  std::vector<std::uint8_t> second = TellingCell;
  second[0] = 0xAA;
  std::vector<std::uint8_t> fourth = TellingCell;
  fourth[7] = 0x55;
  EXPECT_EQ(CellAt(144, 160, 14), TellingCell);
  EXPECT_EQ(CellAt(152, 160, 14), second);
  EXPECT_EQ(CellAt(144, 168, 14), TellingCell);
  EXPECT_EQ(CellAt(152, 168, 14), fourth);
  // The 0 bits are colour 0, and nothing outside the four cells changed.
  EXPECT_EQ(CountPixels(14) + CountPixels(0), 4 * 64);
  EXPECT_EQ(Screen().GetPixel(143, 160), 9);
  EXPECT_EQ(Screen().GetPixel(160, 160), 9);
  EXPECT_EQ(Screen().GetPixel(144, 176), 9);
  // The last cell's pattern and colour stay current.
  EXPECT_FALSE(Screen().FillIsSolid());
  EXPECT_EQ(Screen().FillColour(), 14);
  EXPECT_EQ(Screen().Pattern()[7], 0x55);
}

TEST_F(PictureTest, PositionsAreMadeMultiplesOfEight) {
  struct Case {
    int x, y, cellX, cellY;
  } const cases[] = {
      {145, 165, 144, 160}, {144, 160, 144, 160}, {151, 167, 144, 160}, {0, 7, 0, 0}, {-3, -5, 0, 0}, {-11, 9, -8, 8},
  };
  host->AddFile("TEST.PIC", PictureFileBytes({0, 0, 1, 0}, Repeat(TellingCell, 2)));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    Screen().SetSolidFill(0);
    Screen().Bar(0, 0, 639, 479);
    EXPECT_EQ(DrawEndCode(c.x, c.y, 14), -1);
    // The second cell is always on screen.
    EXPECT_EQ(CellAt(c.cellX + 8, c.cellY, 14), TellingCell);
  }
}

TEST_F(PictureTest, RowsComeFromThePixelRowsOfTheHeader) {
  struct Case {
    const char* name;
    PictureHeader header;
    int rowsDrawn;
  } const cases[] = {
      {"one pixel row", {0, 100, 0, 100}, 1},          {"eight pixel rows", {0, 100, 0, 107}, 1},
      {"nine pixel rows", {0, 100, 0, 108}, 2},        {"bottom above top", {0, 100, 0, 50}, 1},
      {"25 rows as LOGO.PIC", {18, 160, 18, 359}, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PictureRows(c.header), c.rowsDrawn);
    Start(HeadlessOptions{});
    host->AddFile("TEST.PIC", PictureFileBytes(c.header, Repeat(TellingCell, c.rowsDrawn)));
    EXPECT_EQ(DrawEndCode(0, 0, 14), -1);
    EXPECT_EQ(CountPixels(14), c.rowsDrawn * LitBitsPerCell);
    EXPECT_EQ(CellAt(0, 8 * (c.rowsDrawn - 1), 14), TellingCell);
  }
}

TEST_F(PictureTest, NoColumnsDrawNothingAndReadNoCells) {
  // A header alone: columns 5 to 4, many rows. It must neither draw nor stop.
  host->AddFile("TEST.PIC", PictureFileBytes({5, 0, 4, 400}, {}));
  EXPECT_EQ(PictureColumns({5, 0, 4, 400}), 0);
  EXPECT_EQ(DrawEndCode(0, 0, 14), -1);
  EXPECT_EQ(CountPixels(14), 0);
}

TEST_F(PictureTest, MonochromeDrawsInTheLitColour) {
  HeadlessOptions mono;
  mono.mono = true;
  Start(mono);
  host->AddFile("TEST.PIC", PictureFileBytes({0, 0, 0, 0}, TellingCell));
  EXPECT_EQ(DrawEndCode(8, 8, 14), -1);
  EXPECT_EQ(CellAt(8, 8, 1), TellingCell);
  EXPECT_EQ(CountPixels(14), 0);
}

TEST_F(PictureTest, FileHoldingFewerCellsThanAnnouncedEndsWithAnIoError) {
  // 3 x 2 cells announced, 4 and a half held: the four whole cells are drawn.
  std::vector<std::uint8_t> cells = Repeat(TellingCell, 4);
  cells.insert(cells.end(), {0xFF, 0xFF, 0xFF, 0xFF});
  host->AddFile("TEST.PIC", PictureFileBytes({0, 0, 2, 15}, cells));
  EXPECT_EQ(DrawEndCode(0, 0, 14), EIO);
  EXPECT_EQ(CellAt(0, 0, 14), TellingCell);
  EXPECT_EQ(CellAt(0, 8, 14), TellingCell);
  EXPECT_EQ(CellAt(8, 8, 14), std::vector<std::uint8_t>(8, 0));
  EXPECT_EQ(CountPixels(14), 4 * LitBitsPerCell);
}

TEST_F(PictureTest, FilesTooShortForAHeaderOrMissingEndTheProgram) {
  host->AddFile("TEST.PIC", {0x01, 0x00, 0x02});
  EXPECT_EQ(DrawEndCode(0, 0, 14), EIO);
  Start(HeadlessOptions{.fileDir = "/nonexistent-folder"});
  EXPECT_EQ(DrawEndCode(0, 0, 14), ENOENT);
}

TEST_F(PictureTest, HugeHeadersEndWithoutReadingPastTheFile) {
  const PictureHeader headers[] = {
      {-32768, -32768, 32767, 32767},
      {32767, 0, -32768, 32767},  // no columns, 4096 rows
      {0, 32767, 32767, -32768},
  };
  for (const PictureHeader& header : headers) {
    host->AddFile("TEST.PIC", PictureFileBytes(header, Repeat(TellingCell, 3)));
    const int code = DrawEndCode(0, 0, 14);
    EXPECT_TRUE(code == -1 || code == EIO) << code;
    Start(HeadlessOptions{});
  }
}

TEST_F(PictureTest, LogoFileMustBeExactly9008Bytes) {
  struct Case {
    std::size_t size;
    int status;
  } const cases[] = {
      {9008, LogoFileFine}, {9007, LogoFileWrongLength}, {9009, LogoFileWrongLength}, {0, LogoFileWrongLength}};
  for (const Case& c : cases) {
    Start(HeadlessOptions{});
    host->AddFile(LogoFileName, std::vector<std::uint8_t>(c.size, 0));
    EXPECT_EQ(CheckLogoFile(), c.status) << c.size;
  }
}

TEST_F(PictureTest, MissingLogoFileStopsWithTheSystemsErrorNumber) {
  Start(HeadlessOptions{.fileDir = "/nonexistent-folder"});
  try {
    CheckLogoFile();
    ADD_FAILURE() << "CheckLogoFile returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 2);
  }
}

// LOGO.PIC as something other than a plain file of the right length, on disk: the
// check reads nothing, never waits, and calls each of them damaged.
TEST_F(PictureTest, LogoThatIsNoPlainFileOfTheRightLengthIsDamaged) {
  const std::string dir = ::testing::TempDir() + "/paycalc-logo-kinds";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Start(HeadlessOptions{.fileDir = dir});
  const std::string logo = dir + "/" + LogoFileName;
  const auto sized = [&](std::uintmax_t size) {
    std::filesystem::remove(logo);
    std::ofstream(logo, std::ios::binary).close();
    std::filesystem::resize_file(logo, size);  // sparse: no disk and no time
  };
  const auto linked = [&](const char* target) {
    std::filesystem::remove(logo);
    std::filesystem::create_symlink(target, logo);
  };
  sized(LogoFileSize);
  EXPECT_EQ(CheckLogoFile(), LogoFileFine);
  sized(3ULL << 30);
  EXPECT_EQ(CheckLogoFile(), LogoFileWrongLength);
  for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
    linked(device);
    EXPECT_EQ(CheckLogoFile(), LogoFileWrongLength) << device;
  }
  std::filesystem::remove(logo);
  ASSERT_EQ(::mkfifo(logo.c_str(), 0600), 0);
  EXPECT_EQ(CheckLogoFile(), LogoFileWrongLength);
  std::filesystem::remove_all(dir);
}

// Checked at 9008 bytes, cut short before it is drawn: the stop says what happened
// and nothing of the picture is drawn.
TEST_F(PictureTest, LogoThatShrinksAfterTheCheckStopsSayingSo) {
  const std::string dir = ::testing::TempDir() + "/paycalc-logo-shrinks";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Start(HeadlessOptions{.fileDir = dir});
  const std::string logo = dir + "/" + LogoFileName;
  std::vector<std::uint8_t> bytes = PictureFileBytes({18, 160, 62, 359}, Repeat(TellingCell, 1125));
  std::ofstream(logo, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 9008);
  ASSERT_EQ(CheckLogoFile(), LogoFileFine);
  std::filesystem::resize_file(logo, 4000);
  ::testing::internal::CaptureStderr();
  int code = -1;
  try {
    DrawLogo();
  } catch (const ProgramEnd& end) {
    code = end.code;
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, EIO);
  EXPECT_NE(said.find("LOGO.PIC: now 4000 bytes long, 9008 when it was checked"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(CountPixels(14), 0);
  std::filesystem::remove_all(dir);
}

// The picture made from assets/logo.txt: the right size and header, and drawn by
// DrawLogo exactly where start-up's panel expects it.
TEST_F(PictureTest, LogoFromItsTextPictureFitsTheStartUpPanel) {
  std::ifstream in(std::string(PAYCALC_SOURCE_DIR) + "/assets/logo.txt");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const std::optional<BitImage> image = ParseTextPicture(text.str(), error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width, 360);
  ASSERT_EQ(image->height, 200);
  const std::vector<std::uint8_t> bytes = EncodePicture(*image, 144, 160);
  ASSERT_EQ(bytes.size(), LogoFileSize);
  EXPECT_EQ(ReadPictureHeader(bytes), (PictureHeader{18, 160, 62, 359}));

  host->AddFile(LogoFileName, bytes);
  EXPECT_EQ(CheckLogoFile(), LogoFileFine);
  DrawLogo();
  int lit = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= 144 && x < 504 && y >= 160 && y < 360;
      const bool expected = inside && image->At(x - 144, y - 160);
      ASSERT_EQ(Screen().GetPixel(x, y), expected ? 14 : 0) << x << ", " << y;
      lit += expected;
    }
  }
  // A picture, not an empty or a full field.
  EXPECT_GT(lit, 360 * 200 / 10);
  EXPECT_LT(lit, 360 * 200 * 6 / 10);
}

TEST(TextPicture, RejectsWhatIsNotAPicture) {
  struct Case {
    const char* text;
    const char* errorPart;
  } const cases[] = {
      {"", "no pixel rows"},
      {"; only a comment\n", "no pixel rows"},
      {"##..\n#.\n", "line 2"},
      {"##..\n#x..\n", "'x'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseTextPicture(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
}

TEST(TextPicture, EncodesCellsRowAfterRowWithBit7Leftmost) {
  std::string text = "; two cells side by side, sixteen rows\r\n";
  for (int row = 0; row < 16; ++row) {
    std::string line(16, '.');
    line[static_cast<std::size_t>(row % 16)] = '#';
    text += line + "\n";
  }
  std::string error;
  const std::optional<BitImage> image = ParseTextPicture(text, error);
  ASSERT_TRUE(image) << error;
  const std::vector<std::uint8_t> bytes = EncodePicture(*image, 16, 40);
  ASSERT_EQ(bytes.size(), 8u + 4 * 8);
  EXPECT_EQ(ReadPictureHeader(bytes), (PictureHeader{2, 40, 3, 55}));
  // Cell (0,0) holds the diagonal's first half, cell (1,0) nothing, cell (0,1)
  // nothing, cell (1,1) the second half.
  const std::vector<std::uint8_t> diagonal = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 8, bytes.begin() + 16), diagonal);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 16, bytes.begin() + 32), std::vector<std::uint8_t>(16, 0));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 32, bytes.end()), diagonal);
}

}  // namespace
}  // namespace paycalc
