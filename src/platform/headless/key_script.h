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

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/keys.h"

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

// Parses a script; throws KeyScriptError naming the line and column of a fault.
std::vector<ScriptItem> ParseKeyScript(const std::string& text);

}  // namespace paycalc
