#ifndef CONTROLLER_VIEWOUTBOX_H
#define CONTROLLER_VIEWOUTBOX_H

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "viewserver/IViewOutbox.h"

// Turns LED, dual-LED and meter changes into the view's mirror lines and
// hands them to one sink: the newest view connection. The sink is replaced
// and called under the outbox's mutex (a leaf lock, taken after a
// DisplayUI's and before a mailbox's), so no line goes to a half-replaced
// sink and none reaches the old sink once setViewOutbox has returned.
class ViewOutbox : public IViewOutbox {
public:
    using Sink = std::function<void(std::string)>;

    ViewOutbox() = default;
    virtual ~ViewOutbox() = default;
    ViewOutbox(const ViewOutbox&) = delete;
    ViewOutbox& operator=(const ViewOutbox&) = delete;

    void setLED(LED_ID led, LED_STATE state) override;
    void blankAllLED() override;
    void setDualLED(DLED_ID led, DLED_STATE state) override;
    void blankAllDualLED() override;
    // A meter's state is sent only when it differs from the last one sent
    // for that meter (0 at start); meters outside 0 to 7 are ignored.
    void setMeterLED(METER_ID meter, METER_STATE state) override;

    void setViewOutbox(Sink sink);

    static std::shared_ptr<std::string> buildLEDString(LED_ID led, LED_STATE state);
    static std::shared_ptr<std::string> buildDualLEDString(DLED_ID led, DLED_STATE state);
    static std::shared_ptr<std::string> buildMeterString(METER_ID meter, METER_STATE state);
    static std::shared_ptr<std::string> buildBlankAllLEDString();
    static std::shared_ptr<std::string> buildBlankAllDualLEDString();

private:
    std::mutex m_mutex;
    Sink m_sink;
    std::array<METER_STATE, kNumberOfMeters> m_lastMeterStates{};
};

#endif
