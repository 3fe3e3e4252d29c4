// Stand-ins for the print spooler's clients: two shell scripts in a test's folder that
// play lp and lpstat, so that a queue can be tested without a scheduler.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>

#include "platform/printer/printer_cups.h"

namespace paycalc::testing {

// dir/lp runs lpBody and dir/lpstat runs lpstatBody (both sh).
inline SpoolerClients StandInSpooler(const std::string& dir, const std::string& lpBody, const std::string& lpstatBody) {
  const SpoolerClients clients{dir + "/lp", dir + "/lpstat"};
  std::ofstream(clients.submit) << "#!/bin/sh\n" << lpBody;
  std::ofstream(clients.query) << "#!/bin/sh\n" << lpstatBody;
  chmod(clients.submit.c_str(), 0755);
  chmod(clients.query.c_str(), 0755);
  return clients;
}

// The words of a spooler whose queue QUEUE is enabled and accepting jobs, as sh
// lines that say them.
inline std::string ReadyQueueWords(const std::string& queue) {
  return "echo 'scheduler is running'\n"
         "echo 'printer " +
         queue + " is idle.  enabled since Thu Dec 24 20:17:14 2026'\necho '" + queue +
         " accepting requests since Thu Dec 24 20:17:14 2026'\n";
}

// A client that never answers: it leaves its process number in pidFile (which also
// tells a test that it has started) and sleeps. withChild: it sleeps in a child of
// its own, so that ending it means ending what it started too.
inline std::string HangingClient(const std::string& pidFile, bool withChild) {
  const std::string publish = "mv '" + pidFile + ".part' '" + pidFile + "'\n";
  if (!withChild) return "echo $$ > '" + pidFile + ".part'\n" + publish + "exec sleep 60\n";
  return "sleep 60 &\necho \"$$ $!\" > '" + pidFile + ".part'\n" + publish + "wait\n";
}

// A client that talks without end, as a confused one can.
inline std::string EndlessClient() { return "exec yes 'scheduler is running'\n"; }

// Whether every process named in pidFile (numbers separated by spaces) has ended:
// gone, or a zombie waiting for its new parent to reap it.
inline bool ProcessesEnded(const std::string& pidFile) {
  std::ifstream numbers(pidFile);
  int pid = 0;
  bool any = false;
  while (numbers >> pid) {
    any = true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const std::size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z') return false;
  }
  return any;
}

// ProcessesEnded, waited for up to two seconds: a process signalled by another
// ends a little after the signal was sent.
inline bool ProcessesEndSoon(const std::string& pidFile) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!ProcessesEnded(pidFile) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ProcessesEnded(pidFile);
}

}  // namespace paycalc::testing
