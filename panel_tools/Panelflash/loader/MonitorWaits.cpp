#include "loader/MonitorWaits.h"

#include "line/PanelLine.h"

namespace {

constexpr const char* kReadFlashStatus = "w400e0a08,#";

std::chrono::milliseconds leftUntil(std::chrono::steady_clock::time_point deadline)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
}

} // namespace

bool waitForPrompt(PanelLine& line, char wanted, std::chrono::milliseconds bound)
{
    unsigned char buffer[80];
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (auto left = bound; left.count() > 0; left = leftUntil(deadline)) {
        const std::size_t n = line.read(buffer, sizeof buffer, left);
        for (std::size_t i = 0; i < n; ++i) {
            if (buffer[i] == static_cast<unsigned char>(wanted))
                return true;
        }
    }
    return false;
}

bool waitForFlashReady(PanelLine& line, std::chrono::milliseconds perAnswer, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    do {
        line.write(kReadFlashStatus);
        // The answer is the register's text, then the prompt: it is read up
        // to the prompt, so a prompt in the same read as the digit is no
        // "not ready" and the next command starts on a clean line.
        bool ready = false;
        unsigned char buffer[80];
        const auto answerEnd = std::chrono::steady_clock::now() + perAnswer;
        for (auto left = perAnswer; left.count() > 0; left = leftUntil(answerEnd)) {
            const std::size_t n = line.read(buffer, sizeof buffer, left);
            bool prompt = false;
            for (std::size_t i = 0; i < n && !prompt; ++i) {
                ready = ready || buffer[i] == '1';
                prompt = buffer[i] == '>';
            }
            if (prompt)
                break;
        }
        if (ready)
            return true;
    } while (leftUntil(deadline).count() > 0);
    return false;
}

uint32_t waitForLong(PanelLine& line, std::chrono::milliseconds perByte)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(getOneUnsignedChar(line, perByte)) << (8 * i);
    return value;
}

unsigned char getOneUnsignedChar(PanelLine& line, std::chrono::milliseconds bound)
{
    unsigned char byte = 0;
    if (line.read(&byte, 1, bound) != 1)
        byte = 0;
    return byte;
}

char getOneChar(PanelLine& line, std::chrono::milliseconds bound)
{
    return static_cast<char>(getOneUnsignedChar(line, bound));
}
