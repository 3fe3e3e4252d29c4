// expect: poisoned
#include <cstdio>
bool Open() { return std::fopen("LOGO.PIC", "rb") != nullptr; }
