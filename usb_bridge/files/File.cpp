#include "files/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "flash/UnitMountPoints.h"

const char File::separator = '/';
const std::string File::separatorString = "/";

namespace {

constexpr unsigned kCopyBlock = 4096;

Time statTime(const std::string& path, time_t (*pick)(const struct stat&))
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        return Time(0);
    }
    return Time(static_cast<long long>(pick(info)) * 1000);
}

// Ends a descriptor's use on every way out of a scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

bool File::exists() const { return !m_path.empty() && ::access(m_path.c_str(), F_OK) == 0; }

bool File::isDirectory() const
{
    if (m_path.empty()) {
        return true;
    }
    struct stat info {};
    return ::stat(m_path.c_str(), &info) == 0 && (info.st_mode & S_IFDIR) != 0;
}

bool File::isLink() const
{
    struct stat info {};
    return !m_path.empty() && ::lstat(m_path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

long long File::getSize() const
{
    struct stat info {};
    if (m_path.empty() || ::stat(m_path.c_str(), &info) != 0) {
        return 0;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(info.st_size)); // sizes travel as 32-bit values
}

Time File::getCreationTime() const
{
    return statTime(m_path, [](const struct stat& info) { return info.st_ctime; });
}

Time File::getLastModificationTime() const
{
    return statTime(m_path, [](const struct stat& info) { return info.st_mtime; });
}

Time File::getLastAccessTime() const
{
    return statTime(m_path, [](const struct stat& info) { return info.st_atime; });
}

bool File::hasWriteAccess() const
{
    if (exists()) {
        return ::access(m_path.c_str(), W_OK) == 0;
    }
    if (m_path.empty() || isDirectory()) {
        return false;
    }
    if (m_path.find(separator) == std::string::npos) {
        return false;
    }
    return getParentDirectory().hasWriteAccess();
}

bool File::deleteFile() const
{
    if (m_path.empty()) {
        return true;
    }
    if (isLink()) {
        return ::unlink(m_path.c_str()) == 0; // the link goes, never what it names
    }
    if (::access(m_path.c_str(), F_OK) != 0) {
        return true;
    }
    if (isDirectory()) {
        return Platform::removeUnitFolder(m_path) == 0;
    }
    return ::remove(m_path.c_str()) == 0;
}

bool File::deleteRecursively() const { return deleteTree(0); }

bool File::deleteTree(int depth) const
{
    if (isLink() || !isDirectory()) {
        return deleteFile();
    }
    if (depth >= kMaxTreeDepth) {
        return false;
    }
    std::vector<File> children;
    findChildFiles(children);
    bool deleted = true;
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!child->deleteTree(depth + 1)) {
            deleted = false;
        }
    }
    return deleteFile() && deleted;
}

bool File::createDirectory() const
{
    if (isDirectory()) {
        return true;
    }
    const File parent = getParentDirectory();
    if (parent == *this || !parent.createDirectory()) {
        return false;
    }
    std::string path = m_path;
    if (path.size() > 1 && path.back() == separator) {
        path.pop_back();
    }
    ::mkdir(path.c_str(), 0777);
    return isDirectory();
}

