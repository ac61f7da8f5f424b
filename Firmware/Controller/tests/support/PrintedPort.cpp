#include "tests/support/PrintedPort.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ControllerTest {

int printedPort(const std::string& logPath, const std::string& prefix, std::size_t from)
{
    std::ifstream in(logPath);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t line = from; line < text.size();) {
        const std::size_t end = text.find('\n', line);
        if (end == std::string::npos)
            return 0; // not ended yet: its number may still be growing
        if (text.compare(line, prefix.size(), prefix) == 0)
            return std::atoi(text.c_str() + line + prefix.size());
        line = end + 1;
    }
    return 0;
}

std::size_t logSize(const std::string& logPath)
{
    std::error_code missing;
    const auto size = std::filesystem::file_size(logPath, missing);
    return missing ? 0 : static_cast<std::size_t>(size);
}

} // namespace ControllerTest
