#ifndef OV2_SESSION_H
#define OV2_SESSION_H

#include <cstdint>

namespace OV2 {

class PyxStream;

// The session on whose behalf a requester acts; requester addresses carry one.
class Session {
public:
    constexpr Session() = default;
    constexpr explicit Session(uint16_t number) : m_number(number) {}
    Session(const Session&) = default;
    Session& operator=(const Session&) = default;
    virtual ~Session() = default;

    uint16_t getSessionNumber() const { return m_number; }
    void setSessionNumber(uint16_t number) { m_number = number; }

    // One UWord: the session number.
    void serialize(PyxStream& stream) const;
    void deserialize(PyxStream& stream);

private:
    uint16_t m_number = 0;
};

} // namespace OV2

#endif
