#include "objects/WireEnd.h"

#include <tuple>

namespace OV2 {

bool WireEnd::operator<(const WireEnd& other) const
{
    const auto key = [](const WireEnd& end) {
        return std::make_tuple(end.type, end.portType, end.portIndex, end.object.getVirtualDevice(),
                               end.object.getObjectNumber(), end.daId, end.parameterId, end.index.column,
                               end.index.row);
    };
    return key(*this) < key(other);
}

} // namespace OV2
