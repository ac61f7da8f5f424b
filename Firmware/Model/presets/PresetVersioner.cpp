/*
 * Keeps a scene only on an exact version match: 2 leaves it alone, 1 or 3 empties it.
 */
#include "presets/PresetVersioner.h"

#include "presets/PresetStorageConfiguration.h"
#include "statevars/Scene.h"

bool PresetVersioner::upVersion(uint32_t, OV2::Scene&) { return false; }

bool PelkoVersioner::upVersion(uint32_t version, OV2::Scene& scene)
{
    if (version == Pelko_PRESET_VERSION)
        return false;
    scene.removeAll();
    return true;
}
