#include "program/PowerUpCommands.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "system/SystemShutdown.h"
#include "system/UnitCommands.h"

void PlatformPowerUpCommands::RemoveTree(const std::string& unitPath) { Platform::removeUnitTree(unitPath); }

void PlatformPowerUpCommands::RemoveFile(const std::string& unitPath) { Platform::removeUnitFile(unitPath); }

void PlatformPowerUpCommands::CopyHdfFiles(const std::string& factoryFolder, const std::string& targetFolder)
{
    Platform::copyUnitHdfFiles(factoryFolder, targetFolder);
}

void PlatformPowerUpCommands::SlayModel() { Platform::slayModelProgram(); }

void PlatformPowerUpCommands::Shutdown()
{
    Platform::runSystemShutdownCommand();
    // The unit is off now. The start-up's threads (panel line, LCD mirror)
    // are still running and no destructor may wait for them, so the program
    // ends without running them, its output flushed first.
    std::cout << std::flush;
    std::fflush(nullptr);
    std::_Exit(0);
}
