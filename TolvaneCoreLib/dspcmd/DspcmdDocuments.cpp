// The dspcmd commands that make whole documents or work with files: "info",
// "--info", "--document", "savepreset", "loadpreset" and "echofile".
#include <fstream>
#include <iostream>
#include <sstream>
#include <tinyxml.h>
#include <vector>

#include "args/SoftWrap.h"
#include "args/ToString.h"
#include "dspcmd/Dspcmd.h"
#include "dspcmd/DspcmdFiles.h"
#include "dspcmd/DspcmdText.h"
#include "xml/TinyXmlInput.h"

using namespace DspcmdText;
using ModuleID = IModuleBrowser::ModuleID;
using ParamID = IModuleBrowser::ParamID;
using MeterID = IModuleBrowser::MeterID;

namespace {

bool ok(IModuleBrowser::RC rc) { return rc == IModuleBrowser::kSuccess; }

// The tick list of a param: indices with their texts when the ticks count
// 0 to max, else the texts. Every item is followed by ", ", except the last
// index when indexedLastBare (the texts always keep it).
template <class Id>
bool tickList(IModuleBrowser* browser, Id const& id, int ticks, float min, float max, bool indexedLastBare,
              std::string* list)
{
    const bool indexed = min == 0.0f && max + 1.0f == static_cast<float>(ticks);
    for (int i = 0; i < ticks; ++i) {
        Tolvane::String tick;
        if (!ok(browser->GetTickValueText(id, i, &tick))) {
            return false;
        }
        if (indexed) {
            *list += integer(i);
            if (!tick.empty()) {
                *list += " (" + std::string(tick.c_str()) + ")";
            }
        } else {
            *list += tick.c_str();
        }
        if (!(indexed && indexedLastBare && i + 1 == ticks)) {
            *list += ", ";
        }
    }
    return true;
}

std::string spaced(Tolvane::String const& units) { return units.empty() ? "" : " " + std::string(units.c_str()); }

} // namespace

// --- info -----------------------------------------------------------------

namespace {

// "name" min max "units" ticks hasTickText rows columns
template <class Id> bool machineInfo(IModuleBrowser* browser, Id const& id, std::string* line)
{
    Tolvane::String name, units;
    Coordinate dims;
    float min = 0, max = 0;
    int ticks = 0;
    bool hasTickText = false;
    if (!(ok(browser->GetName(id, &name)) && ok(browser->GetDimensions(id, &dims)) &&
          ok(browser->GetUnits(id, &units)) && ok(browser->GetMin(id, &min)) && ok(browser->GetMax(id, &max)) &&
          ok(browser->GetNumTicks(id, &ticks)) && ok(browser->HasTickValueText(id, &hasTickText)))) {
        return false;
    }
    *line = quoted(name) + " " + Tolvane::String(min).c_str() + " " + Tolvane::String(max).c_str() + " " +
            quoted(units) + " " + integer(ticks) + " " + (hasTickText ? "1" : "0") + " " + integer(dims.row) + " " +
            integer(dims.column);
    return true;
}

} // namespace

