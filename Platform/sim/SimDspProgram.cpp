/*
 * Recognises a test program by the tag at the start of a boot image's program bytes, and builds
 * such images. loadSimDspProgram checks the magic, collects the text up to its 0 byte, has readTag
 * split it into a name and settings, and hands the settings to the create function of the named
 * program. simDspTestImage goes the other way, from tag text to image.
 */
#include "sim/SimDspProgram.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

#include "sim/BootImage.h"
#include "sim/SimDryPathProgram.h"
#include "sim/SimMemoryTestProgram.h"

namespace Platform {

// Defaults for the side a program does not use: an empty answer here, and -1 from write and read
// below.
std::vector<uint8_t> SimDspProgram::answer(const std::vector<uint8_t>&) { return {}; }
int SimDspProgram::write(uint32_t, const uint8_t*, int) { return -1; }
int SimDspProgram::read(uint32_t, uint8_t*, int) { return -1; }

namespace {

// Leaves out the literal's terminating 0, which is not part of the magic in the image.
constexpr std::size_t kMagicSize = sizeof(SimDspProgram::kTagMagic) - 1;

// The tag's words: the program's name, then its settings by name.
bool readTag(const std::string& text, std::string& program, std::map<std::string, std::string>& settings,
             std::string& error)
{
    std::istringstream words(text);
    if (!(words >> program)) {
        error = "test program tag names no program";
        return false;
    }
    std::string word;
    while (words >> word) {
        const std::size_t equals = word.find('=');
        // Refuses a word without "=", with no name before it or no value after it. The first "="
        // splits, so "a=b=c" gives a the value "b=c".
        if (equals == std::string::npos || equals == 0 || equals + 1 == word.size()) {
            error = "test program setting \"" + word + "\" is not name=value";
            return false;
        }
        // emplace does not overwrite, so a repeated name shows up here instead of replacing the
        // earlier value.
        if (!settings.emplace(word.substr(0, equals), word.substr(equals + 1)).second) {
            error = "test program setting " + word.substr(0, equals) + " given twice";
            return false;
        }
    }
    return true;
}

} // namespace

bool simProgramNumber(const std::string& text, uint32_t& value)
{
    // Ten digits at most keep std::stoull from overflowing and throwing; the check below then
    // refuses 4294967296 and up. On failure value stays as it was.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const unsigned long long number = std::stoull(text);
    if (number > 0xFFFFFFFFull) {
        return false;
    }
    value = static_cast<uint32_t>(number);
    return true;
}

std::shared_ptr<SimDspProgram> loadSimDspProgram(const std::vector<uint8_t>& image, std::string& error)
{
    const std::size_t start = BootImage::kHeaderSize;
    // No magic means the product design. This null leaves error as it came in, so a caller that
    // tells it from a refusal by the text must pass error in empty.
    if (image.size() < start + kMagicSize ||
        std::memcmp(image.data() + start, SimDspProgram::kTagMagic, kMagicSize) != 0) {
        return nullptr;
    }
    const std::size_t textStart = start + kMagicSize;
    const std::size_t limit = std::min(image.size(), textStart + SimDspProgram::kMaxTagText);
    std::string text;
    std::size_t at = textStart;
    for (; at < limit && image[at] != 0; ++at) {
        if (image[at] < 0x20 || image[at] > 0x7E) {
            error = "test program tag holds a byte that is not printable ASCII";
            return nullptr;
        }
        text += static_cast<char>(image[at]);
    }
    // Reached when the tag's limit or the image ends before a 0 byte. That byte counts towards the
    // limit, so the text has at most 255 characters.
    if (at == limit) {
        error = "test program tag has no end within " + std::to_string(SimDspProgram::kMaxTagText) + " bytes";
        return nullptr;
    }
    std::string program;
    std::map<std::string, std::string> settings;
    if (!readTag(text, program, settings, error)) {
        return nullptr;
    }
    if (program == SimDryPathProgram::kDryPath || program == SimDryPathProgram::kRtaToOuts) {
        return SimDryPathProgram::create(program, settings, error);
    }
    if (program == SimMemoryTestProgram::kName) {
        return SimMemoryTestProgram::create(settings, error);
    }
    error = "unknown test program " + program;
    return nullptr;
}

std::vector<uint8_t> simDspTestImage(const std::string& tagText)
{
    // Sized once and filled (not grown from the magic by insert), which also
    // keeps GCC's array-bounds check quiet in the optimised build.
    std::vector<uint8_t> program(kMagicSize + tagText.size() + 1, 0);
    std::copy(SimDspProgram::kTagMagic, SimDspProgram::kTagMagic + kMagicSize, program.begin());
    std::copy(tagText.begin(), tagText.end(), program.begin() + kMagicSize);
    // Filler that is not all zeros, so a lost bit order shows in the checksum.
    uint32_t state = 0x13579BDF;
    // The fixed seed gives the same filler for every image; a program that is already long enough
    // gets none.
    while (program.size() + BootImage::kHeaderSize < BootImage::kMinimumSize + 64) {
        state = state * 1103515245u + 12345u;
        // Takes higher bits of the state because the lowest bits of such a generator repeat after
        // a few steps.
        program.push_back(static_cast<uint8_t>(state >> 16));
    }
    return BootImage::build(program);
}

} // namespace Platform
