#include "vitrel/VitrelRequest.h"

std::string VitrelRequest::readString(VitrelRxMessageStream& stream)
{
    const int32_t count = stream.readInt();
    if (count <= 0) {
        return std::string();
    }
    // GetRawData refuses a count past the frame before anything is allocated.
    const unsigned char* bytes = stream.GetRawData(static_cast<unsigned>(count));
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
}

std::vector<uint16_t> VitrelRequest::readPropertyPath(VitrelRxMessageStream& stream)
{
    const unsigned count = static_cast<uint8_t>(stream.readByte());
    std::vector<uint16_t> path; // at most 255 entries; each read checks the frame
    for (unsigned i = 0; i < count; ++i) {
        path.push_back(static_cast<uint16_t>(stream.readShort()));
    }
    return path;
}
