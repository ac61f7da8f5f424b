#include "console/ConsoleAddress.h"

namespace OV2 {

bool ConsoleAddress::equals(const GlobalAddress& other) const
{
    if (other.getProtocol() != PROTOCOL)
        return false;
    const auto* console2 = dynamic_cast<const ConsoleAddress*>(&other);
    return console2 != nullptr && console2->console == console;
}

} // namespace OV2
