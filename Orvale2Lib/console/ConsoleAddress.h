#ifndef OV2_CONSOLEADDRESS_H
#define OV2_CONSOLEADDRESS_H

#include "addresses/GlobalAddress.h"

namespace OV2 {

class Console;

// A console as a requester: its login session and the console it stands for.
// Every request a console makes carries it, so the objects check the logged-in
// user's rights.
class ConsoleAddress : public GlobalAddress {
public:
    static constexpr int PROTOCOL = 1;

    ConsoleAddress(uint16_t session, Console* owner) : GlobalAddress(session), console(owner) {}

    int getProtocol() const override { return PROTOCOL; }
    // Same kind and same console; the session does not matter.
    bool equals(const GlobalAddress& other) const override;

    Console* getConsole() const { return console; }

    Console* console;
};

} // namespace OV2

#endif
