#ifndef JUNCTRA_CONSOLELOGIN_H
#define JUNCTRA_CONSOLELOGIN_H

#include <string>

#include "text/PyxString.h"

namespace Junctra {

// The user and password with which the controller logs in to the model's
// console over TCP: a controller setting kept in a small owner-only file of
// the flash, the user on the first line and the password on the second.
// Without the file the built-in user "admin" with an empty password holds.
struct ConsoleLogin {
    static constexpr const char* FILE_PATH = "/mnt/nandfs/controller/ModelLogin";
    static constexpr const char* DEFAULT_USER = "admin";

    OV2::PyxString user{DEFAULT_USER};
    OV2::PyxString password;

    // The stored login, or the default when the file is absent or unreadable
    // (reported on standard error, without the password).
    static ConsoleLogin load();
};

} // namespace Junctra

#endif
