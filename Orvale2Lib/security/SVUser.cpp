#include "security/SVUser.h"

#include "streams/PyxStream.h"

namespace OV2 {

void SVUser::serialize(PyxStream& stream) const
{
    stream.writePyxUWord(svId);
    stream.writePyxUWord(userId);
}

void SVUser::deserialize(PyxStream& stream)
{
    svId = stream.readPyxUWord();
    userId = stream.readPyxUWord();
}

} // namespace OV2
