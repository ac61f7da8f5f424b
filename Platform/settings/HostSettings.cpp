/*
 * Answers each host setting from three sources in order: a value set in the program, an
 * environment variable, and a built-in value. Text and number settings pass a pointer to their
 * field of one shared Overrides object to the common helpers, which lock it; realtimePriorities
 * does its own locking. The environment is read at each call that finds no override, and nothing
 * from it is stored. Setters leave the environment alone, and resetHostSettings drops the
 * overrides so that it counts again.
 */
#include "settings/HostSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace Platform {
namespace {

// An empty optional means not overridden, so 0, false or an empty text can be real overrides. The
// one lock guards all the fields. A new field also needs a line in resetHostSettings, or its
// override would survive the reset.
struct Overrides {
    std::mutex lock;
    std::optional<std::string> flashRoot;
    std::optional<std::string> interfaceName;
    std::optional<unsigned> ackTimeoutMs;
    std::optional<unsigned> dspcmdPort;
    std::optional<unsigned> bootTimeoutMs;
    std::optional<unsigned> mirrorPort;
    std::optional<unsigned> ipcSendTimeoutMs;
    std::optional<unsigned> ipcRetryDelayMs;
    std::optional<std::string> earlierProduct;
    std::optional<unsigned> consolePort;
    std::optional<unsigned> svWaitTimeoutMs;
    std::optional<unsigned> pageKeyHoldMs;
    std::optional<std::string> shmPrefix;
    std::optional<unsigned> consoleStallMs;
    std::optional<unsigned> consoleLoginIdleMs;
    std::optional<std::string> usbSocket;
    std::optional<unsigned> usbWriteTimeoutMs;
    std::optional<std::string> panelSerial;
    std::optional<unsigned> panelWriteTimeoutMs;
    std::optional<unsigned> panelSimPort;
    std::optional<unsigned> modelPid;
    std::optional<std::string> displayProgram;
    std::optional<std::string> toolsFolder;
    std::optional<unsigned> toolTimeoutMs;
    std::optional<std::string> ramTestFreeBytes;
    std::optional<std::string> simDspMeters;
    std::optional<bool> realtimePriorities;
    std::optional<std::string> simRoom;
    std::optional<std::string> simAmpKnobs;
};

// Created at first use, so a setting can be read even while another file's static objects are
// being constructed. The reference carries no lock: take overrides().lock before touching a field.
Overrides& overrides()
{
    static Overrides instance;
    return instance;
}

// Treats a variable that is set but empty like one that is not set. The result is a copy, so it no
// longer depends on the environment's own buffer.
std::string fromEnvironment(const char* variable, const char* unitValue)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? value : unitValue;
}

// The override, else the environment, else the unit's value.
std::string textSetting(std::optional<std::string> Overrides::*slot, const char* variable, const char* unitValue)
{
    // The mutex is not recursive, so code that holds it must not call a getter or setter of this
    // file.
    std::lock_guard<std::mutex> guard(overrides().lock);
    // The slot is a pointer to member: &Overrides::flashRoot picks that field of the shared
    // object. The reference is used only while the guard is held, and the caller receives a copy.
    const auto& value = overrides().*slot;
    return value ? *value : fromEnvironment(variable, unitValue);
}

// Stores the text as given. An empty text is an override too and hides the environment variable,
// whereas an empty variable is passed over.
void setTextSetting(std::optional<std::string> Overrides::*slot, const std::string& value)
{
    std::lock_guard<std::mutex> guard(overrides().lock);
    overrides().*slot = value;
}

} // namespace

// This folder also decides the result of toolsFolder as long as no tools folder is configured.
std::string flashRoot() { return textSetting(&Overrides::flashRoot, "PELKO_FLASH_ROOT", "/mnt/nandfs"); }

void setFlashRoot(const std::string& folder) { setTextSetting(&Overrides::flashRoot, folder); }

std::string networkInterfaceName() { return textSetting(&Overrides::interfaceName, "PELKO_NET_INTERFACE", "emac0"); }

void setNetworkInterfaceName(const std::string& name) { setTextSetting(&Overrides::interfaceName, name); }

