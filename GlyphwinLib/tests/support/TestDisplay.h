/*
 * Provides an in-memory display for tests and helpers that state expected pixels. Drawing ends in
 * privateSetBit, which counts the write, notes whether it came inside the critical section and
 * changes one bit of the frame. Tests then read the frame back as a pixel set or as rows of art,
 * and compare it with what AreaPixels, Minus, Union or Lines build. The counters run on for the
 * object's whole life, so a test that needs a fresh count takes a new display or compares
 * differences.
 */
#ifndef GLYPHWIN_TESTS_TESTDISPLAY_H
#define GLYPHWIN_TESTS_TESTDISPLAY_H

#include <array>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "raster/display.h"

// A 128 x 64 display in the LCD's page layout (byte (y / 8) * 128 + x, bit
// y mod 8), with guard bytes on both sides of the frame so that a write
// outside it shows. It counts flushes and tracks the critical section.
class TestDisplay : public display {
public:
    static constexpr int kGuard = 64;
    static constexpr int kFrame = 1024;
    static constexpr unsigned char kGuardByte = 0xA5;

    TestDisplay() : display(128, 64)
    {
        memory.fill(0);
        for (int i = 0; i < kGuard; ++i) {
            memory[i] = kGuardByte;
            memory[kGuard + kFrame + i] = kGuardByte;
        }
    }

    unsigned char* Frame() { return memory.data() + kGuard; }
    unsigned char const* Frame() const { return memory.data() + kGuard; }

    // Does no range check, so x must be 0 to 127 and y 0 to 63. Pixel (5, 10) is bit 2 of byte 1 *
    // 128 + 5 = 133.
    bool Pixel(int x, int y) const { return (Frame()[(y / 8) * 128 + x] >> (y % 8)) & 1; }

    std::set<std::pair<int, int>> Pixels() const
    {
        std::set<std::pair<int, int>> on;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 128; ++x) {
                if (Pixel(x, y)) {
                    on.insert({x, y});
                }
            }
        }
        return on;
    }

    // The area as rows of '#' (on) and '.' (off), one line per row.
    std::string Art(int left, int top, int right, int bottom) const
    {
        std::string art;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                art += Pixel(x, y) ? '#' : '.';
            }
            art += '\n';
        }
        return art;
    }

    bool GuardsIntact() const
    {
        for (int i = 0; i < kGuard; ++i) {
            if (memory[i] != kGuardByte || memory[kGuard + kFrame + i] != kGuardByte) {
                return false;
            }
        }
        return true;
    }

    void EnterCriticalSection() override
    {
        // The depth goes back down on leaving, so nested sections work; entries keeps the total.
        ++depth;
        ++entries;
    }
    void LeaveCriticalSection() override { --depth; }

    void YieldIfElapsed() override { ++yields; }

    void Flush(rectangle const& rect) override
    {
        ++flushes;
        flushed.push_back(rect);
    }

    void privateSetBit(unsigned x, unsigned y, unsigned long colour, eDrawingMethod method) override
    {
        // Counted before the range check, so writes off the display are included.
        ++writes;
        if (depth == 0) {
            ++writesOutsideSection;
        }
        lastMethod = method;
        // The coordinates are unsigned, so a negative one arrives as a huge value and is dropped
        // here too.
        if (x >= GetWidth() || y >= GetHeight()) {
            return;
        }
        unsigned char& byte = Frame()[(y / 8) * 128 + x];
        unsigned char mask = static_cast<unsigned char>(1u << (y % 8));
        byte = colour != 0 ? static_cast<unsigned char>(byte | mask) : static_cast<unsigned char>(byte & ~mask);
    }

    using display::ArcSetBit;
    using display::privateSetBitClip;

    std::array<unsigned char, kFrame + 2 * kGuard> memory{};
    int depth = 0;
    int entries = 0;
    int flushes = 0;
    int yields = 0;
    long writes = 0;
    long writesOutsideSection = 0;
    eDrawingMethod lastMethod = window_types::DRAW_NORMAL;
    std::vector<rectangle> flushed;
};

using PixelSet = std::set<std::pair<int, int>>;

// The on-display pixels of a rectangle (none for a reversed one).
inline PixelSet AreaPixels(int left, int top, int right, int bottom)
{
    PixelSet set;
    // Clamping the limits leaves a reversed rectangle reversed or off the display, so the loops
    // add nothing for it.
    for (int x = left < 0 ? 0 : left; x <= (right > 127 ? 127 : right); ++x) {
        for (int y = top < 0 ? 0 : top; y <= (bottom > 63 ? 63 : bottom); ++y) {
            set.insert({x, y});
        }
    }
    return set;
}

// Takes the first set by value, so the caller's set stays as it was.
inline PixelSet Minus(PixelSet a, PixelSet const& b)
{
    for (auto const& p : b) {
        a.erase(p);
    }
    return a;
}

inline PixelSet Union(PixelSet a, PixelSet const& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// Rows of art joined as TestDisplay::Art writes them.
inline std::string Lines(std::initializer_list<const char*> rows)
{
    std::string art;
    for (const char* row : rows) {
        art += row;
        art += '\n';
    }
    return art;
}

#endif
