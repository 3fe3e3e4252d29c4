// expect: poisoned
#include <unistd.h>
// execl finds the end of its arguments by this null pointer.
int Run() { return execl("/bin/true", "true", static_cast<char*>(nullptr)); }