namespace {

// The override, else the environment's number when it lies in [minimum,
// maximum], else the unit's value.
unsigned numberSetting(std::optional<unsigned> Overrides::*slot, const char* variable, unsigned unitValue,
                       unsigned long minimum, unsigned long maximum)
{
    std::lock_guard<std::mutex> guard(overrides().lock);
    const auto& value = overrides().*slot;
    // An override is returned without the range check, which applies to the environment only.
    if (value) {
        return *value;
    }
    const std::string text = fromEnvironment(variable, "");
    char* end = nullptr;
    // strtoul stops at the first character that is no digit, so the test for the end of the text
    // refuses 12ms. The text -1 wraps to the largest unsigned long, and a number too large for the
    // type is clamped to it; both then fail the maximum.
    const unsigned long number = std::strtoul(text.c_str(), &end, 10);
    // Example with the range 1 to 600000 and the unit's value 3000: 250 gives 250, while 0, 600001
    // and 5s each give 3000. A bad value is dropped silently, not moved to the nearest limit.
    return !text.empty() && *end == '\0' && number >= minimum && number <= maximum ? static_cast<unsigned>(number)
                                                                                   : unitValue;
}

// Takes values outside the range that the environment is held to; keeping to it is up to the
// caller.
void setNumberSetting(std::optional<unsigned> Overrides::*slot, unsigned value)
{
    std::lock_guard<std::mutex> guard(overrides().lock);
    overrides().*slot = value;
}

} // namespace

unsigned spiAcknowledgeTimeoutMs()
{
    // The environment can choose from 1 ms to ten minutes (600000 ms); 0 falls back to three
    // seconds.
    return numberSetting(&Overrides::ackTimeoutMs, "PELKO_SPI_ACK_TIMEOUT_MS", 3000, 1, 600000);
}

void setSpiAcknowledgeTimeoutMs(unsigned milliseconds) { setNumberSetting(&Overrides::ackTimeoutMs, milliseconds); }

int dspcmdPort()
{
    // The range admits 0, so a 0 from the environment is returned as the port and not taken for
    // unset. Within 0 to 65535 the cast to int loses nothing.
    return static_cast<int>(numberSetting(&Overrides::dspcmdPort, "PELKO_DSPCMD_PORT", 19274, 0, 65535));
}

void setDspcmdPort(int port) { setNumberSetting(&Overrides::dspcmdPort, static_cast<unsigned>(port)); }

unsigned dspBootTimeoutMs()
{
    return numberSetting(&Overrides::bootTimeoutMs, "PELKO_DSP_BOOT_TIMEOUT_MS", 5000, 1, 600000);
}

void setDspBootTimeoutMs(unsigned milliseconds) { setNumberSetting(&Overrides::bootTimeoutMs, milliseconds); }

int lcdMirrorPort()
{
    return static_cast<int>(numberSetting(&Overrides::mirrorPort, "PELKO_LCD_MIRROR_PORT", 19276, 0, 65535));
}

void setLcdMirrorPort(int port) { setNumberSetting(&Overrides::mirrorPort, static_cast<unsigned>(port)); }

unsigned ipcSendTimeoutMs()
{
    return numberSetting(&Overrides::ipcSendTimeoutMs, "PELKO_IPC_SEND_TIMEOUT_MS", 10000, 1, 600000);
}

void setIpcSendTimeoutMs(unsigned milliseconds) { setNumberSetting(&Overrides::ipcSendTimeoutMs, milliseconds); }

unsigned ipcRetryDelayMs()
{
    return numberSetting(&Overrides::ipcRetryDelayMs, "PELKO_IPC_RETRY_DELAY_MS", 100, 1, 600000);
}

void setIpcRetryDelayMs(unsigned milliseconds) { setNumberSetting(&Overrides::ipcRetryDelayMs, milliseconds); }
unsigned consoleStallTimeoutMs()
{
    return numberSetting(&Overrides::consoleStallMs, "PELKO_CONSOLE_STALL_MS", 2000, 1, 600000);
}

void setConsoleStallTimeoutMs(unsigned milliseconds) { setNumberSetting(&Overrides::consoleStallMs, milliseconds); }

unsigned consoleLoginIdleMs()
{
    // The environment may go up to a day, 24 * 60 * 60 * 1000 = 86400000 ms; the built-in value is
    // three minutes.
    return numberSetting(&Overrides::consoleLoginIdleMs, "PELKO_CONSOLE_LOGIN_IDLE_MS", 180000, 1, 86400000);
}

void setConsoleLoginIdleMs(unsigned milliseconds) { setNumberSetting(&Overrides::consoleLoginIdleMs, milliseconds); }

int consolePort()
{
    return static_cast<int>(numberSetting(&Overrides::consolePort, "PELKO_CONSOLE_PORT", 19272, 0, 65535));
}

void setConsolePort(int port) { setNumberSetting(&Overrides::consolePort, static_cast<unsigned>(port)); }

