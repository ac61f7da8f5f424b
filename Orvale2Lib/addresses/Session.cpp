#include "addresses/Session.h"

#include "streams/PyxStream.h"

namespace OV2 {

void Session::serialize(PyxStream& stream) const { stream.writePyxUWord(m_number); }

void Session::deserialize(PyxStream& stream) { m_number = stream.readPyxUWord(); }

} // namespace OV2
