#include "platform/progress_line.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace paycalc {

ProgressLine::ProgressLine(int fd)
    : ProgressLine(fd, isatty(fd) == 1, [] { return std::chrono::steady_clock::now(); }) {}

ProgressLine::ProgressLine(int fd, bool shown, Clock clock)
    : fd_(fd), shown_(shown), clock_(std::move(clock)), start_(clock_()) {}

void ProgressLine::Update(const std::function<std::string()>& text, bool force) {
  if (!shown_) return;
  const auto now = clock_();
  if (drawn_ && !force && now - lastDrawn_ < Interval) return;
  // Carriage return, the text, then erase to the end of the line: a shorter text
  // leaves nothing of the longer one before it.
  Write("\r" + text() + "\x1b[K");
  lastDrawn_ = now;
  drawn_ = true;
  onScreen_ = true;
}

void ProgressLine::Wipe() {
  if (!onScreen_) return;
  Write("\r\x1b[K");
  onScreen_ = false;
}

void ProgressLine::Write(const std::string& text) const {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that takes nothing more: the progress is not worth a failure
    done += static_cast<std::size_t>(n);
  }
}

ProgressLine::Above::int_type ProgressLine::Above::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  line_.Wipe();
  return inner_->sputc(traits_type::to_char_type(c));
}

std::streamsize ProgressLine::Above::xsputn(const char* s, std::streamsize n) {
  line_.Wipe();
  return inner_->sputn(s, n);
}

}  // namespace paycalc
