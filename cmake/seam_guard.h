// Force-included into every file of a subsystem above src/platform/: the names through
// which code would reach the clock, sleep, files, directories, the environment or the
// process directly are made unusable, so that only the platform's services remain.
//
// Poisoning is lexical: every later mention of a poisoned name is an error, even in a
// standard header. So the headers that declare or mention these names are included
// first, and their include guards keep them from being read again afterwards.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

// Names no code above the platform has a reason to mention at all.
#pragma GCC poison filesystem fstream ifstream ofstream
#pragma GCC poison system_clock steady_clock high_resolution_clock this_thread
#pragma GCC poison fopen freopen popen getenv secure_getenv setenv putenv
#pragma GCC poison gettimeofday clock_gettime localtime localtime_r gmtime gmtime_r mktime
#pragma GCC poison usleep nanosleep mkdir rmdir unlink opendir fork execv execvp
#pragma GCC poison _Exit quick_exit

// Short words that are fine as names but not as calls: only a call is refused.
#define time(...) seam_guard_refuses_time_call_use_the_platform_clock
#define clock(...) seam_guard_refuses_clock_call_use_the_platform_clock
#define sleep(...) seam_guard_refuses_sleep_call_use_Delay
#define exit(...) seam_guard_refuses_exit_call_return_from_the_program
#define system(...) seam_guard_refuses_system_call
#define rename(...) seam_guard_refuses_rename_call_use_the_platform_files
#define open(...) seam_guard_refuses_open_call_use_the_platform_files
