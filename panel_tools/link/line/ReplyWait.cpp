#include "line/ReplyWait.h"

#include <vector>

#include "frontpanel/FrontPanel.h"
#include "line/PanelLine.h"

bool waitForReply(PanelLine& line, FrontPanel& parser, std::size_t chunk, std::chrono::milliseconds bound,
                  int* lastResult)
{
    std::vector<unsigned char> buffer(chunk == 0 ? 1 : chunk);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        const std::size_t n = line.read(buffer.data(), buffer.size(), left);
        bool completed = false;
        int result = 0;
        for (std::size_t i = 0; i < n; ++i) {
            result = parser.parse(buffer[i]);
            completed = result == 1 || completed;
        }
        if (completed) {
            if (lastResult != nullptr)
                *lastResult = result;
            return true;
        }
    }
}
