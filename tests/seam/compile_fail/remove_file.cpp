// expect: seam_guard_refuses_this_call|seam_guard.h:[0-9:]+ note: candidate function has been explicitly deleted
#include <cstdio>
int Forget() { return std::remove("LOGO.PIC"); }
