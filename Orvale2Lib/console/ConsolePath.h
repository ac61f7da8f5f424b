#ifndef OV2_CONSOLEPATH_H
#define OV2_CONSOLEPATH_H

#include <cstdint>
#include <memory>
#include <vector>

#include "addresses/LocalAttributeAddress.h"
#include "addresses/LocalObjectAddress.h"
#include "addresses/LocalSVAddress.h"
#include "console/ConsolePathElements.h"
#include "console/SvValueType.h"

namespace OV2 {

class Console;

// A console's position in the object tree: a stack of path elements, root
// first. The path owns one element of each kind but the object kind, and one
// object element per depth, and re-initialises them in place: moving along a
// path creates no element after the first use of each depth. No kind but the
// object kind can occur twice on one path, so re-initialising a kind element
// never changes another entry.
class ConsolePath {
public:
    ConsolePath();
    ConsolePath(const ConsolePath&) = delete;
    ConsolePath& operator=(const ConsolePath&) = delete;
    ~ConsolePath();

    void init(Console* console) { m_console = console; }
    Console* getConsole() const { return m_console; }

    // Each re-initialises the path's own element of that kind, with the last
    // element as parent, and appends it.
    void addDevices();
    void addVDs(uint32_t deviceId);
    void addVDs(uint32_t deviceId, const PyxString& name);
    void addVD(uint32_t deviceId, const LocalObjectAddress& address, const PyxString& name);
    // The class is the one the object had when its name was resolved.
    void addObject(uint32_t deviceId, const LocalObjectAddress& address, const PyxString& name, uint16_t classId);
    void addSVs(uint32_t deviceId, const LocalObjectAddress& address);
    void addAllSVs(uint32_t deviceId, const LocalObjectAddress& address);
    void addATs(uint32_t deviceId, const LocalObjectAddress& address);
    void addAttribute(uint32_t deviceId, const LocalAttributeAddress& address);
    void addAttribute(uint32_t deviceId, const LocalAttributeAddress& address, const PyxString& name);
    void addSV(uint32_t deviceId, const LocalSVAddress& address, const PyxString& name);
    void addSVValue(uint32_t deviceId, const LocalSVAddress& address, SvValueType type);
    void addSVAttributes(uint32_t deviceId, const LocalSVAddress& address);
    void addSVAttribute(uint32_t deviceId, const LocalSVAddress& address, const PyxString& attributeName);
    void addEnums(uint32_t deviceId, const LocalSVAddress& address);

    // The path itself: the console pops and truncates it.
    std::vector<ConsolePathElement*>& getPath() { return m_path; }
    const std::vector<ConsolePathElement*>& getPath() const { return m_path; }
    size_t size() const { return m_path.size(); }
    ConsolePathElement* back() const { return m_path.empty() ? nullptr : m_path.back(); }
    // Cuts the path back to its first count elements.
    void truncate(size_t count);
    void clear() { m_path.clear(); }
    // The number of pooled object elements (one per depth used so far).
    size_t objectPoolSize() const { return m_objects.size(); }

private:
    ConsolePathElement* last() const { return back(); }

    std::vector<ConsolePathElement*> m_path;
    DevicesPathElement m_devices;
    VdsPathElement m_vds;
    VDPathElement m_vd;
    SvsPathElement m_svs;
    AllSvsPathElement m_allSvs;
    AtsPathElement m_ats;
    AtPathElement m_attribute;
    SvPathElement m_sv;
    SvValuePathElement m_svValue;
    SvAttribsPathElement m_svAttributes;
    SvAttribValuePathElement m_svAttribute;
    SvEnumsPathElement m_enums;
    std::vector<std::unique_ptr<ObjectPathElement>> m_objects;
    Console* m_console = nullptr;
};

} // namespace OV2

#endif
