#ifndef PLATFORM_PANELLINEREADER_H
#define PLATFORM_PANELLINEREADER_H

#include <cstddef>
#include <functional>
#include <string>

namespace Platform {

// Cuts what a key-line client sends (a TCP connection, standard input) into
// lines ended by LF, a CR before the LF dropped, without ever keeping more
// than one line's worth: a line that grows past kPanelLineMaxBytes is handed
// on at once, cut a byte or two past that length, so that it is refused as
// too long (PanelLineWords.h), and the rest of it is dropped up to its LF.
// The client goes on with its next line.
class PanelLineReader {
public:
    using LineHandler = std::function<void(const std::string& line)>;

    // Hands on each line that the bytes end, in order.
    void feed(const char* bytes, std::size_t size, const LineHandler& handle);
    // The input ended: hands on a last line that had no LF.
    void finish(const LineHandler& handle);

private:
    std::string m_line;
    bool m_dropping = false;
};

} // namespace Platform

#endif
