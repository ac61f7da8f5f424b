#ifndef CONTROLLER_VIEWCONNECTIONS_H
#define CONTROLLER_VIEWCONNECTIONS_H

#include <memory>

class ICommandProcessor;
class IViewMailBox;
class ViewMailBox;

// The view server's connection factory: a new view mailbox that delivers to
// the supervisor, kept as the newest connection's mailbox, with the view
// outbox re-pointed at it. Mirror lines therefore go to the newest view
// client only; a mailbox stays alive after its connection has gone until the
// next connection replaces it. Runs on the server's accepting thread.
std::shared_ptr<ICommandProcessor> createViewMailbox();
// The same for another receiver of the view's keys.
std::shared_ptr<ICommandProcessor> createViewMailbox(IViewMailBox* listener);

// The newest connection's mailbox (empty before the first connection).
std::shared_ptr<ViewMailBox> getNewestViewMailbox();

#endif
