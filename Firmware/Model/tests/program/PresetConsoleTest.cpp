// A store or a rename of a preset through the model's console, in the test's
// own process, while a write of the store fails: one whose preset file is
// written is answered as done and names the failed save of the current
// settings on the model's output; one whose preset file is not written is
// answered with an error and leaves the preset as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "console/Console.h"
#include "presets/PresetStorage.h"
#include "tests/program/LoadedModel.h"
#include "tests/support/FailingFile.h"

namespace preset_console {

using OV2::Console;

const std::string kPresets = "\\\\Storage\\Presets\\SV\\";
const std::string kThreshold = "\\\\Preset\\Compressor\\SV\\Threshold";

class PresetConsole : public ::testing::Test, public modeltest::LoadedModel {
protected:
    // The autosave runs when the test says, so that it never meets a file
    // layer the test is changing.
    void SetUp() override { gPresetStorage->stopAutosave(); }

    std::string set(Console& console, const std::string& path, const std::string& value)
    {
        return run(console, "set " + Console::quoteArgument(path) + " " + Console::quoteArgument(value));
    }
    // The value text of a get reply; the whole reply when it is none.
    std::string value(Console& console, const std::string& path)
    {
        const std::string reply = run(console, "get " + Console::quoteArgument(path));
        const std::string head = "get " + Console::quoteArgument(path) + " \"";
        if (reply.rfind(head, 0) != 0 || reply.size() < head.size() + 2)
            return reply;
        return reply.substr(head.size(), reply.size() - head.size() - 2);
    }
    static bool answeredAsDone(const std::string& reply) { return reply.rfind("setr ", 0) == 0; }
    bool currentSettingsHold(const std::string& text) const
    {
        std::ifstream file(root + "/usr/currentpreset/Current.preset", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return bytes.find(text) != std::string::npos;
    }
};

TEST_F(PresetConsole, AnOperationIsAnsweredAsItsPresetFileWasWritten)
{
    Console& console = admin();
    const std::string currentFolder = root + "/usr/currentpreset";
    const std::string aside = currentFolder + ".aside";
    modeltest::FailingFile currentSettingsFail("Current.preset");
    modeltest::FailingFile presetFileFails("Preset_");
    const auto systemFiles = [] { gPresetStorage->setFileOperations(Platform::systemFileOperations()); };
    const struct SetUp {
        const char* name;
        std::function<void()> fail;
        std::function<void()> mend;
        bool presetWritten;
    } setUps[] = {
        {"current settings' folder moved aside", [&] { std::filesystem::rename(currentFolder, aside); },
         [&] { std::filesystem::rename(aside, currentFolder); }, true},
        {"current settings' file cannot be made", [&] { gPresetStorage->setFileOperations(currentSettingsFail); },
         systemFiles, true},
        {"preset file cannot be made", [&] { gPresetStorage->setFileOperations(presetFileFails); }, systemFiles, false},
    };
    const struct {
        const char* sv;
        const char* done;
    } operations[] = {{"Store", "the store of preset "}, {"Rename", "the rename of preset "}};

    int number = 8;
    for (const SetUp& setUp : setUps) {
        for (const auto& operation : operations) {
            SCOPED_TRACE(std::string(setUp.name) + ", " + operation.sv);
            const std::string n = std::to_string(++number);
            ASSERT_TRUE(answeredAsDone(set(console, kThreshold, "-11")));
            ASSERT_TRUE(answeredAsDone(set(console, kPresets + "Store", n)));
            const std::string before = value(console, kThreshold);
            const std::string oldName = value(console, kPresets + "Name_" + n);

            const bool store = std::string(operation.sv) == "Store";
            ASSERT_TRUE(answeredAsDone(set(console, kThreshold, "-33")));
            const std::string changed = value(console, kThreshold);
            ASSERT_NE(before, changed);
            ASSERT_TRUE(answeredAsDone(set(console, kPresets + "Name_" + n, "Show " + n)));
            diagnostics.clear();
            setUp.fail();
            const std::string reply = set(console, kPresets + operation.sv, n);
            setUp.mend();

            const std::string failedSave = std::string("Current settings not saved after ") + operation.done + n + ": ";
            if (setUp.presetWritten) {
                EXPECT_TRUE(answeredAsDone(reply)) << reply;
                EXPECT_EQ(1u, diagnostics.count(failedSave)) << testing::PrintToString(diagnostics.texts());
                if (store) {
                    EXPECT_EQ(n, value(console, kPresets + "CurrentPreset"));
                }
                // Saved again by the autosave, now that it can: the new name
                // with them.
                EXPECT_FALSE(currentSettingsHold("Show " + n));
                gPresetStorage->tick();
                EXPECT_TRUE(currentSettingsHold("Show " + n));
            } else {
                EXPECT_EQ("error \"" + kPresets + operation.sv + "\"\n", reply);
                EXPECT_EQ(0u, diagnostics.count(failedSave));
            }

            ASSERT_TRUE(answeredAsDone(set(console, kThreshold, "0")));
            ASSERT_TRUE(answeredAsDone(set(console, kPresets + "Recall", n)));
            EXPECT_EQ(store && setUp.presetWritten ? changed : before, value(console, kThreshold));
            EXPECT_EQ(setUp.presetWritten ? "Show " + n : oldName, value(console, kPresets + "Name_" + n));
        }
    }
}

} // namespace preset_console
