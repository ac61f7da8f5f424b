#include "objects/ScriptedProcessingObject.h"

#include <utility>

#include "exceptions/OV2Exception.h"
#include "scripting/ObjectScript.h"
#include "scripting/ScriptManager.h"
#include "statevars/SVBase.h"

namespace OV2 {

namespace {

// Counts one running change script for as long as it runs.
class DepthScope {
public:
    explicit DepthScope(int32_t& depth) : m_depth(depth) { ++m_depth; }
    ~DepthScope() { --m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int32_t& m_depth;
};

} // namespace

ScriptedProcessingObject::ScriptedProcessingObject(uint16_t classId, std::shared_ptr<ObjectScript> script)
    : PyxObject(classId), m_script(std::move(script))
{
    registerWithScripts();
}

ScriptedProcessingObject::ScriptedProcessingObject(uint32_t objectId, uint16_t classId, const PyxString& name,
                                                   const PyxObjectStructureBase& structure,
                                                   std::shared_ptr<ObjectScript> script)
    : PyxObject(objectId, classId, name, structure), m_script(std::move(script))
{
    registerWithScripts();
}

void ScriptedProcessingObject::registerWithScripts() { ScriptManager::getScriptManager()->objectCreated(this, true); }

void ScriptedProcessingObject::init(const PyxObjectSettings& settings)
{
    PyxObject::init(settings);
    m_script->runInitfunction(this);
}

void ScriptedProcessingObject::onSVChange(SVBase& sv, bool changed, const GlobalAddress& requester)
{
    PyxObject::onSVChange(sv, changed, requester);
    // The count is not reset here: each enclosing run takes its own off, so
    // it ends where it started and the limit holds the next time too.
    if (m_onSvChangeDepth >= kMaxSvChangeDepth)
        throw OV2Exception("Recursion detected in onSVChange");
    if (!changed)
        return;
    const DepthScope scope(m_onSvChangeDepth);
    m_script->runOnSvChange(this, sv.getId(), &sv);
}

} // namespace OV2
