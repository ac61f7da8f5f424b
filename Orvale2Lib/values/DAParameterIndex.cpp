#include "values/DAParameterIndex.h"

#include "streams/PyxStream.h"

namespace OV2 {

void DAParameterIndex::serialize(PyxStream& stream) const
{
    stream.writePyxULong(column);
    stream.writePyxULong(row);
}

void DAParameterIndex::deserialize(PyxStream& stream)
{
    column = stream.readPyxULong();
    row = stream.readPyxULong();
}

PyxStream& operator<<(PyxStream& stream, const DAParameterIndex& index)
{
    index.serialize(stream);
    return stream;
}

PyxStream& operator>>(PyxStream& stream, DAParameterIndex& index)
{
    index.deserialize(stream);
    return stream;
}

} // namespace OV2
