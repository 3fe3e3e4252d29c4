// A file made durable on a thread of its own while it is still being written, a step
// of bytes at a time: the system would otherwise keep everything in memory until the
// file's last sync, which then waits for all of it to reach the disk. With the early
// syncs, that last one waits only for what came after the latest of them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace paycalc {

class BackgroundSync {
 public:
  // `sync` makes what was written so far durable and gives 0 or the error number; it
  // runs on the thread, started once `step` bytes were written.
  BackgroundSync(std::function<int()> sync, std::uint64_t step);
  // Stops as Stop does.
  ~BackgroundSync();
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;

  // `bytes` more were written; from any thread.
  void Wrote(std::uint64_t bytes);
  // Waits for a sync under way and ends the thread: no sync runs after this. 0, or
  // the error number of the sync that failed (the system tells a write's failure to
  // one sync only, so it is kept here for the file's last sync to give).
  int Stop();

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

}  // namespace paycalc
