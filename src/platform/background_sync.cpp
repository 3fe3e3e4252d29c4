#include "platform/background_sync.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace paycalc {

struct BackgroundSync::Shared {
  void Run();

  std::function<int()> sync;
  std::uint64_t step = 0;
  std::mutex mutex;
  std::condition_variable wake;
  std::uint64_t unsynced = 0;  // bytes written since the latest sync began
  int error = 0;
  bool stopping = false;
  bool unstarted = true;  // no thread yet: one is started at the first step
  std::thread thread;
};

BackgroundSync::BackgroundSync(std::function<int()> sync, std::uint64_t step) : shared_(std::make_unique<Shared>()) {
  shared_->sync = std::move(sync);
  shared_->step = step == 0 ? 1 : step;
}

BackgroundSync::~BackgroundSync() { Stop(); }

void BackgroundSync::Wrote(std::uint64_t bytes) {
  Shared& s = *shared_;
  {
    const std::lock_guard lock(s.mutex);
    s.unsynced += bytes;
    if (s.stopping || s.error != 0 || s.unsynced < s.step) return;
    if (s.unstarted) {
      s.unstarted = false;
      // A thread the system will not start leaves the file to its last sync.
      try {
        s.thread = std::thread([&s] { s.Run(); });
      } catch (const std::exception&) {
      }
      return;
    }
  }
  s.wake.notify_one();
}

int BackgroundSync::Stop() {
  Shared& s = *shared_;
  {
    const std::lock_guard lock(s.mutex);
    s.stopping = true;
  }
  s.wake.notify_one();
  if (s.thread.joinable()) s.thread.join();
  return s.error;
}

void BackgroundSync::Shared::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [&] { return stopping || unsynced >= step; });
    if (stopping) return;
    unsynced = 0;
    lock.unlock();
    const int failed = sync();
    lock.lock();
    if (failed != 0) {
      error = failed;
      return;
    }
  }
}

}  // namespace paycalc
