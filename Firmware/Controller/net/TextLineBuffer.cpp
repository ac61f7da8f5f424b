#include "net/TextLineBuffer.h"

namespace Junctra {

bool TextLineBuffer::takeLine(std::string& line)
{
    const std::size_t end = pending.find('\n', consumed);
    if (end == std::string::npos || end - consumed > cap) {
        // Drop what was taken, so the buffer holds only the unfinished line.
        pending.erase(0, consumed);
        consumed = 0;
        return false;
    }
    line.assign(pending, consumed, end - consumed);
    consumed = end + 1;
    return true;
}

bool TextLineBuffer::overflow() const
{
    const std::size_t end = pending.find('\n', consumed);
    const std::size_t length = end == std::string::npos ? pending.size() - consumed : end - consumed;
    return length > cap;
}

} // namespace Junctra
