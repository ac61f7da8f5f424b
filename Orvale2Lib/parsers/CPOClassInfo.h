#ifndef OV2_CPOCLASSINFO_H
#define OV2_CPOCLASSINFO_H

#include <cstdint>
#include <string>

namespace OV2 {

// What the class-file reader learnt about one processing-object or VD class:
// its identity and the scripts handed to the registry of script-defined
// classes. Class files have no element for the init script: it stays empty.
class CPOClassInfo {
public:
    CPOClassInfo() = default;
    CPOClassInfo(const CPOClassInfo&) = default;
    CPOClassInfo& operator=(const CPOClassInfo&) = default;
    virtual ~CPOClassInfo() = default;

    uint16_t classId = 0;
    std::string className;
    bool isVirtualDevice = false;
    std::string initScript;
    std::string onSvChangeScript;
};

} // namespace OV2

#endif