bool File::create() const
{
    if (!m_path.empty() && ::access(m_path.c_str(), F_OK) == 0) {
        return true;
    }
    const File parent = getParentDirectory();
    if (parent == *this || !parent.createDirectory()) {
        return false;
    }
    std::FILE* file = std::fopen(m_path.c_str(), "w+b");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

// The destination is made owner-only, then given the source's mode bits (or
// 0644 when the source cannot be examined). A failed read is an error, not
// the end of the file.
bool File::copyBytesTo(const File& destination) const
{
    Descriptor source(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (source.get() < 0) {
        std::printf("copy: failed to open source file\n");
        return false;
    }
    if (!destination.deleteFile()) {
        return false;
    }
    Descriptor target(
        ::open(destination.m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (target.get() < 0) {
        std::printf("copy: failed to open destination file %s\n", destination.m_path.c_str());
        return false;
    }
    struct stat info {};
    const mode_t mode = ::stat(m_path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0644;
    ::fchmod(target.get(), mode);
    char buffer[kCopyBlock];
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            std::printf("copy: failed to read source file\n");
            return false;
        }
        if (::write(target.get(), buffer, static_cast<std::size_t>(got)) != got) {
            std::printf("copy: could not copy all bytes\n");
            return false;
        }
    }
}

bool File::copyFileTo(File destination) const
{
    if (destination == *this) {
        return true;
    }
    if (!destination.deleteFile()) {
        return false;
    }
    return copyBytesTo(destination);
}

bool File::moveFileTo(File destination) const
{
    if (destination == *this) {
        return true;
    }
    if (!destination.deleteFile()) {
        return false;
    }
    if (isDirectory() && !destination.createDirectory()) {
        return false;
    }
    errno = 0;
    if (Platform::renameUnitEntry(m_path, destination.m_path) == 0) {
        return true;
    }
    if (isDirectory()) {
        // A folder that rename cannot move stays where it is; the empty
        // folder made for it goes again, so no stray entry is left.
        const int error = errno;
        destination.deleteFile();
        errno = error;
        return false;
    }
    if (::access(m_path.c_str(), W_OK) != 0) {
        return false;
    }
    if (!copyBytesTo(destination)) {
        return false; // the source stays; a partial destination stays too
    }
    if (!deleteFile()) {
        destination.deleteFile();
        return false;
    }
    return true;
}

bool File::copyDirectoryTo(File destination) const
{
    auto trimmed = [](std::string path) {
        while (path.size() > 1 && path.back() == separator) {
            path.pop_back();
        }
        return path;
    };
    const std::string source = trimmed(m_path) + separator;
    if (trimmed(destination.m_path).compare(0, source.size(), source) == 0) {
        return false; // into its own tree: the copy would never end
    }
    return copyTree(destination, 0);
}

bool File::copyTree(const File& destination, int depth) const
{
    if (!isDirectory() || depth >= kMaxTreeDepth || !destination.createDirectory()) {
        return false;
    }
    std::vector<File> children;
    findChildFiles(children);
    std::string base = destination.m_path;
    if (base.empty() || base.back() != separator) {
        base += separator;
    }
    for (const File& child : children) {
        if (child.isLink()) {
            continue; // a link is left out: the copy never leaves this tree
        }
        const File target(base + child.getFileName());
        if (child.isDirectory()) {
            if (!child.copyTree(target, depth + 1)) {
                return false;
            }
        } else if (target != child) {
            if (!target.deleteFile() || !child.copyBytesTo(target)) {
                return false;
            }
        }
    }
    return true;
}

bool File::setReadOnly(bool readOnly, bool recursive) const { return setReadOnlyTree(readOnly, recursive, 0); }

bool File::setReadOnlyTree(bool readOnly, bool recursive, int depth) const
{
    bool changed = true;
    if (isLink()) {
        return false; // chmod would change what the link names
    }
    if (recursive && isDirectory()) {
        if (depth >= kMaxTreeDepth) {
            return false;
        }
        std::vector<File> children;
        findChildFiles(children);
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if (child->isLink()) {
                continue;
            }
            if (!child->setReadOnlyTree(readOnly, true, depth + 1)) {
                changed = false;
            }
        }
    }
    struct stat info {};
    if (::stat(m_path.c_str(), &info) != 0) {
        return false;
    }
    const mode_t mode = readOnly ? (info.st_mode & 0555) : ((info.st_mode & 0777) | 0222);
    return ::chmod(m_path.c_str(), mode) == 0 && changed;
}

int File::findChildFiles(std::vector<File>& children) const
{
    DIR* folder = ::opendir(m_path.c_str());
    if (folder == nullptr) {
        return 0;
    }
    int count = 0;
    errno = 0;
    while (dirent* entry = ::readdir(folder)) {
        if (errno != 0) {
            break;
        }
        const File child(m_path + separator + entry->d_name);
        if (!child.exists()) {
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        children.push_back(child);
        ++count;
    }
    ::closedir(folder);
    return count;
}

File File::getChildFile(std::string name) const
{
    if (!name.empty() && (name[0] == separator || name[0] == '~')) {
        return File(name);
    }
    if (!m_path.empty() && m_path.back() == separator) {
        return File(m_path + name);
    }
    return File(m_path + separator + name);
}

File File::getParentDirectory() const
{
    const std::size_t slash = m_path.rfind(separator);
    if (slash == std::string::npos) {
        return *this;
    }
    if (slash == 0) {
        return File(separatorString);
    }
    return File(m_path.substr(0, slash));
}

std::string File::getFileName() const
{
    const std::size_t slash = m_path.rfind(separator);
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

std::string File::getPathUpToLastSlash() const
{
    const std::size_t slash = m_path.rfind(separator);
    if (slash == std::string::npos) {
        return m_path;
    }
    return slash == 0 ? separatorString : m_path.substr(0, slash);
}
