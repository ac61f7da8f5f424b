#include "process/ProcessObjects.h"

#include <mutex>

#include "frontpanel/IFrontPanelDriver.h"
#include "mailbox/IModelDriver.h"
#include "supervisor/Supervisor.h"
#include "viewserver/ViewOutbox.h"

std::atomic<int> LockOutFound{0};
std::atomic<int> ForceMute{0};

namespace {

std::shared_ptr<IFrontPanelDriver> _frontPanelMailBox;
std::shared_ptr<IModelDriver> _modelMailbox;
std::shared_ptr<Timer> _goHomeTimer;
std::atomic<ViewOutbox*> viewOutboxPointer{nullptr};
std::atomic<Supervisor*> mySupervisor{nullptr};

// The owner of the outbox; the accessor reads the atomic pointer.
std::mutex& outboxOwnerMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::unique_ptr<ViewOutbox>& _viewOutbox()
{
    static std::unique_ptr<ViewOutbox> owner;
    return owner;
}

} // namespace

std::shared_ptr<IFrontPanelDriver> getFrontPanelDriver() { return std::atomic_load(&_frontPanelMailBox); }
std::shared_ptr<IModelDriver> getModelDriver() { return std::atomic_load(&_modelMailbox); }
IViewOutbox* getViewOutbox() { return viewOutboxPointer.load(); }
ViewOutbox* getViewOutboxObject() { return viewOutboxPointer.load(); }
std::shared_ptr<Timer> getHomeTimer() { return std::atomic_load(&_goHomeTimer); }

MainMode* getMainMode()
{
    Supervisor* supervisor = mySupervisor.load();
    return supervisor != nullptr ? &supervisor->getMainModeInstance() : nullptr;
}

int getForceMute() { return ForceMute.load(); }
void exitPowerup() { LockOutFound.store(0); }

void publishFrontPanelDriver(std::shared_ptr<IFrontPanelDriver> driver)
{
    std::atomic_store(&_frontPanelMailBox, std::move(driver));
}

void publishModelDriver(std::shared_ptr<IModelDriver> driver) { std::atomic_store(&_modelMailbox, std::move(driver)); }

std::unique_ptr<ViewOutbox> publishViewOutbox(std::unique_ptr<ViewOutbox> outbox)
{
    std::lock_guard<std::mutex> guard(outboxOwnerMutex());
    viewOutboxPointer.store(outbox.get());
    _viewOutbox().swap(outbox);
    return outbox;
}

void publishHomeTimer(std::shared_ptr<Timer> timer) { std::atomic_store(&_goHomeTimer, std::move(timer)); }
void publishSupervisor(Supervisor* supervisor) { mySupervisor.store(supervisor); }
Supervisor* getSupervisor() { return mySupervisor.load(); }
