#ifndef OV2_RODEVIOUTPUTSTREAM_H
#define OV2_RODEVIOUTPUTSTREAM_H

#include "streams/PyxStream.h"

namespace OV2 {

class ObjectOutput;

// A typed stream that shows each value written to it as one readable line of
// an ObjectOutput ("PyxULong 7"), so anything that serialises itself can be
// shown as text. Reads and the other operations are the plain stream's.
class RodeviOutputStream : public PyxStream {
public:
    explicit RodeviOutputStream(ObjectOutput& output) : m_output(output) {}

    void writePyxByte(int8_t v) override;
    void writePyxUByte(uint8_t v) override;
    void writePyxWord(int16_t v) override;
    void writePyxUWord(uint16_t v) override;
    void writePyxLong(int32_t v) override;
    void writePyxULong(uint32_t v) override;
    void writePyxLong64(int64_t v) override;
    void writePyxULong64(uint64_t v) override;
    void writePyxFloat32(float v) override;
    void writePyxFloat64(double v) override;
    void writePyxString(const PyxString& text) override;
    void writePyxBlock(const PyxBlock& block) override;

private:
    ObjectOutput& m_output;
};

} // namespace OV2

#endif
