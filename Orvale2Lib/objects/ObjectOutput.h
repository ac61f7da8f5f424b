#ifndef OV2_OBJECTOUTPUT_H
#define OV2_OBJECTOUTPUT_H

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

namespace OV2 {

// Category of a piece of diagnostic output.
enum class ObjectOutputType : uint32_t { Object = 0, SV = 1, CC = 2, DSP = 3, XML = 4, Lua = 5, App = 6 };

// Receiver of every piece of the framework's diagnostic output.
class ObjectOutputHandler {
public:
    // Default: a prefix per category and the text on standard output.
    virtual ~ObjectOutputHandler() = default;
    virtual void handleText(ObjectOutputType type, uint32_t number, const std::string& text);
};

// Buffer of an ObjectOutput: each flush hands what was written to the handler.
class ObjectOutputBuffer : public std::stringbuf {
public:
    ObjectOutputBuffer(ObjectOutputType type, uint32_t number) : m_type(type), m_number(number) {}

protected:
    int sync() override;

private:
    ObjectOutputType m_type;
    uint32_t m_number;
};

// An output stream for one category and number (a processing object keeps one
// tagged with its id). Each flush, e.g. by std::endl, is one piece of text.
class ObjectOutput : public std::ostream {
public:
    ObjectOutput(ObjectOutputType type, uint32_t number);
    ~ObjectOutput() override;

    static void handleText(ObjectOutputType type, uint32_t number, const std::string& text);
    // Installs a handler that outlives all output; null restores the default.
    static void setHandler(ObjectOutputHandler* handler);

private:
    ObjectOutputBuffer m_buffer;
};

} // namespace OV2

#endif
