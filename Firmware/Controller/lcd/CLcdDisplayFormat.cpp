/*
 * Turns drawing calls into changes of page bytes in the draw buffer. Single pixels go through a
 * table of byte addresses and masks, while rectangles are clipped, split into pages and handed to
 * FillPage, which changes a run of columns under one mask. The fills and the buffer switch run
 * inside the display's critical section, which FillPage enters again when Fill calls it, so a
 * derived display needs a lock that the same thread can take twice.
 */
#include "lcd/CLcdDisplayFormat.h"

#include <algorithm>
#include <cstring>

namespace {

// Brackets one operation with the display's critical section.
class Section {
public:
    explicit Section(display_i& d) : m_display(d) { m_display.EnterCriticalSection(); }
    ~Section() { m_display.LeaveCriticalSection(); }
    Section(Section const&) = delete;
    Section& operator=(Section const&) = delete;

private:
    display_i& m_display;
};

// A full mask leaves no old bit to keep, so the bytes are simply overwritten; a partial mask reads
// each byte and keeps the rows outside the mask.
void ApplyMask(unsigned char* bytes, std::size_t count, unsigned char mask, unsigned long colour)
{
    if (mask == 0xFF) {
        std::memset(bytes, colour != 0 ? 0xFF : 0x00, count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] =
            colour != 0 ? static_cast<unsigned char>(bytes[i] | mask) : static_cast<unsigned char>(bytes[i] & ~mask);
    }
}

} // namespace

// For rows 10 to 20, page 1 takes topBitMaps[2] = 0xFC (rows 10 to 15) and page 2 takes
// bottomBitMaps[4] = 0x1F (rows 16 to 20).
const unsigned char CLcdDisplayFormat::topBitMaps[8] = {0xFF, 0xFE, 0xFC, 0xF8, 0xF0, 0xE0, 0xC0, 0x80};
const unsigned char CLcdDisplayFormat::bottomBitMaps[8] = {0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F, 0xFF};

CLcdDisplayFormat::CLcdDisplayFormat(unsigned char* drawBuffer, unsigned char* outputBuffer)
    : display(kWidth, kHeight), m_draw(drawBuffer), m_output(outputBuffer)
{
    // Only addresses are computed here, no pixel is read or written. No critical section is
    // entered, since a derived class's lock does not exist yet.
    BuildPixelTable();
}

void CLcdDisplayFormat::SetDrawBuffer(unsigned char* drawBuffer)
{
    Section section(*this);
    m_draw = drawBuffer;
    // The table holds absolute addresses, so without a rebuild pixels would still land in the old
    // buffer.
    BuildPixelTable();
}

void CLcdDisplayFormat::BuildPixelTable()
{
    for (unsigned y = 0; y < kHeight; ++y) {
        for (unsigned x = 0; x < kWidth; ++x) {
            // Pixel (5, 10) gets byte 1 * 128 + 5 = 133 and mask 1 << 2 = 0x04.
            m_pixels[y * kWidth + x] = {m_draw + (y / 8) * kWidth + x, static_cast<unsigned char>(1u << (y % 8))};
        }
    }
}

void CLcdDisplayFormat::privateSetBit(unsigned x, unsigned y, unsigned long colour, eDrawingMethod method)
{
    if (x >= kWidth || y >= kHeight) {
        return;
    }
    Pixel const& pixel = m_pixels[y * kWidth + x];
    unsigned char* targets[2] = {pixel.byte, nullptr};
    if (method == window_types::DRAW_BOTH_BUFFERS) {
        // The table knows only the draw buffer, so the byte's offset in it is carried over to the
        // output buffer.
        targets[1] = m_output + (pixel.byte - m_draw);
    }
    for (unsigned char* byte : targets) {
        if (byte != nullptr) {
            *byte = colour != 0 ? static_cast<unsigned char>(*byte | pixel.mask)
                                : static_cast<unsigned char>(*byte & ~pixel.mask);
        }
    }
}

void CLcdDisplayFormat::Fill(unsigned long colour, rectangle const& rect, eDrawingMethod)
{
    Section section(*this);
    // Windows and borders pass rectangles that reach past the display: only
    // the part on it is filled, so no byte outside the buffer is ever written.
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, static_cast<int>(kWidth) - 1);
    const int bottom = std::min(rect.bottom, static_cast<int>(kHeight) - 1);
    if (left > right || top > bottom) {
        return;
    }
    const unsigned firstPage = static_cast<unsigned>(top) / 8;
    const unsigned lastPage = static_cast<unsigned>(bottom) / 8;
    for (unsigned page = firstPage; page <= lastPage; ++page) {
        unsigned char mask = 0xFF;
        // Both tests can hold for the same page, and the masks then combine: rows 2 to 5 give 0xFC
        // & 0x3F = 0x3C.
        if (page == firstPage) {
            mask &= topBitMaps[top % 8];
        }
        if (page == lastPage) {
            mask &= bottomBitMaps[bottom % 8];
        }
        FillPage(page, static_cast<unsigned>(left), static_cast<unsigned>(right), mask, colour);
    }
}

void CLcdDisplayFormat::Fill(unsigned long colour, eDrawingMethod method)
{
    Section section(*this);
    const int value = colour != 0 ? 0xFF : 0x00;
    std::memset(m_draw, value, kFrameBytes);
    if (method == window_types::DRAW_BOTH_BUFFERS) {
        std::memset(m_output, value, kFrameBytes);
    }
}

void CLcdDisplayFormat::FillPage(unsigned page, unsigned x1, unsigned x2, unsigned char mask, unsigned long colour)
{
    Section section(*this);
    if (page >= kPages || x1 >= kWidth || x1 > x2) {
        return;
    }
    // x1 is already known to be on the display, so clipping x2 cannot drop it below x1 and the
    // count stays at least 1.
    x2 = std::min(x2, kWidth - 1);
    ApplyMask(m_draw + page * kWidth + x1, x2 - x1 + 1, mask, colour);
}
