#include "process/ProcessMessages.h"

ProcessLaunchRequest::ProcessLaunchRequest(int32_t requestId, VitrelRxMessageStream& stream)
    : VitrelRequest(requestId), program(readString(stream))
{
    const int32_t count = stream.readInt();
    // Every argument takes at least its 4 count bytes (a negative count is
    // refused as a huge one).
    if (static_cast<uint32_t>(count) > stream.remaining() / 4) {
        throw VitrelDecodeError("argument count reaches past the end of the frame");
    }
    arguments.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        arguments.push_back(readString(stream));
    }
    flag = stream.readBool();
}
