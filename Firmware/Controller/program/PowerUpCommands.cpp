#include "program/PowerUpCommands.h"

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
    std::cout << std::flush;
    std::exit(0);
}
