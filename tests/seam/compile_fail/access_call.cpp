// expect: seam_guard_refuses_this_call|seam_guard.h:[0-9:]+ note: candidate function has been explicitly deleted
#include <unistd.h>
bool HasLogo() { return access("LOGO.PIC", R_OK) == 0; }
