#include "platform/headless/headless_host.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "common/civil_time.h"
#include "platform/platform.h"
#include "platform/posix_files.h"

namespace paycalc {

namespace {
// A run whose program keeps looking at the keyboard without ever waiting would
// never move the virtual clock; after this many fruitless looks in a row it ends.
constexpr long FruitlessLookLimit = 50'000'000;
}  // namespace

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(std::move(options)) {}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::QueueScript(const std::string& script) {
  CheckKeyScript(script, std::numeric_limits<std::int64_t>::max());
  script_.emplace_back(std::in_place_type<KeyScriptReader>, script);
}

void HeadlessHost::QueueItems(const std::vector<ScriptItem>& items) {
  for (const ScriptItem& item : items) script_.emplace_back(item);
}

void HeadlessHost::QueueKey(KeyStroke key) { script_.emplace_back(KeyItem(key)); }

// Skips the script: queued keys, snaps and closes then hold back until the program has emptied the
// buffer.
void HeadlessHost::PressNow(KeyStroke key) { keys_.Push(key); }

ScriptItem* HeadlessHost::Peek() const {
  while (!script_.empty()) {
    if (auto* item = std::get_if<ScriptItem>(&script_.front())) return item;
    if (ahead_) return &*ahead_;
    ScriptItem next;
    if (std::get<KeyScriptReader>(script_.front()).Next(next)) {
      ahead_ = std::move(next);
      return &*ahead_;
    }
    script_.pop_front();
  }
  return nullptr;
}

void HeadlessHost::Take() {
  if (script_.empty()) return;
  if (std::holds_alternative<ScriptItem>(script_.front())) {
    script_.pop_front();
  } else {
    ahead_.reset();
  }
}

bool HeadlessHost::ScriptDone() const { return Peek() == nullptr; }

void HeadlessHost::AddFile(const std::string& name, std::vector<std::uint8_t> bytes) {
  files_.emplace_back(name, std::move(bytes));
}

// Hands the script's next keys to the keyboard buffer: snaps and waits as they come,
// then one key (or one burst) when the buffer is empty and the wait is over.
void HeadlessHost::Deliver() {
  while (ScriptItem* item = Peek()) {
    switch (item->kind) {
      case ScriptItem::Kind::Snap:
        if (!keys_.Empty() || nowMs_ < readyAtMs_) return;
        if (onSnap_) onSnap_(item->name);
        Take();
        continue;
      case ScriptItem::Kind::Wait:
        readyAtMs_ = std::max(readyAtMs_, nowMs_ + item->waitMs);
        Take();
        continue;
      case ScriptItem::Kind::BurstEnd: Take(); continue;
      case ScriptItem::Kind::Close:
        if (!keys_.Empty() || nowMs_ < readyAtMs_) return;
        Take();
        throw ProgramEnd{0};
      case ScriptItem::Kind::Key:
      case ScriptItem::Kind::BurstBegin: break;
    }
    if (!keys_.Empty() || nowMs_ < readyAtMs_) return;
    if (item->kind == ScriptItem::Kind::Key) {
      keys_.Push(item->key);
      Take();
      return;
    }
    for (Take(); (item = Peek()) != nullptr && item->kind != ScriptItem::Kind::BurstEnd; Take()) {
      if (item->kind == ScriptItem::Kind::Key) keys_.Push(item->key);
    }
    return;
  }
}

void HeadlessHost::Pump(bool block, int timeoutMs) {
  long& fruitless = fruitlessLooks_;
  if (ProgramEndRequested()) throw ProgramEnd{0};
  Deliver();
  if (!keys_.Empty()) {
    fruitless = 0;
    return;
  }
  if (!block) {
    // Looks without blocking leave the clock still, so the time limit cannot end such a run; this
    // count does.
    if (++fruitless > FruitlessLookLimit) throw ProgramEnd{0};
    return;
  }
  fruitless = 0;
  if (ScriptDone()) throw ProgramEnd{0};
  // Something is still to come: only a {wait N} can be holding it back.
  const std::int64_t step =
      std::min<std::int64_t>(std::max(timeoutMs, 1), std::max<std::int64_t>(readyAtMs_ - nowMs_, 1));
  // The step is the shorter of the timeout and the remaining wait, but at least 1 ms: with a
  // timeout of 50 and 20 ms left it is 20, and the key arrives in this same call.
  Advance(step);
  Deliver();
}

void HeadlessHost::Advance(std::int64_t ms) {
  if (ProgramEndRequested()) throw ProgramEnd{0};
  nowMs_ += ms;
  if (nowMs_ > options_.virtualTimeLimitMs) throw ProgramEnd{0};
}

void HeadlessHost::Tone(int hz) {
  // Closes the record of a tone still sounding before its pitch and start are overwritten.
  Silence();
  toneHz_ = hz;
  toneStartMs_ = nowMs_;
}

void HeadlessHost::Silence() {
  // A tone that lasted no virtual time leaves no record.
  if (toneHz_ != 0 && nowMs_ > toneStartMs_) {
    tones_.push_back(ToneRecord{toneStartMs_, toneHz_, nowMs_ - toneStartMs_});
  }
  toneHz_ = 0;
}

const std::vector<ToneRecord>& HeadlessHost::Tones() {
  if (toneHz_ != 0) {
    const int hz = toneHz_;
    // Closing and restarting splits the tone: one begun at 0, read here at 300 and silenced at 500
    // gives records of 300 and 200 ms.
    Silence();
    Tone(hz);
  }
  return tones_;
}

void HeadlessHost::Delay(int ms) {
  if (ms > 0) Advance(ms);
}

// The script's next key arrives as soon as its {wait N} allows, and ends the wait
// then; a script with nothing more to give lets the whole wait pass.
void HeadlessHost::DelayUntilKey(int ms) {
  const std::int64_t end = nowMs_ + std::max(ms, 0);
  for (;;) {
    Deliver();
    if (!keys_.Empty() || nowMs_ >= end) return;
    const std::int64_t until = ScriptDone() ? end : std::min(end, std::max(readyAtMs_, nowMs_ + 1));
    Advance(until - nowMs_);
  }
}

TimeOfDay HeadlessHost::Clock() {
  CalendarDate date;
  TimeOfDay time;
  // Counted from the fixed start each time, so a run passing midnight changes Today as well.
  AddMilliseconds(options_.startDate, options_.startTime, nowMs_, date, time);
  return time;
}

CalendarDate HeadlessHost::Today() {
  CalendarDate date;
  TimeOfDay time;
  AddMilliseconds(options_.startDate, options_.startTime, nowMs_, date, time);
  return date;
}

FileData HeadlessHost::ReadFile(const std::string& name, std::size_t maxBytes) {
  // Added files come before the disk, and the first one added under a name wins.
  for (const auto& [fileName, bytes] : files_) {
    if (fileName != name) continue;
    const std::size_t kept = std::min(bytes.size(), maxBytes);
    // The bytes may be cut to maxBytes, but the full size is passed along with them.
    return FileData{0, {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept)}, bytes.size(), true};
  }
  if (!options_.fileDir.empty()) return ReadFileStartFromDisk(options_.fileDir + "/" + name, maxBytes);
  return ReadDataFile(name, options_.dataFolders, maxBytes);
}

}  // namespace paycalc
