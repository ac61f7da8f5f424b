// The target curve and the microphone response of a Tunora run: small XML
// files on the flash, chosen by the wizard's TargetCurve and MicResponse SVs
// (never by a path from outside), written point by point into the measuring
// blocks. A file that is missing, unreadable or not what it should be never
// stops the run: the curve is then flat.

#include <exception>
#include <string>

#include "flash/FlashPath.h"
#include "values/StringFormat.h"
#include "values/ValueText.h"
#include "wizard/ChainAccess.h"
#include "wizard/VellWizard.h"
#include "xml/ticpp.h"

namespace OV2 {

PyxString VellWizard::MicResponseFilePath = "/mnt/nandfs/usr/xml/MicResponses/vellMerlux.xml";

namespace {

// The curve's values as text: one decimal, trailing zeros dropped.
PyxString pointText(float magnitude) { return toString(magnitude, StringFormat(1, StringFormat::FLAG_STRIP_ZEROS)); }

// Calls write(index, magnitude) for every direct DataPoint child of a file
// whose root element is rootName, in document order, skipping indexes of
// kTunoraPoints and above (their magnitude unread). False for a root of
// another name; throws on an unreadable file or a bad point.
template <class Write> bool readCurveFile(const std::string& unitPath, const char* rootName, Write write)
{
    ticpp::Document document(Platform::flashPath(unitPath));
    document.LoadFile();
    ticpp::Element* root = document.FirstChildElement();
    if (root->Value() != rootName)
        return false;
    ticpp::Iterator<ticpp::Element> point("DataPoint");
    for (point = point.begin(root); point != point.end(); ++point) {
        int index = 0;
        point->GetAttribute("Index", &index);
        if (index >= VellWizard::kTunoraPoints)
            continue;
        float magnitude = 0.0f;
        point->GetAttribute("Magnitude", &magnitude);
        write(index, magnitude);
    }
    return true;
}

} // namespace

void VellWizard::LoadTargetCurve()
{
    VD* chain = wizardchain::chainVD(*this);
    DeviceAbstraction* tunoraBlock = wizardchain::blockOf(wizardchain::chainObject(chain, "Tunora"), "da_Tunora");
    DeviceAbstraction* levelBlock =
        wizardchain::blockOf(wizardchain::chainObject(chain, "LevelAssist"), "da_LevelAssist");
    if (tunoraBlock == nullptr || levelBlock == nullptr)
        return;

    const uint32_t choice = getSvValue<uint32_t>(kTargetCurve);
    const char* path = choice == 0 ? kTargetCurvePath : choice == 2 ? kTargetCurveDTPath : nullptr;
    const auto writePoint = [&](int index, float magnitude) {
        // A negative index is refused by the first block: the curve goes flat.
        wizardchain::writeParameter(*levelBlock, "p_TargetCurve", magnitude, static_cast<uint32_t>(index));
        wizardchain::writeParameter(*tunoraBlock, "p_TargetCurve", magnitude, static_cast<uint32_t>(index));
    };
    if (path != nullptr) {
        try {
            PyxString text;
            const bool read = readCurveFile(path, "TargetCurveData", [&](int index, float magnitude) {
                writePoint(index, magnitude);
                text += pointText(magnitude);
                if (index < kTunoraPoints - 1)
                    text += ' ';
            });
            if (read) {
                TargetCurveString = text;
                return;
            }
        } catch (const std::exception&) {
            // a bad or missing file: the flat curve below replaces every point
        }
    }
    TargetCurveString.clear();
    for (int index = 0; index < kTunoraPoints; ++index) {
        writePoint(index, 0.0f);
        TargetCurveString += index < kTunoraPoints - 1 ? "0 " : "0";
    }
}

void VellWizard::LoadMicResponse()
{
    DeviceAbstraction* tunoraBlock =
        wizardchain::blockOf(wizardchain::chainObject(wizardchain::chainVD(*this), "Tunora"), "da_Tunora");
    if (tunoraBlock == nullptr)
        return;

    const auto writePoint = [&](int index, float magnitude) {
        wizardchain::writeParameter(*tunoraBlock, "p_MicResponse", magnitude, static_cast<uint32_t>(index));
    };
    if (getSvValue<uint32_t>(kMicResponse) == 0) {
        try {
            if (readCurveFile(MicResponseFilePath, "MicrophoneResponse", writePoint))
                return;
        } catch (const std::exception&) {
            // a bad or missing file: flat below
        }
    }
    for (int index = 0; index < kTunoraPoints; ++index)
        writePoint(index, 0.0f);
}

} // namespace OV2
