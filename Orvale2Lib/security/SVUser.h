#ifndef OV2_SVUSER_H
#define OV2_SVUSER_H

#include <cstdint>

namespace OV2 {

class PyxStream;

// Key of one user's mask on one state variable: ordered by user, then SV.
struct SVUser {
    uint16_t svId = 0;
    uint16_t userId = 0;

    SVUser() = default;
    SVUser(uint16_t sv, uint16_t user) : svId(sv), userId(user) {}

    bool operator==(const SVUser& other) const { return svId == other.svId && userId == other.userId; }
    bool operator<(const SVUser& other) const
    {
        return userId != other.userId ? userId < other.userId : svId < other.svId;
    }

    // Stream form: UWord SV id, then UWord user id.
    void serialize(PyxStream& stream) const;
    void deserialize(PyxStream& stream);
};

} // namespace OV2

#endif
