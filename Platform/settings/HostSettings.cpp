#include "settings/HostSettings.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace Platform {
namespace {

struct Overrides {
    std::mutex lock;
    std::optional<std::string> flashRoot;
    std::optional<std::string> interfaceName;
    std::optional<unsigned> ackTimeoutMs;
};

Overrides& overrides()
{
    static Overrides instance;
    return instance;
}

std::string fromEnvironment(const char* variable, const char* unitValue)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? value : unitValue;
}

// The override, else the environment, else the unit's value.
std::string textSetting(std::optional<std::string> Overrides::*slot, const char* variable, const char* unitValue)
{
    std::lock_guard<std::mutex> guard(overrides().lock);
    const auto& value = overrides().*slot;
    return value ? *value : fromEnvironment(variable, unitValue);
}

void setTextSetting(std::optional<std::string> Overrides::*slot, const std::string& value)
{
    std::lock_guard<std::mutex> guard(overrides().lock);
    overrides().*slot = value;
}

} // namespace

std::string flashRoot() { return textSetting(&Overrides::flashRoot, "PELKO_FLASH_ROOT", "/mnt/nandfs"); }

void setFlashRoot(const std::string& folder) { setTextSetting(&Overrides::flashRoot, folder); }

std::string networkInterfaceName() { return textSetting(&Overrides::interfaceName, "PELKO_NET_INTERFACE", "emac0"); }

void setNetworkInterfaceName(const std::string& name) { setTextSetting(&Overrides::interfaceName, name); }

unsigned spiAcknowledgeTimeoutMs()
{
    std::lock_guard<std::mutex> guard(overrides().lock);
    if (overrides().ackTimeoutMs) {
        return *overrides().ackTimeoutMs;
    }
    const std::string text = fromEnvironment("PELKO_SPI_ACK_TIMEOUT_MS", "3000");
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    return *end == '\0' && value > 0 && value <= 600000 ? static_cast<unsigned>(value) : 3000;
}

void setSpiAcknowledgeTimeoutMs(unsigned milliseconds)
{
    std::lock_guard<std::mutex> guard(overrides().lock);
    overrides().ackTimeoutMs = milliseconds;
}

void resetHostSettings()
{
    std::lock_guard<std::mutex> guard(overrides().lock);
    overrides().flashRoot.reset();
    overrides().interfaceName.reset();
    overrides().ackTimeoutMs.reset();
}

} // namespace Platform
