#ifndef OV2_PYXFILEINPUTSTREAM_H
#define OV2_PYXFILEINPUTSTREAM_H

#include <cstdint>
#include <cstdio>

#include "streams/PyxStream.h"

namespace OV2 {

// A file read as a stored stream: its properties header is read and checked
// on opening, the items follow.
class PyxFileInputStream : public PyxStream {
public:
    // A file that cannot be opened is reported on the standard output and
    // raises PyxStreamReadException; a bad header raises
    // PyxStreamVersionException (or PyxStreamReadException when too short).
    explicit PyxFileInputStream(const char* path);
    ~PyxFileInputStream() override;

    // PyxStreamReadException when fewer bytes are left than asked.
    void read(void* buffer, uint32_t length) override;
    // An input file cannot be written: PyxStreamWriteException.
    void write(const void* buffer, uint32_t length) override;
    uint32_t getProperty(uint32_t id) const override;
    // The bytes left in a regular file; unknown for devices and pipes.
    uint64_t available() const override;

private:
    std::FILE* m_file = nullptr;
    uint64_t m_size = UNKNOWN_AVAILABLE;
    uint64_t m_position = 0;
    PyxStreamProperties m_properties;
};

} // namespace OV2

#endif
