#include "process/ViewConnections.h"

#include <string>
#include <utility>

#include "process/ProcessObjects.h"
#include "supervisor/Supervisor.h"
#include "viewserver/ViewMailBox.h"
#include "viewserver/ViewOutbox.h"

namespace {

std::shared_ptr<ViewMailBox> _viewMailbox;

} // namespace

std::shared_ptr<ICommandProcessor> createViewMailbox() { return createViewMailbox(getSupervisor()); }

std::shared_ptr<ICommandProcessor> createViewMailbox(IViewMailBox* listener)
{
    auto mailbox = std::make_shared<ViewMailBox>(listener);
    std::atomic_store(&_viewMailbox, mailbox);
    if (ViewOutbox* outbox = getViewOutboxObject())
        outbox->setViewOutbox([mailbox](std::string line) { mailbox->Outbox(std::move(line)); });
    return mailbox;
}

std::shared_ptr<ViewMailBox> getNewestViewMailbox() { return std::atomic_load(&_viewMailbox); }
