// The wait of key lines for the controller's first screen that takes keys,
// and for the next one after a reset question answered "no": an LCD mirror
// played by the test sends the screens, among them the controller's
// forced-mute notice and its reset questions as its mirror sends them
// (golden frames), and refuses the watch's connection while it is not open
// yet.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "sim/panel/PanelFirstScreen.h"
#include "tests/support/LcdMirror.h"

namespace {

using Platform::PanelFirstScreen;
using Frame = PanelFirstScreen::Frame;
using namespace std::chrono_literals;

bool within(std::chrono::milliseconds limit, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// A screen: every byte the same, 0 for the cleared LCD.
Frame screen(uint8_t fill) { return Platform::test::filledLcdFrame(fill); }

// A picture as the LCD mostly shows one: the cleared LCD with a few bytes
// lit, so that a frame that is blank but for them is told by all its bytes.
Frame picture(std::initializer_list<std::size_t> lit)
{
    Frame frame{};
    for (const std::size_t byte : lit)
        frame[byte] = 0x18;
    return frame;
}

// The controller's forced-mute notice, as its LCD mirror sent it.
Frame forcedMuteNotice() { return Platform::test::goldenLcdFrame("forced-mute-notice"); }

using Mirror = Platform::test::LcdMirror;

struct ScreensCase {
    const char* name;
    std::vector<Frame> screens; // the frames the LCD shows, in order
    std::size_t first;          // the frame of the first screen that takes keys
};

TEST(PanelFirstScreen, TheFirstScreenThatTakesKeysComesAfterTheBootPictureAndTheForcedMuteNotice)
{
    const Frame notice = forcedMuteNotice();
    ASSERT_TRUE(PanelFirstScreen::isForcedMuteNotice(notice)) << "the golden notice is no longer the one told";
    const Frame blank = screen(0x00), boot = screen(0x11), next = screen(0x33);
    // The notice with one pixel more is another screen.
    Frame nearly = notice;
    nearly[1023] ^= 0x80;
    const std::vector<ScreensCase> cases = {
        {"the screen after the boot picture, the LCD cleared and the picture drawn again before it",
         {blank, boot, blank, boot, next}, 4},
        {"the screen after the forced-mute notice", {boot, notice, next}, 2},
        {"the notice drawn again is no new screen", {boot, notice, notice, next}, 3},
        {"the notice's picture alone tells it: another after the boot picture takes keys", {boot, nearly}, 1},
        // Pictures on the cleared LCD: a frame is blank only when every one
        // of its bytes is.
        {"a picture lit in its first byte alone, then one lit in its last byte alone",
         {blank, picture({0}), blank, picture({1023})}, 3},
        {"pictures lit in the middle alone, the LCD cleared and the first drawn again between them",
         {picture({500, 501, 630}), blank, picture({500, 501, 630}), picture({130, 900})}, 3},
        {"a picture that differs from the boot picture in its last byte alone",
         {picture({500, 501, 630}), picture({500, 501, 630, 1023})}, 1},
    };
    for (const ScreensCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mirror mirror;
        ASSERT_NE(0, mirror.port());
        PanelFirstScreen firstScreen(mirror.port(), 60s);
        ASSERT_TRUE(mirror.viewerCame());
        // A key line sent before anything was drawn waits for the screen.
        auto waiting = std::async(std::launch::async, [&firstScreen] { return firstScreen.waitToRun("Select"); });
        for (std::size_t i = 0; i < c.screens.size(); ++i) {
            ASSERT_TRUE(mirror.send(c.screens[i]));
            ASSERT_TRUE(within(60s, [&] { return firstScreen.framesTaken() == i + 1; })) << "frame " << i;
            EXPECT_EQ(i >= c.first, firstScreen.shown()) << "after frame " << i;
        }
        ASSERT_EQ(std::future_status::ready, waiting.wait_for(60s));
        EXPECT_TRUE(waiting.get()) << "the line waited to the bound";
    }
}

// The reset questions, each before and after the held key's release.
Frame resetQuestion(const std::string& name) { return Platform::test::goldenLcdFrame(name); }

TEST(PanelFirstScreen, TheResetQuestionsAreToldByTheirPictures)
{
    Frame nearly = resetQuestion("soft-reset-confirm");
    nearly[1023] ^= 0x80;
    struct PictureCase {
        const char* name;
        Frame frame;
        bool question;
    };
    const std::vector<PictureCase> cases = {
        {"the factory reset's release", resetQuestion("factory-reset-release"), true},
        {"the factory reset's question", resetQuestion("factory-reset-confirm"), true},
        {"the soft reset's release", resetQuestion("soft-reset-release"), true},
        {"the soft reset's question", resetQuestion("soft-reset-confirm"), true},
        {"the soft reset's question with one pixel more", nearly, false},
        {"the forced-mute notice", forcedMuteNotice(), false},
        {"the cleared LCD", screen(0x00), false},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.question, PanelFirstScreen::isResetQuestion(c.frame));
    }
}

// A reset question takes key lines, and is told while it shows; its "no"
// draws the boot picture again, and the lines wait again for the next
// screen that takes keys (the forced-mute notice takes none). Once a screen
// of the modes has shown, the watch ends: no line waits any more.
TEST(PanelFirstScreen, KeyLinesRunAtAResetQuestionAndAfterItsNoWaitForTheNextScreenThatTakesKeys)
{
    const Frame boot = screen(0x11), home = screen(0x33);
    struct Step {
        const char* name;
        Frame frame;
        bool linesRun;
        bool question;
    };
    const std::vector<Step> steps = {
        {"the boot picture", boot, false, false},
        {"the factory reset's release", resetQuestion("factory-reset-release"), true, true},
        {"the factory reset's question", resetQuestion("factory-reset-confirm"), true, true},
        {"the boot picture after its no", boot, false, false},
        {"the soft reset's release", resetQuestion("soft-reset-release"), true, true},
        {"the soft reset's question", resetQuestion("soft-reset-confirm"), true, true},
        {"the boot picture after its no", boot, false, false},
        {"the forced-mute notice", forcedMuteNotice(), false, false},
        {"Home", home, true, false},
    };
    Mirror mirror;
    ASSERT_NE(0, mirror.port());
    PanelFirstScreen firstScreen(mirror.port(), 60s);
    ASSERT_TRUE(mirror.viewerCame());
    const auto waitingLine = [&firstScreen] {
        return std::async(std::launch::async, [&firstScreen] { return firstScreen.waitToRun("Select"); });
    };
    std::future<bool> waiting = waitingLine();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(mirror.send(step.frame));
        ASSERT_TRUE(within(60s, [&] { return firstScreen.framesTaken() == i + 1; }));
        const std::optional<Frame> question = firstScreen.question();
        EXPECT_EQ(step.question, question.has_value());
        if (question) {
            EXPECT_TRUE(*question == step.frame) << "another screen told";
        }
        if (step.linesRun) {
            if (waiting.valid()) {
                ASSERT_EQ(std::future_status::ready, waiting.wait_for(60s)) << "the waiting line stayed";
                EXPECT_TRUE(waiting.get()) << "the line waited to the bound";
            }
            EXPECT_TRUE(firstScreen.waitToRun("Select")) << "a line waited";
        } else {
            if (!waiting.valid())
                waiting = waitingLine();
            EXPECT_EQ(std::future_status::timeout, waiting.wait_for(100ms)) << "a line ran";
        }
    }
    // The watch has ended: the boot picture drawn after Home stops no line.
    ASSERT_TRUE(mirror.send(boot));
    EXPECT_TRUE(firstScreen.waitToRun("Select"));
    EXPECT_FALSE(firstScreen.question().has_value());
}

