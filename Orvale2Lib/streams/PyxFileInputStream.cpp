/*
 * Reads a stored stream through C stdio: the constructor opens the file, notes its size and parses
 * the header through this object's own read(), so that getProperty() can answer from memory
 * afterwards.
 */
#include "streams/PyxFileInputStream.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sys/stat.h>

#include "exceptions/Exceptions.h"
#include "streams/StoredProperties.h"

namespace OV2 {

PyxFileInputStream::PyxFileInputStream(const char* path)
{
    m_file = std::fopen(path, "rb");
    if (m_file == nullptr) {
        std::cout << "Can't open file for input " << path << " " << std::strerror(errno) << std::endl;
        throw PyxStreamReadException();
    }
    struct stat info {};
    if (::fstat(fileno(m_file), &info) == 0 && S_ISREG(info.st_mode))
        m_size = static_cast<uint64_t>(info.st_size);
    try {
        m_properties.deserialize(*this);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the file is closed here.
        std::fclose(m_file);
        throw;
    }
}

PyxFileInputStream::~PyxFileInputStream() { std::fclose(m_file); }

void PyxFileInputStream::read(void* buffer, uint32_t length)
{
    const size_t got = std::fread(buffer, 1, length, m_file);
    // A short read counts too, which keeps available() in step with the file.
    m_position += got;
    if (got != length)
        throw PyxStreamReadException();
    PyxStream::read(buffer, length);
}

void PyxFileInputStream::write(const void*, uint32_t) { throw PyxStreamWriteException(); }

uint32_t PyxFileInputStream::getProperty(uint32_t id) const { return storedPropertyOrDefault(m_properties, id); }

uint64_t PyxFileInputStream::available() const
{
    if (m_size == UNKNOWN_AVAILABLE)
        return UNKNOWN_AVAILABLE;
    // If the file grew after opening, the position can pass m_size, and the unsigned difference
    // would wrap.
    return m_position < m_size ? m_size - m_position : 0;
}

} // namespace OV2
