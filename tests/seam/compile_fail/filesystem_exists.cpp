// expect: poisoned
#include <filesystem>
bool HasLogo() { return std::filesystem::exists("LOGO.PIC"); }
