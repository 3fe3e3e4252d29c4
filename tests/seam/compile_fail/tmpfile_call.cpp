// expect: poisoned
#include <cstdio>
bool Scratch() { return std::tmpfile() != nullptr; }
