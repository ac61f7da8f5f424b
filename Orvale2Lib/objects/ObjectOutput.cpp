#include "objects/ObjectOutput.h"

#include <iostream>

namespace OV2 {

namespace {

ObjectOutputHandler& defaultHandler()
{
    static ObjectOutputHandler handler;
    return handler;
}

ObjectOutputHandler*& currentHandler()
{
    static ObjectOutputHandler* handler = &defaultHandler();
    return handler;
}

const char* prefix(ObjectOutputType type)
{
    switch (type) {
    case ObjectOutputType::Object: return "Object";
    case ObjectOutputType::SV: return "SV    ";
    case ObjectOutputType::CC: return "CC    ";
    case ObjectOutputType::DSP: return "DSP   ";
    case ObjectOutputType::XML: return "XML : ";
    case ObjectOutputType::Lua: return "Lua : ";
    case ObjectOutputType::App: return "App : ";
    }
    return nullptr;
}

} // namespace

void ObjectOutputHandler::handleText(ObjectOutputType type, uint32_t number, const std::string& text)
{
    const char* head = prefix(type);
    if (head == nullptr)
        return;
    std::cout << head;
    if (type <= ObjectOutputType::DSP)
        std::cout << number << " : ";
    std::cout << text << std::endl;
}

int ObjectOutputBuffer::sync()
{
    const std::string content = str();
    str(std::string());
    ObjectOutput::handleText(m_type, m_number, content);
    return 0;
}

ObjectOutput::ObjectOutput(ObjectOutputType type, uint32_t number) : std::ostream(nullptr), m_buffer(type, number)
{
    rdbuf(&m_buffer);
}

ObjectOutput::~ObjectOutput()
{
    // Text written but not flushed is dropped with the stream.
    rdbuf(nullptr);
}

void ObjectOutput::handleText(ObjectOutputType type, uint32_t number, const std::string& text)
{
    currentHandler()->handleText(type, number, text);
}

void ObjectOutput::setHandler(ObjectOutputHandler* handler)
{
    currentHandler() = handler != nullptr ? handler : &defaultHandler();
}

} // namespace OV2
