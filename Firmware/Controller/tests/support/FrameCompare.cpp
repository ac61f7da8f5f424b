/*
 * Compares two LCD frames pixel by pixel over a rectangle and draws the result as text, one
 * character per pixel. The rectangle is first put in order and clipped to the panel, so the loops
 * visit pixels of the frame only. The yes-or-no check is built on the same comparison and puts its
 * art into the failure message.
 */
#include "tests/support/FrameCompare.h"

#include <algorithm>

namespace ControllerTest {

namespace {

// Takes the edges in either order, then clamps them to 0..127 and 0..63: left 200 and right 5
// become 5 to 127.
rectangle OnFrame(rectangle const& area)
{
    return rectangle(std::max(std::min(area.left, area.right), 0), std::max(std::min(area.top, area.bottom), 0),
                     std::min(std::max(area.left, area.right), LcdFrame::kWidth - 1),
                     std::min(std::max(area.top, area.bottom), LcdFrame::kHeight - 1));
}

// Pads to three characters and a blank so that the art's columns line up: 7 gives "  7 ". The min
// keeps the unsigned subtraction from wrapping on a longer label.
std::string RowLabel(int y)
{
    std::string label = std::to_string(y);
    return std::string(3 - std::min<std::size_t>(label.size(), 3), ' ') + label + ' ';
}

} // namespace

FrameDifference FrameCompare(LcdFrame const& expected, LcdFrame const& actual, rectangle const& area)
{
    rectangle a = OnFrame(area);
    FrameDifference result;
    result.art = "    x " + std::to_string(a.left) + " to " + std::to_string(a.right) + "\n";
    for (int y = a.top; y <= a.bottom; ++y) {
        result.art += RowLabel(y);
        for (int x = a.left; x <= a.right; ++x) {
            bool e = expected.Pixel(x, y), g = actual.Pixel(x, y);
            if (e != g) {
                ++result.differing;
            }
            // Once both equal cases are ruled out, the actual pixel alone tells '+' from '-'.
            result.art += e && g ? '#' : !e && !g ? '.' : g ? '+' : '-';
        }
        result.art += '\n';
    }
    return result;
}

testing::AssertionResult FramesMatch(LcdFrame const& expected, LcdFrame const& actual, rectangle const& area)
{
    FrameDifference d = FrameCompare(expected, actual, area);
    if (d.differing == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << d.differing << " pixels differ ('+' only actual, '-' only expected):\n"
                                       << d.art;
}

std::string FrameArt(LcdFrame const& frame, rectangle const& area)
{
    rectangle a = OnFrame(area);
    std::string art;
    for (int y = a.top; y <= a.bottom; ++y) {
        for (int x = a.left; x <= a.right; ++x) {
            art += frame.Pixel(x, y) ? '#' : '.';
        }
        art += '\n';
    }
    return art;
}

} // namespace ControllerTest
