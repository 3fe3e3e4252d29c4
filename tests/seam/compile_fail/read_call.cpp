// expect: seam_guard_refuses_this_call|seam_guard.h:[0-9:]+ note: candidate function has been explicitly deleted
#include <unistd.h>
long ReadOne(unsigned char* byte) { return ::read(0, byte, 1); }
