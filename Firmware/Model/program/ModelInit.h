#ifndef PELKO_MODELINIT_H
#define PELKO_MODELINIT_H

#include <iosfwd>
#include <string>
#include <vector>

namespace OV2 {
class ConsoleManager;
class CPOParser;
class Device;
class DeviceAbstractionFactory;
class Node;
class PyxInterface;
class SecurityManager;
class SocketConsole;
} // namespace OV2

namespace OV2Tolvane {
class OATolvaneClient;
}

// The model's process-wide objects; all live until the process ends.
// The device (id 1, node address 0x1234, node class 0x5678, "DEV1") is built
// on first use, after the framework has started.
OV2::Device& theDevice();
extern OV2::SecurityManager* gSecurityMan;
extern OV2::PyxInterface* gInterface;
extern OV2::ConsoleManager* gTelnetConsole;
extern OV2::SocketConsole* gIPCSocketConsole;

// The files the start-up reads, as paths of the unit (under /mnt/nandfs).
const std::vector<std::string>& modelDAFiles();
const std::vector<std::string>& modelClassFiles();
std::string modelDAPath(const std::string& file);
std::string modelClassPath(const std::string& file);
std::string modelDesignPath();

// The protected blocks of the start-up. Each prints its failure on out and
// on the framework's diagnostic output, stops its own steps and returns
// false; the start-up then goes on with the next step.
// A: the device-abstraction files, into the factory.
bool readDeviceAbstractionFiles(OV2::DeviceAbstractionFactory& factory, std::ostream& out);
// B: the class files.
bool readClassFiles(const OV2::CPOParser& parser, std::ostream& out);
// C: the design, activated into the device's node with the DSP client as the
// DA factory; unless nodsp it is compiled into the DSP and connected; then
// every SV is pushed and validation goes on. A design without any
// configuration counts as a failure of the block.
bool loadDesign(OV2::Device& device, const OV2::CPOParser& parser, OV2Tolvane::OATolvaneClient& client,
                OV2::SecurityManager& security, bool nodsp, std::ostream& out);

// The node's identity on its manager VD (class and instance name, flags,
// software version).
void stampNodeIdentity(OV2::Node& node);

// Steps from the DA files to the preset store, on a device whose framework,
// classes and control laws are in place: blocks A to C, the identity, the
// wizard's DSP client and, when the design has a preset store, its
// configuration with the DSP muted around it.
void loadModel(OV2::Device& device, OV2::SecurityManager& security, OV2Tolvane::OATolvaneClient& client, bool nodsp,
               std::ostream& out);

// The whole start-up of the program, once: the framework, the classes, the
// control laws, the security manager, loadModel on theDevice, the device
// interface and the consoles (TCP and UDP on the console port, the
// shared-memory channel "Model").
void startupModel(bool nodsp, OV2Tolvane::OATolvaneClient& client);

// The program's orderly end: the consoles close, the current settings are
// saved once more and the autosave stops, the node's objects go (while the
// DSP client still exists) and the framework stops.
void shutdownModel();

#endif
