// expect: poisoned
#include <unistd.h>
void Stop() { _exit(3); }
