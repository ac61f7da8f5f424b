#include "modes/PageKeyHold.h"

#include <chrono>
#include <utility>

#include "modes/MainMode.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"

void PageKeyHold::Begin(bool awaiting, std::function<void()> giveUp)
{
    MainMode* mode = getMainMode();
    if (!awaiting || mode == nullptr)
        return;
    mode->HeldInput().Hold(page, HeldKeys::Clock::now() + std::chrono::milliseconds(Platform::pageKeyHoldMs()),
                           [this, giveUp = std::move(giveUp)] {
                               holding = false;
                               if (giveUp)
                                   giveUp();
                           });
    holding = true;
}

void PageKeyHold::End()
{
    // Only a page that holds reaches for the mode (a page destroyed at the
    // program's end may outlive it).
    if (!holding)
        return;
    holding = false;
    if (MainMode* mode = getMainMode())
        mode->HeldInput().Release(page);
}
