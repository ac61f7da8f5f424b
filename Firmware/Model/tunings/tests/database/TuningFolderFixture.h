#ifndef TUNINGS_TEST_TUNINGFOLDERFIXTURE_H
#define TUNINGS_TEST_TUNINGFOLDERFIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "database/WizardInfo.h"
#include "settings/HostSettings.h"

// A private flash root with the tuning and amplifier folders, removed after
// the test; files are stored as the unit's tools store them.
class TuningFolderFixture : public ::testing::Test {
protected:
    enum class Form { Xml, Container, Scrambled };

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tuningsXXXXXX").string();
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        root = pattern;
        tunings = root + "/pelkoftp/SpeakerTunings";
        amps = root + "/pelkoftp/AmplifierData";
        std::filesystem::create_directories(tunings);
        std::filesystem::create_directories(amps);
        Platform::setFlashRoot(root);
    }

    void TearDown() override
    {
        Platform::resetHostSettings();
        std::filesystem::remove_all(root);
    }

    static void writeFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Stores text in folder under name: as it stands, or as a container made
    // with checksumFile under storedAs (the name the check binds, by default
    // the file's own).
    void store(const std::string& folder, const std::string& name, const std::string& text, Form form = Form::Xml,
               const std::string& storedAs = std::string())
    {
        if (form == Form::Xml) {
            writeFile(folder + "/" + name, text);
            return;
        }
        const std::string source = root + "/source.txt";
        writeFile(source, text);
        ASSERT_TRUE(OV2::WizardInfo::checksumFile(source, folder + "/" + name, storedAs.empty() ? name : storedAs,
                                                  form == Form::Scrambled));
    }

    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    std::string root;
    std::string tunings;
    std::string amps;
};

#endif
