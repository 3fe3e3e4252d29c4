#include "platform/offset_chain.h"

#include <condition_variable>
#include <mutex>

namespace paycalc {

struct OffsetChain::Shared {
  std::mutex mutex;
  std::condition_variable written;  // a part being written was
  std::uint64_t ended = 0;          // the parts that have their end
  std::uint64_t end = 0;            // the end of the last of them
  int writing = 0;                  // parts given their start and not yet written
  bool stopped = false;
};

OffsetChain::OffsetChain(std::uint64_t start) : shared_(std::make_unique<Shared>()) { shared_->end = start; }

OffsetChain::~OffsetChain() = default;

std::optional<std::uint64_t> OffsetChain::TryStartOf(std::uint64_t sequence) {
  Shared& s = *shared_;
  const std::lock_guard lock(s.mutex);
  if (s.stopped || s.ended != sequence) return std::nullopt;
  ++s.writing;
  return s.end;
}

void OffsetChain::End(std::uint64_t end) {
  Shared& s = *shared_;
  const std::lock_guard lock(s.mutex);
  s.end = end;
  ++s.ended;
}

void OffsetChain::Written() {
  Shared& s = *shared_;
  {
    const std::lock_guard lock(s.mutex);
    --s.writing;
  }
  s.written.notify_all();
}

void OffsetChain::Stop() {
  Shared& s = *shared_;
  const std::lock_guard lock(s.mutex);
  s.stopped = true;
}

void OffsetChain::StopAndWait() {
  Stop();
  Shared& s = *shared_;
  std::unique_lock lock(s.mutex);
  s.written.wait(lock, [&] { return s.writing == 0; });
}

}  // namespace paycalc
