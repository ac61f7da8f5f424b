#include "loader/FirmwareImage.h"

#include <fstream>
#include <iterator>

bool loadFirmwareImage(const std::string& hostPath, std::vector<uint8_t>& image, std::ostream& errors)
{
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        errors << "!!!Panelflash: Couldn't open FrontPanel file!!!\n";
        return false;
    }
    // One byte past the limit is enough to know the image is too large.
    std::vector<char> bytes(kLargestPanelImage + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        errors << "!!!Panelflash: Couldn't read FrontPanel file!!!\n";
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(in.gcount());
    if (size == 0) {
        errors << "!!!Panelflash: FrontPanel file is empty!!!\n";
        return false;
    }
    if (size > kLargestPanelImage) {
        errors << "!!!Panelflash: FrontPanel file is larger than " << kLargestPanelImage << " bytes!!!\n";
        return false;
    }
    image.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    return true;
}
