// Stand-ins for the print spooler's clients: two shell scripts in a test's folder that
// play lp and lpstat, so that a queue can be tested without a scheduler.
#pragma once

#include <sys/stat.h>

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

}  // namespace paycalc::testing
