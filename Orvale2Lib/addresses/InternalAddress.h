#ifndef OV2_INTERNALADDRESS_H
#define OV2_INTERNALADDRESS_H

#include <cstdint>

#include "addresses/GlobalAddress.h"

namespace OV2 {

// The framework itself as a requester.
class InternalAddress final : public GlobalAddress {
public:
    static constexpr int PROTOCOL = 2;
    static constexpr uint16_t ADMIN_SESSION = 1;

    constexpr InternalAddress() : GlobalAddress(ADMIN_SESSION) {}
    constexpr explicit InternalAddress(uint16_t session) : GlobalAddress(session) {}

    int getProtocol() const override { return PROTOCOL; }
    // True for any internal address, whatever its session.
    bool equals(const GlobalAddress& other) const override;

    // Every internal address is the same party; this is no rights check.
    bool operator==(const InternalAddress&) const { return true; }
};

// The model's own code acting on its own behalf: it passes every rights check.
inline const InternalAddress Admin(InternalAddress::ADMIN_SESSION);
// A requester with no rights of a user.
inline const InternalAddress NoUser(0);

// Whether the requester is Admin: an internal address whose session 1 was
// given by code. A session number taken from a stream, a file or a peer never
// makes a requester Admin, nor does an address of another kind with session 1.
bool isAdmin(const GlobalAddress& requester);

} // namespace OV2

#endif
