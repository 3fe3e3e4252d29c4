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
};

// A fresh empty folder under the build tree.
std::string FreshFolder(const std::string& name);
// Runs build/apps/<program> with args in dir (stdin empty), at most timeoutMs.
ProgramResult RunProgramFile(const std::string& program, const std::vector<std::string>& args,
                             const std::string& dir, int timeoutMs = 60000);
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

}  // namespace paycalc::e2e
