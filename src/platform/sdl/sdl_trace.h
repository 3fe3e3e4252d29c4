// An opt-in timing record of the window host, for measuring it as it runs:
// PAYCALC_LATENCY_TRACE=FILE writes to FILE the time from the process's start to its
// first presented frame and, for each key, the time from the key event reaching the
// host to the end of the first frame presented after it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace paycalc {

class FrameTrace {
 public:
  // nullptr unless PAYCALC_LATENCY_TRACE names a file that can be written.
  static std::unique_ptr<FrameTrace> FromEnvironment();
  ~FrameTrace();

  // A line of its own (the audio format obtained, the renderer).
  void Note(const std::string& text);
  void KeyArrived(const char* keyName);
  // Called at the end of each presented frame.
  void FramePresented();

 private:
  explicit FrameTrace(std::FILE* file) : file_(file) {}
  struct WaitingKey {
    std::string name;
    std::uint64_t arrivedNs;
  };
  std::FILE* file_;
  bool firstFrameSeen_ = false;
  std::vector<WaitingKey> waiting_;
};

}  // namespace paycalc