unsigned svWaitTimeoutMs()
{
    // The minimum is 0 here, unlike the other times in milliseconds, so the environment can ask
    // for a wait of 0 ms.
    return numberSetting(&Overrides::svWaitTimeoutMs, "PELKO_SV_WAIT_MS", 2000, 0, 600000);
}

void setSvWaitTimeoutMs(unsigned milliseconds) { setNumberSetting(&Overrides::svWaitTimeoutMs, milliseconds); }

unsigned pageKeyHoldMs()
{
    return numberSetting(&Overrides::pageKeyHoldMs, "PELKO_PAGE_KEY_HOLD_MS", 5000, 1, 600000);
}

void setPageKeyHoldMs(unsigned milliseconds) { setNumberSetting(&Overrides::pageKeyHoldMs, milliseconds); }

std::string earlierProductName()
{
    return textSetting(&Overrides::earlierProduct, "PELKO_EARLIER_PRODUCT", "TarvoxPX");
}

void setEarlierProductName(const std::string& name) { setTextSetting(&Overrides::earlierProduct, name); }

std::string sharedMemoryPrefix() { return textSetting(&Overrides::shmPrefix, "PELKO_SHM_PREFIX", ""); }

void setSharedMemoryPrefix(const std::string& prefix) { setTextSetting(&Overrides::shmPrefix, prefix); }

std::string usbSocketPath() { return textSetting(&Overrides::usbSocket, "PELKO_USB_SOCKET", "/tmp/pelko-usb.sock"); }

void setUsbSocketPath(const std::string& path) { setTextSetting(&Overrides::usbSocket, path); }

unsigned usbWriteTimeoutMs()
{
    return numberSetting(&Overrides::usbWriteTimeoutMs, "PELKO_USB_WRITE_TIMEOUT_MS", 5000, 1, 600000);
}

void setUsbWriteTimeoutMs(unsigned milliseconds) { setNumberSetting(&Overrides::usbWriteTimeoutMs, milliseconds); }

std::string panelSerialDevice() { return textSetting(&Overrides::panelSerial, "PELKO_PANEL_SERIAL", ""); }

void setPanelSerialDevice(const std::string& path) { setTextSetting(&Overrides::panelSerial, path); }

unsigned panelWriteTimeoutMs()
{
    return numberSetting(&Overrides::panelWriteTimeoutMs, "PELKO_PANEL_WRITE_TIMEOUT_MS", 100, 1, 600000);
}

void setPanelWriteTimeoutMs(unsigned milliseconds) { setNumberSetting(&Overrides::panelWriteTimeoutMs, milliseconds); }

int panelSimulatorPort()
{
    // 65536 stands for "unset": the unit has no such port.
    const unsigned port = numberSetting(&Overrides::panelSimPort, "PELKO_PANEL_SIM_PORT", 65536, 0, 65535);
    // The environment cannot supply 65536, as its range ends at 65535, so that value comes from
    // the fallback or the setter. Port 0 is returned as 0; callers must test for a negative result
    // to find the unset case.
    return port > 65535 ? -1 : static_cast<int>(port);
}

void setPanelSimulatorPort(int port)
{
    // A negative port is stored as 65536 and does not clear the slot: after
    // setPanelSimulatorPort(-1) the getter gives -1 even while PELKO_PANEL_SIM_PORT is set.
    setNumberSetting(&Overrides::panelSimPort, port < 0 ? 65536u : static_cast<unsigned>(port));
}

// A result of 0 must be checked for before it goes to a call such as kill, where 0 means the
// caller's whole process group. The environment's range starts at 1, so a 0 or a negative text
// there also ends as 0.
int modelProcessId()
{
    // 0 stands for "unset": no process has that id.
    return static_cast<int>(numberSetting(&Overrides::modelPid, "PELKO_MODEL_PID", 0, 1, 4194304));
}

// Ids of 0 or less are stored as 0, which hides the environment variable and reads back as unset.
void setModelProcessId(int pid) { setNumberSetting(&Overrides::modelPid, pid > 0 ? static_cast<unsigned>(pid) : 0u); }

std::string displayProgram() { return textSetting(&Overrides::displayProgram, "PELKO_DISPLAY_PROGRAM", ""); }

void setDisplayProgram(const std::string& path) { setTextSetting(&Overrides::displayProgram, path); }

