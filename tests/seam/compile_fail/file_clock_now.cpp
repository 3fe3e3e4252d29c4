// expect: poisoned
#include <chrono>
auto Now() { return std::chrono::file_clock::now(); }
