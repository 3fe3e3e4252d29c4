// Syncs on a thread of their own while a file is written: started only once a step of
// bytes was written, the failure of one kept for the file's last sync, and none under
// way or started once Stop returns.
#include "platform/background_sync.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace paycalc {
namespace {

constexpr std::uint64_t Step = 1000;
constexpr auto HangBound = std::chrono::seconds(30);

// A sync that is counted and can be held until the test lets it end.
class FakeSync {
 public:
  explicit FakeSync(int error = 0, bool held = false) : error_(error), held_(held) {}
  int operator()() {
    std::unique_lock lock(mutex_);
    ++calls_;
    threads_.push_back(std::this_thread::get_id());
    running_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !held_; });
    running_ = false;
    changed_.notify_all();
    return error_;
  }
  // Waits for the sync to have been called `calls` times; false when it was not in time.
  bool WaitForCalls(int calls) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, HangBound, [&] { return calls_ >= calls; });
  }
  void Release() {
    const std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }
  int Calls() {
    const std::lock_guard lock(mutex_);
    return calls_;
  }
  bool Running() {
    const std::lock_guard lock(mutex_);
    return running_;
  }
  std::vector<std::thread::id> Threads() {
    const std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int error_;
  bool held_;
  int calls_ = 0;
  bool running_ = false;
  std::vector<std::thread::id> threads_;
};

TEST(BackgroundSync, LessThanAStepIsLeftToTheLastSync) {
  FakeSync fake;
  BackgroundSync sync([&] { return fake(); }, Step);
  sync.Wrote(Step / 2);
  sync.Wrote(Step / 2 - 1);
  EXPECT_EQ(sync.Stop(), 0);
  EXPECT_EQ(fake.Calls(), 0);
  // Nothing is synced after Stop, whatever is written then.
  sync.Wrote(10 * Step);
  EXPECT_EQ(sync.Stop(), 0);
  EXPECT_EQ(fake.Calls(), 0);
}

TEST(BackgroundSync, AStepWrittenFromSeveralThreadsIsSyncedOnAnotherThread) {
  FakeSync fake;
  BackgroundSync sync([&] { return fake(); }, Step);
  std::vector<std::thread> writers;
  for (int i = 0; i < 4; ++i) writers.emplace_back([&] { sync.Wrote(Step / 4); });
  for (std::thread& writer : writers) writer.join();
  ASSERT_TRUE(fake.WaitForCalls(1));
  // Another step after the first sync began gives another.
  sync.Wrote(Step);
  ASSERT_TRUE(fake.WaitForCalls(2));
  EXPECT_EQ(sync.Stop(), 0);
  for (const std::thread::id thread : fake.Threads()) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(BackgroundSync, AFailedSyncIsKeptForStopAndNoMoreAreTried) {
  FakeSync fake(EIO);
  BackgroundSync sync([&] { return fake(); }, Step);
  sync.Wrote(Step);
  ASSERT_TRUE(fake.WaitForCalls(1));
  sync.Wrote(5 * Step);
  EXPECT_EQ(sync.Stop(), EIO);
  EXPECT_EQ(sync.Stop(), EIO);
  EXPECT_EQ(fake.Calls(), 1);
}

// The file's descriptor is closed after Stop: a sync still running then would sync
// whatever file took its number.
TEST(BackgroundSync, StopWaitsForTheSyncUnderWay) {
  FakeSync fake(0, true);
  BackgroundSync sync([&] { return fake(); }, Step);
  sync.Wrote(Step);
  ASSERT_TRUE(fake.WaitForCalls(1));
  auto stopped = std::async(std::launch::async, [&] {
    const int error = sync.Stop();
    return error == 0 && !fake.Running();
  });
  // Stop may not end while the sync is held, however long it is held.
  EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  fake.Release();
  ASSERT_EQ(stopped.wait_for(HangBound), std::future_status::ready);
  EXPECT_TRUE(stopped.get());
}

}  // namespace
}  // namespace paycalc
