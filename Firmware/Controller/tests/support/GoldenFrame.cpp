/*
 * Checks a frame against a stored golden file, or rewrites that file when the environment asks for
 * it. On a difference it writes a PNG sheet of golden, actual and difference frames and fails with
 * the ASCII art of FramesMatch. The PNG is assembled here by hand: pixel rows go into uncompressed
 * deflate blocks, those into a zlib stream, and that into a checksummed chunk.
 */
#include "tests/support/GoldenFrame.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/FrameCompare.h"

namespace ControllerTest {

namespace {

// Each LCD pixel becomes a 3 x 3 block, and 4 output pixels separate neighbouring frames.
constexpr int kScale = 3;
constexpr int kGap = 4;

// The bitwise CRC-32 that PNG chunks carry, lowest bit first.
uint32_t Crc32(std::string const& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        // In each of the eight steps, 0 minus the low bit is a mask of all ones or all zeros, so
        // the polynomial is applied only when a one is shifted out.
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Most significant byte first, the order PNG and the zlib checksum use.
void Put32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts the data alone, while the CRC covers the type and the data; a reader rejects
// the chunk if either is computed over the other range.
void Chunk(std::string& png, const char* type, std::string const& data)
{
    Put32(png, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    Put32(png, Crc32(typed));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string Stored(std::string const& raw)
{
    std::string z = "\x78\x01";
    std::size_t at = 0;
    do {
        // A stored block has a 16-bit length, so longer data is split: 70000 bytes give blocks of
        // 65535 and 4465, and only the second is flagged last. The do-while still writes one final
        // block for empty input, as the stream needs one.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        // The length is followed by its ones' complement, both low byte first, unlike the
        // big-endian numbers elsewhere in the PNG.
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    // The Adler-32 checksum of the uncompressed bytes closes the zlib stream. Reducing both sums
    // at each byte keeps them within 32 bits.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    return z;
}

std::string GoldenPath(std::string const& name)
{
    return std::string(PELKO_TEST_DATA_DIR) + "/golden/" + name + ".frame";
}

} // namespace

std::string SheetFolder()
{
    // An empty variable counts as unset. The mkdir makes only the last folder of the path, and its
    // failure on an existing folder is ignored.
    const char* folder = std::getenv("PELKO_GOLDEN_SHEETS");
    const std::string path = folder && *folder ? folder : "golden-sheets";
    ::mkdir(path.c_str(), 0755);
    return path;
}

bool WriteFramePng(std::string const& path, std::vector<LcdFrame> const& frames, std::vector<bool> const& red)
{
    const int count = static_cast<int>(frames.size());
    // Gaps stand only between frames: three frames give 3 * 384 + 2 * 4 = 1160 pixels, one gives
    // 384.
    const int width = count * LcdFrame::kWidth * kScale + (count > 0 ? count - 1 : 0) * kGap;
    const int height = LcdFrame::kHeight * kScale;
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each PNG row starts with a filter byte; 0 means the row's bytes are stored unfiltered.
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            const int cell = LcdFrame::kWidth * kScale + kGap;
            const int f = x / cell;
            // With a cell of 388, x = 384 to 387 give fx 128 or 129, past the frame's width, so
            // they keep the gap colour; x = 388 is column 0 of the next frame.
            const int fx = (x % cell) / kScale;
            unsigned char r = 0x80, g = 0x80, b = 0x80; // the gap
            if (fx < LcdFrame::kWidth) {
                const bool lit = frames[static_cast<std::size_t>(f)].Pixel(fx, y / kScale);
                // The red list may be shorter than the frames; a frame without an entry is drawn
                // in the normal colours.
                const bool marked = static_cast<std::size_t>(f) < red.size() && red[static_cast<std::size_t>(f)];
                // Lit pixels are the page's ground (its background colour 1),
                // drawn light so the text reads dark on light as on the unit.
                if (marked && lit)
                    r = 0xE0, g = 0x20, b = 0x20;
                else if (lit)
                    r = 0xD8, g = 0xE8, b = 0xC8;
                else
                    r = 0x20, g = 0x30, b = 0x20;
            }
            raw += static_cast<char>(r);
            raw += static_cast<char>(g);
            raw += static_cast<char>(b);
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    // The explicit length is needed because the string holds zero bytes, at which a plain literal
    // would end. The fields say 8 bits per channel and RGB, matching the three bytes written per
    // pixel.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", Stored(raw));
    Chunk(png, "IEND", std::string());
    std::ofstream out(path, std::ios::binary);
    out << png;
    return static_cast<bool>(out);
}

testing::AssertionResult MatchesGoldenFrame(std::string const& name, LcdFrame const& actual)
{
    const char* update = std::getenv("PELKO_UPDATE_GOLDEN");
    // Only the exact value "1" updates. Nothing is compared then, so the test passes whatever the
    // frame shows once the file is written.
    if (update && std::string(update) == "1") {
        std::ofstream out(GoldenPath(name), std::ios::binary);
        out << actual.AsText();
        WriteFramePng(SheetFolder() + "/" + name + ".png", {actual});
        return out ? testing::AssertionSuccess() : testing::AssertionFailure() << "cannot write " << GoldenPath(name);
    }
    std::ifstream in(GoldenPath(name), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file reads as empty and fails here too. The check must come before the LcdFrame is
    // built, which turns a text of the wrong size into a blank frame that a blank actual frame
    // would match.
    if (bytes.size() != static_cast<std::size_t>(LcdFrame::kBytes))
        return testing::AssertionFailure() << "no golden frame " << GoldenPath(name) << " (" << bytes.size()
                                           << " bytes); PELKO_UPDATE_GOLDEN=1 writes it";
    const LcdFrame golden(bytes);
    if (golden == actual)
        return testing::AssertionSuccess();
    // XOR leaves lit exactly the pixels that differ, which the sheet's third frame shows in red.
    std::array<unsigned char, LcdFrame::kBytes> difference{};
    for (int i = 0; i < LcdFrame::kBytes; ++i)
        difference[static_cast<std::size_t>(i)] =
            golden.Bytes()[static_cast<std::size_t>(i)] ^ actual.Bytes()[static_cast<std::size_t>(i)];
    const std::string sheet = SheetFolder() + "/" + name + ".png";
    WriteFramePng(sheet, {golden, actual, LcdFrame(difference)}, {false, false, true});
    return testing::AssertionFailure() << "frame differs from golden " << name << "; sheet " << sheet << "\n"
                                       << FramesMatch(golden, actual).message();
}

} // namespace ControllerTest
