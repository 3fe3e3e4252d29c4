// One line of progress on a terminal: redrawn in place at most ten times a second,
// wiped before anything else is written to the same terminal, and never shown when
// the output is not a terminal (a file or a pipe gets only the other text).
#pragma once

#include <chrono>
#include <functional>
#include <streambuf>
#include <string>

namespace paycalc {

class ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds Interval{100};

  // On file descriptor fd, shown when it is a terminal.
  explicit ProgressLine(int fd);
  // For tests: shown or not as said, with its own clock.
  ProgressLine(int fd, bool shown, Clock clock);
  ~ProgressLine() { Wipe(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  bool Shown() const { return shown_; }
  // The time since the line was made.
  std::chrono::steady_clock::duration Elapsed() const { return clock_() - start_; }
  // Redraws the line with text() unless it was drawn less than Interval ago; `force`
  // draws it anyway (the last figures of a run).
  void Update(const std::function<std::string()>& text, bool force = false);
  // Removes the line, so that what is written next starts on a clean line.
  void Wipe();

  // Passes everything on to `inner`, wiping the line first: other reports on the
  // same terminal go through this.
  class Above final : public std::streambuf {
   public:
    Above(ProgressLine& line, std::streambuf* inner) : line_(line), inner_(inner) {}

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override { return inner_->pubsync(); }

   private:
    ProgressLine& line_;
    std::streambuf* inner_;
  };

 private:
  void Write(const std::string& text) const;

  int fd_;
  bool shown_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDrawn_{};
  bool drawn_ = false;
  bool onScreen_ = false;
};

}  // namespace paycalc
