// expect: poisoned
#include <fstream>
bool Read() {
  std::ifstream in("LOGO.PIC");
  return in.good();
}
