/*
 * Reads and writes tuning files, either plain ".xml" text or a container with a five-byte header
 * before the body. The header holds a flag byte and a check value computed over the file name and
 * the plain body. The same value starts the keystream, so the writer computes it before scrambling
 * and the reader unscrambles before comparing.
 */
#include "files/TuningContainer.h"

#include <boost/crc.hpp>
#include <filesystem>
#include <fstream>
#include <vector>

#include "exceptions/OV2Exception.h"
#include "files/TuningKeystream.h"
#include "flash/DurableFile.h"

namespace OV2 {

namespace fs = std::filesystem;

namespace {
constexpr unsigned int kHeaderSize = 5;

// The whole file in one buffer, refused beyond the cap before allocating.
std::vector<unsigned char> readWholeFile(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error)
        throw OV2Exception("Cannot read " + path);
    if (size > kMaxTuningFileSize)
        throw OV2Exception("File too large: " + path);
    // An empty file gives an empty buffer; a read that comes up short throws.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw OV2Exception("Cannot read " + path);
    return bytes;
}

} // namespace

uint32_t tuningCheckValue(const std::string& name, const unsigned char* body, std::size_t length)
{
    boost::crc_32_type crc;
    // Name and body feed one running CRC, as if joined: "A.hdf" and "x" give the CRC of "A.hdfx".
    crc.process_bytes(name.data(), name.size());
    crc.process_bytes(body, length);
    return crc.checksum();
}

bool checkTuningContainer(unsigned char* data, unsigned int length, unsigned int& bodyOffset, const std::string& name)
{
    // The offset is set on failure too: 0 for no data, 1 for a header cut short, otherwise 5.
    bodyOffset = 0;
    if (length == 0)
        return false;
    bodyOffset = 1;
    if (length < kHeaderSize)
        return false;
    // High byte first: 12 34 56 78 in hex reads as 0x12345678. The casts keep the shifts unsigned.
    const uint32_t check =
        (uint32_t(data[1]) << 24) | (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 8) | uint32_t(data[4]);
    bodyOffset = kHeaderSize;
    unsigned char* body = data + kHeaderSize;
    const std::size_t bodyLength = length - kHeaderSize;
    // Changes the caller's buffer, even when the comparison then fails. A flag other than 1 means
    // the body is taken as it stands.
    if (data[0] == 1 && bodyLength > 0)
        applyTuningKeystream(body, bodyLength, check);
    return tuningCheckValue(name, body, bodyLength) == check;
}

bool writeTuningContainer(const std::string& source, const std::string& target, const std::string& name, bool scramble)
{
    std::vector<unsigned char> bytes;
    try {
        bytes = readWholeFile(source);
    } catch (const std::exception&) {
        return false;
    }
    const uint32_t check = tuningCheckValue(name, bytes.data(), bytes.size());
    if (scramble && !bytes.empty())
        applyTuningKeystream(bytes.data(), bytes.size(), check);
    const unsigned char header[kHeaderSize] = {
        static_cast<unsigned char>(scramble ? 1 : 0), static_cast<unsigned char>(check >> 24),
        static_cast<unsigned char>(check >> 16), static_cast<unsigned char>(check >> 8),
        static_cast<unsigned char>(check)};

    // Inserted last, so check and keystream cover the body alone.
    bytes.insert(bytes.begin(), header, header + sizeof header);
    std::string failure;
    return Platform::replaceFile(target, bytes.data(), bytes.size(), failure);
}

std::string readTuningText(const std::string& path, const char* checkFailure)
{
    std::vector<unsigned char> bytes = readWholeFile(path);
    // The folder is not part of the check: a container may be moved, but renaming it makes the
    // check fail. The name given to writeTuningContainer must therefore be the target's file name.
    const std::string name = fileNameOf(path);
    if (extensionOf(name) == ".xml")
        return std::string(bytes.begin(), bytes.end());
    unsigned int offset = 0;
    if (!checkTuningContainer(bytes.data(), static_cast<unsigned int>(bytes.size()), offset, name))
        throw OV2Exception(checkFailure);
    return std::string(bytes.begin() + offset, bytes.end());
}

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string extensionOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    // The dot is included: "A.b.hdf" gives ".hdf".
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool hasTuningExtension(const std::string& name)
{
    const std::string extension = extensionOf(name);
    // Case matters: "A.XML" is not accepted.
    return extension == ".xml" || extension == ".hdf";
}

} // namespace OV2
