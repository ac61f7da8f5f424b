/*
 * Writes a stored stream through C stdio, header first, by way of this object's own write(). Bytes
 * may still sit in the stdio buffer when write() returns, so a storage error can surface as late
 * as flush() or close(). A null m_file marks the closed state, in which write() and flush() throw.
 */
#include "streams/PyxFileOutputStream.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

#include "exceptions/Exceptions.h"
#include "streams/StoredProperties.h"

namespace OV2 {

PyxFileOutputStream::PyxFileOutputStream(const char* path, const PyxStreamProperties::PropertyMap& properties)
    : m_properties(properties)
{
    m_file = std::fopen(path, "wb");
    if (m_file == nullptr) {
        std::cout << "Can't open file for output " << path << " " << std::strerror(errno) << std::endl;
        throw PyxStreamWriteException();
    }
    try {
        m_properties.serialize(*this);
    } catch (...) {
        std::fclose(m_file);
        throw;
    }
}

PyxFileOutputStream::~PyxFileOutputStream()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

void PyxFileOutputStream::read(void*, uint32_t) { throw PyxStreamReadException(); }

void PyxFileOutputStream::write(const void* buffer, uint32_t length)
{
    if (m_file == nullptr)
        throw PyxStreamWriteException();
    // The error flag is sticky: after one failed write, later ones throw even if their bytes fit
    // the buffer.
    if (std::fwrite(buffer, 1, length, m_file) != length || std::ferror(m_file))
        throw PyxStreamWriteException();
    PyxStream::write(buffer, length);
}

void PyxFileOutputStream::flush()
{
    // The error flag also tells of bytes lost by an earlier, implicit flush.
    if (m_file == nullptr || std::fflush(m_file) != 0 || std::ferror(m_file))
        throw PyxStreamWriteException();
}

uint32_t PyxFileOutputStream::getProperty(uint32_t id) const { return storedPropertyOrDefault(m_properties, id); }

void PyxFileOutputStream::close()
{
    if (m_file == nullptr)
        return;
    std::FILE* file = m_file;
    // Cleared before the steps that can fail, so that the destructor cannot close the file a
    // second time.
    m_file = nullptr;
    int error = 0;
    // When only the old error flag is set, errno may stay 0, and EIO is reported instead.
    errno = 0;
    // The error flag also tells of bytes lost by an earlier, implicit flush.
    if (std::fflush(file) != 0 || std::ferror(file))
        error = errno != 0 ? errno : EIO;
    // Devices and pipes cannot be synced (EINVAL); there is nothing to lose.
    if (error == 0 && ::fsync(fileno(file)) != 0 && errno != EINVAL)
        error = errno;
    // An earlier error takes precedence over one from closing.
    if (std::fclose(file) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        std::cout << "Can't close file " << std::strerror(error) << std::endl;
        throw PyxStreamWriteException();
    }
}

} // namespace OV2
