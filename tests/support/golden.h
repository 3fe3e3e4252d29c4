// Golden pictures: a screen or a printed page compared, pixel for pixel, with an
// approved picture in tests/golden/NAME.png.
//
// On a mismatch the test fails with the number of differing pixels and the first of
// them, and writes <build>/golden-diff/NAME-actual.png (what was drawn) and
// NAME-diff.png (black where both agree on colour 0, grey where they agree on
// another colour, red where they differ) to look at.
//
// To approve new pictures, run the tests with PAYCALC_UPDATE_GOLDEN=1 in the
// environment: every compared picture is then written to tests/golden/ instead, and
// the change shows in the version control's diff. A golden never replaces the probes
// that say what must be on a screen; it guards everything else.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "graphics/framebuffer.h"
#include "platform/screenshot.h"
#include "print/escp_page.h"

namespace paycalc::testing {

::testing::AssertionResult MatchesGolden(const std::string& name, const IndexedPicture& actual);
::testing::AssertionResult ScreenMatchesGolden(const std::string& name, const Framebuffer& screen, bool mono);

// A printed page as a picture of its dots at 180 dots per inch (the grid of the
// 24-pin bit images), 1 where a dot landed.
IndexedPicture PagePicture(const EscpPage& page);

// Reads an 8-bit indexed PNG as WriteIndexedPng writes it; nothing for any other file.
std::optional<IndexedPicture> ReadIndexedPng(const std::string& path);

}  // namespace paycalc::testing
