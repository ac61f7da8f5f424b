#include "display/CDisplayFormat.h"

#include <algorithm>
#include <cstring>

namespace Lcdprobe {
namespace {

void applyMask(unsigned char& byte, unsigned char mask, unsigned long colour)
{
    byte = colour != 0 ? static_cast<unsigned char>(byte | mask) : static_cast<unsigned char>(byte & ~mask);
}

} // namespace

CDisplayFormat::CDisplayFormat(unsigned char* drawBuffer, unsigned char* sendBuffer)
    : display(kWidth, kHeight), m_draw(drawBuffer), m_send(sendBuffer)
{
}

void CDisplayFormat::privateSetBit(unsigned x, unsigned y, unsigned long colour, eDrawingMethod method)
{
    if (x >= kWidth || y >= kHeight) {
        return;
    }
    const std::size_t index = (y / 8) * kWidth + x;
    const auto mask = static_cast<unsigned char>(1u << (y % 8));
    applyMask(m_draw[index], mask, colour);
    if (method == window_types::DRAW_BOTH_BUFFERS) {
        applyMask(m_send[index], mask, colour);
    }
}

void CDisplayFormat::Fill(unsigned long colour, rectangle const& rect, eDrawingMethod)
{
    // Windows clip what they pass; the display's own bounds are kept anyway
    // (columns by FillPage), so no byte outside the buffer is ever written.
    const int top = std::max(rect.top, 0);
    const int bottom = std::min(rect.bottom, static_cast<int>(kHeight) - 1);
    if (rect.left > rect.right || top > bottom) {
        return;
    }
    const int firstPage = top / 8;
    const int lastPage = bottom / 8;
    for (int page = firstPage; page <= lastPage; ++page) {
        unsigned char mask = 0xFF;
        if (page == firstPage) {
            mask = static_cast<unsigned char>(mask & (0xFF << (top % 8)));
        }
        if (page == lastPage) {
            mask = static_cast<unsigned char>(mask & (0xFF >> (7 - bottom % 8)));
        }
        FillPage(page, rect.left, rect.right, mask, colour);
    }
}

void CDisplayFormat::Fill(unsigned long colour, eDrawingMethod method)
{
    const int value = colour != 0 ? 0xFF : 0x00;
    std::memset(m_draw, value, kFrameBytes);
    if (method == window_types::DRAW_BOTH_BUFFERS) {
        std::memset(m_send, value, kFrameBytes);
    }
}

void CDisplayFormat::FillPage(int page, int x0, int x1, unsigned char mask, unsigned long colour)
{
    if (page < 0 || page >= static_cast<int>(kPages)) {
        return;
    }
    x0 = std::max(x0, 0);
    x1 = std::min(x1, static_cast<int>(kWidth) - 1);
    for (int x = x0; x <= x1; ++x) {
        applyMask(m_draw[static_cast<std::size_t>(page) * kWidth + static_cast<std::size_t>(x)], mask, colour);
    }
}

} // namespace Lcdprobe
