#include "addresses/InternalAddress.h"

namespace OV2 {

bool InternalAddress::equals(const GlobalAddress& other) const { return other.getProtocol() == PROTOCOL; }

bool isAdmin(const GlobalAddress& requester)
{
    return dynamic_cast<const InternalAddress*>(&requester) != nullptr &&
           requester.getSessionNumber() == InternalAddress::ADMIN_SESSION && !requester.isSessionFromStream();
}

} // namespace OV2
