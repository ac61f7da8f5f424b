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
    std::optional<int> mirrorPort;
    std::optional<unsigned> ipcSendTimeoutMs;
    std::optional<unsigned> ipcRetryDelayMs;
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

namespace {

// The override, else the environment (1 to 600000 ms), else the unit's value.
unsigned millisecondSetting(std::optional<unsigned> Overrides::*slot, const char* variable, unsigned unitValue)
{
    std::lock_guard<std::mutex> guard(overrides().lock);
    if (overrides().*slot) {
        return *(overrides().*slot);
    }
    const std::string text = fromEnvironment(variable, "");
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && value > 0 && value <= 600000 ? static_cast<unsigned>(value) : unitValue;
}

void setMillisecondSetting(std::optional<unsigned> Overrides::*slot, unsigned milliseconds)
{
    std::lock_guard<std::mutex> guard(overrides().lock);
    overrides().*slot = milliseconds;
}

} // namespace

unsigned spiAcknowledgeTimeoutMs()
{
    return millisecondSetting(&Overrides::ackTimeoutMs, "PELKO_SPI_ACK_TIMEOUT_MS", 3000);
}

void setSpiAcknowledgeTimeoutMs(unsigned milliseconds)
{
    setMillisecondSetting(&Overrides::ackTimeoutMs, milliseconds);
}

int lcdMirrorPort()
{
    constexpr int kUnitPort = 19276;
    std::lock_guard<std::mutex> guard(overrides().lock);
    if (overrides().mirrorPort) {
        return *overrides().mirrorPort;
    }
    const std::string text = fromEnvironment("PELKO_LCD_MIRROR_PORT", "19276");
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && value >= 0 && value <= 65535 ? static_cast<int>(value) : kUnitPort;
}

void setLcdMirrorPort(int port)
{
    std::lock_guard<std::mutex> guard(overrides().lock);
    overrides().mirrorPort = port;
}

unsigned ipcSendTimeoutMs()
{
    return millisecondSetting(&Overrides::ipcSendTimeoutMs, "PELKO_IPC_SEND_TIMEOUT_MS", 10000);
}

void setIpcSendTimeoutMs(unsigned milliseconds) { setMillisecondSetting(&Overrides::ipcSendTimeoutMs, milliseconds); }

unsigned ipcRetryDelayMs() { return millisecondSetting(&Overrides::ipcRetryDelayMs, "PELKO_IPC_RETRY_DELAY_MS", 100); }

void setIpcRetryDelayMs(unsigned milliseconds) { setMillisecondSetting(&Overrides::ipcRetryDelayMs, milliseconds); }

void resetHostSettings()
{
    std::lock_guard<std::mutex> guard(overrides().lock);
    overrides().flashRoot.reset();
    overrides().interfaceName.reset();
    overrides().ackTimeoutMs.reset();
    overrides().mirrorPort.reset();
    overrides().ipcSendTimeoutMs.reset();
    overrides().ipcRetryDelayMs.reset();
}

} // namespace Platform
