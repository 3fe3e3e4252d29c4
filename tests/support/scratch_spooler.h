// A print spooler of the test's own: the system's real scheduler (cupsd) on a
// private loopback port, its configuration, spool, state and logs in a temporary
// folder, and one raw queue whose device is an AppSocket sink the test listens
// on. CUPS_SERVER points this process (and the programs it starts) at it. The
// scheduler is ended and the folder removed with the object.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace paycalc::testing {

class ScratchSpooler {
 public:
  // Whether the scheduler is installed at all; the tests that need it skip without.
  static bool Installed();

  ScratchSpooler() = default;
  ScratchSpooler(const ScratchSpooler&) = delete;
  ScratchSpooler& operator=(const ScratchSpooler&) = delete;
  ~ScratchSpooler();

  // Starts the scheduler and adds the raw queue; "" on success, else what failed
  // (with the scheduler's log).
  std::string Start(const std::string& queue);
  // Runs a spooler command (cupsdisable, lpstat ...) against this scheduler in the
  // C locale: 0 when it succeeds, else an error number; its standard output in out.
  int Run(const std::vector<std::string>& argv, std::string* out = nullptr) const;
  // The next job's bytes that reach the sink, or nothing when none comes within
  // timeoutMs.
  std::optional<std::vector<std::uint8_t>> NextJob(int timeoutMs);
  std::string Log() const;

 private:
  std::string LaunchScheduler(int port);
  void StopScheduler();

  std::string folder_;
  int sink_ = -1;
  int sinkPort_ = 0;
  pid_t scheduler_ = -1;
};

}  // namespace paycalc::testing
