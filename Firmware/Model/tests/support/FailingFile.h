#ifndef MODEL_TESTS_SUPPORT_FAILINGFILE_H
#define MODEL_TESTS_SUPPORT_FAILINGFILE_H

#include <cerrno>
#include <string>
#include <utility>

#include "flash/DurableFile.h"

namespace modeltest {

// The system's file calls, except that no file whose name holds the given
// text can be made: it fails as it does when the process has no descriptor
// left (EMFILE), the other writes of the same operation going through.
class FailingFile : public Platform::FileOperations {
public:
    explicit FailingFile(std::string name) : m_name(std::move(name)) {}
    int createTemporary(std::string& pathTemplate, unsigned mode) override
    {
        if (pathTemplate.find(m_name) != std::string::npos) {
            errno = EMFILE;
            return -1;
        }
        return FileOperations::createTemporary(pathTemplate, mode);
    }

private:
    std::string m_name;
};

} // namespace modeltest

#endif
