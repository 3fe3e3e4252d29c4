// Random key scripts: the parser either refuses a script with a line and column
// inside it, or gives items that a headless host can type to the end.
#include "platform/headless/key_script.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<paycalc::ScriptItem> items;
  try {
    items = paycalc::ParseKeyScript(text);
  } catch (const paycalc::KeyScriptError& error) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    if (error.line < 1 || error.line > lines || error.column < 1) std::abort();
    return 0;
  }
  paycalc::HeadlessHost host;
  host.QueueItems(items);
  paycalc::InstallHost(&host);
  try {
    for (;;) paycalc::ReadKeyByte();
  } catch (const paycalc::ProgramEnd& end) {
    if (end.code != 0) std::abort();
  }
  paycalc::InstallHost(nullptr);
  return 0;
}
