#ifndef CONTROLLER_TESTS_FRAMECOMPARE_H
#define CONTROLLER_TESTS_FRAMECOMPARE_H

#include <string>

#include <gtest/gtest.h>

#include "tests/support/LcdFrame.h"
#include "geometry/rectangle.h"

namespace ControllerTest {

// Compares two frames over a rectangle (inclusive edges) and draws the
// difference as ASCII art: '#' lit in both, '.' off in both, '+' lit only in
// the actual frame, '-' lit only in the expected one; rows are prefixed with
// their y and a header gives the first x.
struct FrameDifference {
    int differing = 0;
    std::string art;
};

FrameDifference FrameCompare(LcdFrame const& expected, LcdFrame const& actual,
                             rectangle const& area = rectangle(0, 0, 127, 63));

// For EXPECT_TRUE: success when the area is the same, else the art.
testing::AssertionResult FramesMatch(LcdFrame const& expected, LcdFrame const& actual,
                                     rectangle const& area = rectangle(0, 0, 127, 63));

// The area of one frame as '#' and '.' rows.
std::string FrameArt(LcdFrame const& frame, rectangle const& area);

} // namespace ControllerTest

#endif
