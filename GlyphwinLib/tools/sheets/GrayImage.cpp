/*
 * Draws into a grey pixel buffer and writes it as a PNG file. All drawing ends in set, which drops
 * pixels outside the image, so the other drawing methods do no clipping of their own. writePng
 * builds the whole file in memory and touches the disk only after compression has succeeded.
 */
#include "GrayImage.h"

#include "fonts/sFont.h"

#include <fstream>
#include <zlib.h>

void GrayImage::set(int x, int y, std::uint8_t value)
{
    if (x >= 0 && y >= 0 && unsigned(x) < width_ && unsigned(y) < height_) {
        pixels_[unsigned(y) * width_ + unsigned(x)] = value;
    }
}

void GrayImage::fill(int x, int y, unsigned w, unsigned h, std::uint8_t value)
{
    for (unsigned dy = 0; dy < h; ++dy) {
        for (unsigned dx = 0; dx < w; ++dx) {
            set(x + int(dx), y + int(dy), value);
        }
    }
}

void GrayImage::frame(int x, int y, unsigned w, unsigned h, std::uint8_t value)
{
    fill(x, y, w, 1, value);
    // The size includes the outline itself, so the far edges lie at y + h - 1 and x + w - 1.
    fill(x, y + int(h) - 1, w, 1, value);
    fill(x, y, 1, h, value);
    fill(x + int(w) - 1, y, 1, h, value);
}

void GrayImage::drawBits(int x, int y, unsigned w, unsigned h, unsigned char const* bits, unsigned scale,
                         std::uint8_t ink)
{
    // The bits run on from row to row without padding, highest bit first. With w = 5 the first
    // pixel of the second row is bit 5, mask 0x04 of byte 0.
    for (unsigned i = 0; i < w * h; ++i) {
        if (bits[i / 8] & (0x80u >> (i % 8))) {
            fill(x + int(i % w * scale), y + int(i / w * scale), scale, scale, ink);
        }
    }
}

int GrayImage::text(sFont const& font, int x, int y, std::string const& s, std::uint8_t ink)
{
    for (unsigned char c : s) {
        // A code below firstCode wraps to a huge index, so the one comparison rejects codes on
        // both sides of the table. Such characters do not move x.
        unsigned index = c - font.firstCode;
        if (index >= font.glyphCount) {
            continue;
        }
        sGlyph const& g = font.glyphs[index];
        x += g.xOffset;
        drawBits(x, y, g.width, g.height, g.data, 1, ink);
        x += int(g.width) + g.spacing;
    }
    return x;
}

namespace {

void putBig32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(v >> shift));
    }
}

void putChunk(std::vector<unsigned char>& out, char const* type, std::vector<unsigned char> const& data)
{
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length, because a PNG chunk's checksum covers the type and the data but not
    // the length.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    putBig32(out, static_cast<std::uint32_t>(crc));
}

} // namespace

bool GrayImage::writePng(std::string const& path) const
{
    std::vector<unsigned char> raw;
    raw.reserve((width_ + 1) * height_);
    for (unsigned y = 0; y < height_; ++y) {
        raw.push_back(0); // filter: none
        raw.insert(raw.end(), pixels_.begin() + y * width_, pixels_.begin() + (y + 1) * width_);
    }
    // The worst-case size. compress2 reads it as the room available and replaces it with the real
    // size; without the resize below, unused bytes would end up in the IDAT chunk.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);

    std::vector<unsigned char> header;
    putBig32(header, width_);
    putBig32(header, height_);
    header.insert(header.end(), {8, 0, 0, 0, 0}); // 8-bit grey, deflate, no filter variants, no interlace

    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<char const*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Closing writes out what is still buffered, so the result must be read after it. A failed
    // open also ends as false.
    out.close();
    return bool(out);
}
