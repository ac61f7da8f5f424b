#ifndef TOLVANE_IMODULEBROWSER_H
#define TOLVANE_IMODULEBROWSER_H

#include "brisant/BrisantAddress.h"
#include "strings/TolvaneString.h"

// The DSP as a tree of modules with params and meters, all named by Brisant
// addresses. Every operation that talks to the DSP reports a result code and
// gives its value through an out parameter, so a failure always reaches its
// caller as a failure.
class IModuleBrowser {
public:
    // Result of every DSP exchange.
    enum RC {
        kSuccess = 0,
        kNotResolved = 1,        // a path or name was not resolved
        kNoResponse = 2,         // the wait ran out
        kUnexpectedResponse = 3, // the answer had another type, or did not read as its type
        kFailureResponse = 4,    // the DSP answered with a failure, or the request could not be serialised
    };

    // The ids each hold the DSP's address of a module, param or meter. An
    // empty module address is the DSP's root; an empty param or meter address
    // designates nothing.
    template <int Kind> struct ID {
        CBrisantAddress address;
        ID() = default;
        explicit ID(CBrisantAddress const& a) : address(a) {}
        bool operator==(ID const& other) const { return address == other.address; }
        bool operator!=(ID const& other) const { return address != other.address; }
        bool operator<(ID const& other) const { return address < other.address; }
    };
    using ModuleID = ID<0>;
    using ParamID = ID<1>;
    using MeterID = ID<2>;

    virtual ~IModuleBrowser() = default;
    virtual Tolvane::String const& GetName() const = 0;
    // The longest wait for one response, in milliseconds.
    virtual void SetMaxResponseWaitTime(int milliseconds) = 0;
};

#endif
