// prn_render: turns a printer stream (.prn) of the 24-pin ESC/P commands the
// system sends into pictures of its pages, PREFIX-NNN.pdf and PREFIX-NNN.png, the
// same as the built-in page printer makes. A page still in the printer at the end
// of the stream is ejected too.
//
//   prn_render [--dpi N] FILE.prn [PREFIX]   (PREFIX defaults to FILE without .prn;
//                                             the PNG has 360 dots per inch unless told)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/posix_files.h"
#include "platform/printer/page_files.h"
#include "print/escp_page.h"
#include "print/escp_render.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: prn_render [--dpi N] FILE.prn [PREFIX]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf(
        "usage: prn_render [--dpi N] FILE.prn [PREFIX]\n"
        "\n"
        "Turns a printer stream of the calculator's 24-pin ESC/P commands into pictures of\n"
        "its pages, PREFIX-NNN.pdf and PREFIX-NNN.png, as the built-in page printer makes\n"
        "them. PREFIX defaults to FILE without .prn; the PNG has %d dots per inch unless\n"
        "--dpi N (10 to 1440) says otherwise.\n",
        paycalc::DefaultPngDpi);
    return 0;
  }
  int dpi = paycalc::DefaultPngDpi;
  if (argc >= 3 && std::string(argv[1]) == "--dpi") {
    dpi = std::atoi(argv[2]);
    if (dpi < 10 || dpi > 1440) return Usage();
    argc -= 2;
    argv += 2;
  }
  if (argc < 2 || argc > 3) return Usage();
  const std::string input = argv[1];
  std::string prefix = argc == 3 ? argv[2] : input;
  if (argc == 2 && prefix.size() > 4 && prefix.compare(prefix.size() - 4, 4, ".prn") == 0)
    prefix.resize(prefix.size() - 4);

  const paycalc::FileData file = paycalc::ReadFileFromDisk(input);
  if (file.error != 0) {
    std::fprintf(stderr, "prn_render: cannot read %s\n", input.c_str());
    return 1;
  }
  paycalc::EscpInterpreter paper;
  paper.Feed(file.bytes);
  if (!paper.Current().dots.empty()) paper.Eject();
  for (const paycalc::EscpPage& page : paper.TakeEjected()) {
    const paycalc::PageFilesResult kept = paycalc::WritePageFiles(prefix, page, {}, false, dpi);
    if (kept.error != 0) {
      std::fprintf(stderr, "prn_render: cannot write %s-NNN.pdf/png (error %d)\n", prefix.c_str(), kept.error);
      return 1;
    }
    std::printf("%s.pdf %s.png (%zu dots)\n", kept.base.c_str(), kept.base.c_str(), page.dots.size());
  }
  return 0;
}
