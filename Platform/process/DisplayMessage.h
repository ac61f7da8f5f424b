#ifndef PLATFORM_DISPLAYMESSAGE_H
#define PLATFORM_DISPLAYMESSAGE_H

#include <chrono>
#include <string>

namespace Platform {

// Shows two lines on the LCD through the unit's message program "IFSDisplay",
// started directly with the arguments "5", "0" and the two lines. On the host
// the program is the host setting PELKO_DISPLAY_PROGRAM; without one the
// lines go to standard error as "IFSDisplay: first / second". The program is
// waited for at most the limit, then ended. Nothing it returns is used.
void showDisplayMessage(const std::string& first, const std::string& second,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

} // namespace Platform

#endif
