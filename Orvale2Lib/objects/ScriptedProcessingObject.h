#ifndef OV2_SCRIPTEDPROCESSINGOBJECT_H
#define OV2_SCRIPTEDPROCESSINGOBJECT_H

#include <cstdint>
#include <memory>

#include "objects/PyxObject.h"

namespace OV2 {

class ObjectScript;
class PyxObjectStructureBase;

// A processing object of a script-defined class. It is mirrored by a table
// in Vrenn.ObjectInstances from construction to destruction; after its
// initialisation it runs the class's init function, and on every changed
// SV the class's onSvChange function.
class ScriptedProcessingObject : public PyxObject {
public:
    // Change scripts may nest this deep (a script changing an SV whose change
    // runs the script again); one more notification is an error.
    static constexpr int32_t kMaxSvChangeDepth = 5;

    // The script is shared with the class, so an object never outlives it.
    ScriptedProcessingObject(uint16_t classId, std::shared_ptr<ObjectScript> script);
    ScriptedProcessingObject(uint32_t objectId, uint16_t classId, const PyxString& name,
                             const PyxObjectStructureBase& structure, std::shared_ptr<ObjectScript> script);
    ~ScriptedProcessingObject() override = default;

    // The object's own init first, then the class's init script.
    void init(const PyxObjectSettings& settings) override;
    // The usual change flow first; then, for a change, the class's change
    // script. A notification arriving while kMaxSvChangeDepth change
    // scripts of this object are running throws OV2Exception "Recursion
    // detected in onSVChange" (also for no change); the depth ends where it
    // started however the scripts end.
    void onSVChange(SVBase& sv, bool changed, const GlobalAddress& requester) override;

    int32_t getSvChangeDepth() const { return m_onSvChangeDepth; }
    const ObjectScript& getScript() const { return *m_script; }

private:
    void registerWithScripts();

    std::shared_ptr<ObjectScript> m_script;
    int32_t m_onSvChangeDepth = 0;
};

} // namespace OV2

#endif
