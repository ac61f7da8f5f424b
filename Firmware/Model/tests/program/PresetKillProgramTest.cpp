// The real model program killed (SIGKILL, as a power cut ends it, keeping
// only what the kernel holds) while it rebuilds the presets after a factory
// reset, and right after a store was answered; each time started again on
// the same flash root.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "flash/DurableFile.h"
#include "presets/PresetFile.h"
#include "tests/program/ModelProgramRig.h"

// Its own namespace: the test files of a folder are built as one unit.
namespace preset_kill {

using modelprogram::Client;
using modelprogram::ModelProgram;

const std::string kPresets = "\\\\Storage\\Presets\\SV\\";

class PresetKill : public ModelProgram {
protected:
    std::string presets() const { return root + "/pelkoftp/presets"; }
    std::string rebuilding() const { return root + "/pelkoftp/.presets.rebuild"; }
    std::string currentFolder() const { return root + "/usr/currentpreset"; }

    // Starts the program and waits for its console; false when it never came.
    bool startToConsole()
    {
        port = 0;
        start({"nodsp"});
        return consolePort() > 0;
    }
    // Asks the program to end and waits for it.
    void endInOrder()
    {
        Client client(consolePort());
        ASSERT_TRUE(client.connected()) << printed();
        client.line();
        ASSERT_EQ("connect logged in as admin\n", client.ask("connect admin \"\""));
        client.ask("set \\\\Node\\SV\\Shutdown Yes");
        ASSERT_EQ(0, waitForEnd()) << printed();
    }
    void kill()
    {
        ::kill(program, SIGKILL);
        waitForEnd();
    }

    // The presets as a whole rebuild leaves them: the 100 files and nothing
    // else, the five shipped factory presets copied to their four places each.
    testing::AssertionResult whole() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(presets()))
            names.push_back(entry.path().filename().string());
        if (names.size() != 100)
            return testing::AssertionFailure() << names.size() << " entries";
        for (int n = 1; n <= 100; ++n) {
            const std::string file = presets() + "/Preset_" + std::to_string(n) + ".preset";
            const int place = (n - 1) % 25 + 1;
            const std::string factory = root + "/usr/factorypresets/Preset_" + std::to_string(place) + ".preset";
            if (std::filesystem::exists(factory) && bytes(file) != bytes(factory))
                return testing::AssertionFailure() << "preset " << n << " is no factory copy";
            try {
                PresetFile read;
                read.read(file);
            } catch (const std::exception& error) {
                return testing::AssertionFailure() << "preset " << n << ": " << error.what();
            }
        }
        return testing::AssertionSuccess();
    }

    // The temporary files of cut writes in the store's two folders.
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> found;
        for (const std::string& folder : {presets(), currentFolder()}) {
            std::error_code error;
            for (std::filesystem::directory_iterator entry(folder, error);
                 !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
                const std::string target = Platform::temporaryTarget(entry->path().filename().string());
                if (target.size() > 7 && target.compare(target.size() - 7, 7, ".preset") == 0)
                    found.push_back(entry->path().string());
            }
        }
        return found;
    }

    static std::string bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(PresetKill, AKillDuringTheRebuildLeavesAllThePresetsOrNoneAndTheNextStartLaysThemAll)
{
    // A first start lays the current settings; the factory reset then removes
    // the presets, and how long their rebuild takes is measured.
    ASSERT_TRUE(startToConsole()) << printed();
    endInOrder();
    std::filesystem::remove_all(presets());
    const auto polled = [](const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + modelprogram::kProgramLimit;
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return condition();
    };
    const auto rebuildBegun = [this] {
        return std::filesystem::exists(rebuilding()) || std::filesystem::exists(presets());
    };
    start({"nodsp"});
    ASSERT_TRUE(polled(rebuildBegun)) << printed();
    const auto began = std::chrono::steady_clock::now();
    ASSERT_GT(consolePort(), 0) << printed();
    // From the rebuild's first folder to the console, which opens after it.
    const auto window = std::chrono::steady_clock::now() - began;
    endInOrder();
    ASSERT_TRUE(whole());

    std::mt19937 random(20261219);
    std::uniform_real_distribution<double> moment(0.0, 1.0);
    int cutShort = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::remove_all(presets());
        start({"nodsp"});
        ASSERT_TRUE(polled(rebuildBegun)) << printed();
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::nanoseconds>(window * moment(random)));
        kill();
        if (std::filesystem::exists(presets())) {
            ASSERT_TRUE(whole()) << "as the kill left them";
        } else {
            ++cutShort;
        }
        ASSERT_TRUE(startToConsole()) << printed();
        endInOrder();
        ASSERT_TRUE(whole()) << "after the next start";
        EXPECT_FALSE(std::filesystem::exists(rebuilding()));
        EXPECT_EQ(std::vector<std::string>{}, leftovers());
    }
    EXPECT_GT(cutShort, 0) << "no kill fell inside a rebuild";
}

TEST_F(PresetKill, AStoreKilledRightAfterItsAnswerKeepsItsNameAcrossTheRestart)
{
    ASSERT_TRUE(startToConsole()) << printed();
    {
        Client client(consolePort());
        ASSERT_TRUE(client.connected()) << printed();
        client.line();
        ASSERT_EQ("connect logged in as admin\n", client.ask("connect admin \"\""));
        // The name list says "Lounge" for preset 17 (the 17th name of the
        // shipped list) until the store.
        ASSERT_EQ("get \"" + kPresets + "Name_17\" \"Lounge\"\n", client.ask("get " + kPresets + "Name_17"));
        client.ask("set " + kPresets + "Name_17 \"MyShow\"");
        ASSERT_EQ("setr \"" + kPresets + "Store\" \"17\"\n", client.ask("set " + kPresets + "Store 17"));
        kill();
    }
    ASSERT_TRUE(startToConsole()) << printed();
    Client client(consolePort());
    ASSERT_TRUE(client.connected()) << printed();
    client.line();
    ASSERT_EQ("connect logged in as admin\n", client.ask("connect admin \"\""));
    EXPECT_EQ("get \"" + kPresets + "Name_17\" \"MyShow\"\n", client.ask("get " + kPresets + "Name_17"));
    PresetFile stored;
    stored.read(presets() + "/Preset_17.preset");
    EXPECT_EQ("MyShow", stored.scene.getName());
    // A recall of a preset without a file is answered with an error.
    std::filesystem::remove(presets() + "/Preset_90.preset");
    EXPECT_EQ("get \"" + kPresets + "CurrentPreset\" \"17\"\n", client.ask("get " + kPresets + "CurrentPreset"));
    EXPECT_EQ(0u, client.ask("set " + kPresets + "Recall 90").rfind("error", 0));
    EXPECT_EQ("get \"" + kPresets + "CurrentPreset\" \"17\"\n", client.ask("get " + kPresets + "CurrentPreset"));
}

} // namespace preset_kill
