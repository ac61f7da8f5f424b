/*
 * Checks the knob widgets from value to angle to pixel, together with the second, adjust-to value
 * and the texts made from the two. The first tests look only at computed state: limits, normalised
 * values, angles and texts. The later ones draw on the shared LCD singleton, flush, and probe
 * single pixels or read text from the frame. Those that compare with the mirror must take every
 * frame off the viewer in the order it was sent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "fonts/Fonts.h"
#include "lcd/LcdDisplay.h"
#include "tests/servers/LoopbackClient.h"
#include "tests/support/LcdSingletonRig.h"
#include "tests/support/LcdTextReader.h"
#include "widgets/AmpLevelKnob.h"
#include "widgets/DecibelKnob.h"
#include "widgets/KnobTurnDecorator.h"
#include "widgets/KnobValueDecorator.h"
#include "widgets/LevelAssistKnob.h"
#include "widgets/PercentKnob.h"

using ControllerTest::LcdFrame;
using ControllerTest::LcdSingletonRig;
using ControllerTest::LcdTextReader;

namespace {

// Invalidates the full screen so the frame is complete. A connected viewer gets one 1024-byte
// frame for each call, which the end-to-end test has to receive before it goes on.
LcdFrame KnobFlushed()
{
    LcdDisplay& lcd = LcdSingletonRig::Get().Display();
    lcd.InvalidateRectangle(rectangle(0, 0, 127, 63));
    lcd.FlushIfNeeded();
    return LcdSingletonRig::Get().LastFrame();
}

int KnobDarkIn(LcdFrame const& f, rectangle const& r);

int KnobLitIn(LcdFrame const& f, rectangle const& r)
{
    int lit = 0;
    for (int y = r.top; y <= r.bottom; ++y) {
        for (int x = r.left; x <= r.right; ++x) {
            lit += f.Pixel(x, y) ? 1 : 0;
        }
    }
    return lit;
}

// The total area minus the lit pixels; the + 1 is there because both edges belong to the
// rectangle.
int KnobDarkIn(LcdFrame const& f, rectangle const& r)
{
    return (r.right - r.left + 1) * (r.bottom - r.top + 1) - KnobLitIn(f, r);
}

// The knob angle recomputed from its formula, single precision.
float KnobDegrees(float v, float minimum, float maximum)
{
    // The inner fmod gives the sweep: from 210 to 150 it is 300 degrees, so value 0.5 ends at 210
    // + 150 = 360, which the outer fmod turns into 0. Equal ends give a sweep of 0, and the value
    // then moves nothing.
    return std::fmod(v * std::fmod(maximum + 360.0f - minimum, 360.0f) + minimum, 360.0f);
}

// The degrees are written by hand, so a mistake shared by KnobDegrees and the widget would still
// be caught.
struct KnobAngleCase {
    float minimum;
    float maximum;
    float value;
    float degrees;
};

} // namespace

TEST(KnobTest, GeometryAndAngles)
{
    KnobWidget k;
    k.Init(rectangle(10, 20, 49, 49), 1, 210.0f, 150.0f);
    // The rectangle is 40 x 30; the radius is half the shorter side less 1, and the centre lies 20
    // and 15 from its top left corner.
    EXPECT_EQ(14u, k.GetRadius());
    point c = k.GetCenter();
    EXPECT_EQ(10 + 20, c.x);
    EXPECT_EQ(20 + 15, c.y);
    const KnobAngleCase cases[] = {{210, 150, 0.0f, 210}, {210, 150, 0.5f, 0},   {210, 150, 1.0f, 150},
                                   {0, 0, 0.3f, 0},       {0, 0, 1.0f, 0},       {30, 330, 0.25f, 105}};
    for (KnobAngleCase const& c2 : cases) {
        KnobWidget a;
        a.Init(rectangle(0, 0, 39, 29), 1, c2.minimum, c2.maximum);
        a.SetValue(c2.value);
        EXPECT_FLOAT_EQ(KnobDegrees(c2.value, c2.minimum, c2.maximum), a.GetPosition());
        EXPECT_NEAR(c2.degrees, a.GetPosition(), 1e-3) << c2.minimum << " " << c2.value;
    }
    point p(20, 15);
    // The point goes in as the centre and comes out as the pixel on the circle. Angles run
    // clockwise from the top, so with radius 14, 90 degrees adds 14 to x and 0 degrees takes 14
    // from y.
    k.PositionToPixel(90.0f, p);
    EXPECT_EQ(34, p.x);
    EXPECT_EQ(15, p.y);
    point q(20, 15);
    k.PositionToPixel(0.0f, q);
    EXPECT_EQ(20, q.x);
    EXPECT_EQ(1, q.y);
}

TEST(KnobTest, OffsetAndTexts)
{
    KnobWidget k;
    k.Init(rectangle(0, 0, 39, 29), 1, 210.0f, 150.0f);
    k.SetValue(0.9f);
    EXPECT_EQ("0.90", k.GetValueText());
    // 0.9 + 0.3 is held at 1.0, and the text then shows the difference really reached, 0.10, not
    // the 0.3 asked for.
    k.SetAdjustOffset(0.3f);
    EXPECT_EQ(1.0f, k.GetAdjustToValue());
    EXPECT_EQ("0.10", k.GetValueText());
    k.SetAdjustOffset(-2.0f);
    EXPECT_EQ(0.0f, k.GetAdjustToValue());

    DecibelKnob db;
    db.Init(rectangle(0, 0, 39, 29), -120.0f, 0.0f, 1, 210.0f, 150.0f);
    db.SetValue(-130.0f);
    EXPECT_EQ(-120.0f, db.GetValueDb());
    EXPECT_EQ(0.0f, db.GetValue());
    db.SetValue(-40.0f);
    // GetValue is the share of the range, here (-40 + 120) / 120, while GetValueDb stays in
    // decibels.
    EXPECT_FLOAT_EQ(80.0f / 120.0f, db.GetValue());
    db.SetAdjustOffset(6.0f);
    EXPECT_EQ(-34.0f, db.GetAdjustToDb());
    // The text depends on the setter used last: after an offset it shows the change, 6dB, and
    // after SetAdjustToValue the target itself, -34.5dB.
    EXPECT_EQ("6dB", db.GetValueText());
    db.SetAdjustToValue(-34.5f);
    EXPECT_EQ("-34.5dB", db.GetValueText());
    db.SetAdjustToValue(12.0f);
    EXPECT_EQ(0.0f, db.GetAdjustToDb());
    // NaN can't be limited by comparison, so it is taken as the lowest value.
    db.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(-120.0f, db.GetValueDb());

    PercentKnob pc;
    pc.Init(rectangle(0, 0, 39, 29), 1, 210.0f, 150.0f);
    pc.SetValue(150.0f);
    EXPECT_EQ(100.0f, pc.GetValuePercent());
    EXPECT_EQ(1.0f, pc.GetValue());
    EXPECT_EQ("100%", pc.GetValueText());
    pc.SetValue(40.0f);
    pc.SetAdjustOffset(-15.0f);
    EXPECT_EQ("-15%", pc.GetValueText());
    // A finite value that is too large stops at 100, but infinity counts as no number and gives 0.
    pc.SetValue(std::numeric_limits<float>::infinity());
    EXPECT_EQ(0.0f, pc.GetValuePercent());
}

// A range of no width would divide by zero: every value normalises to 0.
TEST(KnobTest, DecibelKnobWithoutRangeNormalisesToZero)
{
    DecibelKnob db;
    db.Init(rectangle(0, 0, 39, 29), -6.0f, -6.0f, 1, 210.0f, 150.0f);
    const float values[] = {-6.0f, 5.0f, -100.0f};
    for (float v : values) {
        db.SetValue(v);
        EXPECT_EQ(0.0f, db.GetValue()) << v;
        // A normalised 0 leaves the pointer at the starting angle.
        EXPECT_EQ(210.0f, db.GetPosition()) << v;
        db.SetAdjustToValue(v);
        EXPECT_EQ(0.0f, db.GetAdjustToValue()) << v;
    }
}

// SetValue draws one pointer and no slice; a larger adjust-to value adds the
// slice between the two and the second pointer.
TEST(KnobTest, PointerSliceAndSecondPointer)
{
    LcdSingletonRig::Get().ClearScreen(0);
    const rectangle r(40, 10, 79, 39);
    KnobWidget k;
    k.Init(r, 1, 210.0f, 150.0f);
    k.SetValue(0.5f); // straight up
    k.Draw();
    LcdFrame one = KnobFlushed();
    point c = k.GetCenter();
    EXPECT_TRUE(one.Pixel(c.x, c.y - 7));          // the pointer up
    EXPECT_FALSE(one.Pixel(c.x + 5, c.y - 5));     // no slice at 45 degrees
    // 210 + 0.8 x 300 = 450, which is 90 degrees after the wrap. The slice therefore runs
    // clockwise from the top to the right, and the probe at (5, -5) lies in its middle at 45
    // degrees.
    k.SetAdjustToValue(0.8f); // 90 + 60 = 150 degrees
    k.Draw();
    LcdFrame two = KnobFlushed();
    EXPECT_TRUE(two.Pixel(c.x + 5, c.y - 5)); // inside the slice from 0 to 150
    EXPECT_FALSE(two.Pixel(c.x - 5, c.y - 5)); // not on the other side
    // The margin of 40 pixels asks for a filled slice, not just a few stray dots.
    EXPECT_GT(KnobLitIn(two, r), KnobLitIn(one, r) + 40);
    // The screen isn't cleared in between, so Draw itself has to remove the old pointers and
    // slice.
    k.ShowPosition(false);
    k.Draw();
    LcdFrame circle = KnobFlushed();
    EXPECT_FALSE(circle.Pixel(c.x, c.y - 7));
    EXPECT_TRUE(circle.Pixel(c.x, c.y - 14)); // the circle's top
}

// End to end on the display singleton and its mirror: the ready-made knobs
// with their value texts read back, and the level-assist arrow only while
// the value differs from the target.
TEST(KnobTest, ReadyMadeKnobsEndToEnd)
{
    LoopbackClient viewer(LcdSingletonRig::Get().MirrorPort());
    // The first frame comes with the connection and the next from ClearScreen. Left unread, either
    // would be compared in place of the knob's own picture.
    ASSERT_EQ(1024u, viewer.receive(1024).size());
    LcdSingletonRig::Get().ClearScreen(0);
    ASSERT_EQ(1024u, viewer.receive(1024).size());
    const rectangle r(0, 10, 99, 60);
    LevelAssistKnob level;
    level.Init(r, -120.0f, 0.0f, 1, 210.0f, 150.0f);
    level.SetValue(-40.0f);
    level.Draw();
    LcdFrame same = KnobFlushed();
    EXPECT_EQ(same.AsText(), viewer.receive(1024));
    LcdTextReader reader(same);
    std::optional<LcdTextReader::Run> text = reader.Find("-40.0dB", Font5x8Font);
    ASSERT_TRUE(text.has_value());
    // The value text stands wholly to the left of the knob; its decoration has taken that room
    // from the display rectangle.
    EXPECT_LT(text->x, level.GetDisplayRect().left);
    // The strip of seven rows at the top, 3 pixels wider than the knob on either side, is where
    // the turn arrow appears.
    rectangle top(level.GetDisplayRect().left - 3, r.top, level.GetDisplayRect().right + 3, r.top + 6);
    // The turn decoration's ground is lit; its arrow is dark.
    EXPECT_EQ(0, KnobDarkIn(same, top));

    // The target is now -34 against a value of -40, so the arrow appears and the text changes to
    // the difference.
    level.SetAdjustOffset(6.0f);
    level.Draw();
    LcdFrame arrow = KnobFlushed();
    EXPECT_EQ(arrow.AsText(), viewer.receive(1024));
    EXPECT_TRUE(LcdTextReader(arrow).Find("6dB", Font5x8Font).has_value());
    EXPECT_GT(KnobDarkIn(arrow, top), 5);
    // No pointers: the centre's column above it stays clear.
    point c = level.GetCenter();
    EXPECT_FALSE(arrow.Pixel(c.x, c.y - 5));

    LcdSingletonRig::Get().ClearScreen(0);
    ASSERT_EQ(1024u, viewer.receive(1024).size());
    AmpLevelKnob amp;
    amp.Init(rectangle(0, 0, 79, 40), 1, 210.0f, 150.0f);
    amp.SetValue(80.0f); // 210 + 0.8 x 300: 90 degrees
    amp.Draw();
    LcdFrame ampFrame = KnobFlushed();
    EXPECT_EQ(ampFrame.AsText(), viewer.receive(1024));
    std::optional<LcdTextReader::Run> ampText = LcdTextReader(ampFrame).Find("80%", Font5x8Font);
    ASSERT_TRUE(ampText.has_value());
    EXPECT_LT(ampText->right, amp.GetDisplayRect().left);
    point ac = amp.GetCenter();
    EXPECT_TRUE(ampFrame.Pixel(ac.x + 5, ac.y)); // the pointer at 90 degrees
}

// Unknown turn styles and value sides draw nothing and use no window.
TEST(KnobTest, UnknownDecoratorStylesDrawNothing)
{
    LcdSingletonRig::Get().ClearScreen(0);
    const rectangle r(0, 0, 79, 50);
    KnobWidget k;
    k.Init(rectangle(20, 10, 59, 45), 1, 210.0f, 150.0f);
    // Value and target differ, so a known turn style would have an arrow to draw.
    k.SetValue(0.2f);
    k.SetAdjustToValue(0.7f);
    auto* odd = new KnobTurnDecorator(static_cast<KnobTurnDecorator::Style>(3));
    odd->Init(&k, r);
    // A style that draws nothing must not take room from the knob either, so the rectangle comes
    // back unchanged.
    rectangle unchanged = r;
    odd->ReduceRectangle(unchanged);
    EXPECT_EQ(r.left, unchanged.left);
    EXPECT_EQ(r.top, unchanged.top);
    odd->Draw();
    KnobTurnDecorator never(KnobTurnDecorator::STYLE_OVER_THE_TOP);
    never.Draw(); // no window, no knob
    KnobValueDecorator side;
    side.Init(&k, r, static_cast<KnobValueDecorator::Side>(2), window::JUSTIFY_LEFT, &Font5x8Font, 0);
    // An unknown side gets no window, and the later calls on this decoration have to work without
    // one.
    EXPECT_EQ(nullptr, side.GetWindow());
    rectangle r2 = r;
    side.ReduceRectangle(r2);
    EXPECT_EQ(r.left, r2.left);
    // The decorations draw dark: on a lit screen any drawing shows.
    LcdSingletonRig::Get().ClearScreen(1);
    odd->Draw();
    side.Draw();
    LcdFrame f = KnobFlushed();
    EXPECT_EQ(0, KnobDarkIn(f, rectangle(0, 0, 127, 63)));
    // This decoration was never added to a widget, so the test deletes it itself.
    delete odd;
}
