// The real model program on the simulated DSP: a preset holding fixed Fenrix
// filters, recalled after another preset, comes back unchanged once the DSP
// has reported the filters the recall sent; a user's change after it marks
// it changed. Without the DSP: a recall of a file without a chain, a store
// and a rename whose current settings cannot be saved, and a recall that ends
// the subscriptions into the preset it replaces.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "presets/PresetFile.h"
#include "tests/program/ModelProgramRig.h"

namespace {

using modelprogram::Client;
using modelprogram::ModelProgram;

const std::string kFenrixSvs = "\\\\Preset\\Fenrix\\SV\\";
const std::string kPresetStore = "\\\\Storage\\Presets\\SV\\";
const std::string kLowLeftGain = "\\\\Preset\\OutputGains\\SV\\LowLeftOutputGain";
const std::string kThreshold = "\\\\Preset\\Compressor\\SV\\Threshold";

// The quoted value at the end of an answer line.
std::string valueOf(const std::string& answer)
{
    const auto close = answer.rfind('"');
    const auto open = close == std::string::npos || close == 0 ? std::string::npos : answer.rfind('"', close - 1);
    return open == std::string::npos ? std::string() : answer.substr(open + 1, close - open - 1);
}

class PresetRecallProgram : public ModelProgram {
protected:
    std::string get(Client& client, const std::string& path) { return valueOf(client.ask("get \"" + path + "\"")); }
    std::string set(Client& client, const std::string& path, const std::string& value)
    {
        return client.ask("set \"" + path + "\" \"" + value + "\"");
    }
    // Starts the program on ports of the system's choice and logs a client
    // in on its console.
    void startLoggedIn(const std::vector<std::string>& arguments, std::unique_ptr<Client>& client)
    {
        port = 0;
        dspcmdPort = 0;
        start(arguments);
        const int console = consolePort();
        ASSERT_GT(console, 0) << printed();
        client = std::make_unique<Client>(console);
        ASSERT_TRUE(client->connected());
        client->line();
        ASSERT_EQ("connect logged in as admin\n", client->ask("connect admin \"\""));
    }
    static bool within(std::chrono::seconds limit, const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

TEST_F(PresetRecallProgram, APresetWithFixedFenrixFiltersComesBackUnchanged)
{
    std::unique_ptr<Client> client;
    ASSERT_NO_FATAL_FAILURE(startLoggedIn({}, client));

    // Preset 1 holds three fixed filters, as a ring-out leaves them.
    const struct {
        const char* frequency;
        const char* gain;
        const char* q;
    } filters[] = {{"500", "-9", "10"}, {"1600", "-6", "12"}, {"2500", "-3", "8"}};
    std::vector<std::string> frequencies;
    for (int band = 1; band <= 3; ++band) {
        const std::string prefix = kFenrixSvs + "Band_" + std::to_string(band) + "_";
        set(*client, prefix + "Frequency", filters[band - 1].frequency);
        // As a number: the gain's law reads any text holding "-" as no cut.
        set(*client, prefix + "Gain\\f", filters[band - 1].gain);
        set(*client, prefix + "Q", filters[band - 1].q);
        set(*client, prefix + "Type", "Fixed");
        frequencies.push_back(get(*client, prefix + "Frequency"));
    }
    set(*client, kPresetStore + "Store", "1");
    ASSERT_EQ("0", get(*client, kPresetStore + "Changed"));

    set(*client, kPresetStore + "Recall", "2");
    EXPECT_EQ("0", get(*client, kPresetStore + "Changed"));
    ASSERT_TRUE(within(std::chrono::seconds(30), [&] { return get(*client, kFenrixSvs + "NumFilters") == "0"; }));

    // The recall sends the filters; the bands fill again as the DSP reports
    // them, and that is no change of the preset.
    set(*client, kPresetStore + "Recall", "1");
    const auto refilled = [&] {
        for (int band = 1; band <= 3; ++band) {
            const std::string prefix = kFenrixSvs + "Band_" + std::to_string(band) + "_";
            if (get(*client, prefix + "Type") != "Fixed" || get(*client, prefix + "Frequency") != frequencies[band - 1])
                return false;
        }
        return get(*client, kFenrixSvs + "NumFilters") == "3";
    };
    ASSERT_TRUE(within(std::chrono::seconds(60), refilled)) << printed();
    EXPECT_EQ("0", get(*client, kPresetStore + "Changed"));
    EXPECT_EQ("1", get(*client, kPresetStore + "CurrentPreset"));

    // A user's change of a band still is one.
    set(*client, kFenrixSvs + "Band_2_Frequency", "2000");
    EXPECT_EQ("1", get(*client, kPresetStore + "Changed"));
}

// A rename of a preset whose file was removed writes a file that holds only
// the name; recalling it would change nothing, so the recall is answered with
// an error as that of a missing file is, and the current preset, its changed
// mark and the user's change stay.
TEST_F(PresetRecallProgram, ARecallOfAPresetFileWithoutAChainIsAnsweredWithAnError)
{
    std::unique_ptr<Client> client;
    ASSERT_NO_FATAL_FAILURE(startLoggedIn({"nodsp"}, client));
    ASSERT_EQ("1", get(*client, kPresetStore + "CurrentPreset"));

    const std::string file = root + "/pelkoftp/presets/Preset_7.preset";
    ASSERT_TRUE(std::filesystem::remove(file));
    const std::string missing = set(*client, kPresetStore + "Recall", "7");
    EXPECT_EQ(0u, missing.rfind("error ", 0)) << "no file: " << missing;

    ASSERT_EQ(0u, set(*client, kPresetStore + "Name_7", "MyShow").rfind("setr ", 0));
    ASSERT_EQ(0u, set(*client, kPresetStore + "Rename", "7").rfind("setr ", 0)) << "the rename stays as it is";
    PresetFile renamed;
    ASSERT_NO_THROW(renamed.read(file));
    EXPECT_EQ("MyShow", renamed.scene.getName());
    EXPECT_TRUE(renamed.configString.empty());
    EXPECT_TRUE(renamed.scene.empty());

    ASSERT_EQ(0u, set(*client, kLowLeftGain, "-6").rfind("setr ", 0));
    ASSERT_EQ("1", get(*client, kPresetStore + "Changed"));
    const std::string gain = get(*client, kLowLeftGain);
    ASSERT_EQ("-6.0dB", gain);
    const std::string chainless = set(*client, kPresetStore + "Recall", "7");
    EXPECT_EQ(0u, chainless.rfind("error ", 0)) << "a file without a chain: " << chainless;
    EXPECT_EQ("1", get(*client, kPresetStore + "CurrentPreset"));
    EXPECT_EQ("1", get(*client, kPresetStore + "Changed"));
    EXPECT_EQ(gain, get(*client, kLowLeftGain));
    EXPECT_EQ("MyShow", get(*client, kPresetStore + "Name_7")) << "the rename kept";
    EXPECT_TRUE(std::filesystem::exists(file));
}

// With the current settings' folder moved aside, a store and a rename write
// their preset files and cannot save the current settings: each is answered
// as done, its failed save named on the output, and once the folder is back
// the autosave saves the current settings and a recall brings back what was
// stored.
TEST_F(PresetRecallProgram, AStoreAndARenameWhoseCurrentSettingsFailAreAnsweredAsDone)
{
    std::unique_ptr<Client> client;
    ASSERT_NO_FATAL_FAILURE(startLoggedIn({"nodsp"}, client));
    ASSERT_EQ(0u, set(*client, kThreshold, "-11").rfind("setr ", 0));
    ASSERT_EQ(0u, set(*client, kPresetStore + "Store", "9").rfind("setr ", 0));
    const std::string stored = get(*client, kThreshold);

    const std::string folder = root + "/usr/currentpreset";
    const std::string current = folder + "/Current.preset";
    std::filesystem::rename(folder, folder + ".aside");
    ASSERT_EQ(0u, set(*client, kThreshold, "-33").rfind("setr ", 0));
    const std::string changed = get(*client, kThreshold);
    ASSERT_NE(stored, changed);
    EXPECT_EQ(0u, set(*client, kPresetStore + "Store", "9").rfind("setr ", 0));
    ASSERT_EQ(0u, set(*client, kPresetStore + "Name_10", "Renamed Ten").rfind("setr ", 0));
    EXPECT_EQ(0u, set(*client, kPresetStore + "Rename", "10").rfind("setr ", 0));
    const auto logged = [&](const std::string& text) { return printed().find(text) != std::string::npos; };
    EXPECT_TRUE(within(std::chrono::seconds(30), [&] {
        return logged("Current settings not saved after the store of preset 9: ") &&
               logged("Current settings not saved after the rename of preset 10: ");
    })) << printed();
    EXPECT_EQ("9", get(*client, kPresetStore + "CurrentPreset"));
    EXPECT_EQ("0", get(*client, kPresetStore + "Changed"));

    // Back in place, the autosave saves what the store and the rename left
    // unsaved (the new name of preset 10 among it).
    std::filesystem::rename(folder + ".aside", folder);
    const auto holds = [](const std::string& path, const std::string& text) {
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return bytes.find(text) != std::string::npos;
    };
    EXPECT_TRUE(within(std::chrono::seconds(60), [&] { return holds(current, "Renamed Ten"); })) << printed();

    ASSERT_EQ(0u, set(*client, kThreshold, "0").rfind("setr ", 0));
    ASSERT_EQ(0u, set(*client, kPresetStore + "Recall", "9").rfind("setr ", 0));
    EXPECT_EQ(changed, get(*client, kThreshold));
    EXPECT_EQ(0u, set(*client, kPresetStore + "Name_10", "Other").rfind("setr ", 0));
    ASSERT_EQ(0u, set(*client, kPresetStore + "Recall", "10").rfind("setr ", 0));
    EXPECT_EQ("Renamed Ten", get(*client, kPresetStore + "Name_10"));
}

// The README's console lines: a recall replaces the preset's objects, which
// ends a client's subscription into them (an unsub line, and no change of the
// value after it) and leaves one to the node; subscribed again, the value is
// followed on.
TEST_F(PresetRecallProgram, ARecallEndsTheSubscriptionsIntoThePresetAndNoOther)
{
    std::unique_ptr<Client> watcher;
    ASSERT_NO_FATAL_FAILURE(startLoggedIn({"nodsp"}, watcher));
    Client writer(consolePort());
    ASSERT_TRUE(writer.connected());
    writer.line();
    ASSERT_EQ("connect logged in as admin\n", writer.ask("connect admin \"\""));
    const std::string name = "\\\\Node\\SV\\DeviceName";
    ASSERT_EQ(0u, watcher->ask("sub " + kThreshold).rfind("subr ", 0));
    ASSERT_EQ(0u, watcher->ask("sub " + name).rfind("subr ", 0));
    ASSERT_EQ(0u, writer.ask("set " + kThreshold + " -12").rfind("setr ", 0));
    EXPECT_EQ("set \"" + kThreshold + "\" \"-12.0dB\"\n", watcher->line());

    ASSERT_EQ(0u, writer.ask("set " + kPresetStore + "Recall 2").rfind("setr ", 0));
    EXPECT_EQ("unsub \"" + kThreshold + "\"\n", watcher->line());
    ASSERT_EQ(0u, writer.ask("set " + kThreshold + " -14").rfind("setr ", 0));
    ASSERT_EQ(0u, writer.ask("set " + name + " Other").rfind("setr ", 0));
    EXPECT_EQ("set \"" + name + "\" \"Other\"\n", watcher->line()) << "the threshold's change came after its unsub";

    EXPECT_EQ("subr \"" + kThreshold + "\" \"-14.0dB\"\n", watcher->ask("sub " + kThreshold));
    ASSERT_EQ(0u, writer.ask("set " + kThreshold + " -16").rfind("setr ", 0));
    EXPECT_EQ("set \"" + kThreshold + "\" \"-16.0dB\"\n", watcher->line());
}

} // namespace
