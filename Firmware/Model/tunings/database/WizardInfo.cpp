/*
 * Scans the speaker and amplifier folders and turns the files that parse into choice lists in the
 * order of their map keys. The list builders read only speakerTunings and ampFiles, so each scan
 * must run before its builders, as buildInfo does. The scans keep short records; getAmpSpecs later
 * loads one amplifier's complete file into ampData, which getAmpSpecAttributes and getAmpSpecData
 * search with the same key. A file that fails is skipped during a scan, but makes a full load
 * throw.
 */
#include "database/WizardInfo.h"

#include <filesystem>

#include "exceptions/OV2Exception.h"
#include "files/TuningContainer.h"
#include "flash/FlashPath.h"

namespace OV2 {

namespace fs = std::filesystem;

const std::string strSpeakerXmlFolder = "/mnt/nandfs/pelkoftp/SpeakerTunings";
const std::string strAmpXmlFolder = "/mnt/nandfs/pelkoftp/AmplifierData";

namespace {
// Compared exactly; a cabinet of any other type counts as a main speaker.
const char kSubwoofer[] = "Subwoofer";

bool isDirectory(const std::string& folder)
{
    // The error_code overload makes a missing folder answer false instead of throwing.
    std::error_code error;
    return fs::is_directory(folder, error);
}

// Calls visit with the full path of every ".xml" and ".hdf" entry of the
// folder, in listing order. A listing error passes to the caller.
template <class Visit> void forEachTuningFile(const std::string& folder, Visit visit)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (hasTuningExtension(name))
            visit(folder + "/" + name);
    }
}

// The text cut after the root start tag of an amplifier-data file, turned
// into an empty element; empty when the text holds no such tag.
std::string amplifierStartTag(const std::string& text)
{
    // Only the start tag is kept, so the caller parses one element instead of the whole file. For
    // example <AmplifierData Brand="A">... becomes <AmplifierData Brand="A"/>.
    const std::size_t start = text.find("<AmplifierData");
    if (start == std::string::npos)
        return std::string();
    const std::size_t end = text.find('>', start);
    if (end == std::string::npos)
        return std::string();
    if (text[end - 1] == '/')
        return text.substr(0, end + 1); // already an empty element
    return text.substr(0, end) + "/>";
}

// Reads the file's text and parses it; the document owns the root it yields.
ticpp::Element* readRoot(ticpp::Document& document, const std::string& path, const char* checkFailure)
{
    document.Parse(readTuningText(path, checkFailure));
    // ticpp throws when there is no root element, so callers use the pointer unchecked. They must
    // keep the document alive as long as they use it.
    return document.FirstChildElement();
}
} // namespace

void WizardInfo::buildInfo()
{
    parseSpeakerTunings();
    buildMainSpeakerInfo();
    buildSubInfo();
    parseAmplifiers();
    buildAmplifierInfo();
}

void WizardInfo::parseSpeakerTunings()
{
    // Cleared before the folder check, so a missing folder leaves an empty list rather than old
    // entries.
    speakerTunings.clear();
    const std::string folder = Platform::flashPath(strSpeakerXmlFolder);
    // Must come before the listing, so that superseded versions are gone when the files are read.
    removeDuplicates(folder);
    if (!isDirectory(folder))
        return;
    forEachTuningFile(folder, [this](const std::string& path) {
        // The try block is inside the visitor, so one bad file does not end the scan. The record
        // is appended only after parse succeeds, so no half-read one gets in.
        try {
            ticpp::Document document;
            ticpp::Element* root = readRoot(document, path, "dat file error");
            if (root->Value() != "SpeakerTuning")
                return;
            SpeakerTuningInfo info;
            info.FilePath = path;
            info.parse(*root);
            speakerTunings.push_back(std::move(info));
        } catch (const std::exception&) {
            // a file that does not read is left out of the lists
        }
    });
}

void WizardInfo::parseAmplifiers()
{
    ampFiles.clear();
    const std::string folder = Platform::flashPath(strAmpXmlFolder);
    removeDuplicates(folder);
    if (!isDirectory(folder))
        return;
    forEachTuningFile(folder, [this](const std::string& path) {
        try {
            const std::string tag = amplifierStartTag(readTuningText(path, "hdf file error"));
            if (tag.empty())
                return;
            AmplifierInfo info;
            // The map is keyed by the parsed record: of two files whose records compare equal, the
            // one listed later supplies the path.
            if (info.parseAmplifierDataElement(tag))
                ampFiles[info] = path;
        } catch (const std::exception&) {
            // a file that does not read is left out of the lists
        }
    });
}

void WizardInfo::buildSpeakerInfo(bool subwoofers, std::map<CabinetInfo, PyxString>& info, std::vector<PyxString>& list)
{
    list.clear();
    info.clear();
    for (const SpeakerTuningInfo& tuning : speakerTunings) {
        for (CabinetInfo cabinet : tuning.Cabinets) {
            // Keeps a cabinet when being a subwoofer agrees with the list asked for: with
            // subwoofers false, a "Subwoofer" cabinet gives true != false and is skipped.
            if ((cabinet.Type == kSubwoofer) != subwoofers)
                continue;
            PyxString text;
            cabinet.createXML(text);
            // Equal cabinets from several tunings collapse into one entry, which holds the text of
            // the last one.
            info[cabinet] = text;
        }
    }
    for (const auto& entry : info)
        list.push_back(entry.second);
}

