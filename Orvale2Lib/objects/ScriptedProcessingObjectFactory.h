#ifndef OV2_SCRIPTEDPROCESSINGOBJECTFACTORY_H
#define OV2_SCRIPTEDPROCESSINGOBJECTFACTORY_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "objects/PyxObjectFactory.h"

namespace OV2 {

class ObjectScript;

// The creator of the objects of script-defined classes. Giving a class a
// script makes this factory the class's creator in the object factory (in
// place of any other), so every object of the class is a
// ScriptedProcessingObject running that script. The factory owns the
// scripts; objects share theirs, so a script removed or replaced while
// objects of its class live stays alive until they go.
class ScriptedProcessingObjectFactory : public PyxObjectFactory {
public:
    explicit ScriptedProcessingObjectFactory(bool ownedByRegistry);
    ~ScriptedProcessingObjectFactory() override;

    // The factory the class-file reader fills; lives until program exit.
    static ScriptedProcessingObjectFactory& getDefaultFactory();

    // The class-file reader's entry for a class whose file carries an
    // OnSvChangeScript element: the element's text (a Lua expression giving
    // the class's onSvChange function) becomes the class's script on the
    // default factory, which from then on creates the class's objects. A
    // class id that does not fit 16 bits is a
    // BadProcessingObjectTypeException naming it; an empty text changes
    // nothing. False when the text did not compile (reported on the Lua
    // diagnostic output; the class's objects are still made, without that
    // function).
    static bool addClassScript(uint32_t classId, const std::string& onSvChangeScript);

    // The text that makes the class table and assigns it the init and
    // change functions (Lua expressions giving functions; an empty one is
    // left out). An init text must end its statement when both are given.
    static std::string classScriptText(uint16_t classId, const std::string& initScript,
                                       const std::string& onSvChangeScript);
    // Adds the class's script text. Two empty texts do nothing. False when
    // the text did not compile.
    bool addObjectScripts(uint16_t classId, const std::string& initScript, const std::string& onSvChangeScript);
    // Makes this factory the class's creator and runs the text: in a new
    // script for a new class, else in the class's script (its functions
    // replace those the text assigns). False when the text failed, which is
    // reported on the Lua diagnostic output.
    bool addScript(uint16_t classId, const std::string& text);
    // addScript with a file's text up to its first zero byte; "Unable to
    // open file " and the path on standard output when it cannot be read.
    void addFile(uint16_t classId, const char* path);
    // Forgets the class's creator (when it is this factory) and its script.
    void removeScript(uint16_t classId);
    // Forgets every script.
    void shutdown();

    // BadProcessingObjectTypeException for a class without script.
    PyxObject* create(uint32_t objectId, uint16_t classId, const PyxString& name,
                      const PyxObjectStructure& structure) override;
    PyxObject* create(uint16_t classId) override;
    PyxObjectStructure* createStructure() override;

    // The class's script, or null.
    const ObjectScript* findScript(uint16_t classId) const;

private:
    std::shared_ptr<ObjectScript> scriptOf(uint16_t classId) const;

    std::map<uint16_t, std::shared_ptr<ObjectScript>> m_scripts;
};

} // namespace OV2

#endif
