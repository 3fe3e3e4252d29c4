// The shell's run: start-up, the menu choices, shut-down.
#pragma once

#include <string>

#include "common/short_text.h"
#include "pay/person_record.h"

namespace paycalc {

// Fills the rectangle black, leaving the drawing colour and solid fill colour as
// they were.
void ClearToBlack(int x1, int y1, int x2, int y2);

// Start-up in order: printer channel, display, save buffers, picture check, start-up
// panel and picture, tune, record reset. Ends the program on a missing or damaged
// picture.
void StartUp(const std::string& firstArgument);
void ShutDown();
// The damaged-picture window: waits for Enter.
void ShowDamagedPicture();
void RunMainLoop();

// The menu's functions.
void RunHelpChoice();
void RunNewPersonChoice();
void RunLastResultChoice();

}  // namespace paycalc
