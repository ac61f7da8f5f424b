#ifndef CONTROLLER_TESTS_MIRRORVIEWER_H
#define CONTROLLER_TESTS_MIRRORVIEWER_H

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fonts/sFont.h"
#include "tests/support/LcdFrame.h"
#include "tests/support/LcdTextReader.h"

namespace ControllerTest {

// A viewer on the controller's LCD mirror port: the frames the program
// sends, read whole, and a bounded wait for the first that satisfies a
// predicate. A still screen sends no frames; screens that redraw every cycle
// send many, so a test waits for what it wants to see, never for a number of
// frames.
class MirrorViewer {
public:
    using Predicate = std::function<bool(const LcdTextReader&)>;

    // The mirror's port as the program under test made it known (0 while
    // it has not: the program printed none yet).
    using PortSource = std::function<int()>;

    // quiet: how long next() waits through the mirror's silence.
    explicit MirrorViewer(PortSource port, std::chrono::milliseconds quiet = std::chrono::seconds(5))
        : mirrorPort(std::move(port)), quietSpell(quiet)
    {
    }
    ~MirrorViewer();
    MirrorViewer(const MirrorViewer&) = delete;
    MirrorViewer& operator=(const MirrorViewer&) = delete;

    // Connects once the port is known, trying again while the program
    // starts (bounded).
    bool open(std::chrono::seconds limit = std::chrono::seconds(120));
    // Ends the connection (a frame's bytes not yet read are dropped).
    void close();
    // The next frame; none when the mirror stays silent for the quiet spell
    // or the connection ends. The bytes of a frame cut short by the silence
    // are kept for the next call, so the frames after it stay whole.
    std::optional<LcdFrame> next();
    // Frames until one satisfies the predicate; a quiet spell is waited
    // through until the limit; none at once when the connection has ended.
    std::optional<LcdFrame> frameWhere(const Predicate& ok, std::chrono::seconds limit = std::chrono::seconds(60));
    // Whether the mirror's connection has ended (never opened: false).
    bool ended() const { return !endReason.empty(); }
    // What a failed wait reports of the viewer: its connection (open, or how
    // it ended), the frames read and the age of the last one, a frame's
    // bytes still incomplete, and the last frame's texts.
    std::string describe() const;
    // The frames drawn so far, read without waiting for more, until none
    // came for the quiet spell (a screen that redraws all the time: until
    // the limit); the last of them then stands in lastFrame.
    void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(400),
                std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
    // Every text in the font.
    static Predicate showing(const std::vector<std::string>& texts, sFont const& font);
    // The texts of the last frame read, row by row in each font, for a
    // failure's message.
    std::string lastTexts() const;
    // The last frame read (blank before the first).
    const LcdFrame& lastFrame() const { return last; }

private:
    PortSource mirrorPort;
    std::chrono::milliseconds quietSpell;
    int socket = -1;
    LcdFrame last{std::array<unsigned char, LcdFrame::kBytes>{}};
    // The bytes of the frame being read, and how many of them came.
    std::array<unsigned char, LcdFrame::kBytes> partial{};
    std::size_t have = 0;
    // Frames read since the connection opened, and when the last came.
    std::size_t frames = 0;
    // Silences that came in the middle of a frame.
    std::size_t cutShort = 0;
    std::chrono::steady_clock::time_point lastAt{};
    std::chrono::steady_clock::time_point openedAt{};
    // Empty while the connection is open; else how it ended.
    std::string endReason;
};

} // namespace ControllerTest

#endif
