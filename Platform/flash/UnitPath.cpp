#include "flash/UnitPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <deque>
#include <vector>

#include "flash/FlashPath.h"
#include "settings/HostSettings.h"

namespace Platform {
namespace {

// Links followed while resolving one path, as the kernel allows.
constexpr int kMaxLinks = 40;

std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    // Empty parts are skipped, so "/a//b/" gives "a" and "b", and "/" gives an empty list.
    while (at <= path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > at) {
            parts.push_back(path.substr(at, end - at));
        }
        at = end + 1;
    }
    return parts;
}

// Builds the path one part at a time from "/". The results of mkdir are not looked at, because a
// folder that is already there makes it fail with EEXIST.
void makeFolders(const std::string& path)
{
    std::string built;
    for (const std::string& part : splitPath(path)) {
        built += "/" + part;
        ::mkdir(built.c_str(), 0755);
    }
}

void ensureOtherFileSystems(const std::string& root)
{
    const std::string base = root + "/" + kUnitOtherFileSystemsFolder;
    struct stat info {};
    // "/dev/shmem" is the last folder made below, so finding it saves the other calls on later
    // mappings.
    if (::lstat((base + "/dev/shmem").c_str(), &info) == 0) {
        return;
    }
    for (const char* folder : {"/mnt/nandfs", "/mnt/sdfs", "/dev/shmem"}) {
        makeFolders(base + folder);
    }
}

std::string realFolder(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// Resolves every symbolic link of the existing part of an absolute host path;
// the part that does not exist is taken as written. Empty on a link loop.
std::string resolveLinks(const std::string& hostPath)
{
    std::deque<std::string> pending;
    for (const std::string& part : splitPath(hostPath)) {
        pending.push_back(part);
    }
    std::string resolved;
    int links = 0;
    // Turns false at the first part that can't be examined; from then on parts are appended
    // without asking the file system.
    bool existing = true;
    while (!pending.empty()) {
        const std::string part = pending.front();
        pending.pop_front();
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            // Links before this point are already replaced, so ".." leads to the parent of a
            // link's target, as in the kernel. An empty resolved stands for "/" and stays empty.
            const std::size_t slash = resolved.rfind('/');
            resolved.erase(slash == std::string::npos ? 0 : slash);
            continue;
        }
        const std::string candidate = resolved + "/" + part;
        struct stat info {};
        if (!existing || ::lstat(candidate.c_str(), &info) != 0) {
            existing = false;
            resolved = candidate;
            continue;
        }
        if (!S_ISLNK(info.st_mode)) {
            resolved = candidate;
            continue;
        }
        if (++links > kMaxLinks) {
            return std::string();
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(candidate.c_str(), target, sizeof target - 1);
        if (length < 0) {
            return std::string();
        }
        const std::string text(target, static_cast<std::size_t>(length));
        const std::vector<std::string> targetParts = splitPath(text);
        // The target's parts go ahead of those still pending: in "/r/link/x" with link pointing to
        // "a/b", pending becomes a, b, x while resolved is still "/r", giving "/r/a/b/x". An
        // absolute target starts again from the top.
        pending.insert(pending.begin(), targetParts.begin(), targetParts.end());
        if (!text.empty() && text[0] == '/') {
            resolved.clear();
        }
    }
    return resolved.empty() ? std::string("/") : resolved;
}

// The character after the prefix must be a slash, so "/flash2" is not inside "/flash".
bool inside(const std::string& path, const std::string& folder)
{
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

} // namespace

std::string normaliseUnitPath(const std::string& unitPath)
{
    if (unitPath.empty() || unitPath[0] != '/') {
        return std::string();
    }
    std::vector<std::string> kept;
    for (const std::string& part : splitPath(unitPath)) {
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            if (!kept.empty()) {
                kept.pop_back();
            }
            continue;
        }
        kept.push_back(part);
    }
    std::string normal;
    for (const std::string& part : kept) {
        normal += "/" + part;
    }
    return normal.empty() ? std::string("/") : normal;
}

bool mapUnitPath(const std::string& unitPath, std::string& hostPath)
{
    // The system calls would see the path cut at a NUL: every child of a
    // folder would then name the folder itself.
    if (unitPath.find('\0') != std::string::npos) {
        return false;
    }
    const std::string normal = normaliseUnitPath(unitPath);
    if (normal.empty()) {
        return false;
    }
    // The root is resolved as well, since it is compared with a path free of links; a root reached
    // through a link would otherwise refuse every path. A root that can't be resolved refuses the
    // mapping.
    const std::string root = realFolder(flashRoot());
    if (root.empty()) {
        return false;
    }
    ensureOtherFileSystems(root);
    const std::string unitRoot = kUnitFlashRoot;
    std::string mapped;
    if (inside(normal, unitRoot)) {
        mapped = root + normal.substr(unitRoot.size());
    } else {
        mapped = root + "/" + kUnitOtherFileSystemsFolder + (normal == "/" ? std::string() : normal);
    }
    const std::string resolved = resolveLinks(mapped);
    if (resolved.empty() || !inside(resolved, root)) {
        return false;
    }
    // The path goes back with its links unresolved, so a link at its end is still named as the
    // link and not as its target.
    hostPath = mapped;
    return true;
}

} // namespace Platform