Dspcmd::Code Dspcmd::GetMachineInfo()
{
    if (contextKind == kModule) {
        logger.Warning("can't get this kind of info on a module.");
        return IArgHandler::Fail;
    }
    if (contextKind == kMeter) {
        return GetMachineMeterInfo();
    }
    std::string line;
    if (!machineInfo(browser, paramId, &line)) {
        return unreadable("the info");
    }
    reply.Write(text(line));
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::GetMachineMeterInfo()
{
    std::string line;
    if (!machineInfo(browser, meterId, &line)) {
        return unreadable("the info");
    }
    reply.Write(text(line));
    return IArgHandler::Ok;
}

// --- listings -------------------------------------------------------------

Dspcmd::Code Dspcmd::GetHumanInfo()
{
    logger.Write("getting info");
    if (contextKind == kModule) {
        return GetModuleInfo();
    }
    if (contextKind == kParam) {
        return GetParamInfo();
    }
    logger.Warning("dspcmd can't get meter --info yet.");
    return IArgHandler::Fail;
}

Dspcmd::RC Dspcmd::GetValueTextAtCoord(ParamID const& param, Coordinate element, bool withUnits, std::string* out)
{
    float value = 0;
    Tolvane::String units;
    int ticks = 0;
    bool hasTickText = false;
    RC rc = browser->GetValue(param, element, &value);
    if (ok(rc) && withUnits) {
        rc = browser->GetUnits(param, &units);
    }
    if (!(ok(rc) && ok(rc = browser->GetNumTicks(param, &ticks)) &&
          ok(rc = browser->HasTickValueText(param, &hasTickText)))) {
        return rc;
    }
    if (ticks == 0 || !hasTickText) {
        *out = defaultFloat(value) + spaced(units);
        return rc;
    }
    Tolvane::String tick;
    // Truncated toward zero; a value beyond int's range names no tick anyway.
    const float limit = 2147483520.0f; // the largest float below 2^31
    const int index = static_cast<int>(value > limit ? limit : value < -limit ? -limit : value);
    rc = browser->GetTickValueText(param, index, &tick);
    *out = defaultFloat(value) + " (" + tick.c_str() + ")";
    return rc;
}

Dspcmd::Code Dspcmd::GetModuleInfo()
{
    logger.Write("getting module info");
    logger.Write("\n");
    std::vector<ModuleID> modules;
    if (!ok(browser->GetModuleAddresses(moduleId, &modules))) {
        return unreadableLogged("the modules");
    }
    for (ModuleID const& m : modules) {
        Tolvane::String name;
        if (!ok(browser->GetName(m, &name))) {
            return unreadableLogged("a module's name");
        }
        logger.Write(text("module     " + quoted(name)));
    }
    if (modules.empty()) {
        logger.Write("no modules");
    }
    std::vector<ParamID> params;
    if (!ok(browser->GetParamAddresses(moduleId, &params))) {
        return unreadableLogged("the params");
    }
    for (ParamID const& p : params) {
        Tolvane::String name;
        Coordinate dims;
        if (!ok(browser->GetName(p, &name)) || !ok(browser->GetDimensions(p, &dims))) {
            return unreadableLogged("a param");
        }
        std::string value;
        if (dims.row <= 1 && dims.column <= 1) {
            if (!ok(GetValueTextAtCoord(p, Coordinate(0, 0), true, &value))) {
                return unreadableLogged("a param's value");
            }
        } else {
            value = "matrix " + integer(dims.row) + "x" + integer(dims.column);
        }
        output << "param      " << quoted(name) << " " << value << "\n";
    }
    if (params.empty()) {
        logger.Write("no params");
    }
    std::vector<MeterID> meters;
    if (!ok(browser->GetMeterAddresses(moduleId, &meters))) {
        return unreadableLogged("the meters");
    }
    for (MeterID const& m : meters) {
        Tolvane::String name;
        if (!ok(browser->GetName(m, &name))) {
            return unreadableLogged("a meter's name");
        }
        logger.Write(text("meter      " + quoted(name)));
    }
    if (meters.empty()) {
        logger.Write("no meters");
    }
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::GetParamInfo()
{
    if (contextKind != kParam) {
        logger.Error("dspcmd internal error: GetParamInfo called without kParam target.");
        return IArgHandler::Fail;
    }
    logger.Write("\n");
    Tolvane::String name, units;
    Coordinate dims;
    float min = 0, max = 0;
    int ticks = 0;
    if (!(ok(browser->GetName(paramId, &name)) && ok(browser->GetDimensions(paramId, &dims)) &&
          ok(browser->GetUnits(paramId, &units)) && ok(browser->GetMin(paramId, &min)) &&
          ok(browser->GetMax(paramId, &max)) && ok(browser->GetNumTicks(paramId, &ticks)))) {
        return unreadableLogged("the param");
    }
    output << "name:       " << quoted(name) << "\n";
    output << "dimensions: " << dims.row << "x" << dims.column << "\n";
    if (ticks == 0) {
        output << "range:      [ " << defaultFloat(min) << spaced(units) << ", " << defaultFloat(max) << spaced(units)
               << " ]\n";
    } else {
        std::string list;
        if (!tickList(browser, paramId, ticks, min, max, false, &list)) {
            return unreadableLogged("the tick texts");
        }
        output << "values:     [ " << list << " ]\n";
    }
    for (int r = 0; r < dims.row; ++r) {
        for (int c = 0; c < dims.column; ++c) {
            std::string value;
            if (!ok(GetValueTextAtCoord(paramId, Coordinate(r, c), true, &value))) {
                return unreadableLogged("a value");
            }
            output << "value at (" << r << "," << c << "): " << value << "\n";
        }
    }
    return IArgHandler::Ok;
}

// --- documentation --------------------------------------------------------

Dspcmd::Code Dspcmd::Document()
{
    if (contextKind != kModule) {
        reply.Error("can only document modules");
        return IArgHandler::Fail;
    }
    return ok(DocumentModule(moduleId)) ? IArgHandler::Ok : unreadableLogged("the module");
}

Dspcmd::RC Dspcmd::DocumentModule(ModuleID const& module)
{
    std::vector<ParamID> params;
    RC rc = browser->GetParamAddresses(module, &params);
    for (std::size_t i = 0; ok(rc) && i < params.size(); ++i) {
        ParamID const& p = params[i];
        Tolvane::String path, units;
        Coordinate dims;
        float min = 0, max = 0;
        int ticks = 0;
        bool hasTickText = false;
        if (!(ok(rc = browser->GetPath(p, &path)))) {
            break;
        }
        logger.Write(text("Param: " + quoted(path)));
        if (!(ok(rc = browser->GetDimensions(p, &dims)) && ok(rc = browser->GetUnits(p, &units)) &&
              ok(rc = browser->GetMin(p, &min)) && ok(rc = browser->GetMax(p, &max)) &&
              ok(rc = browser->GetNumTicks(p, &ticks)))) {
            break;
        }
        if (ticks == 0) {
            output << "    Range:      [ " << defaultFloat(min) << spaced(units) << ", " << defaultFloat(max)
                   << spaced(units) << " ]\n";
        } else {
            std::string list;
            if (!tickList(browser, p, ticks, min, max, true, &list) ||
                !ok(rc = browser->HasTickValueText(p, &hasTickText))) {
                rc = ok(rc) ? IModuleBrowser::kNoResponse : rc;
                break;
            }
            output << "    Values:     { " << SoftWrap(list + " }\n", 72, 72, "", std::string(18, ' ')) << "\n";
            if (!hasTickText && !units.empty()) {
                output << "    Units:      " << units << "\n";
            }
        }
        if (dims.row > 1 || dims.column > 1) {
            output << "    Dimensions: " << dims.row << "x" << dims.column << "\n";
        }
        output << "\n";
    }
    std::vector<MeterID> meters;
    if (ok(rc)) {
        rc = browser->GetMeterAddresses(module, &meters);
    }
    for (std::size_t i = 0; ok(rc) && i < meters.size(); ++i) {
        Tolvane::String path;
        if (ok(rc = browser->GetPath(meters[i], &path))) {
            logger.Write(text("Meter: " + quoted(path)));
        }
    }
    std::vector<ModuleID> modules;
    if (ok(rc)) {
        rc = browser->GetModuleAddresses(module, &modules);
    }
    for (std::size_t i = 0; ok(rc) && i < modules.size(); ++i) {
        Tolvane::String path;
        if (ok(rc = browser->GetPath(modules[i], &path))) {
            logger.Write(text("Module: " + quoted(path)));
            rc = DocumentModule(modules[i]);
        }
    }
    return rc;
}

// --- preset files ---------------------------------------------------------

bool Dspcmd::documentPath(std::string const& filename, std::string* path)
{
    if (!DspcmdFiles::IsPlainName(filename)) {
        logger.Error(text("invalid file name \"" + filename + "\": only plain names in the dspcmd folder"));
        return false;
    }
    *path = DspcmdFiles::HostPath(filename);
    return true;
}

Dspcmd::Code Dspcmd::SavePreset(std::string const& filename)
{
    if (contextKind != kModule) {
        logger.Error("only modules can be saved as presets");
        return IArgHandler::Fail;
    }
    std::string path;
    if (!documentPath(filename, &path)) {
        return IArgHandler::Fail;
    }
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = new TiXmlElement("preset");
    document.LinkEndChild(root);
    if (!ok(GatherModuleData(moduleId, root))) {
        logger.Error("preset not saved: the DSP did not give every value");
        return IArgHandler::Fail;
    }
    if (!DspcmdFiles::SaveReplacing(document, path)) {
        logger.Error(text("preset file could not be written: " + filename));
        return IArgHandler::Fail;
    }
    return IArgHandler::Ok;
}

namespace {

TiXmlElement* valueElement(const char* kind, float value)
{
    TiXmlElement* element = new TiXmlElement(kind);
    element->LinkEndChild(new TiXmlText(ToString<float>(value)));
    return element;
}

} // namespace

Dspcmd::RC Dspcmd::GatherModuleData(ModuleID const& module, TiXmlNode* parent)
{
    std::vector<ParamID> params;
    RC rc = browser->GetParamAddresses(module, &params);
    for (std::size_t i = 0; ok(rc) && i < params.size(); ++i) {
        Tolvane::String name;
        Coordinate dims;
        if (!ok(rc = browser->GetName(params[i], &name)) || !ok(rc = browser->GetDimensions(params[i], &dims))) {
            break;
        }
        if (dims.row == 1 && dims.column == 1) {
            float value = 0;
            if (!ok(rc = browser->GetValue(params[i], Coordinate(0, 0), &value))) {
                break;
            }
            TiXmlElement* element = valueElement("param", value);
            element->SetAttribute("name", name.c_str());
            parent->LinkEndChild(element);
            continue;
        }
        TiXmlElement* matrix = new TiXmlElement("matrixparam");
        matrix->SetAttribute("name", name.c_str());
        parent->LinkEndChild(matrix);
        for (int r = 0; ok(rc) && r < dims.row; ++r) {
            for (int c = 0; ok(rc) && c < dims.column; ++c) {
                float value = 0;
                if (ok(rc = browser->GetValue(params[i], Coordinate(r, c), &value))) {
                    TiXmlElement* coord = valueElement("coord", value);
                    coord->SetAttribute("row", r);
                    coord->SetAttribute("col", c);
                    matrix->LinkEndChild(coord);
                }
            }
        }
    }
    std::vector<ModuleID> modules;
    if (ok(rc)) {
        rc = browser->GetModuleAddresses(module, &modules);
    }
    for (std::size_t i = 0; ok(rc) && i < modules.size(); ++i) {
        Tolvane::String name;
        if (ok(rc = browser->GetName(modules[i], &name))) {
            TiXmlElement* element = new TiXmlElement("module");
            element->SetAttribute("name", name.c_str());
            parent->LinkEndChild(element);
            rc = GatherModuleData(modules[i], element);
        }
    }
    return rc;
}

Dspcmd::Code Dspcmd::LoadPreset(std::string const& filename)
{
    std::string path;
    if (!documentPath(filename, &path)) {
        return IArgHandler::Fail;
    }
    TiXmlDocument document;
    if (!ticpp::loadXmlFile(document, path)) {
        logger.Error("preset file not found");
        return IArgHandler::Fail;
    }
    TiXmlElement* root = document.FirstChildElement();
    if (root == nullptr || std::string(root->Value()) != "preset") {
        logger.Error("invalid preset file");
        return IArgHandler::Fail;
    }
    if (contextKind != kModule) {
        logger.Error("only modules can load presets");
        return IArgHandler::Fail;
    }
    Tolvane::String modulePath;
    if (!ok(browser->GetPath(moduleId, &modulePath))) {
        return unreadableLogged("the module's path");
    }
    DistributeModuleData(modulePath.c_str(), root);
    if (!DspcmdFiles::SaveReplacing(document, path)) {
        logger.Error(text("preset file could not be rewritten: " + filename));
        return IArgHandler::Fail;
    }
    return IArgHandler::Ok;
}

namespace {

// Formatted extraction: leading white space skipped, the number read up to
// the first character that cannot continue it.
template <class V> bool readNumber(const char* source, V* value)
{
    if (source == nullptr) {
        return false;
    }
    std::istringstream in(source);
    in >> *value;
    return !in.fail();
}

} // namespace

void Dspcmd::DistributeModuleData(std::string const& path, TiXmlElement* element)
{
    for (TiXmlElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        const std::string kind = child->Value();
        const char* attribute = child->Attribute("name");
        std::string name = attribute != nullptr ? attribute : "";
        if (!path.empty()) {
            name = path + "/" + name;
        }
        if (kind == "module") {
            DistributeModuleData(name, child);
        } else if (kind == "param") {
            float value = 0;
            ParamID id;
            bool accepted = false;
            if (!readNumber(child->GetText(), &value)) {
                output << name << " XXXXXXXX\n";
            } else if (!ok(browser->GetParamID(text(name), &id))) {
                output << "unable to find param " << name << "\n";
            } else {
                browser->SetValue(id, value, Coordinate(0, 0), this, false, &accepted);
            }
        } else if (kind == "matrixparam") {
            ParamID id;
            if (!ok(browser->GetParamID(text(name), &id))) {
                output << "unable to find param (matrixparam) " << name << "\n";
                continue;
            }
            for (TiXmlElement* coord = child->FirstChildElement("coord"); coord != nullptr;
                 coord = coord->NextSiblingElement("coord")) {
                int r = 0, c = 0;
                float value = 0;
                bool accepted = false;
                if (readNumber(coord->Attribute("row"), &r) && readNumber(coord->Attribute("col"), &c) &&
                    readNumber(coord->GetText(), &value)) {
                    browser->SetValue(id, value, Coordinate(r, c), this, false, &accepted);
                }
            }
        } else {
            output << "unknown element type: " << kind << "\n";
        }
    }
}

// --- echo file ------------------------------------------------------------

Dspcmd::Code Dspcmd::EchoFile(std::string const& filename)
{
    logger.Write(text("echo file " + filename));
    std::string path;
    if (!documentPath(filename, &path)) {
        return IArgHandler::Fail;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        logger.Write(text("couldn't open " + filename));
        return IArgHandler::Fail;
    }
    replySuppressed = 1;
    char chunk[kEchoChunk];
    char echoed[kEchoChunk];
    for (int count = 1;; ++count) {
        const std::streamsize taken = file.readsome(chunk, kEchoChunk);
        if (taken <= 0) {
            break;
        }
        std::cerr << "echo message #" << count << ":\n";
        std::cerr << "sending  " << taken << " bytes to the DSP.\n";
        unsigned int received = 0;
        const RC rc = browser->TestServerEcho(chunk, static_cast<unsigned int>(taken), echoed, &received);
        std::cerr << "received " << received << " bytes from the DSP.\n";
        if (!ok(rc)) {
            logger.Error("echo failed");
            return IArgHandler::Fail;
        }
        output.write(echoed, received);
    }
    return IArgHandler::Ok;
}
