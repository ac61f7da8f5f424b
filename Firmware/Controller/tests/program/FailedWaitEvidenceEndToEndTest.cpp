// A whole-unit wait that fails says why: a screen waited for on the whole
// unit (model, controller, viewer on its mirror through a relay) after the
// unit was broken one way or another, the failure's message caught. Each
// cause reads apart: the program that ended and how, the mirror's
// connection that ended (the wait then gives up at once), or every part
// running and frames coming with a screen that is not the one waited for.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fonts/Fonts.h"
#include "tests/program/FrontPanelUnit.h"
#include "tests/support/ConsoleRelay.h"
#include "tests/support/LcdTextReader.h"

namespace {

using ControllerTest::LcdTextReader;

// The whole unit, the viewer on its mirror through a relay the test can cut.
class BrokenUnit : public ControllerTest::FrontPanelUnit {
public:
    void KillController()
    {
        ASSERT_TRUE(controller.signal(SIGKILL));
        ASSERT_TRUE(controller.waitForEnd(std::chrono::seconds(60)).has_value());
    }
    void KillModel()
    {
        const pid_t pid = model.pid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(0, ::kill(pid, SIGKILL));
        ASSERT_TRUE(model.waitForEnd(std::chrono::seconds(60)).has_value());
    }
    void CloseMirror() { mirrorRelay.reset(); }

protected:
    BrokenUnit() : FrontPanelUnit("evidence") {}

    void TearDown() override
    {
        FrontPanelUnit::TearDown();
        mirrorRelay.reset();
    }

    // The model, the controller and the viewer on its mirror through the
    // relay, Home on the LCD.
    void StartUnit()
    {
        ASSERT_TRUE(model.start()) << model.log();
        ASSERT_TRUE(model.waitUntilReady()) << model.log();
        StartController();
        ASSERT_TRUE(Within(std::chrono::seconds(120), [this] { return mirrorPort() > 0; })) << Read("controller.log");
        mirrorRelay = std::make_unique<ControllerTest::ConsoleRelay>(mirrorPort());
        const int relayed = mirrorRelay->port();
        mirrorPort = [relayed] { return relayed; };
        ASSERT_TRUE(ViewerOpen());
        ASSERT_TRUE(FrameWhere([](const LcdTextReader& reader) {
                        return ProgramTest::HomeHeader(reader, "1", "USER") ||
                               ProgramTest::HomeHeader(reader, "1", "EDIT");
                    }).has_value())
            << LastTexts();
    }

    std::unique_ptr<ControllerTest::ConsoleRelay> mirrorRelay;
};

struct BreakCase {
    const char* tag;
    const char* name;
    std::function<void(BrokenUnit&)> breakUnit;
    std::vector<std::string> told; // in the failure's message
    bool endsAtOnce;               // the wait gives up well before its limit
};

class FailedWaitEvidence : public BrokenUnit, public ::testing::WithParamInterface<BreakCase> {};

const BreakCase kBreakCases[] = {
    {"ControllerKilled",
     "the controller killed",
     [](BrokenUnit& test) { test.KillController(); },
     {"controller: ended: signal 9", "model: running", "mirror viewer: connection closed by the mirror (end of stream)"},
     true},
    {"ModelKilled",
     "the model killed",
     [](BrokenUnit& test) { test.KillModel(); },
     {"controller: running", "model: ended: signal 9", "mirror viewer: connection open"},
     false},
    {"MirrorClosed",
     "the mirror's connection closed, the programs running",
     [](BrokenUnit& test) { test.CloseMirror(); },
     {"controller: running", "model: running", "mirror viewer: connection closed by the mirror (end of stream)"},
     true},
    {"ScreenNeverComes",
     "every part running, the screen waited for never drawn",
     [](BrokenUnit&) {},
     {"controller: running", "model: running", "mirror viewer: connection open", ", the last "},
     false},
};

// The last line of the file that holds more than blanks.
std::string LastLine(const std::string& text)
{
    std::string last;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            last = line;
        start = end + 1;
    }
    return last;
}

TEST_P(FailedWaitEvidence, TellsTheCause)
{
    const BreakCase& c = GetParam();
    StartUnit();
    c.breakUnit(*this);
    ASSERT_FALSE(HasFatalFailure());
    constexpr std::chrono::seconds kLimit{30};
    ::testing::TestPartResultArray failures;
    const auto start = std::chrono::steady_clock::now();
    {
        ::testing::ScopedFakeTestPartResultReporter catcher(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // A wait as the whole-unit tests write theirs.
        EXPECT_TRUE(FrameWhere(Showing({"NO SUCH SCREEN"}, Font5x8Font), kLimit).has_value()) << LastTexts();
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(1, failures.size()) << c.name;
    const std::string message = failures.GetTestPartResult(0).message();
    for (const std::string& told : c.told)
        EXPECT_NE(std::string::npos, message.find(told)) << c.name << ": " << told << "\n" << message;
    // The programs' logs, up to their last lines.
    for (const char* log : {"controller.log", "model.log"}) {
        const std::string last = LastLine(Read(log));
        ASSERT_FALSE(last.empty()) << log;
        EXPECT_NE(std::string::npos, message.find(last)) << c.name << ": " << log << "\n" << message;
    }
    // Home's texts, the last frame read, whatever ended since.
    const std::size_t texts = message.find("last frame's texts:\n");
    ASSERT_NE(std::string::npos, texts) << c.name << "\n" << message;
    EXPECT_NE(std::string::npos, message.find("\n0: 1\n", texts)) << c.name << ": Home's preset\n" << message;
    if (c.endsAtOnce)
        EXPECT_LT(waited, kLimit / 2) << c.name;
    else
        EXPECT_GE(waited, kLimit) << c.name;
}

// Fails on purpose: the failed test's evidence as a run with
// PELKO_KEEP_FAILED_UNITS=1 keeps it, checked by failed_unit_evidence_test.py
// (the CTest test controller_failed_unit_evidence), which runs this case
// alone.
TEST_F(BrokenUnit, DISABLED_AWaitThatFails)
{
    StartUnit();
    EXPECT_TRUE(FrameWhere(Showing({"NO SUCH SCREEN"}, Font5x8Font), std::chrono::seconds(1)).has_value())
        << LastTexts();
}

void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.name; }

std::string BreakTag(const ::testing::TestParamInfo<BreakCase>& param) { return param.param.tag; }

INSTANTIATE_TEST_SUITE_P(AWaitOnABrokenUnit, FailedWaitEvidence, ::testing::ValuesIn(kBreakCases), BreakTag);

} // namespace
