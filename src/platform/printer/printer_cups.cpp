#include "platform/printer/printer_cups.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/printer/printer_file.h"

extern char** environ;

namespace paycalc {

bool ValidQueueName(const std::string& queue) {
  if (queue.empty() || queue.size() > 127 || queue[0] == '-') return false;
  for (char c : queue) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.' || c == '@';
    if (!ok) return false;
  }
  return true;
}

std::string FindSpoolerClient() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path && *path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty() || dir[0] != '/') continue;  // only absolute folders
    const std::string candidate = dir + "/lp";
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return "";
}

std::unique_ptr<CupsPrinter> CupsPrinter::Open(const std::string& queue, const std::string& client,
                                               std::string& error) {
  if (!ValidQueueName(queue)) {
    error = "not a print queue name: \"" + queue + "\"";
    return nullptr;
  }
  if (client.empty() || access(client.c_str(), X_OK) != 0) {
    error = "printing to cups:" + queue + " needs the print spooler's client lp, which is not installed";
    return nullptr;
  }
  return std::unique_ptr<CupsPrinter>(new CupsPrinter(queue, client));
}

// Runs the client without a shell, the page on its standard input and the queue
// as a single argument; EIO when the spooler refuses the job.
int CupsPrinter::SubmitJob(const std::uint8_t* bytes, std::size_t count) const {
  const int job = memfd_create("paycalc-job", MFD_CLOEXEC);
  if (job < 0) return errno;
  int error = WriteAllBytes(job, bytes, count);
  if (error == 0 && lseek(job, 0, SEEK_SET) != 0) error = errno;
  if (error != 0) {
    close(job);
    return error;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, job, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string queue = queue_;
  std::string program = client_;
  char dashD[] = "-d", dashO[] = "-o", raw[] = "raw", dashT[] = "-t", title[] = "paycalc";
  char* argv[] = {program.data(), dashD, queue.data(), dashO, raw, dashT, title, nullptr};
  pid_t child = 0;
  error = posix_spawn(&child, client_.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(job);
  if (error != 0) return error;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : EIO;
}

}  // namespace paycalc
