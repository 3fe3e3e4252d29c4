// Whether a window manager looks after the window's place and size. Without one (a
// bare X server: a kiosk, a virtual display) a full-screen request changes nothing
// on the screen, only SDL's own idea of the window's size, so the host makes the
// window cover the display itself.
#pragma once

#include <SDL.h>

namespace paycalc {

bool WindowManagerPresent(SDL_Window* window);

}  // namespace paycalc
