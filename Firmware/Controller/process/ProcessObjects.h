#ifndef CONTROLLER_PROCESSOBJECTS_H
#define CONTROLLER_PROCESSOBJECTS_H

#include <atomic>
#include <memory>

#include "process/Timer.h"

class IFrontPanelDriver;
class IModelDriver;
class IViewOutbox;
class ViewOutbox;
class MainMode;
class Supervisor;

// The controller's process-wide objects, one of each, created by the
// controller program in its start-up order and reached from anywhere through
// the accessors. Every accessor may be called from any thread: the objects
// are published and read atomically, so a reader sees either nothing or the
// whole object.

// A new shared reference to the front-panel driver; empty before it exists.
std::shared_ptr<IFrontPanelDriver> getFrontPanelDriver();
// A new shared reference to the model driver; empty before it exists.
std::shared_ptr<IModelDriver> getModelDriver();
// The view outbox; null before it exists.
IViewOutbox* getViewOutbox();
// A new shared reference to the home timer; empty before it exists.
std::shared_ptr<Timer> getHomeTimer();
// The supervisor's main mode (also while another mode is current); null
// while no supervisor exists.
MainMode* getMainMode();
// 1 when an output-mute key was held at power-up and the mutes were not
// locked: the main mode then mutes every output.
int getForceMute();
// Ends the power-up lock-out step: the start-up waits for this.
void exitPowerup();

// Set by the power-up key actions, read by the start-up.
extern std::atomic<int> LockOutFound;
extern std::atomic<int> ForceMute;

// Publishing, by the controller program (tests publish fakes, and empty
// references to withdraw them).
void publishFrontPanelDriver(std::shared_ptr<IFrontPanelDriver> driver);
void publishModelDriver(std::shared_ptr<IModelDriver> driver);
// The outbox is owned here; the previous one is handed back, to be destroyed
// once no DisplayUI holds it any more.
std::unique_ptr<ViewOutbox> publishViewOutbox(std::unique_ptr<ViewOutbox> outbox);
ViewOutbox* getViewOutboxObject();
void publishHomeTimer(std::shared_ptr<Timer> timer);
// The supervisor lives in the program's main frame; null withdraws it.
void publishSupervisor(Supervisor* supervisor);
Supervisor* getSupervisor();

#endif
