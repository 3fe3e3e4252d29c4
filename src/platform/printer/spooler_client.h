// Runs one of the print spooler's client programs (lp, lpstat) without a shell:
// each argument reaches it as one word, whatever it holds.
#pragma once

#include <string>
#include <vector>

namespace paycalc {

// The client program named name (lp, lpstat) in an absolute folder of the search
// path, or "" when it is not installed.
std::string FindSpoolerClient(const std::string& name);

// How long a question to the spooler (lpstat) may take: a spooler that does not
// answer by then counts as not answering at all.
inline constexpr int SpoolerQuestionMs = 3000;
// How long handing one printed page to the spooler (lp) may take at the most: a
// page is a few hundred kilobytes, so a spooler that has not taken it by then is
// not answering, and the dialogue must not stand still for the whole printer
// timeout. A job of many pages gets the printer timeout.
inline constexpr int SpoolerPageHandOverMs = 4000;

// argv[0] is the program's path. input: the descriptor its standard input reads
// (-1: nothing). With answer, a question: its standard output is kept there, its
// complaints are not shown, and it answers in the C locale so that its words can
// be read; without, its output is dropped and its complaints reach the user.
// 0 when it ends with 0, EIO when it ends otherwise, or the error number of a run
// that could not be started. The client is ended (with all it started) and reaped,
// and answer left empty, when it runs longer than timeLimitMs (ETIMEDOUT), says more
// than 64 KiB (EMSGSIZE) or the program is asked to end meanwhile (EINTR). It also
// ends when this program dies, even by SIGKILL.
int RunSpoolerClient(const std::vector<std::string>& argv, int input, std::string* answer = nullptr,
                     int timeLimitMs = SpoolerQuestionMs);

}  // namespace paycalc
