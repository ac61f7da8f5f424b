#include "objects/Wire.h"

#include "streams/PyxStream.h"

namespace OV2 {

Wire::Wire(const PyxString& startObject, const PyxString& startPort, bool startIsOutput, const PyxString& endObject,
           const PyxString& endPort, bool endIsOutput)
    : m_startObject(startObject), m_startIsOutput(startIsOutput), m_startPort(startPort), m_endObject(endObject),
      m_endIsOutput(endIsOutput), m_endPort(endPort)
{
}

Wire::Wire(const PyxString& startObject, uint32_t startPortIndex, bool startIsOutput, const PyxString& endObject,
           uint32_t endPortIndex, bool endIsOutput)
    : m_startObject(startObject), m_startIsOutput(startIsOutput), m_startPortIndex(startPortIndex),
      m_endObject(endObject), m_endIsOutput(endIsOutput), m_endPortIndex(endPortIndex)
{
}

void Wire::serialize(PyxStream& stream) const
{
    stream.writePyxString(m_startObject);
    stream.writePyxUByte(m_startIsOutput ? 1 : 0);
    stream.writePyxString(m_startPort);
    stream.writePyxULong(m_startPortIndex);
    stream.writePyxString(m_endObject);
    stream.writePyxUByte(m_endIsOutput ? 1 : 0);
    stream.writePyxString(m_endPort);
    stream.writePyxULong(m_endPortIndex);
}

void Wire::deserialize(PyxStream& stream)
{
    stream.readPyxString(m_startObject);
    m_startIsOutput = stream.readPyxUByte() != 0;
    stream.readPyxString(m_startPort);
    m_startPortIndex = stream.readPyxULong();
    stream.readPyxString(m_endObject);
    m_endIsOutput = stream.readPyxUByte() != 0;
    stream.readPyxString(m_endPort);
    m_endPortIndex = stream.readPyxULong();
}

} // namespace OV2
