#ifndef JUNCTRA_TEXTLINEBUFFER_H
#define JUNCTRA_TEXTLINEBUFFER_H

#include <cstddef>
#include <string>

namespace Junctra {

// Cuts received bytes into lines at LF. A line is handed out without its LF
// (a CR before it stays); bytes after the last LF wait for more. A line that
// grows past the cap is an overflow: the reader ends the connection.
class TextLineBuffer {
public:
    explicit TextLineBuffer(std::size_t maxLineLength) : cap(maxLineLength) {}

    void append(const char* data, std::size_t size) { pending.append(data, size); }
    // Takes the next complete line; false when none is complete.
    bool takeLine(std::string& line);
    // True when the waiting bytes (or the next line in them) exceed the cap.
    bool overflow() const;
    std::size_t waiting() const { return pending.size() - consumed; }

private:
    std::size_t cap;
    std::string pending;
    std::size_t consumed = 0;
};

} // namespace Junctra

#endif
