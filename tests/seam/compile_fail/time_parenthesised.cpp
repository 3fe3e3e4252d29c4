// expect: seam_guard_refuses_this_call|seam_guard.h:[0-9:]+ note: candidate function has been explicitly deleted
// The parentheses keep a function-like macro from seeing the call; the guard must not.
#include <ctime>
long Now() { return static_cast<long>((std::time)(nullptr)); }
