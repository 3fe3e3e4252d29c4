// Places in one output for parts computed on several threads, given in the order the
// parts were handed out: each part starts where the one before it ends. A part's end
// is known as soon as its size is, so a part's start is a matter of a number, never
// of a write, and the threads copy their parts out at once. The waiting for those
// copies to end is the platform's, as its threads are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace paycalc {

class OffsetChain {
 public:
  explicit OffsetChain(std::uint64_t start);
  ~OffsetChain();
  OffsetChain(const OffsetChain&) = delete;
  OffsetChain& operator=(const OffsetChain&) = delete;

  // Where part `sequence` (0, 1, 2 ... in the order handed out) starts, once every
  // part before it has its end; nothing before then, or once the chain has stopped.
  // Never waits. A part given its start is being written until Written.
  std::optional<std::uint64_t> TryStartOf(std::uint64_t sequence);
  // The part TryStartOf last gave a start ends at `end`.
  void End(std::uint64_t end);
  // A part given its start has been written (or given up).
  void Written();
  // No part that has not yet been given its start gets one.
  void Stop();
  // Stop, then wait until no part is being written: nothing more is written after.
  void StopAndWait();

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

}  // namespace paycalc
