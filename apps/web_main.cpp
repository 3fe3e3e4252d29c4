// One program of the three in a web page: the edition is fixed when it is built;
// the page starts it on the user's first click or key (web_host.js).
#include <cstring>

#include "common/edition.h"
#include "platform/platform.h"
#include "platform/web/web_host.h"
#include "platform/web/web_page.h"
#include "platform/web/web_page_printer.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  using namespace paycalc;
  SetEdition(PAYCALC_EDITION);
  WebOptions options;
  for (int i = 1; i < argc; ++i) options.mono = options.mono || std::strcmp(argv[i], "--mono") == 0;
  WebHost host(options);
  WebPagePrinter printer;
  host.SetPrinter(&printer);
  InstallHost(&host);
  int code = 0;
  try {
    code = RunProgram("");
  } catch (const ProgramEnd& end) {
    code = end.code;
  }
  InstallHost(nullptr);
  paycalc_web_ended(code);
  return code;
}
