#ifndef CONTROLLER_TESTS_BLOCKMENUS_PAGEREADING_H
#define CONTROLLER_TESTS_BLOCKMENUS_PAGEREADING_H

#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdTextReader.h"

namespace BlockMenuTest {

// The run's characters whose pen stands left of x, trailing blanks dropped,
// inverted stretches in [ ] (a label's run goes on through its bar; only
// what stands left of the value column is the label).
inline std::string MarkedBefore(ControllerTest::LcdTextReader::Run const& run, int x)
{
    std::size_t n = 0;
    while (n < run.text.size() && n < run.pens.size() && run.pens[n] < x)
        ++n;
    while (n > 0 && run.text[n - 1] == ' ')
        --n;
    std::string marked;
    bool open = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (run.inverted[i] != open) {
            marked += open ? "]" : "[";
            open = run.inverted[i];
        }
        marked += run.text[i];
    }
    return open ? marked + "]" : marked;
}

// The two rows of a block page at LCD y 8 and 16 as "label|value"
// (labels from x 10, values from x 90).
inline std::vector<std::string> PageRows(ControllerTest::LcdFrame const& frame)
{
    const ControllerTest::LcdTextReader reader(frame);
    std::vector<std::string> rows;
    for (int y : {8, 16}) {
        const std::string label = MarkedBefore(reader.ReadAt(10, y, Font3x5Font), 89);
        const std::string value = MarkedBefore(reader.ReadAt(90, y, Font3x5Font), 128);
        rows.push_back(label + "|" + value);
    }
    return rows;
}

} // namespace BlockMenuTest

#endif
