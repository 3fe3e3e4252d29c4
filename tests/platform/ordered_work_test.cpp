// Blocks computed on threads and handed on in order: with fewer threads than asked
// when the system will not start them all, and with the weight of the blocks not
// yet handed on kept under a bound.
#include "platform/ordered_work.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace paycalc {
namespace {

// The address space this process maps now, from /proc/self/statm (pages).
unsigned long MappedBytes() {
  std::ifstream statm("/proc/self/statm");
  unsigned long pages = 0;
  statm >> pages;
  return pages * static_cast<unsigned long>(sysconf(_SC_PAGESIZE));
}

// Limits under which 64 threads cannot all start: little address space left (each
// stack takes megabytes), or few processes for the user (threads count as processes;
// root, whom that limit does not bind, runs the child as nobody).
void LimitAddressSpace() {
  const rlimit limit{MappedBytes() + (48UL << 20), RLIM_INFINITY};
  setrlimit(RLIMIT_AS, &limit);
}
void LimitProcesses() {
  if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)) _exit(20);
  const rlimit limit{8, 8};
  setrlimit(RLIMIT_NPROC, &limit);
}

// In a child under each limit, 64 threads are asked for: fewer start, half of them
// are ended again to leave room, and the blocks are still all delivered in order.
TEST(OrderedWork, StartsFewerThreadsWhenTheSystemWillNotAndDeliversInOrder) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' own memory takes no address space limit";
#endif
  for (const auto limit : {LimitAddressSpace, LimitProcesses}) {
    const pid_t child = fork();
    if (child == 0) {
      limit();
      std::vector<long> slots(68), results(68), order;
      std::mutex mutex;
      OrderedWork work(
          64, slots.size(), [&](std::size_t slot) { results[slot] = slots[slot] * slots[slot]; },
          [&](std::size_t slot) {
            const std::lock_guard lock(mutex);
            order.push_back(results[slot]);
            return true;
          });
      if (work.Threads() >= 64) _exit(10);
      constexpr std::size_t blocks = 1000;
      for (std::size_t n = 0; n < blocks; ++n) {
        const auto slot = work.NextSlot();
        if (!slot) _exit(11);
        slots[*slot] = static_cast<long>(n);
        work.Submit(*slot);
      }
      if (!work.Finish()) _exit(12);
      if (order.size() != blocks) _exit(13);
      for (std::size_t n = 0; n < blocks; ++n)
        if (order[n] != static_cast<long>(n * n)) _exit(13);
      _exit(work.Threads() <= 32 ? 0 : 14);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

// Blocks of weight 10 with at most 25 held: never more than three blocks between
// submission and delivery, whatever the threads and slots allow.
TEST(OrderedWork, TheWeightNotYetDeliveredStaysUnderItsBound) {
  for (const int threads : {0, 1, 4, 16}) {
    std::vector<long> slots(20);
    std::atomic<int> inFlight = 0, most = 0;
    std::vector<long> order;
    OrderedWork work(
        threads, slots.size(),
        [&](std::size_t) {
          const int now = inFlight.load();
          int seen = most.load();
          while (now > seen && !most.compare_exchange_weak(seen, now)) {
          }
        },
        [&](std::size_t slot) {
          order.push_back(slots[slot]);
          --inFlight;
          return true;
        });
    for (int n = 0; n < 500; ++n) {
      const auto slot = work.NextSlot(25);
      ASSERT_TRUE(slot);
      slots[*slot] = n;
      ++inFlight;
      work.Submit(*slot, 10);
    }
    ASSERT_TRUE(work.Finish());
    EXPECT_LE(most.load(), 3) << threads << " threads";
    ASSERT_EQ(order.size(), 500u);
    for (int n = 0; n < 500; ++n) ASSERT_EQ(order[n], n);
  }
}

}  // namespace
}  // namespace paycalc
