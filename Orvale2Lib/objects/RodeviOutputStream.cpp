#include "objects/RodeviOutputStream.h"

#include "objects/ObjectOutput.h"
#include "text/PyxString.h"
#include "values/PyxBlock.h"

namespace OV2 {

// Bytes are written as numbers, never as characters.
void RodeviOutputStream::writePyxByte(int8_t v) { m_output << "PyxByte " << int(v) << std::endl; }
void RodeviOutputStream::writePyxUByte(uint8_t v) { m_output << "PyxUByte " << unsigned(v) << std::endl; }
void RodeviOutputStream::writePyxWord(int16_t v) { m_output << "PyxWord " << v << std::endl; }
void RodeviOutputStream::writePyxUWord(uint16_t v) { m_output << "PyxUWord " << v << std::endl; }
void RodeviOutputStream::writePyxLong(int32_t v) { m_output << "PyxLong " << v << std::endl; }
void RodeviOutputStream::writePyxULong(uint32_t v) { m_output << "PyxULong " << v << std::endl; }
void RodeviOutputStream::writePyxLong64(int64_t v) { m_output << "PyxLong64 " << v << std::endl; }
void RodeviOutputStream::writePyxULong64(uint64_t v) { m_output << "PyxULong64 " << v << std::endl; }
void RodeviOutputStream::writePyxFloat32(float v) { m_output << "PyxFloat32 " << v << std::endl; }
void RodeviOutputStream::writePyxFloat64(double v) { m_output << "PyxFloat64 " << v << std::endl; }
void RodeviOutputStream::writePyxString(const PyxString& text) { m_output << "PyxString " << text << std::endl; }
void RodeviOutputStream::writePyxBlock(const PyxBlock& block)
{
    m_output << "PyxBlock " << block.size() << "bytes" << std::endl;
}

} // namespace OV2
