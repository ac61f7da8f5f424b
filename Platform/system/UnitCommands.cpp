#include "system/UnitCommands.h"

#include <signal.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "flash/FlashFolder.h"
#include "flash/FlashPath.h"
#include "flash/UnitPath.h"
#include "settings/HostSettings.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kModelProgramName = "Pelko_Model";

// The host path of a unit path strictly under the flash root (the root
// itself is never a target), or false.
bool flashTarget(const std::string& unitPath, std::string& hostPath)
{
    const std::string normal = normaliseUnitPath(unitPath);
    const std::string root = std::string(kUnitFlashRoot) + "/";
    if (normal.size() <= root.size() || normal.compare(0, root.size(), root) != 0) {
        std::cerr << "Refused: " << unitPath << " is not under " << kUnitFlashRoot << std::endl;
        return false;
    }
    if (!mapUnitPath(normal, hostPath)) {
        std::cerr << "Refused: " << unitPath << " leaves " << kUnitFlashRoot << std::endl;
        return false;
    }
    return true;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

std::string removalAside(const std::string& hostPath)
{
    fs::path path = fs::path(hostPath).lexically_normal();
    if (path.filename().empty()) {
        path = path.parent_path();
    }
    return (path.parent_path() / ("." + path.filename().string() + ".removing")).string();
}

bool removeUnitTree(const std::string& unitPath, FileOperations& operations)
{
    std::string hostPath;
    if (!flashTarget(unitPath, hostPath)) {
        return false;
    }
    // The tree is moved out of its place whole before its files go: a power
    // cut during the removal leaves it there in full or not at all, never a
    // part that a start takes for the whole (the model lays a missing presets
    // folder again, but keeps one it finds).
    const std::string aside = removalAside(hostPath);
    std::error_code error;
    fs::remove_all(aside, error); // what a removal cut short left
    if (error) {
        return false;
    }
    if (fs::exists(fs::symlink_status(hostPath, error))) {
        if (!operations.rename(hostPath, aside)) {
            return false;
        }
        operations.syncFolder(fs::path(aside).parent_path().string());
    }
    fs::remove_all(aside, error);
    return !error;
}

bool removeUnitFile(const std::string& unitPath)
{
    std::string hostPath;
    if (!flashTarget(unitPath, hostPath)) {
        return false;
    }
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(hostPath, error))) {
        return false;
    }
    return fs::remove(hostPath, error) && !error;
}

bool copyUnitHdfFiles(const std::string& factoryUnitFolder, const std::string& targetUnitFolder)
{
    std::string factory;
    std::string target;
    if (!flashTarget(factoryUnitFolder, factory) || !flashTarget(targetUnitFolder, target)) {
        return false;
    }
    std::string failure;
    if (!makeFolders(target, FOLDER_MODE_SHARED, failure)) {
        std::cerr << "Not copied: " << failure << std::endl;
        return false;
    }
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(target, error))) {
        return false;
    }
    fs::directory_iterator entries(factory, error);
    if (error) {
        return false;
    }
    bool copiedAll = true;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!endsWith(name, ".hdf") || !fs::is_regular_file(entry.symlink_status(error))) {
            continue;
        }
        if (!fs::copy_file(entry.path(), fs::path(target) / name, fs::copy_options::overwrite_existing, error)) {
            copiedAll = false;
        }
    }
    return copiedAll;
}

bool slayModelProgram()
{
    const int pid = modelProcessId();
    if (pid <= 0) {
        std::cerr << "slay " << kModelProgramName << ": no process id recorded (PELKO_MODEL_PID)" << std::endl;
        return false;
    }
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    if (name != kModelProgramName) {
        std::cerr << "slay " << kModelProgramName << ": process " << pid << " is not " << kModelProgramName
                  << std::endl;
        return false;
    }
    return ::kill(pid, SIGTERM) == 0;
}

} // namespace Platform
