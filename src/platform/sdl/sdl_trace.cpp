/*
 * Writes timing lines to a text file named by the environment. Keys wait in a list with their
 * arrival time until the next presented frame, which writes one line for each and empties the
 * list.
 */
#include "platform/sdl/sdl_trace.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace paycalc {

namespace {

// Intervals between keys and frames use the monotonic clock; the boot-time clock is there to match
// the process start from /proc.
std::uint64_t Nanoseconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ULL + static_cast<std::uint64_t>(now.tv_nsec);
}

// The process's start on the boot-time clock, from /proc (to the kernel's tick,
// usually 10 ms); 0 when it cannot be read.
std::uint64_t ProcessStartNs() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The process name stands in parentheses and may itself contain spaces or brackets, so fields
  // are counted from the last one.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Fields after the name start at the state (field 3); the start time is field 22.
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) {
      const long hz = sysconf(_SC_CLK_TCK);
      // At 100 ticks a second each tick is 10,000,000 ns, so 250 ticks become 2.5 seconds.
      return hz > 0 ? std::strtoull(field.c_str(), nullptr, 10) * (1000000000ULL / static_cast<std::uint64_t>(hz)) : 0;
    }
  }
  return 0;
}

}  // namespace

// An existing file of that name is emptied.
std::unique_ptr<FrameTrace> FrameTrace::FromEnvironment() {
  const char* path = std::getenv("PAYCALC_LATENCY_TRACE");
  if (!path || !*path) return nullptr;
  std::FILE* file = std::fopen(path, "w");
  if (!file) return nullptr;
  return std::unique_ptr<FrameTrace>(new FrameTrace(file));
}

FrameTrace::~FrameTrace() { std::fclose(file_); }

void FrameTrace::Note(const std::string& text) {
  std::fprintf(file_, "%s\n", text.c_str());
  std::fflush(file_);
}

void FrameTrace::KeyArrived(const char* keyName) {
  std::string name = keyName;
  // Underscores keep the name a single field: "Left Shift" is written as Left_Shift.
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  waiting_.push_back({std::move(name), Nanoseconds(CLOCK_MONOTONIC)});
}

void FrameTrace::FramePresented() {
  // Taken before any writing, so the trace's own output is not counted in the key times.
  const std::uint64_t now = Nanoseconds(CLOCK_MONOTONIC);
  if (!firstFrameSeen_) {
    firstFrameSeen_ = true;
    const std::uint64_t started = ProcessStartNs();
    const std::uint64_t boot = Nanoseconds(CLOCK_BOOTTIME);
    std::fprintf(file_, "first_frame_unix_ns %llu\n", static_cast<unsigned long long>(Nanoseconds(CLOCK_REALTIME)));
    // The subtraction is unsigned, so a start that is not earlier than now must be left out.
    if (started != 0 && boot > started) {
      std::fprintf(file_, "first_frame_after_start_us %llu\n",
                   static_cast<unsigned long long>((boot - started) / 1000));
    }
  }
  for (const WaitingKey& key : waiting_) {
    std::fprintf(file_, "key %s %llu\n", key.name.c_str(),
                 static_cast<unsigned long long>((now - key.arrivedNs) / 1000));
  }
  waiting_.clear();
  std::fflush(file_);
}

}  // namespace paycalc
