// expect: seam_guard_refuses_time_call
#include <ctime>
long Now() { return static_cast<long>(time(nullptr)); }
