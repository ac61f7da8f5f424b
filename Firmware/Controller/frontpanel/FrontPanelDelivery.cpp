/*
 * Drains waiting key events and encoder steps into listener calls on the caller's thread; both
 * functions clear the ready flag before they take anything.
 */
#include "frontpanel/FrontPanelDelivery.h"

#include "frontpanel/Encoder.h"
#include "frontpanel/Keyboard.h"

void deliverKeyEvents(Keyboard& keyboard, IFrontPanelDriver::IFrontPanelListener& listener)
{
    keyboard.clearReady();
    // Two passes over the 21 keys: KEY_MUTE_LOW_L's release (15) reaches the listener before
    // KEY_SELECT's press (0).
    for (const bool releases : {true, false}) {
        for (int k = 0; k < kNumberOfKeys; ++k) {
            const KEY_ID key = static_cast<KEY_ID>(k);
            Keyboard::Event event{};
            if (keyboard.takeEvent(key, event, releases))
                listener.FrontPanelOnKeyChange(key, event.state, event.timeStamp);
        }
    }
}

void deliverEncoderEvents(Encoder& encoder, IFrontPanelDriver::IFrontPanelListener& listener)
{
    encoder.clearReady();
    int steps = 0;
    unsigned long deltaTime = 0;
    if (encoder.takeEvent(ENCODER_MAIN, steps, deltaTime))
        listener.FrontPanelOnEncoderChange(ENCODER_MAIN, steps, deltaTime);
}
