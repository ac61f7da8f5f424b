#include "exceptions/OV2Exception.h"

namespace OV2 {

void OV2Exception::addInfo(const std::string& info)
{
    m_message.reserve(m_message.size() + 1 + info.size());
    m_message += '\n';
    m_message += info;
}

} // namespace OV2
