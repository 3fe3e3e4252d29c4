// Key scripts: what a headless run types.
//
//   plain characters   type their US-keyboard key ("0", "d", "Q", "!")
//   {Enter} {Esc} {Space} {Backspace} {Tab} {F1}..{F10} {Left} {Right} {Up} {Down}
//   {Ctrl-A}..{Ctrl-Z} {Alt-A}..{Alt-Z} {KP0}..{KP9} (NumLock on)
//   {wait N}           lets N ms pass before the next key
//   {snap NAME}        writes the screen as it is then
//   {burst} ... {end}  the keys between are already waiting together
//   {close}            the user closes the window: the run ends as the exit question's
//                      Esc would, when the program next looks at the keyboard
//   {{ and }}          type a brace
//   line breaks are ignored ({Enter} types Enter), so a script can span lines
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "keys/keys.h"

namespace paycalc {

struct ScriptItem {
  enum class Kind { Key, Wait, Snap, BurstBegin, BurstEnd, Close } kind = Kind::Key;
  KeyStroke key{};
  int waitMs = 0;
  std::string name;
  friend bool operator==(const ScriptItem&, const ScriptItem&) = default;
};

class KeyScriptError : public std::runtime_error {
 public:
  KeyScriptError(int line, int column, const std::string& message);
  int line;
  int column;
};

// A script item that types one key.
ScriptItem KeyItem(KeyStroke key);

// The most of a key script file that is read; a longer one is refused.
inline constexpr std::size_t KeyScriptLimit = 8 << 20;

// Reads a script item by item, in one pass over its text, so that a long script is
// never held as items: each Next gives the following item, or false at the end.
// Throws KeyScriptError naming the line and column of a fault.
class KeyScriptReader {
 public:
  explicit KeyScriptReader(std::string text);
  bool Next(ScriptItem& item);
  // Line and column where the item Next gave last began.
  std::pair<int, int> ItemStart() const { return {itemLine_, itemColumn_}; }

 private:
  std::string text_;
  std::size_t i_ = 0;
  int line_ = 1, column_ = 1;
  int itemLine_ = 1, itemColumn_ = 1;
  bool inBurst_ = false;
  int burstLine_ = 0, burstColumn_ = 0;
};

// Reads the whole script and throws KeyScriptError at its first fault, or at the
// {wait N} that makes the waits add up to more than waitLimitMs.
void CheckKeyScript(const std::string& text, std::int64_t waitLimitMs);

// Parses a script; throws KeyScriptError naming the line and column of a fault.
std::vector<ScriptItem> ParseKeyScript(const std::string& text);

}  // namespace paycalc
