// Reads arbitrary answers of the spooler about a queue: nothing may crash, and a
// queue is only ever ready when the answer says the spooler runs and names it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/printer/spooler_queue_state.h"

using namespace paycalc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  for (const std::string queue : {"office", "o", "q@printhost"}) {
    const QueueState state = ReadQueueState(answer, queue);
    const bool running = answer.find("scheduler is running") != std::string_view::npos;
    const bool named = answer.find("printer " + queue + " ") != std::string_view::npos;
    if (state != QueueState::Unreachable && !running) std::abort();
    if ((state == QueueState::Ready || state == QueueState::Stopped) && !named) std::abort();
  }
  return 0;
}
