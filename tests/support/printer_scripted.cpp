/*
 * Plays back a list of printer statuses and records the bytes handed over by either route, with
 * channel writes failing on request.
 */
#include "support/printer_scripted.h"

#include <utility>

namespace paycalc {

ScriptedPrinter::ScriptedPrinter(std::vector<std::uint8_t> statuses) : statuses_(std::move(statuses)) {
  // Status and Initialise index the list unchecked, so it must never be empty.
  if (statuses_.empty()) statuses_.push_back(PrinterStatus::Ready);
}

ScriptedPrinter ScriptedPrinter::ReadyAfter(int checks, std::uint8_t fault) {
  // ReadyAfter(2, fault) scripts fault, fault, Ready; a negative count acts as 0.
  std::vector<std::uint8_t> statuses(static_cast<std::size_t>(checks > 0 ? checks : 0), fault);
  statuses.push_back(PrinterStatus::Ready);
  return ScriptedPrinter(std::move(statuses));
}

void ScriptedPrinter::FailWritesWith(int errorNumber, int after) {
  failErrno_ = errorNumber;
  failAfter_ = after;
}

std::uint8_t ScriptedPrinter::Status() {
  ++statusReads_;
  const std::uint8_t status = statuses_[nextStatus_];
  if (nextStatus_ + 1 < statuses_.size()) ++nextStatus_;
  return status;
}

// Initialising changes nothing by itself: the script says when the printer is ready.
std::uint8_t ScriptedPrinter::Initialise() {
  ++initialisations_;
  // Peeks at the next status without using it up.
  return statuses_[nextStatus_];
}

void ScriptedPrinter::PrintBytes(const std::uint8_t* bytes, std::size_t count) { Keep(false, bytes, count); }

int ScriptedPrinter::Write(const std::uint8_t* bytes, std::size_t count) {
  ++channelWrites_;
  // With after = 2, writes 1 and 2 are kept and later ones fail, keeping nothing.
  if (failErrno_ != 0 && channelWrites_ > failAfter_) return failErrno_;
  Keep(true, bytes, count);
  return 0;
}

void ScriptedPrinter::Keep(bool channel, const std::uint8_t* bytes, std::size_t count) {
  // Recorded before the insert, while the size is still this piece's offset.
  pieces_.push_back({channel, received_.size(), count});
  received_.insert(received_.end(), bytes, bytes + count);
}

}  // namespace paycalc
