#ifndef GLYPHWIN_WINDOW_H
#define GLYPHWIN_WINDOW_H

#include <string>
#include <vector>

#include "fonts/sBitMap.h"
#include "fonts/sFont.h"
#include "geometry/point.h"
#include "geometry/polygon.h"
#include "geometry/rectangle.h"
#include "raster/display_i.h"
#include "window/window_list.h"
#include "window/window_types.h"

class window_manager;

// What TextShorten gives: the text to show and where its ellipses went.
struct ShortenedText {
    std::string text;
    unsigned leadingEllipsis = 0;
    unsigned middleEllipsis = 0;
    unsigned trailingEllipsis = 0;
    unsigned cursorIndex = 0; // SHORTEN_AROUND: where the cursor now lies in `text`
};

// A rectangular area of a display with its own client coordinates (origin at
// the client rectangle's top-left pixel), font and colours. All drawing is
// clipped to the client rectangle.
class window : public window_types {
public:
    window(display_i& d, rectangle const& rect, bool registerWithManager = false);
    virtual ~window();
    window(window const&) = delete;
    window& operator=(window const&) = delete;

    virtual void PutString(unsigned x, unsigned y, char const* text, eJustification justification = JUSTIFY_LEFT,
                           unsigned len = 0, eDrawingMethod method = DRAW_NORMAL);
    virtual void PutString(unsigned x, unsigned y, unsigned long colour, char const* text,
                           eJustification justification = JUSTIFY_LEFT, unsigned len = 0,
                           eDrawingMethod method = DRAW_NORMAL);
    virtual void OnPaint() {}

    // Coordinates.
    void GetClientRect(rectangle& r) const;
    void TransformToReal(rectangle& r) const;
    void TransformToReal(point& p) const;
    void TransformToClient(rectangle& r) const;
    void TransformToClient(point& p) const;
    // The anchor of `r` for PutString with the given justification, as (x, y, 0, 0).
    static rectangle AdjustForJustify(rectangle const& r, eJustification justification);

    void SetFont(sFont const& font) { m_font = font; }
    sFont const& GetFont() const { return m_font; }

    // Filling: client coordinates, clipped to the client area.
    void Fill(eDrawingMethod method = DRAW_NORMAL);
    void Clear(eDrawingMethod method = DRAW_NORMAL);
    void Fill(rectangle const& r, eDrawingMethod method = DRAW_NORMAL);
    void Clear(rectangle const& r, eDrawingMethod method = DRAW_NORMAL);
    // Display coordinates, not clipped.
    void FillRealRect(rectangle const& r, eDrawingMethod method = DRAW_NORMAL);
    void ClearRealRect(rectangle const& r, eDrawingMethod method = DRAW_NORMAL);
    // A frame of 1 or 2 pixels; later drawing happens inside it.
    void DrawBorder(border b, eDrawingMethod method = DRAW_NORMAL);

    void MeasureString(unsigned& width, unsigned& height, char const* text, unsigned len = 0);

    // Lines and figures in client coordinates, in the foreground colour.
    void LineDraw(int x1, int y1, int x2, int y2, eDrawingMethod method = DRAW_NORMAL);
    void LineDraw(int x1, int y1, int x2, int y2, unsigned thickness, eDrawingMethod method = DRAW_NORMAL);
    void VertLineDraw(int x, int y1, int y2, eDrawingMethod method = DRAW_NORMAL);
    void DrawCircle(point const& centre, unsigned radius, eDrawingMethod method = DRAW_NORMAL);
    void DrawArc(point const& centre, unsigned radius, float start, float end, eDrawingMethod method = DRAW_NORMAL);
    void DrawPieSlice(point const& centre, unsigned radius, float start, float end,
                      eDrawingMethod method = DRAW_NORMAL);
    void DrawTriangle(point const& tip, point const& toward, unsigned size, eDrawingMethod method = DRAW_NORMAL);
    void DrawCurvedArrow(point const& centre, unsigned radius, float start, float end, float headAngle, float tipAngle,
                         unsigned headSize, eDrawingMethod method = DRAW_NORMAL);
    void PolygonFill(polygon const& shape, eDrawingMethod method = DRAW_NORMAL);

    // Bitmaps. The font forms draw entry `index` of the font's table as a
    // picture (the index is used as it is, without the first code).
    void DrawMonoBmp(int x, int y, sBitMap const* bmp, eDrawingMethod method = DRAW_NORMAL);
    void DrawMonoBmp(int x, int y, sFont const& font, unsigned index, eDrawingMethod method = DRAW_NORMAL);
    void OverlayMonoBmp(int x, int y, sFont const& font, unsigned index, eDrawingMethod method = DRAW_NORMAL);
    void BitBlt(int x, int y, sBitMap const* bmp, eDrawingMethod method = DRAW_NORMAL);
    void ExtractBmp(int x, int y, sBitMap* bmp);
    void ExtractBmp(sBitMap* bmp);

    // Output and locking.
    void Invalidate();
    void InvalidateAndFlush();
    void Lock() { m_display.EnterCriticalSection(); }
    void Unlock() { m_display.LeaveCriticalSection(); }

    // Text services, measured with the window's font.
    ShortenedText TextShorten(ShortenMode mode, std::string const& text, unsigned position, unsigned width);
    std::vector<std::string> BreakIntoLines(std::string const& text, sFont const* font, rectangle const& rect);

    // Widgets change these directly to draw inverted and put them back.
    unsigned long foreground = ~0ul;
    unsigned long background = 0;

protected:
    window_manager* GetWindowManager() const { return m_manager; }
    display_i& GetDisplay() const { return m_display; }
    rectangle const& GetRealRect() const { return m_real; }
    rectangle const& GetClientRealRect() const { return m_client; }

private:
    friend class window_manager;

    void ComputeClientSize() { m_client.CalculateWidthHeight(m_clientWidth, m_clientHeight); }
    // Every fill of the window goes through here, so that a layout test sees
    // it: an erase in the background colour, or a block of the foreground.
    void FillArea(unsigned long colour, rectangle const& r, eDrawingMethod method, bool erase);
    unsigned TextWidth(std::string const& text);
    sGlyph const* Entry(sFont const& font, unsigned index) const;

    rectangle m_real;
    rectangle m_client;
    unsigned m_clientHeight = 0;
    unsigned m_clientWidth = 0;
    display_i& m_display;
    window_manager* m_manager;
    sFont m_font{nullptr, 0, 0};
    window_list m_node;
    bool m_registered;
};

#endif
