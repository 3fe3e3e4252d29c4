#include "sound/start_tune.h"

#include <algorithm>

#include "platform/platform.h"
#include "sound/music.h"

namespace paycalc {

namespace {

constexpr std::int16_t StartTuneBase = 7000;
constexpr int LargestTuneArgument = 6;

// True when a key stopped the phrase; the key is then taken away.
bool StoppedByKey() {
  if (!KeyWaiting()) return false;
  WaitKey();
  return true;
}

}  // namespace

void PlayStartTune(int /*count*/) {
  MusicBase() = StartTuneBase;
  BuildNoteTable();
  PlayMusic("T180");
  PlayMusic(StartTunePhraseA);
  if (StoppedByKey()) return;
  PlayMusic(StartTunePhraseB);
  if (StoppedByKey()) return;
  PlayMusic(StartTunePhraseA);
  if (StoppedByKey()) return;
  PlayMusic(StartTunePhraseC);
}

int StartTuneCount(const char* firstArgument) {
  if (firstArgument == nullptr) return 1;
  std::string_view text = firstArgument;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 1;
  // Whole digits only; the value saturates, so a long number is simply large.
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 1;
    value = std::min(value * 10 + (c - '0'), 1000);
  }
  if (negative) value = 0;
  return 1 + std::min(value, LargestTuneArgument);
}

}  // namespace paycalc
