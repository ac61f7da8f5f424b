#ifndef CONTROLLER_TESTS_GOLDENFRAME_H
#define CONTROLLER_TESTS_GOLDENFRAME_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/LcdFrame.h"

namespace ControllerTest {

// Golden LCD frames: 1024-byte files in the page layout under
// tests/data/golden/<name>.frame. A frame that differs fails with the
// difference as art and a PNG sheet (golden, actual, difference; lit
// pixels light, 3 x 3 pixels each) written to
// $PELKO_GOLDEN_SHEETS (default "golden-sheets" in the working folder).
// With PELKO_UPDATE_GOLDEN=1 the actual frame is written as the new golden
// file and a sheet of it beside, so a reviewer can look at each one.
testing::AssertionResult MatchesGoldenFrame(std::string const& name, LcdFrame const& actual);

// The folder the sheets go to ($PELKO_GOLDEN_SHEETS or "golden-sheets"),
// made if missing.
std::string SheetFolder();

// Writes frames side by side as one PNG; false when the file cannot be
// written. A difference frame is shown with its lit pixels red.
bool WriteFramePng(std::string const& path, std::vector<LcdFrame> const& frames, std::vector<bool> const& red = {});

} // namespace ControllerTest

#endif
