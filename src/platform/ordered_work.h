// Blocks of work in a ring of numbered slots: computed on a few threads, and handed
// on by a thread of their own in the order they were submitted, while the caller
// fills the next slots. With no threads, each block is computed and handed on at
// once by the caller. The threads are the platform's: nothing above it starts any.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace paycalc {

class OrderedWork {
 public:
  // `compute(slot)` runs on one of `threads` threads; `deliver(slot)` on another,
  // in submission order, and returns false to stop taking blocks. Threads that the
  // system cannot start are done without (Threads() says how many there are); with
  // none at all, the caller computes and delivers as with `threads` 0.
  OrderedWork(int threads, std::size_t slots, std::function<void(std::size_t)> compute,
              std::function<bool(std::size_t)> deliver);
  // Waits for what was submitted to be delivered (or delivery to stop).
  ~OrderedWork();
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // The slot for the next block, once its last block has been delivered and the
  // blocks not yet delivered weigh no more than `maxHeld`; nothing when delivery has
  // stopped.
  std::optional<std::size_t> NextSlot(std::size_t maxHeld = static_cast<std::size_t>(-1));
  // Hands the slot NextSlot gave over, with its weight (bytes it holds, say); the
  // caller leaves it alone from then on.
  void Submit(std::size_t slot, std::size_t weight = 0);
  // The computing threads that were started (0: the caller computes).
  int Threads() const;
  // Waits until every block submitted has been delivered; false when delivery
  // stopped.
  bool Finish();

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

}  // namespace paycalc
