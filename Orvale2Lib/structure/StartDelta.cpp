#include "structure/StartDelta.h"

#include "streams/PyxStream.h"

namespace OV2 {

void StartDelta::serialize(PyxStream& stream) const
{
    stream.writePyxULong(m_start);
    stream.writePyxULong(m_delta);
}

void StartDelta::deserialize(PyxStream& stream)
{
    m_start = stream.readPyxULong();
    m_delta = stream.readPyxULong();
}

} // namespace OV2