std::string toolsFolder()
{
    // textSetting has released the lock when it returns, so flashRoot can take it again below.
    // With the built-in flash root and no tools folder the result is /mnt/nandfs/boot. Nothing is
    // stored, so a later setFlashRoot moves this folder along.
    const std::string folder = textSetting(&Overrides::toolsFolder, "PELKO_TOOLS_DIR", "");
    return folder.empty() ? flashRoot() + "/boot" : folder;
}

void setToolsFolder(const std::string& folder) { setTextSetting(&Overrides::toolsFolder, folder); }

unsigned toolTimeoutMs()
{
    // Ten minutes unless set, and at most one hour (3600000 ms) from the environment.
    return numberSetting(&Overrides::toolTimeoutMs, "PELKO_TOOL_TIMEOUT_MS", 600000, 1, 3600000);
}

void setToolTimeoutMs(unsigned milliseconds) { setNumberSetting(&Overrides::toolTimeoutMs, milliseconds); }

std::string ramTestFreeBytesText()
{
    // Handed out as text and not parsed here, so a malformed number reaches the caller unchanged.
    // The built-in value is 9 * 1024 * 1024 = 9437184.
    return textSetting(&Overrides::ramTestFreeBytes, "PELKO_RAMTEST_FREE_BYTES", "9437184");
}

void setRamTestFreeBytesText(const std::string& text) { setTextSetting(&Overrides::ramTestFreeBytes, text); }

std::string simDspMeterFile() { return textSetting(&Overrides::simDspMeters, "PELKO_SIM_DSP_METERS", ""); }

void setSimDspMeterFile(const std::string& path) { setTextSetting(&Overrides::simDspMeters, path); }

bool realtimePriorities()
{
    // Locks by itself because the shared helpers handle only text and numbers. fromEnvironment
    // takes no lock, so it can be called while the guard is held.
    std::lock_guard<std::mutex> guard(overrides().lock);
    if (overrides().realtimePriorities)
        return *overrides().realtimePriorities;
    std::string text = fromEnvironment("PELKO_REALTIME_PRIORITIES", "");
    // tolower is undefined for negative values other than EOF, so each character goes through
    // unsigned char first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // After the lowering, ON, Yes and TRUE count as on. Other texts count as off, also 2 or a word
    // with a space after it.
    return text == "1" || text == "on" || text == "yes" || text == "true";
}

// false is stored as an override as well, so it turns the setting off even when the environment
// says on.
void setRealtimePriorities(bool on)
{
    std::lock_guard<std::mutex> guard(overrides().lock);
    overrides().realtimePriorities = on;
}

std::string simRoomFile() { return textSetting(&Overrides::simRoom, "PELKO_SIM_ROOM", ""); }

void setSimRoomFile(const std::string& path) { setTextSetting(&Overrides::simRoom, path); }

std::string simAmpKnobFile() { return textSetting(&Overrides::simAmpKnobs, "PELKO_SIM_AMP_KNOBS", ""); }

void setSimAmpKnobFile(const std::string& path) { setTextSetting(&Overrides::simAmpKnobs, path); }

// The fields are cleared under one hold of the lock, so no other thread can read or set a field
// halfway through. The optionals are emptied directly, since calling the setters here would lock
// the mutex twice and would store values where none should remain.
void resetHostSettings()
{
    std::lock_guard<std::mutex> guard(overrides().lock);
    overrides().flashRoot.reset();
    overrides().interfaceName.reset();
    overrides().ackTimeoutMs.reset();
    overrides().dspcmdPort.reset();
    overrides().bootTimeoutMs.reset();
    overrides().mirrorPort.reset();
    overrides().ipcSendTimeoutMs.reset();
    overrides().ipcRetryDelayMs.reset();
    overrides().earlierProduct.reset();
    overrides().consolePort.reset();
    overrides().svWaitTimeoutMs.reset();
    overrides().pageKeyHoldMs.reset();
    overrides().shmPrefix.reset();
    overrides().consoleStallMs.reset();
    overrides().consoleLoginIdleMs.reset();
    overrides().usbSocket.reset();
    overrides().usbWriteTimeoutMs.reset();
    overrides().panelSerial.reset();
    overrides().panelWriteTimeoutMs.reset();
    overrides().panelSimPort.reset();
    overrides().modelPid.reset();
    overrides().displayProgram.reset();
    overrides().toolsFolder.reset();
    overrides().toolTimeoutMs.reset();
    overrides().ramTestFreeBytes.reset();
    overrides().simDspMeters.reset();
    overrides().realtimePriorities.reset();
    overrides().simRoom.reset();
    overrides().simAmpKnobs.reset();
}

} // namespace Platform
