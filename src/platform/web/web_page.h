// The page's side of the browser host (web_host.js): what the C++ side calls.
#pragma once

#include <cstdint>

extern "C" {

// The canvas becomes width x height pixels.
void paycalc_web_screen(int width, int height);
// Puts w x h RGBA pixels on the canvas at (x, y).
void paycalc_web_draw(const std::uint8_t* rgba, int x, int y, int w, int h);
// Sleeps in the browser's event loop for ms, or until a key is taken.
void paycalc_web_wait(int ms);
// A key went into the keyboard buffer: a wait in progress ends now.
void paycalc_web_key_taken();
// True once the page is being closed or left.
int paycalc_web_leaving();
// The speaker plays hz (0: silent) from atMs on the page's clock (performance.now).
void paycalc_web_tone(double atMs, int hz);
// The tone sounding now is silent from atMs unless a change at or before atMs
// comes first (which replaces this end).
void paycalc_web_tone_ends(double atMs);
// The texts on the screen changed: one run a line, "y x colour background text"
// separated by tabs (RunsAsLines).
void paycalc_web_texts(const char* lines);
// A free-text field types in the program's own layout (1), the plain one (2), or no
// such field is being edited (0).
void paycalc_web_layout(int layout);
// The menu choice drawn in the box x1 y1 x2 y2 is highlighted (x2 < x1: none).
void paycalc_web_highlight(int x1, int y1, int x2, int y2);
// What each typed character 33..126 gives in the program's own layout, one a line.
void paycalc_web_legends(const char* lines);
// A printed page: its pen strokes as x1 y1 x2 y2 in 1/720 inch, the page's size
// in those units, the dot diameter, and its PDF and raw printer stream.
void paycalc_web_page(const std::int32_t* strokes, int strokeCount, int widthUnits, int heightUnits, double dotUnits,
                      const std::uint8_t* pdf, int pdfLength, const std::uint8_t* prn, int prnLength);
// The program ended with code.
void paycalc_web_ended(int code);
}
