// expect: poisoned
#include <unistd.h>
int Split() { return vfork(); }
