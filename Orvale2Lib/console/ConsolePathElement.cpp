#include "console/ConsolePathElement.h"

#include "console/Console.h"
#include "exceptions/Exceptions.h"
#include "objects/PyxInterface.h"

namespace OV2 {

void ConsolePathElement::init(ConsolePathElement* parentElement, Console* owner, uint32_t device)
{
    parent = parentElement;
    console = owner;
    deviceId = device;
}

void ConsolePathElement::getValue(const PyxString&, bool, PyxString&, const PyxString&) {}

bool ConsolePathElement::setValue(const PyxString&) { return false; }

void ConsolePathElement::setr(const PyxString&) {}

bool ConsolePathElement::bumpValue(const PyxString&) { return false; }

void ConsolePathElement::subscribe(const PyxString&, bool, const PyxString&) {}

void ConsolePathElement::unsubscribe(const PyxString&) {}

bool ConsolePathElement::lock(const PyxString&) { return false; }

void ConsolePathElement::unlock(const PyxString&) {}

void ConsolePathElement::getChild(const ConsoleString&, ConsolePath&) { throw ConsoleException("Child not found"); }

void ConsolePathElement::listChildren(std::vector<PyxString>& names, std::vector<PyxString>& values)
{
    if (parent != nullptr) {
        names.push_back(Console::BackUpString);
        values.emplace_back();
    }
}

PyxInterface& ConsolePathElement::getInterface() const { return *console->getInterface(deviceId); }

const GlobalAddress& ConsolePathElement::requester() const { return console->getAddress(); }

bool ConsolePathElement::namesByNumber() const { return console->getNamingMode() == Console::NAMING_NUMBERS; }

bool ConsolePathElement::valueReadable(const LocalSVAddress& sv) const
{
    return getInterface().canReadSVValue(sv, requester());
}

void ConsolePathElement::requireReadableValue(const LocalSVAddress& sv) const
{
    if (!valueReadable(sv))
        throw SecurityException("user cannot read sv");
}

} // namespace OV2