// The lock-out chooser's pictures, one for each level and its confirmation
// page, as the controller's mirror sent them.
std::vector<Frame> lockOutChooser()
{
    std::vector<Frame> pictures;
    for (const char* name : {"lockout-level-0", "lockout-level-1", "lockout-level-2", "lockout-level-3",
                             "lockout-confirm"})
        pictures.push_back(Platform::test::goldenLcdFrame(name));
    return pictures;
}

TEST(PanelFirstScreen, TheLockOutChooserIsToldByItsPictures)
{
    for (const Frame& picture : lockOutChooser())
        EXPECT_TRUE(PanelFirstScreen::isLockOutChooser(picture));
    Frame nearly = lockOutChooser()[2];
    nearly[700] ^= 0x01;
    EXPECT_FALSE(PanelFirstScreen::isLockOutChooser(nearly)) << "one pixel more";
    EXPECT_FALSE(PanelFirstScreen::isLockOutChooser(resetQuestion("soft-reset-confirm")));
    EXPECT_FALSE(PanelFirstScreen::isLockOutChooser(screen(0x33)));
}

// Key lines run at the chooser, each of its pictures; once a change has left
// it they wait, through the chooser drawn again and a blank LCD, for the
// next screen that takes keys.
TEST(PanelFirstScreen, KeyLinesRunAtTheLockOutChooserAndOnceItIsLeftWaitForTheNextScreen)
{
    const Frame boot = screen(0x11), home = screen(0x33);
    const std::vector<Frame> chooser = lockOutChooser();
    Mirror mirror;
    PanelFirstScreen firstScreen(mirror.port(), 60s);
    ASSERT_TRUE(mirror.viewerCame());
    std::size_t sent = 0;
    const auto show = [&](const Frame& frame) {
        if (!mirror.send(frame))
            return false;
        ++sent;
        return within(60s, [&] { return firstScreen.framesTaken() == sent; });
    };
    ASSERT_TRUE(show(boot));
    EXPECT_FALSE(firstScreen.atChooser());
    for (const Frame& picture : chooser) {
        ASSERT_TRUE(show(picture));
        EXPECT_TRUE(firstScreen.atChooser());
        EXPECT_TRUE(firstScreen.waitToRun("Select")) << "a line waited";
    }
    firstScreen.chooserLeft();
    EXPECT_FALSE(firstScreen.atChooser());
    auto waiting = std::async(std::launch::async, [&firstScreen] { return firstScreen.waitToRun("Recall"); });
    for (const Frame& frame : {chooser[1], screen(0x00), chooser.back()}) {
        ASSERT_TRUE(show(frame));
        EXPECT_FALSE(firstScreen.atChooser());
        EXPECT_EQ(std::future_status::timeout, waiting.wait_for(100ms)) << "a line ran";
    }
    ASSERT_TRUE(show(home));
    ASSERT_EQ(std::future_status::ready, waiting.wait_for(60s));
    EXPECT_TRUE(waiting.get()) << "the line waited to the bound";
}

