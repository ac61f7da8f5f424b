#ifndef MODEL_PRESETNAMES_H
#define MODEL_PRESETNAMES_H

#include <cstddef>
#include <string>
#include <vector>

// The factory names list "presetNames.txt": the names of its first line,
// separated by ";". Empty names are skipped; nothing is trimmed, so blanks
// (and a carriage return ending the line) stay part of a name.
class PresetNames {
public:
    // The most bytes of the list that are looked at; a longer first line is
    // cut there.
    static constexpr std::size_t MAX_LINE_BYTES = 64 * 1024;

    explicit PresetNames(const std::string& text);

    // Reads the file; false (names empty) when it cannot be opened.
    static bool load(const std::string& path, PresetNames& names);

    const std::vector<std::string>& names() const { return m_names; }
    // The name of factory position k (1-based): the k-th name; past the last
    // name the last one again; empty when the line holds none.
    std::string nameAt(std::size_t position) const;

private:
    std::vector<std::string> m_names;
};

#endif
