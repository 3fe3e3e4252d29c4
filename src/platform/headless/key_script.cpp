/*
 * Turns script text into ScriptItems one at a time. KeyScriptReader::Next walks the text with a
 * cursor, and plain characters and brace names alike become a physical key that TranslatePhysical
 * makes into a KeyStroke. Position, line, column and burst state live in the reader between calls,
 * so one script has to be read through one reader. CheckKeyScript and ParseKeyScript both loop
 * over such a reader and so accept the same syntax; the check adds the limit on waits.
 */
#include "platform/headless/key_script.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

namespace paycalc {

KeyScriptError::KeyScriptError(int lineNumber, int columnNumber, const std::string& message)
    : std::runtime_error("line " + std::to_string(lineNumber) + ", column " + std::to_string(columnNumber) + ": " +
                         message),
      line(lineNumber),
      column(columnNumber) {}

namespace {

std::optional<KeyStroke> Stroke(PhysKey key, Modifiers mods = {}) { return TranslatePhysical(key, mods); }

// Takes the text only if from_chars uses all of it: empty text, a leading space or plus, trailing
// letters, a negative value or one too big for int gives nullopt. Leading zeros pass, so {F01} is
// F1.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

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
  // Needs F1 to F10 to be consecutive in PhysKey: for F10, n is 10 and the key is F1 + 9. F11
  // matches nothing further down and ends as nullopt.
  if (name.size() >= 2 && name[0] == 'F') {
    if (auto n = Number(name.substr(1)); n && *n >= 1 && *n <= 10) {
      return Stroke(static_cast<PhysKey>(static_cast<int>(PhysKey::F1) + *n - 1));
    }
  }
  if (name.size() == 3 && name.substr(0, 2) == "KP" && std::isdigit(static_cast<unsigned char>(name[2]))) {
    static constexpr PhysKey Pad[] = {PhysKey::Kp0, PhysKey::Kp1, PhysKey::Kp2, PhysKey::Kp3, PhysKey::Kp4,
                                      PhysKey::Kp5, PhysKey::Kp6, PhysKey::Kp7, PhysKey::Kp8, PhysKey::Kp9};
    return Stroke(Pad[name[2] - '0']);
  }
  // Ctrl-X and Alt-X for a letter, digit or punctuation key.
  for (std::string_view prefix : {std::string_view("Ctrl-"), std::string_view("Alt-")}) {
    if (name.size() == prefix.size() + 1 && name.substr(0, prefix.size()) == prefix) {
      // Lower case first, so that Ctrl-A and Ctrl-a both find the bare key; a capital would come
      // back with shift.
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name.back())));
      const auto typed = KeyForChar(c);
      // A character that needs shift, such as the one in {Ctrl-!}, is refused rather than typed
      // without it.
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

KeyScriptReader::KeyScriptReader(std::string text) : text_(std::move(text)) {}

bool KeyScriptReader::Next(ScriptItem& item) {
  const std::string& text = text_;
  while (i_ < text.size()) {
    const char c = text[i_];
    if (c == '\n') {
      ++line_;
      column_ = 1;
      ++i_;
      continue;
    }
    // Not counted as a column, so CRLF and LF scripts report the same positions.
    if (c == '\r') {
      ++i_;
      continue;
    }
    itemLine_ = line_;
    itemColumn_ = column_;
    // Must come before the single-brace cases: {{Enter}} types a brace, the five letters and a
    // brace, not the Enter key.
    if ((c == '{' || c == '}') && i_ + 1 < text.size() && text[i_ + 1] == c) {
      item = KeyItem(*Stroke(c == '{' ? PhysKey::LBracket : PhysKey::RBracket, Modifiers{.shift = true}));
      i_ += 2;
      column_ += 2;
      return true;
    }
    if (c == '}') throw KeyScriptError(line_, column_, "'}' without '{' (write }} to type a brace)");
    if (c == '{') {
      // Only this line is looked at, so that a script of one long line is read in
      // one pass.
      const std::size_t close = text.find_first_of("}\n", i_);
      if (close == std::string::npos || text[close] != '}') {
        throw KeyScriptError(line_, column_, "'{' is not closed on this line");
      }
      // For {F1} at i_ = 0, close is 3 and the body is the 2 characters between; the column then
      // moves on by 4.
      const std::string_view body(text.data() + i_ + 1, close - i_ - 1);
      // Callers pass the same item again, so the last one's fields are wiped; the named-key case
      // also relies on the default kind, Key.
      item = ScriptItem{};
      if (body.substr(0, 5) == "wait ") {
        const auto ms = Number(body.substr(5));
        if (!ms) throw KeyScriptError(line_, column_, "{wait N} needs a whole number of milliseconds");
        item.kind = ScriptItem::Kind::Wait;
        item.waitMs = *ms;
      } else if (body.substr(0, 5) == "snap ") {
        item.kind = ScriptItem::Kind::Snap;
        item.name = std::string(body.substr(5));
        // Without slashes or a leading dot, neither a path nor ".." gets through as a name.
        const bool plainName =
            !item.name.empty() && item.name.find_first_of("/\\") == std::string::npos && item.name[0] != '.';
        if (!plainName) throw KeyScriptError(line_, column_, "{snap NAME} needs a plain file name");
      } else if (body == "burst") {
        if (inBurst_) throw KeyScriptError(line_, column_, "{burst} inside a burst");
        inBurst_ = true;
        // Kept because a missing {end} shows only when the text runs out, and the error should
        // point at the opening.
        burstLine_ = line_;
        burstColumn_ = column_;
        item.kind = ScriptItem::Kind::BurstBegin;
      } else if (body == "close") {
        item.kind = ScriptItem::Kind::Close;
      } else if (body == "end") {
        if (!inBurst_) throw KeyScriptError(line_, column_, "{end} without {burst}");
        inBurst_ = false;
        item.kind = ScriptItem::Kind::BurstEnd;
      } else if (auto key = NamedKey(body)) {
        item.key = *key;
      } else {
        throw KeyScriptError(line_, column_, "unknown key {" + std::string(body) + "}");
      }
      column_ += static_cast<int>(close - i_ + 1);
      i_ = close + 1;
      return true;
    }
    const auto typed = KeyForChar(c);
    if (!typed) throw KeyScriptError(line_, column_, "character cannot be typed; use a {named} key");
    // Shift comes from the character: Q is its key with shift, q the same key without. The
    // dereference relies on each key KeyForChar gives having a stroke.
    item = KeyItem(*Stroke(typed->key, Modifiers{.shift = typed->shift}));
    ++i_;
    ++column_;
    return true;
  }
  if (inBurst_) throw KeyScriptError(burstLine_, burstColumn_, "{burst} is not ended with {end}");
  return false;
}

void CheckKeyScript(const std::string& text, std::int64_t waitLimitMs) {
  KeyScriptReader reader(text);
  ScriptItem item;
  std::int64_t waited = 0;
  while (reader.Next(item)) {
    if (item.kind != ScriptItem::Kind::Wait) continue;
    // Summed in 64 bits, as each wait alone can be as large as an int. With a limit of 1000, {wait
    // 600}{wait 400} passes and a further {wait 1} makes 1001 and throws at its own opening brace.
    waited += item.waitMs;
    if (waited > waitLimitMs) {
      const auto [line, column] = reader.ItemStart();
      throw KeyScriptError(
          line, column,
          "the waits add up to more than the virtual clock runs (" + std::to_string(waitLimitMs) + " ms)");
    }
  }
}

std::vector<ScriptItem> ParseKeyScript(const std::string& text) {
  std::vector<ScriptItem> items;
  KeyScriptReader reader(text);
  // Can be reused after being moved from, since Next assigns the whole item before setting single
  // fields.
  ScriptItem item;
  while (reader.Next(item)) items.push_back(std::move(item));
  return items;
}

}  // namespace paycalc
