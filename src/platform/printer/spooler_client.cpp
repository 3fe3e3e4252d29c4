/*
 * Finds a client program in the search path and runs it as a child process with its standard
 * streams redirected. A run sets up the child's descriptors, arguments and environment, spawns it,
 * waits for its end and only then reads back what it wrote. Failures travel as error numbers in
 * the return value, not through errno.
 */
#include "platform/printer/spooler_client.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace paycalc {
namespace {

constexpr std::size_t AnswerLimit = 64 * 1024;

// This process's environment with the locale C. Every locale variable goes, as
// the spooler's clients look at LC_MESSAGES before LC_ALL.
std::vector<std::string> CLocaleEnvironment() {
  std::vector<std::string> variables{"LC_ALL=C", "LANG=C"};
  // Existing locale entries are dropped, not left beside the two above, so LC_MESSAGES=de_DE
  // cannot outrank LC_ALL=C.
  for (char** e = environ; *e; ++e) {
    const bool locale =
        std::strncmp(*e, "LC_", 3) == 0 || std::strncmp(*e, "LANG=", 5) == 0 || std::strncmp(*e, "LANGUAGE=", 9) == 0;
    if (!locale) variables.emplace_back(*e);
  }
  return variables;
}

int WaitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    // A signal may interrupt the wait while the child still runs, so EINTR waits again.
    if (errno != EINTR) return errno;
  }
  // Death by a signal counts as EIO too, just like a non-zero exit code.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : EIO;
}

std::string ReadBack(int fd) {
  std::string text;
  // The child's copy of the descriptor shares this file position, which therefore stands at the
  // end of the answer.
  if (lseek(fd, 0, SEEK_SET) != 0) return text;
  char block[4096];
  while (text.size() < AnswerLimit) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(block, static_cast<std::size_t>(n));
  }
  // Short reads can leave the text just under the limit, and the next block then overshoots it.
  if (text.size() > AnswerLimit) text.resize(AnswerLimit);
  return text;
}

}  // namespace

std::string FindSpoolerClient(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path && *path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty() || dir[0] != '/') continue;  // only absolute folders
    const std::string candidate = dir + "/" + name;
    struct stat info {};
    // Folders can carry the execute permission too, hence the regular-file test.
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return "";
}

int RunSpoolerClient(const std::vector<std::string>& argv, int input, std::string* answer) {
  // The answer goes to an unnamed file, read once the client has ended: no pipe
  // to fill up and no reader thread.
  const int out = answer ? memfd_create("paycalc-answer", MFD_CLOEXEC) : -1;
  if (answer && out < 0) return errno;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0) {
    posix_spawn_file_actions_adddup2(&actions, input, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  if (answer) {
    // The copy made by dup2 loses the close-on-exec flag, so the child keeps descriptor 1 but not
    // the original.
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  std::vector<std::string> words = argv;
  std::vector<char*> args;
  // These pointers reach into words, which must stay unchanged until the spawn.
  for (std::string& word : words) args.push_back(word.data());
  args.push_back(nullptr);
  std::vector<std::string> variables = answer ? CLocaleEnvironment() : std::vector<std::string>();
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  pid_t child = 0;
  int error =
      posix_spawn(&child, argv[0].c_str(), &actions, nullptr, args.data(), answer ? environment.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error == 0) error = WaitFor(child);
  if (answer) {
    *answer = ReadBack(out);
    close(out);
  }
  return error;
}

}  // namespace paycalc
