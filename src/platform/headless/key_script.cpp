/*
 * Turns key script text into the list of items a headless run plays back. ParseKeyScript walks the
 * text once: a plain character becomes a key through KeyForChar, and a braced word becomes a wait,
 * snap, burst mark, close or named key. Key strokes are built by TranslatePhysical from a physical
 * key and its modifiers. Line and column are tracked along the way, so the first mistake throws a
 * KeyScriptError with its position and no partial list is returned.
 */
#include "platform/headless/key_script.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace paycalc {

// The position goes into the message and also into line and column, so a handler need not parse
// the text.
KeyScriptError::KeyScriptError(int lineNumber, int columnNumber, const std::string& message)
    : std::runtime_error("line " + std::to_string(lineNumber) + ", column " + std::to_string(columnNumber) + ": " +
                         message),
      line(lineNumber),
      column(columnNumber) {}

namespace {

std::optional<KeyStroke> Stroke(PhysKey key, Modifiers mods = {}) { return TranslatePhysical(key, mods); }

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not part of the number, so the end check
  // refuses "12x". Empty text and values too large for int come back as errors.
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// Names must match exactly, including case; an empty result makes the parser report an unknown
// key.
std::optional<KeyStroke> NamedKey(std::string_view name) {
  struct Named {
    std::string_view name;
    PhysKey key;
  };
  static constexpr Named Plain[] = {
      {"Enter", PhysKey::Enter},         {"Esc", PhysKey::Esc},        {"Space", PhysKey::Space},
      {"Backspace", PhysKey::Backspace}, {"Tab", PhysKey::Tab},        {"Left", PhysKey::Left},
      {"Right", PhysKey::Right},         {"Up", PhysKey::Up},          {"Down", PhysKey::Down},
      {"Home", PhysKey::Home},           {"End", PhysKey::End},        {"PgUp", PhysKey::PageUp},
      {"PgDn", PhysKey::PageDown},       {"Ins", PhysKey::Insert},     {"Del", PhysKey::Delete},
      {"KP.", PhysKey::KpPeriod},        {"KPEnter", PhysKey::KpEnter}};
  for (const Named& n : Plain) {
    if (n.name == name) return Stroke(n.key);
  }
  if (name == "Shift-Tab") return Stroke(PhysKey::Tab, Modifiers{.shift = true});
  if (name.size() >= 2 && name[0] == 'F') {
    // F5 becomes F1 + 4, which relies on the enumerators F1 to F10 being consecutive.
    if (auto n = Number(name.substr(1)); n && *n >= 1 && *n <= 10) {
      return Stroke(static_cast<PhysKey>(static_cast<int>(PhysKey::F1) + *n - 1));
    }
  }
  // The cast matters: isdigit is undefined for negative values, which a plain char may hold.
  if (name.size() == 3 && name.substr(0, 2) == "KP" && std::isdigit(static_cast<unsigned char>(name[2]))) {
    static constexpr PhysKey Pad[] = {PhysKey::Kp0, PhysKey::Kp1, PhysKey::Kp2, PhysKey::Kp3, PhysKey::Kp4,
                                      PhysKey::Kp5, PhysKey::Kp6, PhysKey::Kp7, PhysKey::Kp8, PhysKey::Kp9};
    return Stroke(Pad[name[2] - '0']);
  }
  // Ctrl-X and Alt-X for a letter, digit or punctuation key.
  for (std::string_view prefix : {std::string_view("Ctrl-"), std::string_view("Alt-")}) {
    // Exactly one character may follow the prefix, so names such as Ctrl-Enter are not accepted.
    if (name.size() == prefix.size() + 1 && name.substr(0, prefix.size()) == prefix) {
      // Lower case first, so Ctrl-C and Ctrl-c mean the same key instead of the capital being
      // refused for needing Shift.
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name.back())));
      const auto typed = KeyForChar(c);
      if (!typed || typed->shift) return std::nullopt;
      Modifiers mods;
      (prefix[0] == 'C' ? mods.ctrl : mods.alt) = true;
      return Stroke(typed->key, mods);
    }
  }
  return std::nullopt;
}

}  // namespace

