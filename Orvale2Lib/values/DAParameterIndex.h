#ifndef OV2_DAPARAMETERINDEX_H
#define OV2_DAPARAMETERINDEX_H

#include <cstdint>

namespace OV2 {

class PyxStream;

// Addresses one element of a device-abstraction parameter matrix.
class DAParameterIndex {
public:
    DAParameterIndex() = default;
    DAParameterIndex(uint32_t columnIndex, uint32_t rowIndex) : column(columnIndex), row(rowIndex) {}
    DAParameterIndex(const DAParameterIndex&) = default;
    DAParameterIndex& operator=(const DAParameterIndex&) = default;
    virtual ~DAParameterIndex() = default;

    // Two ULongs: column, then row.
    virtual void serialize(PyxStream& stream) const;
    virtual void deserialize(PyxStream& stream);

    bool operator==(const DAParameterIndex& other) const { return column == other.column && row == other.row; }
    bool operator!=(const DAParameterIndex& other) const { return !(*this == other); }

    uint32_t column = 0;
    uint32_t row = 0;
};

PyxStream& operator<<(PyxStream& stream, const DAParameterIndex& index);
PyxStream& operator>>(PyxStream& stream, DAParameterIndex& index);

} // namespace OV2

#endif
