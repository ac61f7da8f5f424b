#ifndef OV2_OV2EXCEPTION_H
#define OV2_OV2EXCEPTION_H

#include <exception>
#include <string>

namespace OV2 {

// Root of every framework failure. It carries one readable message; handlers
// on the way out append context lines with addInfo and rethrow the same object.
class OV2Exception : public std::exception {
public:
    OV2Exception() = default;
    explicit OV2Exception(const std::string& message) : m_message(message) {}
    OV2Exception(const OV2Exception&) = default;
    OV2Exception& operator=(const OV2Exception&) = default;
    ~OV2Exception() override = default;

    const char* what() const noexcept override { return m_message.c_str(); }

    // Appends a line feed and the context text to the message.
    void addInfo(const std::string& info);

private:
    std::string m_message;
};

} // namespace OV2

#endif
