#ifndef LCDPROBE_CDISPLAYFORMAT_H
#define LCDPROBE_CDISPLAYFORMAT_H

#include <cstddef>

#include "raster/display.h"

namespace Lcdprobe {

// The LCD test's frame-buffer raster: 128 x 64 pixels, byte (y / 8) * 128 + x,
// bit y mod 8 (bit 0 the page's top row), a set bit a lit pixel. Drawing goes
// to the drawing buffer; drawing method 1 also writes the send buffer. The
// buffers belong to the caller; Flush is the concrete display's.
class CDisplayFormat : public display {
public:
    static constexpr unsigned kWidth = 128;
    static constexpr unsigned kHeight = 64;
    static constexpr unsigned kPages = kHeight / 8;
    static constexpr std::size_t kFrameBytes = kWidth * kPages;

    CDisplayFormat(unsigned char* drawBuffer, unsigned char* sendBuffer);

    // The rectangle's pixels that lie on the display, a page byte at a time
    // (none for a reversed rectangle); the send buffer is not touched.
    void Fill(unsigned long colour, rectangle const& rect, eDrawingMethod method) override;
    // The whole drawing buffer; with method 1 the send buffer too.
    void Fill(unsigned long colour, eDrawingMethod method) override;
    // Sets (colour not 0) or clears the mask bits of the bytes x0 to x1 of a
    // page of the drawing buffer.
    void FillPage(int page, int x0, int x1, unsigned char mask, unsigned long colour);

protected:
    void privateSetBit(unsigned x, unsigned y, unsigned long colour, eDrawingMethod method) override;

    unsigned char* DrawBuffer() const { return m_draw; }
    unsigned char* SendBuffer() const { return m_send; }

private:
    unsigned char* m_draw;
    unsigned char* m_send;
};

} // namespace Lcdprobe

#endif
