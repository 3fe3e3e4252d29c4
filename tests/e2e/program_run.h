// Runs one of the built programs as a user would, in a folder of the test's own,
// and collects what it printed and how it ended.
#pragma once

#include <string>
#include <vector>

namespace paycalc::e2e {

struct ProgramResult {
  int exitCode = -1;  // -1 when it did not end by itself within the time
  std::string out;
  std::string err;
  long peakMemoryKb = 0;  // the most memory it held at once (resident)
  long elapsedMs = 0;
  int endSignal = 0;        // the signal that ended it, when one did
  long signalledAtMs = -1;  // when RunLimits::signal was sent, from the start
};

// What a run may take; 0 for no limit of the system's own.
struct RunLimits {
  int timeoutMs = 60000;                // killed after this
  unsigned long addressSpaceBytes = 0;  // RLIMIT_AS
  unsigned long fileSizeBytes = 0;      // RLIMIT_FSIZE: a larger write fails as on a full disk
  // Sent to the program once the file signalWhen (in the run's folder) exists, or
  // signalAfterMs after the start when signalWhen is "".
  int signal = 0;
  std::string signalWhen;
  int signalAfterMs = 0;
  // Standard descriptors closed at the start, as a shell's `<&- 2>&-` leaves them
  // (with 2 closed nothing said is kept).
  std::vector<int> closedDescriptors;
  // Run as the unprivileged user nobody when the tests run as root, so that file
  // modes count for it.
  bool unprivileged = false;
};

// XDG_CONFIG_HOME=<a folder with no settings file>, the programs' default here.
std::string NoSettingsConfig();
// A fresh empty folder under the build tree.
std::string FreshFolder(const std::string& name);
// Runs build/apps/<program> with args in dir (stdin empty), at most timeoutMs.
ProgramResult RunProgramFile(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                             int timeoutMs = 60000);
// env: NAME=VALUE entries in place of this process's variables of the same names.
ProgramResult RunProgramLimited(const std::string& program, const std::vector<std::string>& args,
                                const std::string& dir, const RunLimits& limits,
                                const std::vector<std::string>& env = {});
// Runs argv (argv[0] a path) in dir the same way, with env's NAME=VALUE entries in
// place of this process's variables of the same names.
ProgramResult RunInFolder(const std::vector<std::string>& argv, const std::string& dir,
                          const std::vector<std::string>& env, int timeoutMs = 60000);
std::string ReadText(const std::string& path);
// A copy of build/apps/<program> in a folder of its own, without the picture that
// lies beside the original, as a path for RunProgramFile.
std::string ProgramWithoutPictureBeside(const std::string& program);
// Keys from start-up to a grade-11 person's tax sheet.
inline const std::string ToTaxSheet =
    "{Space}{Enter}abc{Enter}{Enter}11{Enter}43050{Enter}5600{Enter}2{Enter}1{Enter}2{Enter}1{Enter}"
    "10000{Enter}50000{Enter}{Enter}";
// The alert beeps (440 Hz, 100 ms) in a --record folder's tones.csv.
int AlertBeeps(const std::string& tonesCsv);
void WriteText(const std::string& path, const std::string& text);

}  // namespace paycalc::e2e
