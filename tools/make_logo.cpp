// Makes LOGO.PIC, the start-up picture file, from its text picture:
//
//   make_logo assets/logo.txt OUT.PIC [MORE.PIC ...]
//
// The picture must be 360 x 200 pixels (45 x 25 cells); it is stored as captured at
// (144, 160), where start-up draws it, so its header names cell columns 18 to 62 and
// pixel rows 160 to 359. Each output gets the same 9008 bytes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "picture_encode/picture_encode.h"
#include "widgets/picture.h"

namespace {

constexpr int LogoWidth = 360;
constexpr int LogoHeight = 200;
constexpr int LogoX = 144;
constexpr int LogoY = 160;

bool WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string partial = name + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  // Replace in one step, so a reader never sees half a picture.
  return std::rename(partial.c_str(), name.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_logo PICTURE.txt OUT.PIC [MORE.PIC ...]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make_logo: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();

  std::string error;
  const std::optional<paycalc::BitImage> image = paycalc::ParseTextPicture(text.str(), error);
  if (!image) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  if (image->width != LogoWidth || image->height != LogoHeight) {
    std::cerr << argv[1] << ": the picture is " << image->width << " x " << image->height << " pixels, it must be "
              << LogoWidth << " x " << LogoHeight << "\n";
    return 1;
  }
  const std::vector<std::uint8_t> bytes = paycalc::EncodePicture(*image, LogoX, LogoY);
  if (bytes.size() != paycalc::LogoFileSize) {
    std::cerr << "make_logo: made " << bytes.size() << " bytes instead of " << paycalc::LogoFileSize << "\n";
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    if (!WriteFile(argv[i], bytes)) {
      std::cerr << "make_logo: cannot write " << argv[i] << "\n";
      return 1;
    }
  }
  return 0;
}