// The wait of a change at a question for the question's next screen: a
// blank frame or the question drawn again is no other screen.
TEST(PanelFirstScreen, AWaitForAnotherScreenEndsWithAnotherScreenOrAtItsTimeout)
{
    constexpr auto kTimeout = 300ms;
    const Frame release = resetQuestion("factory-reset-release");
    Mirror mirror;
    PanelFirstScreen firstScreen(mirror.port(), 60s);
    ASSERT_TRUE(mirror.viewerCame());
    for (const Frame& frame : {screen(0x11), release, screen(0x00), release})
        ASSERT_TRUE(mirror.send(frame));
    ASSERT_TRUE(within(60s, [&] { return firstScreen.framesTaken() == 4; }));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(firstScreen.waitForAnotherScreen(release, kTimeout));
    EXPECT_GE(std::chrono::steady_clock::now() - start, kTimeout);

    auto waiting = std::async(std::launch::async,
                              [&firstScreen, &release] { return firstScreen.waitForAnotherScreen(release, 60s); });
    EXPECT_EQ(std::future_status::timeout, waiting.wait_for(100ms));
    ASSERT_TRUE(mirror.send(resetQuestion("factory-reset-confirm")));
    ASSERT_EQ(std::future_status::ready, waiting.wait_for(60s));
    EXPECT_TRUE(waiting.get());
    // Already another: at once.
    EXPECT_TRUE(firstScreen.waitForAnotherScreen(release, 0ms));
}

struct LineCase {
    const char* line;
    bool waits;
};

