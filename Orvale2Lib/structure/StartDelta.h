#ifndef OV2_STARTDELTA_H
#define OV2_STARTDELTA_H

#include <cstdint>

namespace OV2 {

class PyxStream;

// One stepped series of a repeated group: repetition i adds start + i * delta
// (unsigned 32-bit, wrapping).
class StartDelta {
public:
    StartDelta() = default;
    StartDelta(uint32_t start, uint32_t delta) : m_start(start), m_delta(delta) {}
    virtual ~StartDelta() = default;
    StartDelta(const StartDelta&) = default;
    StartDelta& operator=(const StartDelta&) = default;

    uint32_t getStart() const { return m_start; }
    uint32_t getDelta() const { return m_delta; }
    uint32_t at(uint32_t index) const { return m_start + index * m_delta; }

    // ULong start, ULong delta.
    virtual void serialize(PyxStream& stream) const;
    virtual void deserialize(PyxStream& stream);

private:
    uint32_t m_start = 0;
    uint32_t m_delta = 1;
};

} // namespace OV2

#endif
