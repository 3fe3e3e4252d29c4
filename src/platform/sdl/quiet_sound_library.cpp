#include "platform/sdl/quiet_sound_library.h"

#include <dlfcn.h>

namespace paycalc {
namespace {

extern "C" void WriteNothing(const char*, int, const char*, int, const char*, ...) {}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

}  // namespace

void QuietSoundLibrary() {
  // Loaded by name, as SDL loads it: the program needs no link to it, and the handle
  // is kept open so that the handler stays for SDL's own use of the library.
  static void* const library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!library) return;
  if (auto set = reinterpret_cast<SetErrorHandler>(::dlsym(library, "snd_lib_error_set_handler"))) set(WriteNothing);
}

}  // namespace paycalc