TEST(PanelFirstScreen, KeyLinesAPressIncludedWaitAndOtherLinesDoNot)
{
    // Nothing is drawn: a line that waits returns at the bound, false.
    constexpr auto kBound = 200ms;
    const std::vector<LineCase> cases = {
        {"press Store", true},
        {"Store", true},
        {"hold Store 0.2", true},
        {"release Store", true},
        {"turn 1", true},
        {"-3", true},
        {"amp HighL +1", false},
        {"", false},
        {"bogus", false},
        {"hold Store\x01 0.2", false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        Mirror mirror;
        PanelFirstScreen firstScreen(mirror.port(), kBound);
        ASSERT_TRUE(mirror.viewerCame());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(!c.waits, firstScreen.waitToRun(c.line));
        if (c.waits) {
            EXPECT_GE(std::chrono::steady_clock::now() - start, kBound);
        }
    }
}

TEST(PanelFirstScreen, TheWaitEndsAtItsBoundOnceForEveryLine)
{
    constexpr auto kBound = 300ms;
    Mirror mirror;
    PanelFirstScreen firstScreen(mirror.port(), kBound);
    ASSERT_TRUE(mirror.viewerCame());
    ASSERT_TRUE(mirror.send(screen(0x11))); // the boot picture, and nothing after it
    // Two clients' lines wait together: one of them ends at the bound, the
    // other goes on with it, and no line waits after that.
    auto first = std::async(std::launch::async, [&firstScreen] { return firstScreen.waitToRun("Select"); });
    auto second = std::async(std::launch::async, [&firstScreen] { return firstScreen.waitToRun("turn 1"); });
    ASSERT_EQ(std::future_status::ready, first.wait_for(60s));
    ASSERT_EQ(std::future_status::ready, second.wait_for(60s));
    EXPECT_NE(first.get(), second.get()) << "exactly one line says that the wait ran out";
    EXPECT_TRUE(firstScreen.waitToRun("Back"));
    EXPECT_FALSE(firstScreen.shown());
}

// The panel simulator's own bound: a controller on a loaded machine may take
// far longer than a few seconds to its first screen, and a line that gave up
// before it would act on the boot picture and be lost. A line still waits
// well past a short bound, and goes on once the screen shows.
TEST(PanelFirstScreen, TheUnitsBoundOutlastsASlowStart)
{
    constexpr auto kSlowStart = 15s;
    Mirror mirror;
    PanelFirstScreen firstScreen(mirror.port());
    ASSERT_TRUE(mirror.viewerCame());
    ASSERT_TRUE(mirror.send(screen(0x11)));
    auto line = std::async(std::launch::async, [&firstScreen] { return firstScreen.waitToRun("Select"); });
    EXPECT_EQ(std::future_status::timeout, line.wait_for(kSlowStart)) << "the line gave up early";
    ASSERT_TRUE(mirror.send(screen(0x33)));
    ASSERT_EQ(std::future_status::ready, line.wait_for(60s));
    EXPECT_TRUE(line.get());
}

// The controller opens its mirror a moment after the panel has started, and
// on a loaded machine that moment may be long: the watch tries a mirror that
// refuses again after each pause, never at once, and connects once it opens.
TEST(PanelFirstScreen, ARefusedMirrorIsTriedAgainAfterAPauseUntilItOpens)
{
    constexpr unsigned kRefusals = 10;
    Mirror mirror(Mirror::Start::Refusing);
    ASSERT_NE(0, mirror.port());
    const auto start = std::chrono::steady_clock::now();
    PanelFirstScreen firstScreen(mirror.port(), 60s);
    ASSERT_TRUE(within(60s, [&] { return firstScreen.connectionsTried() >= kRefusals; }));
    const unsigned tried = firstScreen.connectionsTried();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Every try after the first comes after a whole pause.
    const auto pauses = elapsed / PanelFirstScreen::kRetryPause;
    EXPECT_LE(static_cast<std::decay_t<decltype(pauses)>>(tried), pauses + 1)
        << tried << " connections tried in "
        << std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() << " us";
    EXPECT_EQ(0u, firstScreen.framesTaken());

    ASSERT_TRUE(mirror.open());
    ASSERT_TRUE(mirror.viewerCame());
    ASSERT_TRUE(mirror.send(screen(0x11)));
    ASSERT_TRUE(mirror.send(screen(0x33)));
    EXPECT_TRUE(within(60s, [&] { return firstScreen.shown(); }));
}

TEST(PanelFirstScreen, WithoutAMirrorPortNoLineWaits)
{
    PanelFirstScreen firstScreen(0, 60s);
    auto line = std::async(std::launch::async, [&firstScreen] { return firstScreen.waitToRun("Select"); });
    ASSERT_EQ(std::future_status::ready, line.wait_for(30s));
    EXPECT_TRUE(line.get());
}

} // namespace
