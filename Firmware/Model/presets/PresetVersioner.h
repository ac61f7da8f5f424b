#ifndef MODEL_PRESETVERSIONER_H
#define MODEL_PRESETVERSIONER_H

#include <cstdint>

namespace OV2 {
class Scene;
}

// Brings the settings of an older preset file up to the present version.
class PresetVersioner {
public:
    PresetVersioner() = default;
    PresetVersioner(const PresetVersioner&) = delete;
    PresetVersioner& operator=(const PresetVersioner&) = delete;
    virtual ~PresetVersioner() = default;

    // True when it changed the scene; this one changes nothing.
    virtual bool upVersion(uint32_t version, OV2::Scene& scene);
};

// The product's upgrader: settings of any other version than the present one
// cannot be carried over, so their scene is emptied (name and number stay).
class PelkoVersioner : public PresetVersioner {
public:
    bool upVersion(uint32_t version, OV2::Scene& scene) override;
};

#endif
