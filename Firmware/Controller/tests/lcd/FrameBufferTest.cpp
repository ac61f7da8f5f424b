#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "lcd/CLcdDisplayFormat.h"

namespace {

constexpr std::size_t kGuard = 64;
constexpr unsigned char kGuardByte = 0xA5;
constexpr std::size_t kOutputStart = 3 * kGuard + CLcdDisplayFormat::kFrameBytes;

// Both buffers inside one block of guard bytes.
struct GuardedMemory {
    GuardedMemory()
    {
        memory.fill(kGuardByte);
        std::memset(memory.data() + kGuard, 0, CLcdDisplayFormat::kFrameBytes);
        std::memset(memory.data() + kOutputStart, 0, CLcdDisplayFormat::kFrameBytes);
    }
    std::array<unsigned char, 4 * kGuard + 2 * CLcdDisplayFormat::kFrameBytes> memory;
};

// The format over guarded buffers, so that a write outside the frame shows.
class GuardedFormat : private GuardedMemory, public CLcdDisplayFormat {
public:
    GuardedFormat() : CLcdDisplayFormat(memory.data() + kGuard, memory.data() + kOutputStart) {}

    unsigned char* Draw() { return memory.data() + kGuard; }
    unsigned char* Output() { return memory.data() + kOutputStart; }
    bool GuardsIntact() const
    {
        for (std::size_t i = 0; i < memory.size(); ++i) {
            const bool inDraw = i >= kGuard && i < kGuard + kFrameBytes;
            const bool inOutput = i >= kOutputStart && i < kOutputStart + kFrameBytes;
            if (!inDraw && !inOutput && memory[i] != kGuardByte) {
                return false;
            }
        }
        return true;
    }

protected:
    void Flush(rectangle const&) override {}
};

TEST(LcdFrameBuffer, PixelsLandInTheirPageByteAndBit)
{
    const struct {
        int x, y;
        std::size_t byte;
        unsigned char mask;
    } cases[] = {{0, 0, 0, 0x01}, {127, 63, 1023, 0x80}, {5, 9, 133, 0x02}, {127, 0, 127, 0x01}, {0, 8, 128, 0x01}};
    for (auto const& c : cases) {
        GuardedFormat f;
        f.SetBit(c.x, c.y, 1, window_types::DRAW_NORMAL);
        for (std::size_t i = 0; i < CLcdDisplayFormat::kFrameBytes; ++i) {
            EXPECT_EQ(i == c.byte ? c.mask : 0, f.Draw()[i]) << c.x << "," << c.y << " byte " << i;
        }
        f.SetBit(c.x, c.y, 0, window_types::DRAW_NORMAL);
        EXPECT_EQ(0, f.Draw()[c.byte]);
        EXPECT_EQ(0, f.Output()[c.byte]);
    }
}

TEST(LcdFrameBuffer, PixelsOffTheDisplayAreIgnored)
{
    GuardedFormat f;
    for (auto const& p : {std::make_pair(128, 0), std::make_pair(0, 64), std::make_pair(-1, 0), std::make_pair(0, -1),
                          std::make_pair(1000, 1000)}) {
        f.SetBit(p.first, p.second, 1, window_types::DRAW_BOTH_BUFFERS);
    }
    EXPECT_TRUE(f.GuardsIntact());
    for (std::size_t i = 0; i < CLcdDisplayFormat::kFrameBytes; ++i) {
        ASSERT_EQ(0, f.Draw()[i]);
        ASSERT_EQ(0, f.Output()[i]);
    }
}

TEST(LcdFrameBuffer, BothBuffersMethodAlsoWritesTheOutputBuffer)
{
    GuardedFormat f;
    f.SetBit(5, 9, 1, window_types::DRAW_BOTH_BUFFERS);
    f.SetBit(6, 9, 1, window_types::DRAW_NORMAL);
    EXPECT_EQ(0x02, f.Draw()[133]);
    EXPECT_EQ(0x02, f.Output()[133]);
    EXPECT_EQ(0x02, f.Draw()[134]);
    EXPECT_EQ(0x00, f.Output()[134]);

    f.Fill(1, window_types::DRAW_BOTH_BUFFERS);
    EXPECT_EQ(0xFF, f.Output()[0]);
    EXPECT_EQ(0xFF, f.Draw()[1023]);
    f.Fill(0, window_types::DRAW_NORMAL);
    EXPECT_EQ(0x00, f.Draw()[512]);
    EXPECT_EQ(0xFF, f.Output()[512]);
    f.Fill(1, rectangle(0, 0, 127, 63), window_types::DRAW_BOTH_BUFFERS); // a rectangle never reaches the output
    f.Fill(0, window_types::DRAW_BOTH_BUFFERS);
    f.Fill(1, rectangle(0, 0, 127, 63), window_types::DRAW_BOTH_BUFFERS);
    EXPECT_EQ(0x00, f.Output()[700]);
    EXPECT_TRUE(f.GuardsIntact());
}

TEST(LcdFrameBuffer, RectangleFillsUsePageMasks)
{
    const struct {
        const char* name;
        rectangle rect;
        std::size_t byte;
        unsigned char mask;
    } cases[] = {
        {"rows 2 to 5 of page 0", rectangle(3, 2, 3, 5), 3, 0x3C},
        {"rows 6 to 9: first page", rectangle(3, 6, 3, 9), 3, 0xC0},
        {"rows 6 to 9: next page", rectangle(3, 6, 3, 9), 131, 0x03},
        {"a whole page", rectangle(0, 16, 127, 23), 300, 0xFF},
        {"a page between", rectangle(10, 7, 10, 24), 10 + 2 * 128, 0xFF},
        {"the last row", rectangle(127, 63, 127, 63), 1023, 0x80},
    };
    for (auto const& c : cases) {
        GuardedFormat f;
        f.Fill(1, c.rect, window_types::DRAW_NORMAL);
        EXPECT_EQ(c.mask, f.Draw()[c.byte]) << c.name;
        f.Fill(0xFF, window_types::DRAW_NORMAL);
        f.Fill(0, c.rect, window_types::DRAW_NORMAL);
        EXPECT_EQ(static_cast<unsigned char>(~c.mask), f.Draw()[c.byte]) << c.name;
    }
}

// Windows, borders and real-rectangle fills pass rectangles that reach past
// the display or are reversed: exactly the on-display pixels change, and no
// byte outside the buffer is written.
TEST(LcdFrameBuffer, RectangleFillsSetExactlyTheOnDisplayPixels)
{
    const rectangle cases[] = {
        rectangle(-5, -5, 200, 100), rectangle(-3, 60, 4, 70),  rectangle(120, -10, 140, 3), rectangle(30, 5, 20, 9),
        rectangle(3, 20, 9, 10),     rectangle(0, 0, 0, 0),     rectangle(128, 0, 130, 10),  rectangle(0, 64, 10, 70),
        rectangle(-10, -10, -1, -1), rectangle(17, 13, 93, 50), rectangle(1, 7, 126, 8),     rectangle(64, 31, 64, 32),
    };
    for (rectangle const& r : cases) {
        for (unsigned long colour : {0ul, 1ul}) {
            GuardedFormat f;
            std::array<unsigned char, CLcdDisplayFormat::kFrameBytes> expected;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                expected[i] = static_cast<unsigned char>(i * 37 + 11); // a pattern that shows every bit
                f.Draw()[i] = expected[i];
            }
            for (int x = r.left; x <= r.right; ++x) {
                for (int y = r.top; y <= r.bottom; ++y) {
                    if (x >= 0 && x < 128 && y >= 0 && y < 64) {
                        unsigned char& byte = expected[static_cast<std::size_t>((y / 8) * 128 + x)];
                        const unsigned char bit = static_cast<unsigned char>(1u << (y % 8));
                        byte = colour != 0 ? static_cast<unsigned char>(byte | bit)
                                           : static_cast<unsigned char>(byte & ~bit);
                    }
                }
            }
            f.Fill(colour, r, window_types::DRAW_NORMAL);
            EXPECT_EQ(0, std::memcmp(expected.data(), f.Draw(), expected.size()))
                << r.left << "," << r.top << "," << r.right << "," << r.bottom << " colour " << colour;
            EXPECT_TRUE(f.GuardsIntact());
        }
    }
}

