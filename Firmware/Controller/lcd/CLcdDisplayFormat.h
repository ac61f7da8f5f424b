#ifndef CONTROLLER_CLCDDISPLAYFORMAT_H
#define CONTROLLER_CLCDDISPLAYFORMAT_H

#include <array>
#include <cstddef>

#include "raster/display.h"

// The frame buffer of the 128 x 64 LCD: 8 pages of 8 rows, byte
// (y / 8) * 128 + x, bit y mod 8 (bit 0 the page's top row), a set bit a
// pixel that is on. Drawing goes to the draw buffer; the output buffer keeps
// the last frame sent. Both buffers belong to the caller.
class CLcdDisplayFormat : public display {
public:
    static constexpr unsigned kWidth = 128;
    static constexpr unsigned kHeight = 64;
    static constexpr unsigned kPages = kHeight / 8;
    static constexpr std::size_t kFrameBytes = kWidth * kPages;

    // Bits n to 7 and bits 0 to n of a page byte.
    static const unsigned char topBitMaps[8];
    static const unsigned char bottomBitMaps[8];

    CLcdDisplayFormat(unsigned char* drawBuffer, unsigned char* outputBuffer);

    // Draws into another buffer from now on.
    void SetDrawBuffer(unsigned char* drawBuffer);

    // Sets (colour not 0) or clears exactly the rectangle's pixels that lie
    // on the display, a page byte at a time; a reversed rectangle sets none.
    // The output buffer is never touched.
    void Fill(unsigned long colour, rectangle const& rect, eDrawingMethod method) override;
    // The whole draw buffer; with DRAW_BOTH_BUFFERS the output buffer too.
    void Fill(unsigned long colour, eDrawingMethod method) override;
    // The mask bits of one page from column x1 to x2 (clipped to the display).
    void FillPage(unsigned page, unsigned x1, unsigned x2, unsigned char mask, unsigned long colour);

protected:
    // Ignores pixels outside the display. With DRAW_BOTH_BUFFERS the pixel is
    // also written into the output buffer.
    void privateSetBit(unsigned x, unsigned y, unsigned long colour, eDrawingMethod method) override;

    unsigned char* DrawBuffer() const { return m_draw; }
    unsigned char* OutputBuffer() const { return m_output; }

private:
    struct Pixel {
        unsigned char* byte;
        unsigned char mask;
    };

    void BuildPixelTable();

    unsigned char* m_draw;
    unsigned char* m_output;
    std::array<Pixel, kWidth * kHeight> m_pixels{};
};

#endif
