#ifndef OV2_WIZARDINFO_H
#define OV2_WIZARDINFO_H

// The database of speaker tunings and amplifiers that the setup wizard
// offers: it scans the two folders on flash, drops superseded versions of a
// file, and keeps four sorted choice lists of one-line record texts.

#include <ctime>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "records/AmplifierData.h"
#include "records/AmplifierInfo.h"
#include "records/CabinetInfo.h"
#include "records/SpeakerTuning.h"
#include "records/SpeakerTuningInfo.h"

namespace OV2 {

// The two folders as the unit names them; the database maps them to the
// host's flash root.
extern const std::string strSpeakerXmlFolder;
extern const std::string strAmpXmlFolder;

class WizardInfo {
public:
    // The file kept so far for one base name while duplicates are removed.
    struct FileInfo {
        std::string path;
        std::time_t time = 0;
    };

    WizardInfo() = default;
    virtual ~WizardInfo() = default;

    // Rebuilds everything from both folders (and may delete superseded files).
    void buildInfo();
    void parseSpeakerTunings();
    void parseAmplifiers();
    void buildMainSpeakerInfo();
    void buildSubInfo();
    void buildAmplifierInfo();

    // The largest input count of the main cabinets of that brand and model.
    unsigned int getMaxSpeakerInputs(CabinetInfo cabinet);
    // Loads the amplifier's data and appends the names of its input-sensitivity settings.
    void getAmpSpecs(AmplifierInfo& amp, std::vector<PyxString>& settings);
    // Look-ups in data already loaded; they never read a file.
    void getAmpSpecAttributes(AmplifierInfo& amp, const PyxString& selection, AmpSpecs& out);
    void getAmpSpecData(AmplifierInfo& amp, const PyxString& selection, std::vector<PyxString>& out);

    // Full loads; any failure is OV2Exception "Speaker file error" or
    // "Amplifier file error".
    void parseFullSpeakerTuning(SpeakerTuning& tuning, const PyxString& path);
    void parseFullAmplifier(AmplifierInfo& amp);

    // Deletes, in the folder, every dated file that a newer readable version
    // of the same base name supersedes.
    void removeDuplicates(const std::string& folder);
    // Splits "Base_YYYY_MM_DD_hh_mm" into its base name and five numbers;
    // true when all five fields were present.
    static bool decodeFileName(const std::string& stem, std::string& base, unsigned int& year, unsigned int& month,
                               unsigned int& day, unsigned int& hour, unsigned int& minute);

    // The container of ".hdf" files: its check, which unscrambles the body in
    // place, and the writer used by the tools that prepare files.
    static bool checkData(unsigned char* data, unsigned int length, unsigned int& bodyOffset, const std::string& name);
    static bool checksumFile(const std::string& source, const std::string& target, const std::string& name,
                             bool scramble);

    std::list<SpeakerTuningInfo> speakerTunings;
    std::map<AmplifierInfo, PyxString> ampFiles;
    std::map<AmplifierInfo, AmplifierData> ampData;
    std::map<AmplifierInfo, PyxString> ampInfo;
    std::map<AmplifierInfo, PyxString> poweredAmpInfo;
    std::map<CabinetInfo, PyxString> mainSpeakerInfo;
    std::map<CabinetInfo, PyxString> subSpeakerInfo;
    std::vector<PyxString> mainSpeakerList;
    std::vector<PyxString> subSpeakerList;
    std::vector<PyxString> ampList;
    std::vector<PyxString> poweredAmpList;

private:
    void buildSpeakerInfo(bool subwoofers, std::map<CabinetInfo, PyxString>& info, std::vector<PyxString>& list);
};

} // namespace OV2

#endif
