/*
 * Draws one of 44 loudspeaker arrangements from a table of picture numbers. SetValue stores the
 * configuration, which Draw uses as the row index into kStacks to place up to four boxes and three
 * band labels. The window's colours are changed only while it draws.
 */
#include "widgets/SpeakerStackWidget.h"

#include "fonts/BitMapsFont.h"
#include "fonts/Fonts.h"
#include "widgets/SavedColours.h"

namespace {

// The boxes: 116 two-way outlined, 117 woofer filled, 118 horn filled, 119
// both filled; 114 sub outlined, 115 sub filled; 0 no box.
struct StackPictures {
    unsigned topLeft;
    unsigned topRight;
    unsigned bottomLeft;
    unsigned bottomRight;
    int highLabelY; // picture 93, or -1
    int midLabelY;  // picture 94, or -1
    int lowLabelY;  // picture 95, or -1
};

// The row position is the configuration value, so a row inserted in the middle renumbers those
// after it. Row 4, for example, has two outlined two-way boxes over two outlined subs, with H at y
// 4, M at 14 and L at 30. A row left out at the end would be zero-filled and still draw three
// labels at y 0, because only negative values hide them.
constexpr StackPictures kStacks[SpeakerStackWidget::SPEAKER_STACK_CONFIGS] = {
    {116, 116, 0, 0, -1, -1, -1},     {116, 116, 0, 0, 10, -1, -1},     {116, 116, 0, 0, 4, -1, 14},
    {116, 116, 114, 114, 10, -1, 30}, {116, 116, 114, 114, 4, 14, 30},  {119, 119, 0, 0, 10, -1, -1},
    {119, 119, 114, 114, 10, -1, 30}, {119, 119, 114, 0, -1, -1, 30},   {118, 118, 0, 0, 4, -1, 14},
    {118, 118, 114, 114, 4, 14, 30},  {118, 118, 114, 0, 4, 14, 30},    {117, 117, 114, 114, 4, 14, 30},
    {117, 117, 114, 0, 4, 14, 30},    {116, 116, 115, 115, 10, -1, 30}, {116, 116, 115, 0, 10, -1, 30},
    {116, 116, 115, 115, 4, 14, 30},  {116, 116, 115, 0, 4, 14, 30},    {117, 116, 114, 114, -1, -1, -1},
    {117, 116, 114, 0, -1, -1, -1},   {116, 117, 114, 114, -1, -1, -1}, {116, 117, 114, 0, -1, -1, -1},
    {119, 116, 114, 114, -1, -1, -1}, {119, 116, 114, 0, -1, -1, -1},   {118, 116, 114, 114, -1, -1, -1},
    {118, 116, 114, 0, -1, -1, -1},   {116, 119, 114, 114, -1, -1, -1}, {116, 119, 114, 0, -1, -1, -1},
    {116, 118, 114, 114, -1, -1, -1}, {116, 118, 114, 0, -1, -1, -1},   {116, 116, 115, 114, -1, -1, -1},
    {116, 116, 114, 115, -1, -1, -1}, {116, 116, 115, 0, -1, -1, -1},   {116, 116, 114, 0, 10, -1, 30},
    {116, 116, 114, 0, 4, 14, 30},    {117, 117, 0, 0, 4, -1, 14},      {119, 119, 115, 115, -1, -1, -1},
    {119, 119, 115, 0, -1, -1, -1},   {119, 119, 0, 0, -1, -1, -1},     {119, 116, 0, 0, -1, -1, -1},
    {116, 119, 0, 0, -1, -1, -1},     {118, 116, 0, 0, -1, -1, -1},     {116, 118, 0, 0, -1, -1, -1},
    {117, 116, 0, 0, -1, -1, -1},     {116, 117, 0, 0, -1, -1, -1},
};

// The boxes start at x 10, which leaves the columns to their left for the labels drawn at x 0.
constexpr int kLeftBoxX = 10;
constexpr int kRightBoxX = 27;
constexpr int kBottomBoxY = 25;

} // namespace

void SpeakerStackWidget::Init(rectangle const& r, unsigned long colour)
{
    GraphWidget::Init(r, colour, "", window::JUSTIFY_LEFT, &Font3x5Font);
}

void SpeakerStackWidget::Draw()
{
    if (!m_window) {
        return;
    }
    Clear();
    {
        // The inner block ends before Invalidate, so the window has its own colours back by then.
        SavedColours saved(*m_window);
        m_window->foreground = m_colour;
        m_window->background = Opposite(m_colour);
        // SetValue stores its argument unchecked, so the range is tested here before it indexes
        // the table. A value outside it skips boxes and labels, but the base class still draws.
        if (m_config >= 0 && m_config < SPEAKER_STACK_CONFIGS) {
            StackPictures const& p = kStacks[m_config];
            auto draw = [this](int x, int y, unsigned picture) {
                // Row 7, for example, has 0 at the bottom right and so shows a single sub on the
                // left.
                if (picture != 0) {
                    m_window->DrawMonoBmp(x, y, BitMapsFont, picture, window::DRAW_NORMAL);
                }
            };
            draw(kLeftBoxX, 0, p.topLeft);
            draw(kRightBoxX, 0, p.topRight);
            draw(kLeftBoxX, kBottomBoxY, p.bottomLeft);
            draw(kRightBoxX, kBottomBoxY, p.bottomRight);
            unsigned const labels[] = {BMP_LABEL_BAND_H, BMP_LABEL_BAND_M, BMP_LABEL_BAND_L};
            // Must stay in the same order as labels, since one index reads both arrays.
            int const labelY[] = {p.highLabelY, p.midLabelY, p.lowLabelY};
            for (int i = 0; i < 3; ++i) {
                if (labelY[i] >= 0) {
                    draw(0, labelY[i], labels[i]);
                }
            }
        }
        GraphWidget::Draw();
    }
    m_window->Invalidate();
}
