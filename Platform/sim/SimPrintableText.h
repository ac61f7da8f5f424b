#ifndef PLATFORM_SIMPRINTABLETEXT_H
#define PLATFORM_SIMPRINTABLETEXT_H

#include <cstddef>
#include <string>

namespace Platform {

// Bytes a person or a file gave, as a log line or a reply may quote them:
// printable ASCII as it is, a backslash as "\\", every other byte (control
// bytes, bytes of other encodings) as "\xHH". At most `limit` bytes of the
// text are quoted; a text cut short ends in "...". A file of random bytes or
// a line holding terminal controls thus reaches the log as short plain text.
std::string printableSimText(const std::string& bytes, std::size_t limit);

} // namespace Platform

#endif
