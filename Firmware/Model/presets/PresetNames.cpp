/*
 * Splits a names list into a vector: load passes a bounded piece of the file to the constructor,
 * and nameAt answers from the result.
 */
#include "presets/PresetNames.h"

#include <fstream>

PresetNames::PresetNames(const std::string& text)
{
    const std::string line = text.substr(0, text.find('\n'));
    std::size_t start = 0;
    // "A;;B" gives starts 0, 2 and 3, then 5 ends the loop; B becomes position 2.
    while (start <= line.size()) {
        std::size_t end = line.find(';', start);
        if (end == std::string::npos)
            end = line.size();
        if (end > start)
            m_names.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

bool PresetNames::load(const std::string& path, PresetNames& names)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string text(MAX_LINE_BYTES, '\0');
    file.read(&text[0], static_cast<std::streamsize>(text.size()));
    // Cut to the bytes read, or padding zeros could end up in the last name.
    text.resize(static_cast<std::size_t>(file.gcount()));
    names = PresetNames(text);
    return true;
}

std::string PresetNames::nameAt(std::size_t position) const
{
    if (m_names.empty() || position == 0)
        return {};
    return position <= m_names.size() ? m_names[position - 1] : m_names.back();
}
