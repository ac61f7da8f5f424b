#ifndef OV2_STREAMITEMS_H
#define OV2_STREAMITEMS_H

#include <cstdint>

namespace OV2 {

class PyxStream;
class PyxString;
class PyxBlock;
class PyxBigBlock;
struct PyxUnits;
struct PyxPercent;
struct PyxError;

// The stream item of each payload type, chosen by overload so that generic
// code (value entries, containers) writes and reads any type alike.
void writeItem(PyxStream& s, int8_t v);
void writeItem(PyxStream& s, uint8_t v);
void writeItem(PyxStream& s, int16_t v);
void writeItem(PyxStream& s, uint16_t v);
void writeItem(PyxStream& s, int32_t v);
void writeItem(PyxStream& s, uint32_t v);
void writeItem(PyxStream& s, float v);
void writeItem(PyxStream& s, double v);
void writeItem(PyxStream& s, int64_t v);
void writeItem(PyxStream& s, uint64_t v);
void writeItem(PyxStream& s, const PyxString& v);
void writeItem(PyxStream& s, const PyxBlock& v);
void writeItem(PyxStream& s, const PyxBigBlock& v);
void writeItem(PyxStream& s, const PyxUnits& v);
void writeItem(PyxStream& s, const PyxPercent& v);
void writeItem(PyxStream& s, const PyxError& v);

void readItem(PyxStream& s, int8_t& v);
void readItem(PyxStream& s, uint8_t& v);
void readItem(PyxStream& s, int16_t& v);
void readItem(PyxStream& s, uint16_t& v);
void readItem(PyxStream& s, int32_t& v);
void readItem(PyxStream& s, uint32_t& v);
void readItem(PyxStream& s, float& v);
void readItem(PyxStream& s, double& v);
void readItem(PyxStream& s, int64_t& v);
void readItem(PyxStream& s, uint64_t& v);
void readItem(PyxStream& s, PyxString& v);
void readItem(PyxStream& s, PyxBlock& v);
void readItem(PyxStream& s, PyxBigBlock& v);
void readItem(PyxStream& s, PyxUnits& v);
void readItem(PyxStream& s, PyxPercent& v);
void readItem(PyxStream& s, PyxError& v);

} // namespace OV2

#endif
