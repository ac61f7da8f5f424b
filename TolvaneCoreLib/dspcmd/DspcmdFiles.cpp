#include "dspcmd/DspcmdFiles.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include "flash/FlashPath.h"

namespace DspcmdFiles {

bool IsPlainName(std::string const& name)
{
    if (name.empty() || name == "." || name.find("..") != std::string::npos) {
        return false;
    }
    for (const char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

std::string HostPath(std::string const& name)
{
    return Platform::flashPath(std::string(kDocumentsFolder) + "/" + name);
}

bool SaveReplacing(TiXmlDocument& document, std::string const& path)
{
    ::mkdir(Platform::flashPath(kDocumentsFolder).c_str(), 0755); // already there is fine
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(&temporary[0]);
    if (fd < 0) {
        return false;
    }
    std::FILE* file = ::fdopen(fd, "w");
    if (file == nullptr) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    bool ok = document.SaveFile(file);
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    ::chmod(temporary.c_str(), 0644);
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
    }
    return ok;
}

} // namespace DspcmdFiles
