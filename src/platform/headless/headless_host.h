// The headless host: no window, a virtual clock, keys from a script, and recorders.
//
// The virtual clock moves only when the program waits (Delay, or a blocking key
// wait), so a 20-second message or a 70-second tune takes no real time. Keys are
// handed to the keyboard buffer one at a time as the program looks at the keyboard
// (a burst puts several at once). When the script is used up and the program blocks
// for a key, the run ends (ProgramEnd with code 0).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/headless/key_script.h"
#include "platform/host.h"

namespace paycalc {

struct ToneRecord {
  std::int64_t startMs = 0;  // virtual time since the run's start
  int hz = 0;
  std::int64_t ms = 0;
};

struct HeadlessOptions {
  bool mono = false;
  // Start of the virtual clock (local time); default 2001-11-19 10:00:00, a Monday.
  CalendarDate startDate{2001, 11, 19, 1};
  TimeOfDay startTime{10, 0, 0, 0};
  // Folder the files of ReadFile are looked up in ("" = the current directory,
  // then dataFolders).
  std::string fileDir;
  std::vector<std::string> dataFolders{};
  // A run that lets more virtual time than this pass ends with code 0 anyway.
  std::int64_t virtualTimeLimitMs = 24LL * 3600 * 1000;
};

class HeadlessHost final : public Host {
 public:
  explicit HeadlessHost(HeadlessOptions options = {});
  ~HeadlessHost() override;

  // Script input. QueueScript checks the whole script first (throws KeyScriptError
  // on a malformed one) and then reads it as it is typed.
  void QueueScript(const std::string& script);
  void QueueItems(const std::vector<ScriptItem>& items);
  void QueueKey(KeyStroke key);
  // Puts keys straight into the keyboard buffer, as if already waiting.
  void PressNow(KeyStroke key);
  bool ScriptDone() const;

  // Called for {snap NAME} items.
  void OnSnap(std::function<void(const std::string&)> handler) { onSnap_ = std::move(handler); }

  // Recorders.
  const std::vector<ToneRecord>& Tones();  // closes a tone still sounding at now
  std::int64_t NowMs() const { return nowMs_; }
  // Replaces the printer (not owned); the default is a printer that drops bytes.
  void SetPrinter(PrinterPort* printer) { printer_.Set(printer); }
  // Files served instead of the file system (name -> bytes), for tests.
  void AddFile(const std::string& name, std::vector<std::uint8_t> bytes);

  // Host.
  bool MonochromeAdapter() const override { return options_.mono; }
  void Pump(bool block, int timeoutMs) override;
  void Tone(int hz) override;
  void Silence() override;
  void Delay(int ms) override;
  void DelayUntilKey(int ms) override;
  TimeOfDay Clock() override;
  CalendarDate Today() override;
  FileData ReadFile(const std::string& name, std::size_t maxBytes) override;
  PrinterPort& Printer() override { return printer_.Get(); }

 private:
  void Advance(std::int64_t ms);
  void Deliver();

  HeadlessOptions options_;
  // The next item still to be typed (nullptr: none), and taking it. A script is
  // read item by item as it is typed, never held as items.
  ScriptItem* Peek() const;
  void Take();
  // What is still to come, in order: single items and scripts being read.
  using Source = std::variant<ScriptItem, KeyScriptReader>;
  mutable std::deque<Source> script_;
  mutable std::optional<ScriptItem> ahead_;  // read from the front script, not yet taken
  std::int64_t nowMs_ = 0;
  long fruitlessLooks_ = 0;
  std::int64_t readyAtMs_ = 0;  // a {wait N} holds the next key until then
  int toneHz_ = 0;
  std::int64_t toneStartMs_ = 0;
  std::vector<ToneRecord> tones_;
  std::function<void(const std::string&)> onSnap_;
  PrinterSlot printer_;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files_;
};

}  // namespace paycalc
