#ifndef CONTROLLER_POWERUPCOMMANDS_H
#define CONTROLLER_POWERUPCOMMANDS_H

#include <string>

// The unit commands the power-up actions run ("rm -Rf", "rm", "cp -c
// <factory>/*.hdf <folder>", "slay Pelko_Model", "shutdown"). Their results
// are ignored.
class IPowerUpCommands {
public:
    virtual ~IPowerUpCommands() = default;
    virtual void RemoveTree(const std::string& unitPath) = 0;
    virtual void RemoveFile(const std::string& unitPath) = 0;
    virtual void CopyHdfFiles(const std::string& factoryFolder, const std::string& targetFolder) = 0;
    virtual void SlayModel() = 0;
    // Normally does not return.
    virtual void Shutdown() = 0;
};

// The commands as the platform runs them, confined to the flash root; the
// shutdown runs the system's shutdown command and then ends the controller
// with status 0, as the unit would be off.
class PlatformPowerUpCommands : public IPowerUpCommands {
public:
    void RemoveTree(const std::string& unitPath) override;
    void RemoveFile(const std::string& unitPath) override;
    void CopyHdfFiles(const std::string& factoryFolder, const std::string& targetFolder) override;
    void SlayModel() override;
    void Shutdown() override;
};

#endif