ScriptItem KeyItem(KeyStroke key) {
  ScriptItem item;
  item.key = key;
  return item;
}

std::vector<ScriptItem> ParseKeyScript(const std::string& text) {
  std::vector<ScriptItem> items;
  int line = 1;
  int column = 1;
  bool inBurst = false;
  int burstLine = 0, burstColumn = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    // Line breaks only lay out the script and type nothing; Enter has to be written as {Enter}.
    if (c == '\n') {
      ++line;
      column = 1;
      ++i;
      continue;
    }
    // Skipped without counting a column, so both styles of line ending give the same error
    // positions.
    if (c == '\r') {
      ++i;
      continue;
    }
    // Doubled braces must be tested before single ones, or "{{" would be read as the start of a
    // named item. Each brace is typed as its bracket key with Shift.
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      items.push_back(KeyItem(*Stroke(c == '{' ? PhysKey::LBracket : PhysKey::RBracket, Modifiers{.shift = true})));
      i += 2;
      column += 2;
      continue;
    }
    if (c == '}') throw KeyScriptError(line, column, "'}' without '{' (write }} to type a brace)");
    if (c == '{') {
      const std::size_t close = text.find('}', i);
      const std::size_t newline = text.find('\n', i);
      // A brace that closes only on a later line is refused here, so the error points at the
      // opening one.
      if (close == std::string::npos || (newline != std::string::npos && newline < close)) {
        throw KeyScriptError(line, column, "'{' is not closed on this line");
      }
      const std::string_view body(text.data() + i + 1, close - i - 1);
      ScriptItem item;
      if (body.substr(0, 5) == "wait ") {
        // The five characters of "wait " are cut off: "wait 200" leaves "200" for Number.
        const auto ms = Number(body.substr(5));
        if (!ms) throw KeyScriptError(line, column, "{wait N} needs a whole number of milliseconds");
        item.kind = ScriptItem::Kind::Wait;
        item.waitMs = *ms;
      } else if (body.substr(0, 5) == "snap ") {
        item.kind = ScriptItem::Kind::Snap;
        item.name = std::string(body.substr(5));
        // Slashes and a leading dot are refused, so the name cannot carry a folder part.
        const bool plainName =
            !item.name.empty() && item.name.find_first_of("/\\") == std::string::npos && item.name[0] != '.';
        if (!plainName) throw KeyScriptError(line, column, "{snap NAME} needs a plain file name");
      } else if (body == "burst") {
        // Bursts do not nest, so one flag and one saved position are enough.
        if (inBurst) throw KeyScriptError(line, column, "{burst} inside a burst");
        inBurst = true;
        // Remembered because a missing {end} is noticed only at the end of the text, where line
        // and column have moved on.
        burstLine = line;
        burstColumn = column;
        item.kind = ScriptItem::Kind::BurstBegin;
      } else if (body == "close") {
        item.kind = ScriptItem::Kind::Close;
      } else if (body == "end") {
        if (!inBurst) throw KeyScriptError(line, column, "{end} without {burst}");
        inBurst = false;
        item.kind = ScriptItem::Kind::BurstEnd;
      } else if (auto key = NamedKey(body)) {
        item.key = *key;
      } else {
        throw KeyScriptError(line, column, "unknown key {" + std::string(body) + "}");
      }
      items.push_back(item);
      // Both braces count: {Esc} moves the column by 5.
      column += static_cast<int>(close - i + 1);
      i = close + 1;
      continue;
    }
    const auto typed = KeyForChar(c);
    if (!typed) throw KeyScriptError(line, column, "character cannot be typed; use a {named} key");
    // A character that KeyForChar reports as shifted is pressed together with Shift, so scripts
    // can hold it as plain text.
    items.push_back(KeyItem(*Stroke(typed->key, Modifiers{.shift = typed->shift})));
    ++i;
    ++column;
  }
  if (inBurst) throw KeyScriptError(burstLine, burstColumn, "{burst} is not ended with {end}");
  return items;
}

}  // namespace paycalc
