#include "addresses/InternalAddress.h"

#include <typeinfo>

namespace OV2 {

bool InternalAddress::equals(const GlobalAddress& other) const { return other.getProtocol() == PROTOCOL; }

bool isAdmin(const GlobalAddress& requester)
{
    // Asked at every step of every path a console walks, so the type is
    // compared, not searched for: the class has no subclasses.
    return typeid(requester) == typeid(InternalAddress) &&
           requester.getSessionNumber() == InternalAddress::ADMIN_SESSION && !requester.isSessionFromStream();
}

} // namespace OV2
