// Times WizardInfo::buildInfo over a flash root of 500 tuning files and 100
// amplifier files (a mix of plain and scrambled containers and plain XML).
// Usage: tunings_benchmark [folder] — the folder is filled and left in place.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "database/WizardInfo.h"
#include "settings/HostSettings.h"

namespace fs = std::filesystem;

namespace {
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string tuningText(int i)
{
    std::string text = "<?xml version='1.0'?>\n<SpeakerTuning Version='1' Name='T" + std::to_string(i) +
                       "' Brand='Brand" + std::to_string(i % 17) + "' Series='S" + std::to_string(i % 5) +
                       "' CabinetCount='2'>\n";
    for (int c = 0; c < 2; ++c) {
        text += " <Cabinet Type='" + std::string(c ? "Subwoofer" : "Main") + "' Brand='Brand" + std::to_string(i % 17) +
                "' Series='S" + std::to_string(i % 5) + "' Model='M" + std::to_string(i) + "' InputCount='3'>\n";
        for (int n = 0; n < 3; ++n) {
            text += "  <Input Type='Band' Impedance='8' Sensitivity='98'><HighPassFilter Frequency='80' "
                    "Shape='LR24'/><LowPassFilter Frequency='2.5kHz' Shape='LR24'/>";
            for (int f = 0; f < 6; ++f)
                text += "<Filter Type='PEQ' Frequency='1000' Gain='-3' Q='2'/>";
            text += "<Gain Level='-2'/><Delay Time='500us'/><Polarity Invert='False'/></Input>\n";
        }
        text += " </Cabinet>\n";
    }
    return text + "</SpeakerTuning>\n";
}

std::string ampText(int i)
{
    std::string text = "<AmplifierData Brand='Amp" + std::to_string(i % 11) + "' Series='X' Model='M" +
                       std::to_string(i) + "' PoweredSpeaker='" + (i % 10 == 0 ? "True" : "False") + "'>\n";
    for (int s = 0; s < 4; ++s) {
        text += " <Specification Selections='8' Sensitivity='" + std::to_string(s) + "dBu'>";
        for (int d = 0; d < 8; ++d)
            text += "<Data Selection='" + std::to_string(d) + "' MaxInput='1.5' Gain='26'/>";
        text += "</Specification>\n";
    }
    return text + "</AmplifierData>\n";
}

// Stores the text as a ".xml" file or as a plain or scrambled container.
void storeFile(const std::string& folder, const std::string& stem, const std::string& text, int kind)
{
    if (kind == 0) {
        writeFile(folder + "/" + stem + ".xml", text);
        return;
    }
    const std::string source = folder + "/../source.tmp";
    writeFile(source, text);
    const std::string name = stem + ".hdf";
    if (!OV2::WizardInfo::checksumFile(source, folder + "/" + name, name, kind == 2))
        std::cerr << "could not write " << name << "\n";
}
} // namespace

int main(int argc, char** argv)
{
    const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "tunings_benchmark";
    fs::remove_all(root);
    const std::string tunings = (root / "pelkoftp/SpeakerTunings").string();
    const std::string amps = (root / "pelkoftp/AmplifierData").string();
    fs::create_directories(tunings);
    fs::create_directories(amps);
    for (int i = 0; i < 500; ++i)
        storeFile(tunings, "Tuning" + std::to_string(i) + "_2024_01_02_03_04", tuningText(i), i % 3);
    for (int i = 0; i < 100; ++i)
        storeFile(amps, "Amp" + std::to_string(i) + "_2024_01_02_03_04", ampText(i), i % 3);
    Platform::setFlashRoot(root.string());

    OV2::WizardInfo info;
    const auto start = std::chrono::steady_clock::now();
    info.buildInfo();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("buildInfo: %zu tunings, %zu main, %zu sub, %zu amplifiers, %zu powered in %.3f s\n",
                info.speakerTunings.size(), info.mainSpeakerList.size(), info.subSpeakerList.size(),
                info.ampList.size(), info.poweredAmpList.size(), elapsed.count());
    fs::remove_all(root);
    return elapsed.count() < 0.5 ? 0 : 1;
}
