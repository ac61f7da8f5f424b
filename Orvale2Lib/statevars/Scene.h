#ifndef OV2_SCENE_H
#define OV2_SCENE_H

#include <cstdint>
#include <map>

#include "addresses/LocalSVAddress.h"
#include "text/PyxString.h"
#include "values/PyxValue.h"

namespace OV2 {

class PyxStream;
class SVBase;

// A named, numbered snapshot of state-variable values by SV address: the
// content of a preset and of every other stored set of settings. Objects fill
// it by offering their SVs; a filter on the SVs' definition flags decides
// which ones it keeps. Its users read and change entries through the map.
class Scene : public std::map<LocalSVAddress, PyxValue> {
public:
    // A new scene takes the SVs that belong in presets and leaves out sensors.
    static constexpr uint32_t DEFAULT_REQUIRED_FLAGS = 0x10000;
    static constexpr uint32_t DEFAULT_EXCLUDED_FLAGS = 0x2;

    Scene(PyxString name, uint16_t number);
    virtual ~Scene();
    Scene(const Scene&) = default;
    Scene& operator=(const Scene&) = default;

    // Keeps the SV's current value (read as Admin) when its flags pass the
    // filter, replacing an earlier value for its address.
    virtual void addSV(SVBase& sv);

    // Stream form: String name, UWord number, ULong count, then count pairs
    // of SV address and tagged value in address order. The filter is not part
    // of it.
    virtual void serialize(PyxStream& stream) const;
    // Replaces name, number and entries; the filter stays. A failure leaves
    // the entries read so far.
    virtual void deserialize(PyxStream& stream);

    // SVs must carry every required bit and none of the excluded bits.
    // Entries already present stay.
    void setSVFilterFlags(uint32_t required, uint32_t excluded);
    // Erases every entry; name, number and filter stay.
    void removeAll() { clear(); }

    // Whether definition or instance flags pass the filter.
    bool passesFilter(uint32_t flags) const
    {
        return (flags & m_requiredFlags) == m_requiredFlags && (flags & m_excludedFlags) == 0;
    }

    const PyxString& getName() const { return m_name; }
    uint16_t getNumber() const { return m_number; }

protected:
    bool passesFilter(const SVBase& sv) const;

private:
    PyxString m_name;
    uint16_t m_number;
    uint32_t m_requiredFlags = DEFAULT_REQUIRED_FLAGS;
    uint32_t m_excludedFlags = DEFAULT_EXCLUDED_FLAGS;
};

// A scene of default values: it keeps each passing SV's default (the
// instance's when the SV overrides it), so that SVs can be returned to their
// defaults through the same machinery. Its stream form is the scene's.
class DefaultValuesScene : public Scene {
public:
    DefaultValuesScene(PyxString name, uint16_t number);
    ~DefaultValuesScene() override;
    DefaultValuesScene(const DefaultValuesScene&) = default;
    DefaultValuesScene& operator=(const DefaultValuesScene&) = default;

    void addSV(SVBase& sv) override;
};

} // namespace OV2

#endif
