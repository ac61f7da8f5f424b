/*
 * These checks run on a key line before its words are used: first the whole line's length and
 * bytes, then the form of each number. Refusals quote the text through printableSimText, cut to
 * kQuotedBytes.
 */
#include "sim/panel/PanelLineWords.h"

#include <cstdlib>

#include "sim/SimPrintableText.h"

namespace Platform {
namespace {

constexpr std::size_t kQuotedBytes = 80;

bool digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string panelLineFault(const std::string& line)
{
    if (line.size() > kPanelLineMaxBytes)
        return "key line longer than " + std::to_string(kPanelLineMaxBytes) +
               " bytes: " + printableSimText(line, kQuotedBytes);
    for (const char c : line) {
        // As unsigned, bytes from 0x80 up are not below 0x20, so UTF-8 text passes.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
            return "control byte in the key line: " + printableSimText(line, kQuotedBytes);
    }
    return std::string();
}

bool panelLineNumber(const std::string& word, bool fraction, double& value)
{
    std::size_t i = word.empty() || (word[0] != '+' && word[0] != '-') ? 0 : 1;
    std::size_t digits = 0;
    for (; i < word.size() && digit(word[i]); ++i)
        ++digits;
    if (fraction && i < word.size() && word[i] == '.') {
        for (++i; i < word.size() && digit(word[i]); ++i)
            ++digits;
    }
    // "-4.5" counts two digits and ends at index 4, its size. "1e5" stops at the "e", and "+" or
    // "." has no digit; on refusal value is left as it was.
    if (digits == 0 || i != word.size())
        return false;
    // The text is now one strtod reads whole, in the "C" locale the
    // programs keep.
    value = std::strtod(word.c_str(), nullptr);
    return true;
}

std::string quotedPanelWord(const std::string& word) { return printableSimText(word, kQuotedBytes); }

} // namespace Platform
