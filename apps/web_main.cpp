// One program of the three in a web page: the edition is fixed when it is built;
// the page starts it on the user's first click or key (web_host.js).
#include <cstring>
#include <string>

#include "common/edition.h"
#include "editor/key_layout.h"
#include "font/unicode_text.h"
#include "platform/platform.h"
#include "platform/web/web_host.h"
#include "platform/web/web_page.h"
#include "platform/web/web_page_printer.h"
#include "shell/program.h"

namespace {

using namespace paycalc;

// What each typed character gives in the program's own layout, for the legends of
// the page's on-screen keyboard.
std::string LayoutLegends() {
  std::string lines;
  for (int typed = 33; typed <= 126; ++typed) {
    const std::uint8_t code = TranslateKey(static_cast<std::uint8_t>(typed));
    AppendCodesAsUnicode(lines, {&code, 1});
    lines += '\n';
  }
  return lines;
}

// The Alt+letter keys that give an extra glyph in a free-text field's plain layout.
bool AltKeyRead(std::uint8_t scan) { return AltLetterCode(scan).has_value(); }

}  // namespace

int main(int argc, char** argv) {
  SetEdition(PAYCALC_EDITION);
  WebOptions options;
  for (int i = 1; i < argc; ++i) options.mono = options.mono || std::strcmp(argv[i], "--mono") == 0;
  WebHost host(options);
  WebPagePrinter printer;
  host.SetPrinter(&printer);
  host.SetAltKeyRead(AltKeyRead);
  paycalc_web_legends(LayoutLegends().c_str());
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
