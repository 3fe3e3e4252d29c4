/*
 * Keeps the keystroke queue and, beside it, one scan byte still to be read; Pop leaves that byte
 * alone, while Clear drops both.
 */
#include "platform/host.h"

namespace paycalc {

KeyStroke KeyBuffer::Pop() {
  const KeyStroke key = keys_.front();
  keys_.pop_front();
  return key;
}

std::uint8_t KeyBuffer::TakePendingScan() {
  pendingScan_ = false;
  return scan_;
}

void KeyBuffer::SetPendingScan(std::uint8_t scan) {
  pendingScan_ = true;
  scan_ = scan;
}

void KeyBuffer::Clear() {
  keys_.clear();
  pendingScan_ = false;
}

void Host::EnterGraphics(int width, int height) { screen_.Reset(width, height); }

}  // namespace paycalc
