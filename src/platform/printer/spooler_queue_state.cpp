#include "platform/printer/spooler_queue_state.h"

namespace paycalc {
namespace {

bool StartsWith(std::string_view line, std::string_view start) { return line.substr(0, start.size()) == start; }

}  // namespace

// The answer's lines, in this order: "scheduler is running" (or "... is not
// running"), then for the queue "printer Q is idle.  enabled since ..." (or "now
// printing ...", or "disabled since ..."), then "Q accepting requests since ..."
// (or "Q not accepting ..."); a reason line indented by a tab may follow each.
QueueState ReadQueueState(std::string_view answer, const std::string& queue) {
  bool running = false, known = false, enabled = false, accepting = false;
  const std::string printer = "printer " + queue + " ";
  while (!answer.empty()) {
    const std::size_t end = answer.find('\n');
    const std::string_view line = answer.substr(0, end);
    answer = end == std::string_view::npos ? std::string_view() : answer.substr(end + 1);
    if (line == "scheduler is running") {
      running = true;
    } else if (StartsWith(line, printer)) {
      known = true;
      const std::string_view rest = line.substr(printer.size());
      enabled = StartsWith(rest, "is ") || StartsWith(rest, "now printing ");
    } else if (StartsWith(line, queue + " accepting requests since ")) {
      accepting = true;
    }
  }
  if (!running) return QueueState::Unreachable;
  if (!known) return QueueState::Missing;
  return enabled && accepting ? QueueState::Ready : QueueState::Stopped;
}

}  // namespace paycalc
