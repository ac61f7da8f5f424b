#include "dspcmd/DspcmdFiles.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <tinyxml.h>

#include "flash/DurableFile.h"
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
    // The document is printed as SaveFile prints it, into memory, and then
    // written durably.
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* memory = ::open_memstream(&text, &size);
    if (memory == nullptr)
        return false;
    const bool printed = document.SaveFile(memory);
    const bool closed = std::fclose(memory) == 0;
    std::string failure;
    const bool ok = printed && closed && Platform::replaceFile(path, text, size, failure);
    std::free(text);
    return ok;
}

} // namespace DspcmdFiles
