#include "xml/TinyXmlInput.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <tinyxml.h>

namespace ticpp {

namespace {

constexpr std::size_t kEndPadding = 8;

std::string withNewLines(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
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
    std::ifstream file(path, std::ios::binary);
    std::string text;
    if (file)
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file || text.empty()) {
        // Not readable, or empty: TinyXML says which in its own words.
        document.LoadFile(path.c_str(), TIXML_DEFAULT_ENCODING);
        return false;
    }
    return parseXmlText(document, withNewLines(text));
}

} // namespace ticpp
