/*
 * Collects the unreadable lines of a text file: add() formats the first few at once and merely
 * counts the rest, which text() sums up in a closing line.
 */
#include "sim/SimLineErrors.h"

#include <utility>

#include "sim/SimPrintableText.h"

namespace Platform {

SimLineErrors::SimLineErrors(std::string file) : m_file(std::move(file)) {}

void SimLineErrors::add(int number, const std::string& line)
{
    if (++m_count <= kShown)
        m_shown += m_file + " line " + std::to_string(number) +
                   " does not read: " + printableSimText(line, kQuotedBytes) + "\n";
}

std::string SimLineErrors::text() const
{
    if (m_count <= kShown)
        return m_shown;
    // Seven unreadable lines give "2 more lines do not read", six give "1 more line does not
    // read".
    const int rest = m_count - kShown;
    return m_shown + m_file + ": " + std::to_string(rest) + " more line" + (rest == 1 ? "" : "s") + " do" +
           (rest == 1 ? "es" : "") + " not read\n";
}

} // namespace Platform
