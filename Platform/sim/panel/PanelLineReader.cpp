/*
 * Bytes collect in m_line until an LF hands them to the handler. The line and the dropping flag
 * outlive a call of feed, so a line may arrive split over many reads, and finish clears both for
 * the next input.
 */
#include "sim/panel/PanelLineReader.h"

#include "sim/panel/PanelLineWords.h"

namespace Platform {

void PanelLineReader::feed(const char* bytes, std::size_t size, const LineHandler& handle)
{
    for (std::size_t i = 0; i < size; ++i) {
        const char byte = bytes[i];
        if (byte == '\n') {
            if (!m_dropping) {
                if (!m_line.empty() && m_line.back() == '\r')
                    m_line.pop_back();
                handle(m_line);
            }
            m_line.clear();
            m_dropping = false;
        } else if (!m_dropping) {
            m_line += byte;
            // Room for the CR of a CR LF after a line of the longest length.
            const std::size_t room = kPanelLineMaxBytes + (byte == '\r' ? 1 : 0);
            // With a limit of 1024, the 1025th byte hands the line on as too long, unless it is a
            // CR.
            if (m_line.size() > room) {
                handle(m_line);
                m_line.clear();
                m_dropping = true;
            }
        }
    }
}

void PanelLineReader::finish(const LineHandler& handle)
{
    if (!m_dropping && !m_line.empty())
        handle(m_line);
    m_line.clear();
    m_dropping = false;
}

} // namespace Platform
