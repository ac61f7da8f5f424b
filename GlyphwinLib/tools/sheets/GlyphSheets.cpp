// Writes PNG sheets of every glyph of the nine fonts and of every picture of
// BitMapsFont, and renders LCD frames (1024 bytes, 128 x 64) as PNG, so the
// tables can be looked at. Set bits are drawn light on a dark ground.
//
//   glyphwin_sheets OUTDIR              one sheet per font, and BitMapsFont.png
//   glyphwin_sheets --frame IN OUT.png  one frame file as a picture

#include "GrayImage.h"

#include "fonts/BitMapsFont.h"
#include "fonts/Fonts.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kLabelHeight = 8;
constexpr int kPad = 3;

std::string hex(unsigned code)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", code);
    return text;
}

// A grid of 16 codes per row; each cell shows the glyph at its x offset with
// the pen's advance as a line below it.
GrayImage fontSheet(char const* name, sFont const& font, unsigned scale)
{
    unsigned maxWidth = 1;
    unsigned maxHeight = 1;
    int minOffset = 0;
    int maxAdvance = 1;
    for (unsigned i = 0; i < font.glyphCount; ++i) {
        sGlyph const& g = font.glyphs[i];
        maxWidth = std::max(maxWidth, g.width);
        maxHeight = std::max(maxHeight, g.height);
        minOffset = std::min(minOffset, g.xOffset);
        maxAdvance = std::max(maxAdvance, g.xOffset + int(g.width) + g.spacing);
    }
    unsigned span = std::max<unsigned>(maxWidth + unsigned(std::max(0, maxAdvance - int(maxWidth))), 4);
    int cellW = int((span - unsigned(minOffset)) * scale) + 2 * kPad;
    int cellH = int(maxHeight * scale) + kLabelHeight + 2 * kPad + 3;
    unsigned firstRow = font.firstCode / 16;
    unsigned lastRow = (font.firstCode + font.glyphCount - 1) / 16;
    int top = 12;
    GrayImage image(unsigned(16 * cellW + 1), unsigned(top + int(lastRow - firstRow + 1) * cellH + 1));
    image.text(Font5x8Font, 2, 2, name, GrayImage::kLabel);
    for (unsigned i = 0; i < font.glyphCount; ++i) {
        unsigned code = font.firstCode + i;
        int x = int(code % 16) * cellW;
        int y = top + int(code / 16 - firstRow) * cellH;
        image.frame(x, y, unsigned(cellW + 1), unsigned(cellH + 1), GrayImage::kFrame);
        image.text(Font3x5Font, x + 2, y + 1, hex(code), GrayImage::kLabel);
        sGlyph const& g = font.glyphs[i];
        int penX = x + kPad - minOffset * int(scale);
        int glyphY = y + kLabelHeight + kPad;
        image.fill(penX, glyphY, 1, maxHeight * scale, GrayImage::kFrame);
        if (g.width == 0 || g.height == 0) {
            continue;
        }
        image.drawBits(penX + g.xOffset * int(scale), glyphY, g.width, g.height, g.data, scale, GrayImage::kInk);
        int advance = g.xOffset + int(g.width) + g.spacing;
        image.fill(penX, glyphY + int(maxHeight * scale) + 1, unsigned(std::max(advance, 0)) * scale, 1,
                   GrayImage::kLabel);
    }
    return image;
}

// Every non-empty picture at twice its size, with its index above it, packed in rows.
GrayImage pictureSheet()
{
    constexpr unsigned kScale = 2;
    constexpr int kWidth = 1100;
    struct Place {
        unsigned index;
        int x;
        int y;
    };
    std::vector<Place> places;
    int x = 0;
    int y = 12;
    int rowHeight = 0;
    for (unsigned i = 0; i < BitMapsFont.glyphCount; ++i) {
        sGlyph const& g = BitMapsFont.glyphs[i];
        if (g.width == 0 || g.height == 0) {
            continue;
        }
        int w = std::max(int(g.width * kScale), 16) + 2 * kPad;
        int h = int(g.height * kScale) + kLabelHeight + 2 * kPad;
        if (x + w > kWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        places.push_back({i, x, y});
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    GrayImage image(kWidth + 1, unsigned(y + rowHeight + 1));
    image.text(Font5x8Font, 2, 2, "BitMapsFont", GrayImage::kLabel);
    for (Place const& p : places) {
        sGlyph const& g = BitMapsFont.glyphs[p.index];
        image.text(Font3x5Font, p.x + 2, p.y + 1, std::to_string(p.index), GrayImage::kLabel);
        image.frame(p.x + kPad - 1, p.y + kLabelHeight + kPad - 1, g.width * kScale + 2, g.height * kScale + 2,
                    GrayImage::kFrame);
        image.drawBits(p.x + kPad, p.y + kLabelHeight + kPad, g.width, g.height, g.data, kScale, GrayImage::kInk);
    }
    return image;
}

// An LCD frame: 8 pages of 128 bytes, bit (y mod 8) of byte (y / 8) x 128 + x.
GrayImage frameImage(std::vector<unsigned char> const& frame)
{
    constexpr unsigned kScale = 4;
    GrayImage image(128 * kScale, 64 * kScale);
    for (unsigned y = 0; y < 64; ++y) {
        for (unsigned x = 0; x < 128; ++x) {
            if (frame[(y / 8) * 128 + x] & (1u << (y % 8))) {
                image.fill(int(x * kScale), int(y * kScale), kScale, kScale, GrayImage::kInk);
            }
        }
    }
    return image;
}

bool save(GrayImage const& image, std::string const& path)
{
    if (!image.writePng(path)) {
        std::fprintf(stderr, "glyphwin_sheets: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

int usage()
{
    std::fprintf(stderr, "usage: glyphwin_sheets OUTDIR\n       glyphwin_sheets --frame FRAME.bin OUT.png\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--frame") {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "glyphwin_sheets: cannot read %s\n", argv[2]);
            return 1;
        }
        // One byte more than a frame is enough to tell a wrong file from a frame.
        std::vector<unsigned char> frame(1025);
        in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
        frame.resize(static_cast<std::size_t>(in.gcount()));
        if (frame.size() != 1024) {
            std::fprintf(stderr, "glyphwin_sheets: %s is not a 1024-byte frame\n", argv[2]);
            return 1;
        }
        return save(frameImage(frame), argv[3]) ? 0 : 1;
    }
    if (argc != 2 || argv[1][0] == '-') {
        return usage();
    }
    struct Sheet {
        char const* name;
        sFont const& font;
        unsigned scale;
    };
    Sheet const sheets[] = {
        {"Font3x5Font", Font3x5Font, 4},
        {"Font3x7Font", Font3x7Font, 4},
        {"Font4x5Font", Font4x5Font, 4},
        {"Font5x8Font", Font5x8Font, 4},
        {"Font7x13Font", Font7x13Font, 3},
        {"Font8x16Font", Font8x16Font, 3},
        {"Prop10ptFont", Prop10ptFont, 3},
        {"PropBold10ptFont", PropBold10ptFont, 3},
        {"PropBlack20ptFont", PropBlack20ptFont, 2},
    };
    std::string dir = argv[1];
    bool ok = true;
    for (Sheet const& s : sheets) {
        ok = save(fontSheet(s.name, s.font, s.scale), dir + "/" + s.name + ".png") && ok;
    }
    ok = save(pictureSheet(), dir + "/BitMapsFont.png") && ok;
    return ok ? 0 : 1;
}
