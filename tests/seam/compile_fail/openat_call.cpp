// expect: poisoned
#include <fcntl.h>
int OpenLogo() { return openat(AT_FDCWD, "LOGO.PIC", O_RDONLY); }
