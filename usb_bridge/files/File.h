#ifndef USBBRIDGE_FILE_H
#define USBBRIDGE_FILE_H

#include <string>
#include <vector>

#include "files/Time.h"

// One entry of the file system named by its path, exactly as given (no
// normalisation). Nothing throws: every operation reports failure through its
// result and leaves errno as the last call set it. The empty path does not
// exist and counts as a folder. Operations over a folder tree never go
// through a symbolic link: a link met there is removed as a link (delete) or
// left out (copy, read-only change). Tree operations go at most
// kMaxTreeDepth folders deep (a host can build deeper trees by moving one
// into another; following them would exhaust the thread's stack), and a
// folder is never copied into its own tree. A folder on which the unit
// mounts a file system can be emptied but not removed or renamed (EBUSY);
// a folder that rename cannot move is not moved.
class File {
public:
    static const char separator;
    static const std::string separatorString;
    static constexpr int kMaxTreeDepth = 256;

    explicit File(const std::string& path) : m_path(path) {}

    bool exists() const;
    bool isDirectory() const;
    long long getSize() const;
    Time getCreationTime() const;
    Time getLastModificationTime() const;
    Time getLastAccessTime() const;
    bool hasWriteAccess() const;

    bool deleteFile() const;
    bool deleteRecursively() const;
    bool create() const;
    bool createDirectory() const;
    bool copyFileTo(File destination) const;
    bool moveFileTo(File destination) const;
    bool copyDirectoryTo(File destination) const;
    bool setReadOnly(bool readOnly, bool recursive) const;

    int findChildFiles(std::vector<File>& children) const;
    File getChildFile(std::string name) const;
    File getParentDirectory() const;
    std::string getFileName() const;
    std::string getFullPathName() const { return m_path; }
    std::string getPathUpToLastSlash() const;

    bool operator==(const File& other) const { return m_path == other.m_path; }
    bool operator!=(const File& other) const { return m_path != other.m_path; }

private:
    bool isLink() const;
    bool deleteTree(int depth) const;
    bool copyTree(const File& destination, int depth) const;
    bool setReadOnlyTree(bool readOnly, bool recursive, int depth) const;
    bool copyBytesTo(const File& destination) const;
    std::string m_path;
};

#endif
