#ifndef OV2_PYXFILEOUTPUTSTREAM_H
#define OV2_PYXFILEOUTPUTSTREAM_H

#include <cstdint>
#include <cstdio>

#include "streams/PyxStream.h"

namespace OV2 {

// A file written as a stored stream: the properties header, then the items.
// Whoever writes user data must call close() and check it: only a close that
// returns has put every byte on the storage.
class PyxFileOutputStream : public PyxStream {
public:
    // Creates or empties the file and writes the header. A file that cannot
    // be opened is reported on the standard output and raises
    // PyxStreamWriteException.
    PyxFileOutputStream(const char* path, const PyxStreamProperties::PropertyMap& properties);
    // Closes a file still open, silently: a caller that needs to know whether
    // its data arrived calls close().
    ~PyxFileOutputStream() override;

    // An output file cannot be read: PyxStreamReadException.
    void read(void* buffer, uint32_t length) override;
    // PyxStreamWriteException when the file does not take every byte.
    void write(const void* buffer, uint32_t length) override;
    // PyxStreamWriteException when the buffered bytes cannot be written.
    void flush() override;
    uint32_t getProperty(uint32_t id) const override;

    // Flushes, syncs to the storage and closes. A failure is reported on the
    // standard output and raises PyxStreamWriteException; the file is closed
    // either way. Closing a closed stream does nothing.
    void close();

private:
    std::FILE* m_file = nullptr;
    PyxStreamProperties m_properties;
};

} // namespace OV2

#endif
