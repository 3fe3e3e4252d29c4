/*
 * Asks the X server whether a window manager has announced itself, and answers true wherever that
 * question does not apply.
 */
#include "platform/sdl/sdl_window_manager.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(PAYCALC_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace paycalc {

bool WindowManagerPresent(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(PAYCALC_HAVE_X11)
  SDL_SysWMinfo info;
  // SDL requires the caller's version to be filled in before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // A window manager of today announces itself with a window named on the root.
  Display* display = info.info.x11.display;
  // True means the atom is only looked up, not created; if it does not exist, no window manager
  // has used it.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &left, &data);
  const bool present = status == Success && type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return present;
#else
  (void)window;
  return true;
#endif
}

}  // namespace paycalc
