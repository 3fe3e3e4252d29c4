#include "platform/ordered_work.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace paycalc {

struct OrderedWork::Shared {
  enum class State : unsigned char { Free, Queued, Computed };

  void Compute(int index);
  void Deliver();

  std::function<void(std::size_t)> compute;
  std::function<bool(std::size_t)> deliver;
  std::mutex mutex;
  // One for each who waits, so that an event wakes only the thread it concerns.
  std::condition_variable queued;    // the computing threads
  std::condition_variable computed;  // the delivering thread
  std::condition_variable freed;     // the caller
  std::vector<State> states;
  std::vector<std::size_t> weights;
  std::size_t held = 0;           // the weight of the blocks submitted and not yet delivered
  std::deque<std::size_t> queue;  // submitted slots not yet being computed, oldest first
  std::size_t submitted = 0;      // blocks submitted; block n is in slot n % slots
  std::size_t delivered = 0;
  bool stopped = false;  // delivery said stop
  bool closing = false;
  std::vector<std::thread> threads;  // the delivering one, then the computing ones
  int computing = 0;
  int kept = std::numeric_limits<int>::max();  // computing threads from this index on end
};

OrderedWork::OrderedWork(int threads, std::size_t slots, std::function<void(std::size_t)> compute,
                         std::function<bool(std::size_t)> deliver)
    : shared_(std::make_unique<Shared>()) {
  Shared& s = *shared_;
  s.compute = std::move(compute);
  s.deliver = std::move(deliver);
  s.states.assign(slots, Shared::State::Free);
  s.weights.assign(slots, 0);
  if (threads <= 0) return;
  // A thread the system will not start (a process or memory limit) is done without.
  const auto start = [&s](auto work) {
    try {
      s.threads.emplace_back(work);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  };
  if (!start([&s] { s.Deliver(); })) return;
  while (s.computing < threads && start([&s, index = s.computing] { s.Compute(index); })) ++s.computing;
  if (s.computing == threads) return;
  // The limit was met: half of the threads are ended again, so that what their stacks
  // took is there for the work (with none, the caller does it and delivers it too).
  const int kept = s.computing / 2;
  {
    std::lock_guard lock(s.mutex);
    s.kept = kept;
    if (kept == 0) s.closing = true;
  }
  s.queued.notify_all();
  s.computed.notify_all();
  const std::size_t first = kept == 0 ? 0 : 1 + static_cast<std::size_t>(kept);
  for (std::size_t i = first; i < s.threads.size(); ++i) s.threads[i].join();
  s.threads.resize(first);
  s.computing = kept;
  s.closing = false;
}

int OrderedWork::Threads() const { return shared_->computing; }

OrderedWork::~OrderedWork() {
  // Finishing comes first because closing makes the threads return without emptying the queue.
  Finish();
  Shared& s = *shared_;
  {
    std::lock_guard lock(s.mutex);
    s.closing = true;
  }
  s.queued.notify_all();
  s.computed.notify_all();
  for (std::thread& thread : s.threads) thread.join();
}

std::optional<std::size_t> OrderedWork::NextSlot(std::size_t maxHeld) {
  Shared& s = *shared_;
  const std::size_t slot = s.submitted % s.states.size();
  std::unique_lock lock(s.mutex);
  s.freed.wait(lock, [&] { return s.stopped || (s.states[slot] == Shared::State::Free && s.held <= maxHeld); });
  if (s.stopped) return std::nullopt;
  return slot;
}

void OrderedWork::Submit(std::size_t slot, std::size_t weight) {
  Shared& s = *shared_;
  if (s.threads.empty()) {
    ++s.submitted;
    s.compute(slot);
    if (!s.deliver(slot)) s.stopped = true;
    ++s.delivered;
    return;
  }
  {
    std::lock_guard lock(s.mutex);
    s.states[slot] = Shared::State::Queued;
    s.weights[slot] = weight;
    s.held += weight;
    s.queue.push_back(slot);
    ++s.submitted;
  }
  s.queued.notify_one();
}

bool OrderedWork::Finish() {
  Shared& s = *shared_;
  std::unique_lock lock(s.mutex);
  s.freed.wait(lock, [&] { return s.stopped || s.delivered == s.submitted; });
  return !s.stopped;
}

void OrderedWork::Shared::Compute(int index) {
  std::unique_lock lock(mutex);
  for (;;) {
    queued.wait(lock, [&] { return closing || stopped || index >= kept || !queue.empty(); });
    if (closing || stopped || index >= kept) return;
    const std::size_t slot = queue.front();
    queue.pop_front();
    lock.unlock();
    compute(slot);
    lock.lock();
    states[slot] = State::Computed;
    computed.notify_one();
  }
}

void OrderedWork::Shared::Deliver() {
  std::unique_lock lock(mutex);
  for (;;) {
    const std::size_t slot = delivered % states.size();
    computed.wait(lock,
                  [&] { return closing || stopped || (delivered < submitted && states[slot] == State::Computed); });
    if (closing || stopped) return;
    lock.unlock();
    const bool more = deliver(slot);
    lock.lock();
    states[slot] = State::Free;
    held -= weights[slot];
    ++delivered;
    freed.notify_one();
    if (!more) {
      stopped = true;
      queued.notify_all();
    }
  }
}

}  // namespace paycalc
