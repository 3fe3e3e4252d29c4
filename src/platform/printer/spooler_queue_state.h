// What the print spooler says about one queue, read from the answer of
// `lpstat -r -p QUEUE -a QUEUE` run in the C locale.
#pragma once

#include <string>
#include <string_view>

namespace paycalc {

enum class QueueState {
  Ready,        // enabled and accepting jobs
  Stopped,      // disabled (paused) or rejecting jobs: off line
  Missing,      // the spooler runs but has no such queue
  Unreachable,  // no spooler answers, or the answer is not understood
};

QueueState ReadQueueState(std::string_view answer, const std::string& queue);

}  // namespace paycalc
