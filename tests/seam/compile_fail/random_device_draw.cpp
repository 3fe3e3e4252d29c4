// expect: poisoned
#include <random>
unsigned Chance() {
  std::random_device device;
  return device();
}
