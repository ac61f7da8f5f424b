#include "modes/PageKeyHold.h"

#include <chrono>
#include <memory>
#include <utility>

#include "mailbox/IModelDriver.h"
#include "modes/MainMode.h"
#include "process/ProcessObjects.h"
#include "settings/HostSettings.h"

bool PageKeyHold::ValueCanCome()
{
    const std::shared_ptr<IModelDriver> driver = getModelDriver();
    return driver && driver->LinkUp();
}

void PageKeyHold::Begin(bool awaiting, std::function<void()> giveUp)
{
    MainMode* mode = getMainMode();
    if (!awaiting || mode == nullptr)
        return;
    if (!ValueCanCome()) {
        // No model to answer: the page goes on without the value at once,
        // and its keys act as on every other page.
        if (giveUp)
            giveUp();
        return;
    }
    mode->HeldInput().Hold(page, HeldKeys::Clock::now() + std::chrono::milliseconds(Platform::pageKeyHoldMs()),
                           &PageKeyHold::ValueCanCome, [this, giveUp = std::move(giveUp)] {
                               holding = false;
                               if (giveUp)
                                   giveUp();
                           });
    holding = true;
    held = true;
}

void PageKeyHold::End()
{
    if (!holding)
        return;
    holding = false;
    if (MainMode* mode = getMainMode())
        mode->HeldInput().Release(page);
}

void PageKeyHold::Leave()
{
    // Only a page that held reaches for the mode (a page destroyed at the
    // program's end may outlive it).
    if (!held)
        return;
    held = false;
    holding = false;
    if (MainMode* mode = getMainMode())
        mode->HeldInput().Leave(page);
}
