#include "addresses/GlobalAddress.h"

#include "streams/PyxStream.h"

namespace OV2 {

namespace {

// Streams before this version carry no session in their addresses.
constexpr uint32_t kLastVersionWithoutSession = 7;

} // namespace

void GlobalAddress::setSessionNumber(uint16_t number)
{
    m_session.setSessionNumber(number);
    m_sessionFromStream = false;
}

void GlobalAddress::serialize(PyxStream& stream) const { m_session.serialize(stream); }

void GlobalAddress::deserialize(PyxStream& stream)
{
    // An unset version (0xFFFFFFFF) counts as a recent one.
    if (stream.getProperty(PROPERTY_VERSION_ID) <= kLastVersionWithoutSession)
        return;
    m_session.deserialize(stream);
    m_sessionFromStream = true;
}

} // namespace OV2
