#include "xml/TinyXmlInput.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include <sys/stat.h>

#include <tinyxml.h>

namespace ticpp {

namespace {

constexpr std::size_t kEndPadding = 8;

// In place: the text can only get shorter.
void makeNewLines(std::string& text)
{
    std::size_t out = 0;
    for (std::size_t in = 0; in < text.size(); ++in) {
        if (text[in] != '\r') {
            text[out++] = text[in];
            continue;
        }
        text[out++] = '\n';
        if (in + 1 < text.size() && text[in + 1] == '\n')
            ++in;
    }
    text.resize(out);
}

} // namespace

bool parseXmlText(TiXmlDocument& document, std::string text)
{
    document.Clear();
    text.resize(std::min(text.find('\0'), text.size()));
    text.append(kEndPadding, '\0');
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

bool loadXmlFile(TiXmlDocument& document, const std::string& path)
{
    // Only a regular file: the size of a folder is no size to read.
    struct stat info {};
    std::ifstream file;
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        file.open(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file.is_open() ? static_cast<std::streamoff>(file.tellg()) : -1;
    std::string text;
    if (size > 0) {
        // Room for the NUL bytes that follow it, so they cost no second copy.
        text.reserve(static_cast<std::size_t>(size) + kEndPadding);
        text.resize(static_cast<std::size_t>(size));
        file.seekg(0);
        file.read(&text[0], size);
        text.resize(static_cast<std::size_t>(file.gcount()));
    }
    if (text.empty()) {
        document.ClearError();
        document.Clear();
        document.SetError(file.is_open() ? TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY : TiXmlBase::TIXML_ERROR_OPENING_FILE,
                          nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    makeNewLines(text);
    return parseXmlText(document, std::move(text));
}

} // namespace ticpp
