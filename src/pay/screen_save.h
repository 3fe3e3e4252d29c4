// The two buffers that keep the screen under the entry's temporary windows: A under
// the ladder view, B under a message box or a choice hint. Each holds the saved
// image of the rectangle (0, 0)-(320, 300), the largest the entry saves.
#pragma once

#include <cstdint>
#include <vector>

#include "common/session.h"

namespace paycalc {

// The saved screens' share of the session.
struct ScreenSaveShare {
  static constexpr SessionShare share = SessionShare::ScreenSaves;
  std::vector<std::uint8_t> a;
  std::vector<std::uint8_t> b;
};

inline std::vector<std::uint8_t>& ScreenSaveA() { return SessionShareOf<ScreenSaveShare>().a; }
inline std::vector<std::uint8_t>& ScreenSaveB() { return SessionShareOf<ScreenSaveShare>().b; }

// Start-up allocates both; the normal exit releases them.
void AllocateScreenSaves();
void ReleaseScreenSaves();

// Saves the rectangle into a buffer, and puts a buffer back with its top-left corner
// at (x, y).
void SaveScreenRect(std::vector<std::uint8_t>& buffer, int x1, int y1, int x2, int y2);
void RestoreScreenRect(const std::vector<std::uint8_t>& buffer, int x, int y);

}  // namespace paycalc
