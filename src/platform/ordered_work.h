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
  // in submission order, and returns false to stop taking blocks.
  OrderedWork(int threads, std::size_t slots, std::function<void(std::size_t)> compute,
              std::function<bool(std::size_t)> deliver);
  // Waits for what was submitted to be delivered (or delivery to stop).
  ~OrderedWork();
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // The slot for the next block, once its last block has been delivered; nothing
  // when delivery has stopped.
  std::optional<std::size_t> NextSlot();
  // Hands the slot NextSlot gave over; the caller leaves it alone from then on.
  void Submit(std::size_t slot);
  // Waits until every block submitted has been delivered; false when delivery
  // stopped.
  bool Finish();

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

}  // namespace paycalc
