// Power cuts during writes: a child process stores presets and saves the
// current settings and is killed at a random moment, again and again; every
// preset and the current settings must then be whole, old or new.
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "PresetTestSupport.h"

using namespace presets_test;

namespace {

constexpr int kPresets = 5;
constexpr int kRounds = 200;

class PowerCut {
public:
    explicit PowerCut(const FlashRoot& root) : m_root(root) {}

    // What a writer leaves: presets 1..5 stored and the current settings saved.
    void writeEverything(PresetModel& model)
    {
        for (uint16_t n = 1; n <= kPresets; ++n)
            model.write(PresetStorage::SV_ID_STORE, n);
        Scene scene("current", 0);
        PyxString configString;
        if (model.store->getCurrentSettings(scene, configString, true))
            model.store->storeCurrentSettings(scene, configString);
    }

    std::string preset(int n) const { return m_root.path("/pelkoftp/presets/Preset_" + std::to_string(n) + ".preset"); }

    // The current settings as the next start sees them: "Current.preset"
    // when it can be read, else "Current.old".
    std::vector<uint8_t> currentAsRestored() const
    {
        for (const char* name : {"Current.preset", "Current.old"}) {
            const std::string path = m_root.path(std::string("/usr/currentpreset/") + name);
            if (!fileExists(path))
                continue;
            try {
                PresetFile file;
                file.read(path);
                return readBytes(path);
            } catch (const OV2Exception&) {
            }
        }
        return {};
    }

    std::vector<std::vector<uint8_t>> snapshot() const
    {
        std::vector<std::vector<uint8_t>> files;
        for (int n = 1; n <= kPresets; ++n)
            files.push_back(readBytes(preset(n)));
        files.push_back(currentAsRestored());
        return files;
    }

private:
    const FlashRoot& m_root;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST(PresetPowerCut, EveryPresetAndTheCurrentSettingsAreWholeOldOrNewAfterAKill)
{
    FlashRoot root;
    PresetModel model;
    model.configure();
    model.store->stopAutosave(); // no second thread when the process forks
    PowerCut cut(root);

    // How long the writer takes once it runs, to spread the kills over it.
    const auto started = std::chrono::steady_clock::now();
    cut.writeEverything(model);
    const double writerSeconds = secondsSince(started);

    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> moment(0.0, writerSeconds * 1.2);
    int interrupted = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        model.setLevel(static_cast<float>(round % 200) - 99.0f);
        const std::vector<std::vector<uint8_t>> before = cut.snapshot();

        // The child tells through a pipe when it starts writing, so the kill
        // falls inside the writes and not into the start of the process.
        int ready[2];
        ASSERT_EQ(0, ::pipe(ready));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const char go = 1;
            if (::write(ready[1], &go, 1) != 1)
                ::_exit(1);
            cut.writeEverything(model);
            ::_exit(0);
        }
        char go = 0;
        const ssize_t told = ::read(ready[0], &go, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        if (told == 1)
            std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
        // Killed and reaped before any check can end the test.
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(1, told);
        const std::vector<std::vector<uint8_t>> afterCut = cut.snapshot();

        // The same writer, uninterrupted, gives the new content.
        cut.writeEverything(model);
        const std::vector<std::vector<uint8_t>> after = cut.snapshot();

        bool someOld = false;
        for (size_t i = 0; i < afterCut.size(); ++i) {
            SCOPED_TRACE(i < kPresets ? "preset " + std::to_string(i + 1) : std::string("current settings"));
            ASSERT_FALSE(afterCut[i].empty());
            const bool isOld = afterCut[i] == before[i];
            const bool isNew = afterCut[i] == after[i];
            EXPECT_TRUE(isOld || isNew);
            someOld = someOld || (isOld && !isNew);
        }
        interrupted += someOld ? 1 : 0;
    }
    EXPECT_GT(interrupted, 0) << "no kill ever came before the writer finished";
}
