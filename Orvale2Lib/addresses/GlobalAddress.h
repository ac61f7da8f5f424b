#ifndef OV2_GLOBALADDRESS_H
#define OV2_GLOBALADDRESS_H

#include <cstdint>

#include "addresses/Session.h"

namespace OV2 {

class PyxStream;

// The requester of an operation. Which kind of party it is tells its
// protocol; what it may do is decided by its owner's rights check, never by
// comparing addresses.
class GlobalAddress {
public:
    GlobalAddress(const GlobalAddress&) = default;
    GlobalAddress& operator=(const GlobalAddress&) = default;
    virtual ~GlobalAddress() = default;

    // 0 a networked object, 1 a console, 2 the framework itself.
    virtual int getProtocol() const = 0;
    virtual bool equals(const GlobalAddress& other) const = 0;

    const Session& getSession() const { return m_session; }
    uint16_t getSessionNumber() const { return m_session.getSessionNumber(); }
    void setSessionNumber(uint16_t number);

    // Whether the session number came from a stream rather than from code.
    bool isSessionFromStream() const { return m_sessionFromStream; }

    // The session as a UWord.
    void serialize(PyxStream& stream) const;
    // Reads the session only from streams of version 8 and later; older
    // streams do not carry it and the session keeps its value.
    void deserialize(PyxStream& stream);

protected:
    constexpr GlobalAddress() = default;
    constexpr explicit GlobalAddress(uint16_t session) : m_session(session) {}

private:
    Session m_session;
    bool m_sessionFromStream = false;
};

} // namespace OV2

#endif
