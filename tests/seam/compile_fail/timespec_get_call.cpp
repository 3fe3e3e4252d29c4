// expect: poisoned
#include <ctime>
long Now() {
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  // Only whole seconds are returned; the nanoseconds in now are dropped.
  return now.tv_sec;
}
