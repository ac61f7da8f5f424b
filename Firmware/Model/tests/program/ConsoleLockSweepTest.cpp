// Every SV of the product design under its own console's lock: the holder
// locks it, sets it to 1 and to 0, bumps it by 1 and unlocks it. No change
// handler may then write the SV again and again (a lock keeps each writer but
// its holder off, so a handler's own write that it keeps back fires the
// handler once more); the model answers every line and goes on.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "addresses/InternalAddress.h"
#include "console/Console.h"
#include "console/ModelConsole.h"
#include "objects/Node.h"
#include "objects/ObjectCallback.h"
#include "objects/PyxObject.h"
#include "objects/VD.h"
#include "statevars/SVBase.h"
#include "tests/program/LoadedModel.h"

namespace {

using OV2::Admin;
using OV2::Console;
using OV2::PyxObject;

// The changes each SV reported during one console line. Past the bound the
// observer throws: a handler that writes its SV without end then ends with
// an error reply and a row that names the SV, not with a stack overflow.
struct LineChanges {
    static constexpr int kBound = 64;
    std::map<std::pair<const PyxObject*, uint16_t>, int> counts;
    std::string looped;
};

class ChangeLoopWatch : public OV2::ObjectCallback {
public:
    explicit ChangeLoopWatch(LineChanges& changes) : m_changes(changes) {}
    void onSvChange(PyxObject& origin, OV2::SVBase& sv, bool, const OV2::GlobalAddress&) override
    {
        if (++m_changes.counts[{&origin, sv.getId()}] > LineChanges::kBound) {
            m_changes.looped = origin.getName() + "/" + sv.getName();
            throw std::runtime_error("the SV " + m_changes.looped + " changes without end");
        }
    }

private:
    LineChanges& m_changes;
};

// The path of every SV of the object and of the objects below it.
void collect(PyxObject& object, const std::string& objectPath, std::vector<std::string>& paths)
{
    for (const auto& entry : object.getSVs())
        paths.push_back(objectPath + "\\SV\\" + entry.second->getName());
    for (PyxObject* child : object.getChildObjects())
        collect(*child, objectPath + "\\" + child->getName(), paths);
}

class ConsoleLockSweep : public ::testing::Test, public modeltest::LoadedModel {
protected:
    std::vector<std::string> designSvs()
    {
        std::vector<uint8_t> ids;
        device.getNode()->getVDIds(ids, Admin);
        std::vector<std::string> paths;
        for (uint8_t id : ids) {
            OV2::VD& vd = *device.getNode()->findVD(id, Admin);
            collect(vd, "\\\\" + vd.getName(), paths);
        }
        return paths;
    }
    // One line with every VD (and so every object) watched; the SV that
    // changed without end, if one did. The watches are added and go under
    // the model lock, as a console's callbacks do: the preset store's timer
    // sets SVs under it (its autosave), and so calls them meanwhile.
    std::string watched(Console& console, const std::string& line, std::string& looped)
    {
        LineChanges changes;
        std::vector<std::unique_ptr<ChangeLoopWatch>> watches;
        {
            const std::lock_guard<std::mutex> model(OV2::globalLock);
            std::vector<uint8_t> ids;
            device.getNode()->getVDIds(ids, Admin);
            for (uint8_t id : ids) {
                watches.push_back(std::make_unique<ChangeLoopWatch>(changes));
                device.getNode()->findVD(id, Admin)->addCallback(watches.back().get());
            }
        }
        const std::string reply = run(console, line);
        // A watch unregisters itself when it goes; a VD that went during the
        // line has let go of its watch already.
        const std::lock_guard<std::mutex> model(OV2::globalLock);
        watches.clear();
        looped = changes.looped;
        return reply;
    }
};

TEST_F(ConsoleLockSweep, EverySvOfTheDesignAnswersItsHoldersLinesWithoutLooping)
{
    Console& holder = admin();
    const std::vector<std::string> svs = designSvs();
    // The design's SVs (the sweep would pass on an empty walk).
    ASSERT_GT(svs.size(), 500u);
    for (const std::string& sv : svs) {
        const std::string path = Console::quoteArgument(sv);
        const std::string lines[] = {"lock " + path, "set " + path + " 1", "set " + path + " 0", "bump " + path + " 1",
                                     "unlock " + path};
        std::vector<std::string> replies;
        for (const std::string& line : lines) {
            std::string looped;
            replies.push_back(watched(holder, line, looped));
            EXPECT_EQ("", looped) << line << ": " << replies.back();
            ASSERT_FALSE(replies.back().empty()) << line;
            EXPECT_EQ('\n', replies.back().back()) << line << ": " << replies.back();
        }
        // The row reached its SV: no row before took the SV's object away.
        EXPECT_EQ("lock " + sv + "\n", replies.front());
        EXPECT_EQ("unlock " + path + "\n", replies.back());
    }
}

} // namespace
