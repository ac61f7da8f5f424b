#include "streams/StreamItems.h"

#include "streams/PyxStream.h"
#include "values/PyxPayloads.h"

namespace OV2 {

void writeItem(PyxStream& s, int8_t v) { s.writePyxByte(v); }
void writeItem(PyxStream& s, uint8_t v) { s.writePyxUByte(v); }
void writeItem(PyxStream& s, int16_t v) { s.writePyxWord(v); }
void writeItem(PyxStream& s, uint16_t v) { s.writePyxUWord(v); }
void writeItem(PyxStream& s, int32_t v) { s.writePyxLong(v); }
void writeItem(PyxStream& s, uint32_t v) { s.writePyxULong(v); }
void writeItem(PyxStream& s, float v) { s.writePyxFloat32(v); }
void writeItem(PyxStream& s, double v) { s.writePyxFloat64(v); }
void writeItem(PyxStream& s, int64_t v) { s.writePyxLong64(v); }
void writeItem(PyxStream& s, uint64_t v) { s.writePyxULong64(v); }
void writeItem(PyxStream& s, const PyxString& v) { s.writePyxString(v); }
void writeItem(PyxStream& s, const PyxBlock& v) { s.writePyxBlock(v); }
void writeItem(PyxStream& s, const PyxBigBlock& v) { s.writePyxBigBlock(v); }
void writeItem(PyxStream& s, const PyxUnits& v) { s.writePyxFloat64(v.value); }
void writeItem(PyxStream& s, const PyxPercent& v) { s.writePyxFloat64(v.value); }
void writeItem(PyxStream& s, const PyxError& v) { s.writePyxULong(v.code); }

void readItem(PyxStream& s, int8_t& v) { v = s.readPyxByte(); }
void readItem(PyxStream& s, uint8_t& v) { v = s.readPyxUByte(); }
void readItem(PyxStream& s, int16_t& v) { v = s.readPyxWord(); }
void readItem(PyxStream& s, uint16_t& v) { v = s.readPyxUWord(); }
void readItem(PyxStream& s, int32_t& v) { v = s.readPyxLong(); }
void readItem(PyxStream& s, uint32_t& v) { v = s.readPyxULong(); }
void readItem(PyxStream& s, float& v) { v = s.readPyxFloat32(); }
void readItem(PyxStream& s, double& v) { v = s.readPyxFloat64(); }
void readItem(PyxStream& s, int64_t& v) { v = s.readPyxLong64(); }
void readItem(PyxStream& s, uint64_t& v) { v = s.readPyxULong64(); }
void readItem(PyxStream& s, PyxString& v) { s.readPyxString(v); }
void readItem(PyxStream& s, PyxBlock& v) { s.readPyxBlock(v); }
void readItem(PyxStream& s, PyxBigBlock& v) { s.readPyxBigBlock(v); }
void readItem(PyxStream& s, PyxUnits& v) { v.value = s.readPyxFloat64(); }
void readItem(PyxStream& s, PyxPercent& v) { v.value = s.readPyxFloat64(); }
void readItem(PyxStream& s, PyxError& v) { v.code = s.readPyxULong(); }

} // namespace OV2
