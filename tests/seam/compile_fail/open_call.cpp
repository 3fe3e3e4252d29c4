// expect: seam_guard_refuses_this_call|seam_guard.h:[0-9:]+ note: candidate function has been explicitly deleted
#include <fcntl.h>
int OpenLogo() { return ::open("LOGO.PIC", O_RDONLY); }
