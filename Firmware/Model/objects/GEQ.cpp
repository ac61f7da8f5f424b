#include "objects/GEQ.h"

#include <exception>
#include <sstream>

#include "addresses/InternalAddress.h"
#include "console/Console.h"
#include "laws/ControlLawStringFormat.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "statevars/SVBase.h"

namespace {

const OV2::PyxString kManual = "Manual";

OV2::PyxString cdLine(const OV2::PyxString& path)
{
    return OV2::Console::cdString + OV2::Console::spaceString + OV2::Console::quoteArgument(path) +
           OV2::Console::endlnString;
}

} // namespace

GEQ::GEQ(uint16_t classId) : PyxObject(classId), m_restore("restore", 0) {}

GEQ::GEQ(uint32_t objectId, uint16_t classId, const OV2::PyxString& name, const OV2::PyxObjectStructureBase& structure)
    : PyxObject(objectId, classId, name, structure), m_restore("restore", 0)
{
}

GEQ::~GEQ() = default;

void GEQ::init(const OV2::PyxObjectSettings& settings)
{
    PyxObject::init(settings);
    for (uint16_t id = kFirstBandSV; id <= kLastBandSV; ++id)
        m_restore.addSV(*findSV(id, OV2::Admin));
    m_console = std::make_unique<OV2::Console>(getDevice()->getPyxInterface(), false);
}

void GEQ::onSVChange(OV2::SVBase& sv, bool changed, const OV2::GlobalAddress& requester)
{
    PyxObject::onSVChange(sv, changed, requester);
    if (!isValidationEnabled() || !changed)
        return;
    // The curve's own lines never touch the user's curve or the selector.
    if (m_console && m_console->getAddress().equals(requester))
        return;
    const uint16_t id = sv.getId();
    if (id >= kFirstBandSV && id <= kLastBandSV)
        onBandEdit(sv);
    else if (id == kSelectorSV)
        onSelectorChange(sv);
}

void GEQ::onBandEdit(OV2::SVBase& band)
{
    if (getSvValue<uint8_t>(kSelectorSV) == 0) {
        m_restore.addSV(band);
        return;
    }
    // A curve is shown: the curve as edited becomes the user's. Switching the
    // selector recalls it, which leaves the bands as they are.
    getDevice()->getNode()->storeScene(m_restore);
    setSvValue<uint8_t>(kSelectorSV, 0, OV2::Admin);
}

void GEQ::onSelectorChange(OV2::SVBase& selector)
{
    const OV2::PyxString curve = selector.getValueAsString(OV2::Admin, OV2::ControlLawStringFormat(), false);
    if (curve == kManual) {
        getDevice()->getNode()->recallScene(m_restore, OV2::Admin);
        return;
    }
    runQuickCurve(curve);
}

void GEQ::runQuickCurve(const OV2::PyxString& curve)
{
    // The lines come from the class file or the design: a property of
    // another type (a number a chain description gave) is no command text.
    const OV2::PyxValue lines = getProperty(curve, OV2::PyxValue(OV2::PyxString()));
    if (lines.getPyxDataType() != OV2::PyxStringType) {
        getObjectOutput() << "Quick curve " << curve << " is no command text" << std::endl;
        return;
    }
    try {
        runCurveLines(lines.toString());
    } catch (const std::exception& error) {
        getObjectOutput() << "Quick curve " << curve << " failed: " << error.what() << std::endl;
    }
}

void GEQ::runCurveLines(const std::string& text)
{
    // The console comes back to where it was, as a script run leaves it.
    OV2::PyxString previous;
    m_console->getPathString(previous);
    m_console->parseCommand(cdLine(getPath() + "\\SV"));
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        const OV2::PyxString reply = m_console->parseCommand(line + "\n");
        if (reply.rfind(OV2::Console::errorString, 0) == 0)
            getObjectOutput() << "Quick curve line failed: " << line << " (" << reply.substr(0, reply.find('\n')) << ")"
                              << std::endl;
    }
    m_console->parseCommand(cdLine(previous));
}
