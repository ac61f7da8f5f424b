// Subscriptions, asynchronous reads, acknowledgements and locks of the
// console: the places where "sub", "subt", "unsub", "subs", "asyncget",
// "setr", "lock", "unlock" and "locks" reach the object model.
//
// Not built yet: until the subscription and lock callbacks exist, subscribing,
// asynchronous reads and locking fail with an error reply, and there is
// nothing to list, acknowledge, release or destroy. Replace this file whole
// when the callbacks are added.

#include "console/Console.h"
#include "console/ConsolePathElements.h"
#include "exceptions/Exceptions.h"

namespace OV2 {

namespace {

[[noreturn]] void notAvailable() { throw ConsoleException("Subscriptions and locks are not available"); }

} // namespace

void SvPathElement::startAsyncGet(const PyxString&, const ControlLawStringFormat&) { notAvailable(); }
void SvPathElement::setr(const PyxString&) {}
void SvPathElement::subscribe(const PyxString&, bool, const PyxString&) { notAvailable(); }
void SvPathElement::unsubscribe(const PyxString&) {}
bool SvPathElement::lock(const PyxString&) { notAvailable(); }
void SvPathElement::unlock(const PyxString&) {}

void SvValuePathElement::startAsyncGet(const PyxString&, const ControlLawStringFormat&) { notAvailable(); }
void SvValuePathElement::setr(const PyxString&) {}
void SvValuePathElement::subscribe(const PyxString&, bool, const PyxString&) { notAvailable(); }
void SvValuePathElement::unsubscribe(const PyxString&) {}

void AllSvsPathElement::subscribe(const PyxString&, bool, const PyxString&) { notAvailable(); }
void AllSvsPathElement::unsubscribe(const PyxString&) {}
bool AllSvsPathElement::lock(const PyxString&) { notAvailable(); }
void AllSvsPathElement::unlock(const PyxString&) {}

void AtPathElement::subscribe(const PyxString&, bool, const PyxString&) { notAvailable(); }
void AtPathElement::unsubscribe(const PyxString&) {}

void Console::listSubscriptions(PyxString& reply) { reply += endsubsString; }
void Console::listLocks(PyxString& reply) { reply += endlocksString; }
bool Console::hasLock(const PyxString&) const { return false; }
void Console::deleteCallbacks() {}
void Console::destroyCallback(ObjectCallback*) {}

} // namespace OV2
