#ifndef OV2_VELLWIZARDCHOICES_H
#define OV2_VELLWIZARDCHOICES_H

// One store of the setup wizard's choices (class 1731,
// "vellPelkoWizardChoices"): the input mixing, GEQ layout, speakers and
// amplifiers the user picked. The design places two: the working copy the
// wizard pages edit and the choices of the setup last applied. Its
// "Stored" property decides whether its SVs go into presets and the saved
// current settings, whatever the class file says.

#include <cstdint>

#include "objects/PyxObject.h"

namespace OV2 {

class PyxObjectStructureBase;

class VellWizardChoices : public PyxObject {
public:
    static constexpr uint16_t kClassId = 1731;

    // The factory's prototype.
    explicit VellWizardChoices(uint16_t classId);
    // An instance of the design.
    VellWizardChoices(uint32_t objectId, uint16_t classId, const PyxString& name,
                      const PyxObjectStructureBase& structure);
    ~VellWizardChoices() override;

    // Reads "Stored" (default "Yes"): exactly "Yes" keeps the SVs.
    void init(const PyxObjectSettings& settings) override;
    // Adds or removes the in-presets and in-current-settings bits on every read.
    void overrideSvFlags(const SVBase& sv, uint32_t& flags) override;

private:
    // Until init reads the property, the SVs count as stored.
    int32_t m_stored = 1;
};

} // namespace OV2

#endif
