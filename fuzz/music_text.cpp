// Plays arbitrary music-macro texts: nothing may crash, divide by zero or read
// outside the note table, and every wait and tone must be sane.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "sound/music.h"

using namespace paycalc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HeadlessHost host;
  InstallHost(&host);
  MusicBase() = 7000;
  BuildNoteTable();
  // Two texts in a row, split at the first newline, so that state carried from one
  // text into the next is covered too.
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  try {
    PlayMusic(input.substr(0, split));
    if (split != std::string::npos) PlayMusic(input.substr(split + 1));
  } catch (const ProgramEnd&) {
  }
  for (const ToneRecord& tone : host.Tones()) {
    if (tone.hz < 28 || tone.hz > 6645 || tone.ms < 0) std::abort();
  }
  InstallHost(nullptr);
  return 0;
}
