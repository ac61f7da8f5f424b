#ifndef PLATFORM_FLASHFOLDER_H
#define PLATFORM_FLASHFOLDER_H

#include <string>

namespace Platform {

// Permission bits of the folders the system makes: written by their owner
// only, so that no other local user can put files in them or replace one (the
// current settings, which hold the password, lie in a private folder).
constexpr unsigned FOLDER_MODE_SHARED = 0755;
constexpr unsigned FOLDER_MODE_PRIVATE = 0700;

// Makes the folder at path and any missing parent: the folder with the
// permission bits of mode, a parent with FOLDER_MODE_SHARED, whatever the
// process's umask. Folders already there are left as they are. False with the
// failing step and its reason in failure when path is no folder at the end.
bool makeFolders(const std::string& path, unsigned mode, std::string& failure);

// Takes from the folder at path every permission bit that mode does not give
// (a missing folder is no failure; a symbolic link or another file is left
// alone), so a folder that an earlier start left open to others is closed
// again. False with the reason in failure when the change fails.
bool restrictFolderMode(const std::string& path, unsigned mode, std::string& failure);

// Closes, as restrictFolderMode does, every folder on the way from root down
// to folder, both included: root and the folders between to
// FOLDER_MODE_SHARED, folder itself to mode. Nothing above root is touched,
// so whoever may replace a folder on the way cannot replace what lies below.
// False with the reason in failure when folder is not root or below it, or
// when a change fails.
bool restrictFolderPath(const std::string& root, const std::string& folder, unsigned mode, std::string& failure);

} // namespace Platform

#endif
