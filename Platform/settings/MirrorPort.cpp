/*
 * Works out the LCD mirror's port afresh on every call: an override wins, then the environment,
 * then the built-in value, with one mutex guarding the override.
 */
#include "settings/MirrorPort.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace Platform {
namespace {

constexpr int kUnitMirrorPort = 19276;

std::mutex& lock()
{
    static std::mutex instance;
    return instance;
}

std::optional<int>& override()
{
    static std::optional<int> instance;
    return instance;
}

} // namespace

int lcdMirrorPort()
{
    std::lock_guard<std::mutex> guard(lock());
    if (override()) {
        return *override();
    }
    const char* text = std::getenv("PELKO_LCD_MIRROR_PORT");
    if (text == nullptr || *text == '\0') {
        return kUnitMirrorPort;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Text with trailing characters or a number outside 0 to 65535 falls back to the unit's port:
    // "80x" and "70000" both give 19276, while "0" is kept.
    return *end == '\0' && value >= 0 && value <= 65535 ? static_cast<int>(value) : kUnitMirrorPort;
}

void setLcdMirrorPort(int port)
{
    std::lock_guard<std::mutex> guard(lock());
    override() = port;
}

void resetLcdMirrorPort()
{
    std::lock_guard<std::mutex> guard(lock());
    override().reset();
}

} // namespace Platform
