// expect: seam_guard_refuses_exit_call
#include <cstdlib>
void Stop() { std::exit(3); }