void WizardInfo::buildMainSpeakerInfo() { buildSpeakerInfo(false, mainSpeakerInfo, mainSpeakerList); }

void WizardInfo::buildSubInfo() { buildSpeakerInfo(true, subSpeakerInfo, subSpeakerList); }

void WizardInfo::buildAmplifierInfo()
{
    ampList.clear();
    poweredAmpList.clear();
    ampInfo.clear();
    poweredAmpInfo.clear();
    // Each amplifier goes into exactly one of the two maps, chosen by PoweredSpeaker; the lists
    // then follow the key order of those maps.
    for (const auto& entry : ampFiles) {
        PyxString text;
        entry.first.createXML(text);
        (entry.first.PoweredSpeaker ? poweredAmpInfo : ampInfo)[entry.first] = text;
    }
    for (const auto& entry : ampInfo)
        ampList.push_back(entry.second);
    for (const auto& entry : poweredAmpInfo)
        poweredAmpList.push_back(entry.second);
}

unsigned int WizardInfo::getMaxSpeakerInputs(CabinetInfo cabinet)
{
    // Stays 0 when nothing matches. The brand is compared on the tuning, the model on its
    // cabinets; matching cabinets with 2 and 4 inputs give 4.
    unsigned int most = 0;
    for (const SpeakerTuningInfo& tuning : speakerTunings) {
        if (tuning.Brand != cabinet.Brand)
            continue;
        for (const CabinetInfo& candidate : tuning.Cabinets) {
            if (candidate.Type != kSubwoofer && candidate.Model == cabinet.Model && candidate.InputCount > most)
                most = candidate.InputCount;
        }
    }
    return most;
}

void WizardInfo::getAmpSpecs(AmplifierInfo& amp, std::vector<PyxString>& settings)
{
    // Loads first, since the lookup below sees only ampData; a file that cannot be read throws
    // from here.
    parseFullAmplifier(amp);
    const auto found = ampData.find(amp);
    if (found == ampData.end())
        return;
    // A setting without a Sensitivity is listed by its MaxAnalogInput. forEachMatchingSpec accepts
    // either field for this reason, so a listed name can be passed back as the selection.
    for (const AmpSpecs& setting : found->second.Specifications)
        settings.push_back(setting.Sensitivity.empty() ? setting.MaxAnalogInput : setting.Sensitivity);
}

namespace {
// Calls visit for every loaded sensitivity setting of the amplifier named by selection.
template <class Visit>
void forEachMatchingSpec(const std::map<AmplifierInfo, AmplifierData>& data, const AmplifierInfo& amp,
                         const PyxString& selection, Visit visit)
{
    // Uses find rather than the index operator, which would add an empty record for an unknown
    // amplifier.
    const auto found = data.find(amp);
    if (found == data.end())
        return;
    for (const AmpSpecs& setting : found->second.Specifications) {
        if (setting.Sensitivity == selection || setting.MaxAnalogInput == selection)
            visit(setting);
    }
}
} // namespace

void WizardInfo::getAmpSpecAttributes(AmplifierInfo& amp, const PyxString& selection, AmpSpecs& out)
{
    // When several settings match, the last one stays in out; when none does, out is untouched.
    forEachMatchingSpec(ampData, amp, selection, [&out](const AmpSpecs& setting) { out = setting; });
}

void WizardInfo::getAmpSpecData(AmplifierInfo& amp, const PyxString& selection, std::vector<PyxString>& out)
{
    // Appends the data of every matching setting without clearing out first.
    forEachMatchingSpec(ampData, amp, selection, [&out](const AmpSpecs& setting) {
        for (const AmpData& data : setting.Data)
            out.push_back(data.Selection);
    });
}

void WizardInfo::parseFullSpeakerTuning(SpeakerTuning& tuning, const PyxString& path)
{
    try {
        ticpp::Document document;
        ticpp::Element* root = readRoot(document, Platform::flashPath(path), "hdf file error");
        // A root of another name leaves the tuning as it was, without an exception.
        if (root->Value() == "SpeakerTuning")
            tuning.parse(*root);
    } catch (const std::exception&) {
        throw OV2Exception("Speaker file error");
    }
}

void WizardInfo::parseFullAmplifier(AmplifierInfo& amp)
{
    if (!isDirectory(Platform::flashPath(strAmpXmlFolder)))
        return;
    // Needs ampFiles from an earlier parseAmplifiers; an amplifier not in it returns quietly and
    // loads nothing.
    const auto file = ampFiles.find(amp);
    if (file == ampFiles.end())
        return;
    try {
        ticpp::Document document;
        // The stored path was already mapped to the flash root during the scan, so it is not
        // mapped again here.
        ticpp::Element* root = readRoot(document, file->second, "hdf file error");
        if (root->Value() == "AmplifierData")
            ampData[amp].parse(*root);
    } catch (const std::exception&) {
        throw OV2Exception("Amplifier file error");
    }
}

bool WizardInfo::checkData(unsigned char* data, unsigned int length, unsigned int& bodyOffset, const std::string& name)
{
    return checkTuningContainer(data, length, bodyOffset, name);
}

bool WizardInfo::checksumFile(const std::string& source, const std::string& target, const std::string& name,
                              bool scramble)
{
    return writeTuningContainer(source, target, name, scramble);
}

} // namespace OV2
