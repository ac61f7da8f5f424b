#include "objects/ScriptedProcessingObjectFactory.h"

#include <fstream>
#include <iostream>
#include <iterator>

#include "exceptions/Exceptions.h"
#include "objects/ScriptedProcessingObject.h"
#include "scripting/ObjectScript.h"
#include "scripting/ScriptManager.h"
#include "structure/PyxObjectDefinition.h"
#include "structure/PyxObjectStructure.h"

namespace OV2 {

ScriptedProcessingObjectFactory::ScriptedProcessingObjectFactory(bool ownedByRegistry)
    : PyxObjectFactory(ownedByRegistry)
{
}

ScriptedProcessingObjectFactory::~ScriptedProcessingObjectFactory() { shutdown(); }

ScriptedProcessingObjectFactory& ScriptedProcessingObjectFactory::getDefaultFactory()
{
    static ScriptedProcessingObjectFactory factory(false);
    return factory;
}

bool ScriptedProcessingObjectFactory::addClassScript(uint32_t classId, const std::string& onSvChangeScript)
{
    const uint16_t id = PyxObjectDefinition::toClassId(classId);
    return getDefaultFactory().addObjectScripts(id, std::string(), onSvChangeScript);
}

std::string ScriptedProcessingObjectFactory::classScriptText(uint16_t classId, const std::string& initScript,
                                                             const std::string& onSvChangeScript)
{
    const std::string id = std::to_string(classId);
    std::string text = "Vrenn.AddObjectClass(" + id + ")\r\n";
    if (!initScript.empty())
        text += "Vrenn.ObjectClasses[" + id + "].init = " + initScript;
    if (!onSvChangeScript.empty())
        text += "Vrenn.ObjectClasses[" + id + "].onSvChange = " + onSvChangeScript;
    return text;
}

bool ScriptedProcessingObjectFactory::addObjectScripts(uint16_t classId, const std::string& initScript,
                                                       const std::string& onSvChangeScript)
{
    if (initScript.empty() && onSvChangeScript.empty())
        return true;
    return addScript(classId, classScriptText(classId, initScript, onSvChangeScript));
}

bool ScriptedProcessingObjectFactory::addScript(uint16_t classId, const std::string& text)
{
    getCreatorsMap()[classId] = this;
    std::shared_ptr<ObjectScript>& script = m_scripts[classId];
    if (!script)
        script = std::make_shared<ObjectScript>(classId, ScriptManager::getScriptManager()->getVm());
    return script->compileScript(text);
}

void ScriptedProcessingObjectFactory::addFile(uint16_t classId, const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cout << "Unable to open file " << path << std::endl;
        return;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    addScript(classId, text);
}

void ScriptedProcessingObjectFactory::removeScript(uint16_t classId)
{
    auto& creators = getCreatorsMap();
    const auto creator = creators.find(classId);
    if (creator != creators.end() && creator->second == this)
        creators.erase(creator);
    m_scripts.erase(classId);
}

void ScriptedProcessingObjectFactory::shutdown() { m_scripts.clear(); }

std::shared_ptr<ObjectScript> ScriptedProcessingObjectFactory::scriptOf(uint16_t classId) const
{
    const auto found = m_scripts.find(classId);
    if (found == m_scripts.end())
        throw BadProcessingObjectTypeException(classId);
    return found->second;
}

const ObjectScript* ScriptedProcessingObjectFactory::findScript(uint16_t classId) const
{
    const auto found = m_scripts.find(classId);
    return found == m_scripts.end() ? nullptr : found->second.get();
}

PyxObject* ScriptedProcessingObjectFactory::create(uint32_t objectId, uint16_t classId, const PyxString& name,
                                                   const PyxObjectStructure& structure)
{
    return new ScriptedProcessingObject(objectId, classId, name, structure, scriptOf(classId));
}

PyxObject* ScriptedProcessingObjectFactory::create(uint16_t classId)
{
    return new ScriptedProcessingObject(classId, scriptOf(classId));
}

PyxObjectStructure* ScriptedProcessingObjectFactory::createStructure() { return new PyxObjectStructure(); }

} // namespace OV2
