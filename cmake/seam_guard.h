// Force-included into every file of a subsystem above src/platform/: the names through
// which code would reach the clock, sleep, files, directories, the environment, chance
// or the process directly are made unusable, so that only the platform's services
// remain.
//
// Two means, for two kinds of name:
// - Names nothing above the platform has a reason to mention are poisoned. Poisoning is
//   lexical: every later mention is an error, even in a standard header, so the headers
//   that declare or mention these names are included first, and their include guards
//   keep them from being read again afterwards.
// - Short words that are fine as names of members, variables and parameters (time,
//   open, read, exit, remove ...) stay usable as names; only the C library's functions
//   of that name are refused. Each gets a deleted twin with the same parameters in an
//   inline namespace of the global namespace and of std, so that every call of it,
//   unqualified, qualified (::time, std::time) or parenthesised ((std::time)(nullptr)),
//   and every taking of its address, finds two equal candidates and does not compile.
//   A member, local or parameter of that name hides both and is untouched.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

// The C library's short-named calls into the clock, files and process.
inline namespace seam_guard_refuses_this_call {
std::time_t time(std::time_t*) = delete;
std::clock_t clock() = delete;
void exit(int) = delete;
int system(const char*) = delete;
int rename(const char*, const char*) = delete;
int remove(const char*) = delete;
int open(const char*, int, ...) = delete;
int creat(const char*, mode_t) = delete;
ssize_t read(int, void*, std::size_t) = delete;
ssize_t write(int, const void*, std::size_t) = delete;
int close(int) = delete;
int access(const char*, int) = delete;
unsigned sleep(unsigned) = delete;
}  // namespace seam_guard_refuses_this_call
// The same calls as the standard library's <cstdlib>, <cstdio> and <ctime> name them.
namespace std {
inline namespace seam_guard_refuses_this_call {
std::time_t time(std::time_t*) = delete;
std::clock_t clock() = delete;
void exit(int) = delete;
int system(const char*) = delete;
int rename(const char*, const char*) = delete;
int remove(const char*) = delete;
}  // namespace seam_guard_refuses_this_call
}  // namespace std

// Names no code above the platform has a reason to mention at all.
#pragma GCC poison filesystem fstream ifstream ofstream
#pragma GCC poison system_clock steady_clock high_resolution_clock file_clock this_thread
#pragma GCC poison fopen freopen fdopen popen tmpfile tmpnam mkstemp getenv secure_getenv setenv putenv
#pragma GCC poison gettimeofday clock_gettime timespec_get localtime localtime_r gmtime gmtime_r mktime
#pragma GCC poison usleep nanosleep clock_nanosleep
#pragma GCC poison openat unlink unlinkat mkdir mkdirat rmdir renameat opendir
#pragma GCC poison fork vfork execl execle execlp execv execve execvp execvpe posix_spawn posix_spawnp
#pragma GCC poison _exit _Exit quick_exit
#pragma GCC poison random_device
