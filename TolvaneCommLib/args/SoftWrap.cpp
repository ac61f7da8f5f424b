#include "args/SoftWrap.h"

#include <algorithm>

std::string GetSoftWrapLine(std::string& text, uint32_t width)
{
    std::string line;
    const std::size_t lineFeed = text.find('\n');
    if (lineFeed != std::string::npos && lineFeed <= width) {
        line = text.substr(0, lineFeed);
        text.erase(0, lineFeed + 1);
    } else if (text.size() <= width) {
        line.swap(text);
    } else {
        const std::size_t space = text.rfind(' ', width);
        if (space != std::string::npos) {
            line = text.substr(0, space);
            text.erase(0, space + 1);
        } else {
            // A hard cut always takes something, so wrapping always ends.
            const std::size_t cut = std::max<std::size_t>(width, 1);
            line = text.substr(0, cut);
            text.erase(0, cut);
        }
    }
    return line;
}

std::string SoftWrap(std::string text, uint32_t firstWidth, uint32_t otherWidth, const std::string& firstPrefix,
                     const std::string& otherPrefix)
{
    if (otherWidth == 0)
        otherWidth = firstWidth;
    std::string result = firstPrefix + GetSoftWrapLine(text, firstWidth);
    while (!text.empty())
        result += "\n" + otherPrefix + GetSoftWrapLine(text, otherWidth);
    return result;
}
