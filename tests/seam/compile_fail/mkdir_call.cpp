// expect: poisoned
#include <sys/stat.h>
int MakeFolder() { return ::mkdir("pages", 0755); }