TEST(LcdFrameBuffer, FillPageStaysInsideItsPage)
{
    GuardedFormat f;
    f.FillPage(2, 120, 500, 0x81, 1);
    f.FillPage(8, 0, 127, 0xFF, 1);   // no such page
    f.FillPage(0, 128, 130, 0xFF, 1); // no such column
    f.FillPage(1, 9, 3, 0xFF, 1);     // reversed
    for (std::size_t i = 0; i < CLcdDisplayFormat::kFrameBytes; ++i) {
        EXPECT_EQ(i >= 256 + 120 && i < 384 ? 0x81 : 0, f.Draw()[i]) << i;
    }
    EXPECT_TRUE(f.GuardsIntact());
}

TEST(LcdFrameBuffer, AnotherDrawBufferTakesTheDrawing)
{
    GuardedFormat f;
    std::array<unsigned char, CLcdDisplayFormat::kFrameBytes> other{};
    f.SetDrawBuffer(other.data());
    f.SetBit(5, 9, 1, window_types::DRAW_NORMAL);
    f.Fill(1, rectangle(0, 62, 0, 63), window_types::DRAW_NORMAL);
    EXPECT_EQ(0x02, other[133]);
    EXPECT_EQ(0xC0, other[896]);
    EXPECT_EQ(0x00, f.Draw()[133]);
}

} // namespace
