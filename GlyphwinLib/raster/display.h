#ifndef GLYPHWIN_DISPLAY_H
#define GLYPHWIN_DISPLAY_H

#include "raster/display_i.h"

// Every drawing operation of a monochrome display, built on two primitives a
// concrete display supplies: `privateSetBit` (one pixel) and `Flush` (write
// an area to the device). A concrete display ignores pixels outside its size.
//
// Multi-pixel operations run between EnterCriticalSection and
// LeaveCriticalSection, so a display that maps them to a recursive mutex
// never flushes a half-drawn figure.
class display : public display_i {
public:
    display(unsigned width, unsigned height);

    unsigned GetWidth() const override { return m_width; }
    unsigned GetHeight() const override { return m_height; }
    rectangle GetBounds() const override;

    // Sets every pixel of the rectangle (none for a reversed one). A concrete
    // display may replace it with a faster fill that sets the same pixels.
    void Fill(unsigned long colour, rectangle const& rect, eDrawingMethod method) override;
    void Fill(unsigned long colour, eDrawingMethod method) override;
    void FillBuffer(unsigned long colour, eDrawingMethod method);

    void InvalidateRectangle(rectangle const& rect) override;
    void ResetInvalidRectangle();
    void FlushIfNeeded() override;

    void PutString(sFont const& font, rectangle const& clip, int x, int y, char const* text, unsigned len,
                   unsigned long fg, unsigned long bg, eJustification justification, eDrawingMethod method) override;
    void MeasureString(sFont const& font, unsigned& width, unsigned& height, char const* text, unsigned len) override;

    void LineDraw(int x1, int y1, int x2, int y2, rectangle const& clip, unsigned long colour,
                  eDrawingMethod method) override;
    void LineDraw(int x1, int y1, int x2, int y2, rectangle const& clip, unsigned long colour, unsigned thickness,
                  eDrawingMethod method) override;
    void VertLineDraw(int x, int y1, int y2, rectangle const& clip, unsigned long colour,
                      eDrawingMethod method) override;
    void DrawCircle(point const& centre, unsigned radius, rectangle const& clip, unsigned long colour,
                    eDrawingMethod method) override;
    void DrawArc(point const& centre, unsigned radius, float start, float end, rectangle const& clip,
                 unsigned long colour, eDrawingMethod method) override;
    void DrawPieSlice(point const& centre, unsigned radius, float start, float end, rectangle const& clip,
                      unsigned long colour, eDrawingMethod method) override;
    void PolygonFill(polygon const& shape, rectangle const& clip, unsigned long colour, eDrawingMethod method) override;
    void DrawTriangle(point const& tip, point const& toward, unsigned size, rectangle const& clip, unsigned long colour,
                      eDrawingMethod method) override;
    void DrawCurvedArrow(point const& centre, unsigned radius, float start, float end, float headAngle, float tipAngle,
                         unsigned headSize, rectangle const& clip, unsigned long colour,
                         eDrawingMethod method) override;

    void DrawMonoBmp(int x, int y, sBitMap const* bmp, unsigned long fg, unsigned long bg, rectangle const& clip,
                     eDrawingMethod method) override;
    void OverlayMonoBmp(int x, int y, sBitMap const* bmp, unsigned long fg, rectangle const& clip,
                        eDrawingMethod method) override;
    void BitBlt(int x, int y, sBitMap const* bmp, rectangle const& clip, eDrawingMethod method) override;
    void ExtractBmp(int x, int y, sBitMap* bmp) override;

    void SetBit(int x, int y, unsigned long colour, eDrawingMethod method) override;
    void EnterCriticalSection() override {}
    void LeaveCriticalSection() override {}
    virtual void YieldIfElapsed() {}

    // Moves p (which starts at the centre) to the point at `angle` degrees on
    // radius r, truncating towards zero.
    static void DegreeToPoint(float angle, point& p, unsigned r);

    // The arc range test: start <= angle < end (or <= end when inclusive);
    // for end < start the range runs through 0 degrees.
    static bool ArcBoundsCheck(float start, float end, float angle, bool inclusive);

    // Drawn for a character code the font has no glyph for.
    static const unsigned char _invalidCharBits[5];
    static const sGlyph _invalidChar;

protected:
    virtual void Flush(rectangle const& rect) = 0;
    virtual void privateSetBit(unsigned x, unsigned y, unsigned long colour, eDrawingMethod method) = 0;
    void privateSetBitClip(int x, int y, unsigned long colour, rectangle const& clip, eDrawingMethod method);

    // The eight mirror points of (X, Y) around the centre that lie in the arc
    // from start to end: one pixel each, or a spoke from the centre.
    void ArcSetBit(float start, float end, point const& centre, int X, int Y, unsigned long colour,
                   rectangle const& clip, eDrawingMethod method);
    void PieDrawLine(float start, float end, point const& centre, int X, int Y, unsigned long colour,
                     rectangle const& clip, eDrawingMethod method);

private:
    static sGlyph const& GlyphOf(sFont const& font, char c);
    void DrawBits(int x, int y, unsigned width, unsigned height, unsigned char const* data, bool opaque,
                  unsigned long fg, unsigned long bg, rectangle const& clip, eDrawingMethod method);
    template <typename Plot> void ForEachArcPoint(float start, float end, point const& centre, int X, int Y, Plot plot);

    unsigned m_width;
    unsigned m_height;
    rectangle m_invalid;
    bool m_dirty = false;
};

#endif
