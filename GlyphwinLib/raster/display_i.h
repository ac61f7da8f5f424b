/*
 * Sets out what a caller can ask of a pixel display without knowing which one it holds. The
 * operations are pure virtual and the class has no data, so size, pixels and the area waiting to
 * be written belong to the implementing class. A caller passes coordinates, a clipping rectangle
 * where the operation has one, a colour and a drawing method; fonts, bitmaps and polygons come in
 * by reference or pointer. InvalidateRectangle and FlushIfNeeded stand apart from drawing, and the
 * critical section pair brackets calls that belong together.
 */
#ifndef GLYPHWIN_DISPLAY_I_H
#define GLYPHWIN_DISPLAY_I_H

#include "fonts/sBitMap.h"
#include "fonts/sFont.h"
#include "geometry/point.h"
#include "geometry/polygon.h"
#include "geometry/rectangle.h"
#include "window/window_types.h"

// The drawing interface of a monochrome pixel display. Colours: 0 is a pixel
// off, any other value a pixel on. Angles are degrees, 0 straight up, growing
// clockwise. Every operation that takes a clipping rectangle draws only
// pixels inside it.
class display_i {
public:
    using eDrawingMethod = window_types::eDrawingMethod;
    using eJustification = window_types::eJustification;

    // Virtual, so that deleting a concrete display through a display_i pointer runs the concrete
    // destructor.
    virtual ~display_i() = default;

    virtual unsigned GetWidth() const = 0;
    virtual unsigned GetHeight() const = 0;
    virtual rectangle GetBounds() const = 0;
    virtual void Fill(unsigned long colour, rectangle const& rect, eDrawingMethod method) = 0;
    // A class that overrides just one of the two Fill overloads hides the other for calls made
    // through its own type; calls through display_i still find both.
    virtual void Fill(unsigned long colour, eDrawingMethod method) = 0;
    virtual void InvalidateRectangle(rectangle const& rect) = 0;
    virtual void PutString(sFont const& font, rectangle const& clip, int x, int y, char const* text, unsigned len,
                           unsigned long fg, unsigned long bg, eJustification justification, eDrawingMethod method) = 0;
    virtual void LineDraw(int x1, int y1, int x2, int y2, rectangle const& clip, unsigned long colour,
                          eDrawingMethod method) = 0;
    virtual void LineDraw(int x1, int y1, int x2, int y2, rectangle const& clip, unsigned long colour,
                          unsigned thickness, eDrawingMethod method) = 0;
    virtual void DrawCircle(point const& centre, unsigned radius, rectangle const& clip, unsigned long colour,
                            eDrawingMethod method) = 0;
    virtual void DrawArc(point const& centre, unsigned radius, float start, float end, rectangle const& clip,
                         unsigned long colour, eDrawingMethod method) = 0;
    virtual void DrawPieSlice(point const& centre, unsigned radius, float start, float end, rectangle const& clip,
                              unsigned long colour, eDrawingMethod method) = 0;
    virtual void PolygonFill(polygon const& shape, rectangle const& clip, unsigned long colour,
                             eDrawingMethod method) = 0;
    virtual void DrawTriangle(point const& tip, point const& toward, unsigned size, rectangle const& clip,
                              unsigned long colour, eDrawingMethod method) = 0;
    virtual void DrawCurvedArrow(point const& centre, unsigned radius, float start, float end, float headAngle,
                                 float tipAngle, unsigned headSize, rectangle const& clip, unsigned long colour,
                                 eDrawingMethod method) = 0;
    virtual void VertLineDraw(int x, int y1, int y2, rectangle const& clip, unsigned long colour,
                              eDrawingMethod method) = 0;
    virtual void DrawMonoBmp(int x, int y, sBitMap const* bmp, unsigned long fg, unsigned long bg,
                             rectangle const& clip, eDrawingMethod method) = 0;
    // Takes no background colour, in contrast to DrawMonoBmp.
    virtual void OverlayMonoBmp(int x, int y, sBitMap const* bmp, unsigned long fg, rectangle const& clip,
                                eDrawingMethod method) = 0;
    virtual void BitBlt(int x, int y, sBitMap const* bmp, rectangle const& clip, eDrawingMethod method) = 0;
    virtual void ExtractBmp(int x, int y, sBitMap* bmp) = 0;
    // The results come back through width and height, so the caller must supply both variables
    // even if it needs one.
    virtual void MeasureString(sFont const& font, unsigned& width, unsigned& height, char const* text,
                               unsigned len) = 0;
    // There is no clipping rectangle here; only the size of the display limits the pixel.
    virtual void SetBit(int x, int y, unsigned long colour, eDrawingMethod method) = 0;
    virtual void FlushIfNeeded() = 0;
    // Calls must balance: where a display maps them to a recursive mutex, a nested Enter needs its
    // own Leave, or other threads stay locked out.
    virtual void EnterCriticalSection() = 0;
    virtual void LeaveCriticalSection() = 0;
};

#endif
