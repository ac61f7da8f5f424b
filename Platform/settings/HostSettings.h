#ifndef PLATFORM_HOSTSETTINGS_H
#define PLATFORM_HOSTSETTINGS_H

#include <string>

namespace Platform {

// Settings of the host build that the unit fixes. Only this library reads them:
// each comes from an override set by a test or tool, else from its environment
// variable, else from the unit's value.

// PELKO_FLASH_ROOT: the host folder that stands for "/mnt/nandfs".
std::string flashRoot();
void setFlashRoot(const std::string& folder);

// PELKO_NET_INTERFACE: the network interface that gives the unit's MAC address.
std::string networkInterfaceName();
void setNetworkInterfaceName(const std::string& name);

// PELKO_SPI_ACK_TIMEOUT_MS: how long a message write waits for the DSP to take
// the frame before it (or a blocked one) is dropped.
unsigned spiAcknowledgeTimeoutMs();
void setSpiAcknowledgeTimeoutMs(unsigned milliseconds);

// PELKO_LCD_MIRROR_PORT: the TCP port of the LCD mirror (the unit's 19276); 0
// lets the system pick a free one.
int lcdMirrorPort();
void setLcdMirrorPort(int port);

// PELKO_IPC_SEND_TIMEOUT_MS: how long a console channel write waits for the
// peer to take the previous block before the channel is given up.
unsigned ipcSendTimeoutMs();
void setIpcSendTimeoutMs(unsigned milliseconds);

// PELKO_IPC_RETRY_DELAY_MS: the pause before a read or write on a closed
// console channel fails, so a peer retrying in a loop does not spin.
unsigned ipcRetryDelayMs();
void setIpcRetryDelayMs(unsigned milliseconds);

// PELKO_DSPCMD_PORT: the TCP port of the dspcmd console (19274); 0 lets the
// system pick a free port.
int dspcmdPort();
void setDspcmdPort(int port);

// PELKO_DSP_BOOT_TIMEOUT_MS: how long the DSP driver waits for the DSP to
// leave reset and, after its image, to idle its handshake line (5000).
unsigned dspBootTimeoutMs();
void setDspBootTimeoutMs(unsigned milliseconds);

// PELKO_EARLIER_PRODUCT: the SourceProduct text of speaker tunings made on the
// maker's earlier processor ("TarvoxPX"); their output EQs use the older PEQ type.
std::string earlierProductName();
void setEarlierProductName(const std::string& name);

// PELKO_CONSOLE_PORT: the TCP and UDP port of the model's text console (the
// unit's 19272); 0 lets the system pick a free one.
int consolePort();
void setConsolePort(int port);

// PELKO_PAGE_KEY_HOLD_MS: how long a front-panel page that opened before the
// model sent its value holds the keys that come meanwhile before it goes on
// without the value (1 to 600000; 5000). It holds only while the model's
// link is up. The unit's 5000 is below the shortest home time-out (10 s),
// so there a page's wait always ends before the page can time out. A longer
// wait, which a slow host or a test may set, lets no held key outlive its
// page either: a page that closes by anything but its own held keys drops
// them.
unsigned pageKeyHoldMs();
void setPageKeyHoldMs(unsigned milliseconds);

// PELKO_SV_WAIT_MS: how long the controller's waiting read of a model value
// waits for the value to arrive before it gives the copy it has (2000).
unsigned svWaitTimeoutMs();
void setSvWaitTimeoutMs(unsigned milliseconds);

// PELKO_SHM_PREFIX: a text put before every shared-memory name (empty on the
// unit), so several model and controller pairs can run side by side.
std::string sharedMemoryPrefix();
void setSharedMemoryPrefix(const std::string& prefix);

// PELKO_CONSOLE_STALL_MS: how long a console connection may go without the
// peer taking any of its output (a write waiting, or a full output queue)
// before it is cut off.
unsigned consoleStallTimeoutMs();
void setConsoleStallTimeoutMs(unsigned milliseconds);

// PELKO_CONSOLE_LOGIN_IDLE_MS: how long a TCP console connection without a
// login may go without a line before it is closed (three minutes).
unsigned consoleLoginIdleMs();
void setConsoleLoginIdleMs(unsigned milliseconds);

// PELKO_USB_SOCKET: the AF_UNIX packet socket where the host's stand-in of the
// USB device port listens for a USB host (a test client).
std::string usbSocketPath();
void setUsbSocketPath(const std::string& path);

// PELKO_USB_WRITE_TIMEOUT_MS: how long a USB write waits for its completion
// (the unit's 5000).
unsigned usbWriteTimeoutMs();
void setUsbWriteTimeoutMs(unsigned milliseconds);

// PELKO_PANEL_SERIAL: the host's device for the front panel's serial line
// "/dev/ser3" (a simulated panel's pty); empty, the unit's path stays.
std::string panelSerialDevice();
void setPanelSerialDevice(const std::string& path);

// PELKO_PANEL_WRITE_TIMEOUT_MS: how long a write to the front panel's line may
// wait for the line to take it before the rest is dropped (100).
unsigned panelWriteTimeoutMs();
void setPanelWriteTimeoutMs(unsigned milliseconds);

// PELKO_PANEL_SIM_PORT: the loopback TCP port on which the panel simulator
// program takes key lines; -1 (unset) takes them from standard input only, 0
// picks a free port.
int panelSimulatorPort();
void setPanelSimulatorPort(int port);

// PELKO_MODEL_PID: the process id of the model program, the only process the
// controller's "slay Pelko_Model" may end; 0 (unset) ends nothing.
int modelProcessId();
void setModelProcessId(int pid);

// PELKO_DISPLAY_PROGRAM: the host program that stands for the unit's LCD
// message program "IFSDisplay" (started with its arguments, no shell); empty
// (the default), the two lines go to standard error.
std::string displayProgram();
void setDisplayProgram(const std::string& path);

// PELKO_TOOLS_DIR: the folder of the factory tools the controller's test
// screens run (Plantcheck, Dspramcheck); the unit's boot folder
// "/mnt/nandfs/boot" under the flash root by default.
std::string toolsFolder();
void setToolsFolder(const std::string& folder);

// PELKO_TOOL_TIMEOUT_MS: how long the controller waits for a factory tool to
// end before it stops it (600000).
unsigned toolTimeoutMs();
void setToolTimeoutMs(unsigned milliseconds);

// PELKO_RAMTEST_FREE_BYTES: the free memory the controller's memory test
// reports and tests (all of it but 1 MiB); 9 MiB when unset. The text as
// given, so a test can give one that is not a number.
std::string ramTestFreeBytesText();
void setRamTestFreeBytesText(const std::string& text);

// PELKO_SIM_DSP_METERS: a file of meter readings the simulated DSP answers
// with in place of its own (see sim/SimMeterReadings.h), so a test steers a
// block's meter from outside the program; empty (the default), none.
std::string simDspMeterFile();
void setSimDspMeterFile(const std::string& path);

// PELKO_REALTIME_PRIORITIES: whether threads take the unit's round-robin
// priorities. Off by default: a PC, a container or a virtual machine is not
// the board, and round-robin threads there make every hand-off between
// threads dearer. "1", "on", "yes" or "true" (any case) turn them on.
bool realtimePriorities();
void setRealtimePriorities(bool on);

// PELKO_SIM_ROOM: a file that describes the room the simulated DSP's outputs
// play into (see sim/SimRoomFile.h); empty (the default), the built-in room.
std::string simRoomFile();
void setSimRoomFile(const std::string& path);

// PELKO_SIM_AMP_KNOBS: the file in which the panel simulator keeps the knob
// of the amplifier behind each output connector and from which the
// simulated room adds them to its outputs' gains (see sim/SimAmpKnobs.h);
// empty (the default), every knob stands at 0 dB and none can be turned.
std::string simAmpKnobFile();
void setSimAmpKnobFile(const std::string& path);

// Drops every override, so the environment and the unit's values hold again.
void resetHostSettings();

} // namespace Platform

#endif
