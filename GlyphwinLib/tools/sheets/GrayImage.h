#ifndef GLYPHWIN_TOOLS_GRAYIMAGE_H
#define GLYPHWIN_TOOLS_GRAYIMAGE_H

#include <cstdint>
#include <string>
#include <vector>

struct sFont;
struct sGlyph;

// An 8-bit grey image for the glyph sheets; set bits are drawn light on a dark
// ground, as the LCD shows them.
class GrayImage {
public:
    static constexpr std::uint8_t kGround = 0x18;
    static constexpr std::uint8_t kInk = 0xF0;
    static constexpr std::uint8_t kFrame = 0x50;
    static constexpr std::uint8_t kLabel = 0xA0;

    GrayImage(unsigned width, unsigned height) : width_(width), height_(height), pixels_(width * height, kGround) {}

    unsigned width() const { return width_; }
    unsigned height() const { return height_; }
    std::uint8_t at(unsigned x, unsigned y) const { return pixels_[y * width_ + x]; }

    void set(int x, int y, std::uint8_t value);
    void fill(int x, int y, unsigned w, unsigned h, std::uint8_t value);
    void frame(int x, int y, unsigned w, unsigned h, std::uint8_t value);

    // Draws the bits of a glyph or picture with every pixel a scale x scale block.
    void drawBits(int x, int y, unsigned w, unsigned h, unsigned char const* bits, unsigned scale, std::uint8_t ink);

    // Writes text with a font of the library at scale 1; returns the end x.
    int text(sFont const& font, int x, int y, std::string const& s, std::uint8_t ink);

    // Writes the image as a grey-scale PNG file; false when the file cannot be written.
    bool writePng(std::string const& path) const;

private:
    unsigned width_;
    unsigned height_;
    std::vector<std::uint8_t> pixels_;
};

#endif
