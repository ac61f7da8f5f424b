#include "sim/panel/PanelLinePacing.h"

#include <sstream>
#include <utility>

#include "sim/panel/PanelCommandLine.h"
#include "sim/panel/PanelFirstScreen.h"
#include "sim/panel/SimulatedPanel.h"

namespace Platform {
namespace {

// How long a change waits for the controller's reads: without a controller
// the lines go on after a while; once one has talked on the line, only a
// controller gone silent makes a line wait that long (a loaded machine may
// keep a live one from its reads for seconds).
constexpr std::chrono::seconds kReadWaitAlone(2);
constexpr std::chrono::seconds kReadWait(120);

// The first word of a line and the key it names (-1 for none), its short
// forms read as their long ones.
std::pair<std::string, int> wordsOfLine(const std::string& line)
{
    std::istringstream words(longPanelLine(line));
    std::string verb;
    std::string key;
    words >> verb >> key;
    return {verb, verb == "press" || verb == "release" || verb == "hold" ? panelKeyIdByName(key) : -1};
}

// Whether a change of the key image leaves the lock-out chooser: it takes
// the encoder and SELECT, and RTA's press only (the release of the RTA held
// at power-up does nothing there); every other change of a key leaves it.
bool leavesChooser(uint32_t before, uint32_t after)
{
    const int select = panelKeyIdByName("Select");
    const int rta = panelKeyIdByName("RTA");
    for (const PanelKey& key : panelKeys()) {
        const uint32_t bit = 1u << key.bit;
        if ((before & bit) == (after & bit) || key.id == select)
            continue;
        if (key.id != rta || (after & bit) != 0)
            return true;
    }
    return false;
}

} // namespace

PanelLinePacing::PanelLinePacing(SimulatedPanel& panel, std::chrono::milliseconds ledWait,
                                 PanelFirstScreen* screens, std::chrono::milliseconds questionWait)
    : m_panel(panel), m_ledWait(ledWait), m_screens(screens), m_questionWait(questionWait)
{
}

std::chrono::milliseconds PanelLinePacing::readWait() const
{
    return m_panel.controllerHeard() ? kReadWait : kReadWaitAlone;
}

// The controller asks for the next key image only once it has handed on
// what it took before (the key events and the encoder's steps): its read
// after a fresh announcement proves that the change has gone on.
void PanelLinePacing::settle() { m_panel.waitForKeysTaken(readWait()); }

void PanelLinePacing::waitForMuteLed(int key)
{
    std::optional<MutePress>& before = m_mutePresses[static_cast<std::size_t>(key)];
    if (!before)
        return;
    const auto left = before->until - std::chrono::steady_clock::now();
    if (left > std::chrono::steady_clock::duration::zero()) {
        const bool lit = before->lit;
        m_panel.waitForLedImage(
            [key, lit](const std::array<uint8_t, 12>& leds) { return panelKeyLedLit(leds, key) != lit; },
            std::chrono::duration_cast<std::chrono::milliseconds>(left) + std::chrono::milliseconds(1));
    }
    before.reset();
}

bool PanelLinePacing::run(const std::string& line, std::string& error)
{
    const auto [verb, key] = wordsOfLine(line);
    // A hold's release is part of its line: nothing overtakes it.
    if (m_panel.waitForTimedReleases(std::chrono::hours(1) + readWait()))
        settle();
    const uint32_t bit = key >= 0 ? 1u << panelKeyBit(key) : 0;
    const bool mutePress = (verb == "press" || verb == "hold") && panelKeyTogglesItsLed(key) &&
                           (m_panel.keyImage() & bit) == 0;
    if (mutePress)
        waitForMuteLed(key);
    const uint32_t image = m_panel.keyImage();
    const bool lit = panelKeyLedLit(m_panel.ledImage(), key);
    // The question the change may answer, as it showed before the change;
    // a hold's release waits for its answer too.
    const std::optional<PanelFirstScreen::Frame> question = m_screens ? m_screens->question() : std::nullopt;
    if (question)
        m_panel.holdTimedReleases(true);
    const bool atChooser = m_screens && m_screens->atChooser();
    const bool ran = runPanelLine(m_panel, line, error);
    const bool changed = ran && m_panel.keyImage() != image;
    if (changed)
        settle();
    if (changed && atChooser && leavesChooser(image, m_panel.keyImage()))
        m_screens->chooserLeft();
    if (changed && question)
        m_screens->waitForAnotherScreen(*question, m_questionWait);
    if (question)
        m_panel.holdTimedReleases(false);
    if (!ran)
        return false;
    if (changed) {
        if (mutePress && m_panel.controllerHeard())
            m_mutePresses[static_cast<std::size_t>(key)] = MutePress{lit, std::chrono::steady_clock::now() + m_ledWait};
    } else if (verb == "turn" && m_panel.waitForStepsRead(readWait())) {
        // The steps reach the controller by another way than the keys: once
        // it has been answered them, its next read of the keys shows that it
        // has handed them on, so that neither a key line nor the next turn
        // overtakes them or joins them.
        settle();
    }
    return true;
}

} // namespace Platform
