#include "loader/VersionFile.h"

#include <fstream>

#include "flash/DurableFile.h"

namespace {

constexpr std::size_t kLongestText = 64;

bool parseVersion(const std::string& text, unsigned& version)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return false;
    const std::string digits = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    version = static_cast<unsigned>(std::stoul(digits));
    return version <= 255;
}

} // namespace

unsigned char readVersionFile(const std::string& hostPath, std::ostream& errors)
{
    std::ifstream in(hostPath, std::ios::binary);
    // One byte more than the longest text tells a longer one.
    std::string text(kLongestText + 1, '\0');
    if (in)
        in.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (!in.is_open() || in.bad()) {
        errors << "Didn't find " << hostPath << "\n";
        return 0;
    }
    unsigned version = 0;
    if (text.size() > kLongestText || !parseVersion(text, version)) {
        errors << "Bad version in " << hostPath << ": not a number from 0 to 255\n";
        return 0;
    }
    return static_cast<unsigned char>(version);
}

bool writeVersionFile(const std::string& hostPath, int version, std::string& failure)
{
    const std::string text = std::to_string(version) + "\n";
    return Platform::replaceFile(hostPath, text.data(), text.size(), failure);
}
