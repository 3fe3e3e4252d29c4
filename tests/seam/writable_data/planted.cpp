// Writable data of every kind the check must find, beside constants it must pass.
#include <array>
#include <string>

namespace paycalc {

int PlantedGlobal = 1;
std::string PlantedZeroed;
thread_local int PlantedPerThread;
inline thread_local std::array<int, 4> PlantedInline{};

namespace {
int PlantedHidden = 2;
}  // namespace

int& PlantedLocal() {
  static int local = 3;
  return local;
}

extern const int PlantedConstant;
const int PlantedConstant = 4;
constexpr std::array<int, 3> PlantedTable{1, 2, 3};
const char* const PlantedPointers[] = {"a", "b"};

int UsePlanted(int i) {
  PlantedHidden += i;
  return PlantedGlobal + PlantedHidden + PlantedPerThread + PlantedInline[0] + PlantedTable[i % 3] +
         static_cast<int>(PlantedZeroed.size()) + PlantedPointers[i % 2][0];
}

}  // namespace paycalc
