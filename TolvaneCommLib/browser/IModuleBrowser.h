#ifndef TOLVANE_IMODULEBROWSER_H
#define TOLVANE_IMODULEBROWSER_H

#include <vector>

#include "brisant/BrisantAddress.h"
#include "brisant/Coordinate.h"
#include "strings/TolvaneString.h"

class CProperty;
class IModuleBrowserListener;

// The DSP as a tree of modules with params and meters, all named by Brisant
// addresses. Every operation that talks to the DSP reports a result code and
// gives its value through an out parameter, so a failure always reaches its
// caller as a failure; the out parameter is written only on success, except
// for listings, which give what was gathered before a failure.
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

    using String = Tolvane::String;

    virtual ~IModuleBrowser() = default;
    virtual String const& GetName() const = 0;
    virtual String GetGuid() const = 0;

    // Names of the submodules, params or meters of the module at a path.
    virtual RC GetModules(String const& path, std::vector<String>* names) const = 0;
    virtual RC GetParams(String const& path, std::vector<String>* names) const = 0;
    virtual RC GetMeters(String const& path, std::vector<String>* names) const = 0;
    virtual RC GetModuleAddresses(ModuleID const& module, std::vector<ModuleID>* ids) const = 0;
    virtual RC GetParamAddresses(ModuleID const& module, std::vector<ParamID>* ids) const = 0;
    virtual RC GetMeterAddresses(ModuleID const& module, std::vector<MeterID>* ids) const = 0;

    // Listeners of every param change.
    virtual void AddListener(IModuleBrowserListener* listener) = 0;
    virtual void RemoveListener(IModuleBrowserListener* listener) = 0;

    // Modules. A path is names separated by "/", resolved from the root.
    virtual RC GetModuleID(String const& path, ModuleID* id) const = 0;
    virtual RC GetPath(ModuleID const& id, String* path) = 0;
    virtual RC AddListener(ModuleID const& module, IModuleBrowserListener* listener) = 0;
    virtual RC RemoveListener(ModuleID const& module, IModuleBrowserListener* listener) = 0;
    virtual RC RemoveAllListeners(ModuleID const& module) = 0;
    virtual RC GetName(ModuleID const& id, String* name) const = 0;

    // Params.
    virtual RC GetParamID(String const& path, ParamID* id) = 0;
    virtual RC GetPath(ParamID const& id, String* path) = 0;
    virtual void AddListener(ParamID const& param, IModuleBrowserListener* listener) = 0;
    virtual void RemoveListener(ParamID const& param, IModuleBrowserListener* listener) = 0;
    virtual void RemoveAllListeners(ParamID const& param) = 0;
    virtual RC GetMin(ParamID const& id, float* value) const = 0;
    virtual RC GetMax(ParamID const& id, float* value) const = 0;
    virtual RC GetNumTicks(ParamID const& id, int* ticks) const = 0;
    virtual RC GetDefaultValue(ParamID const& id, float* value) const = 0;
    virtual RC GetType(ParamID const& id, int* type) const = 0;
    virtual RC IsAutomatable(ParamID const& id, bool* automatable) const = 0;
    virtual RC GetDimensions(ParamID const& id, Coordinate* dimensions) const = 0;
    virtual RC GetValue(ParamID const& id, Coordinate element, float* value) const = 0;
    // accepted: whether the DSP took the value (listeners are told only then).
    virtual RC SetValue(ParamID const& id, float value, Coordinate element, bool flag, bool* accepted) = 0;
    virtual RC SetValue(ParamID const& id, float value, Coordinate element, void const* context, bool flag,
                        bool* accepted) = 0;
    virtual RC GetName(ParamID const& id, String* name) const = 0;
    virtual RC GetValueText(ParamID const& id, float value, Coordinate element, String* text) const = 0;
    virtual RC HasTickValueText(ParamID const& id, bool* has) const = 0;
    virtual RC GetTickValueText(ParamID const& id, int tick, String* text) const = 0;
    virtual RC GetUnits(ParamID const& id, String* units) const = 0;
    virtual RC IsActive(ParamID const& id, bool* active) const = 0;

    // Meters.
    virtual RC GetMeterID(String const& path, MeterID* id) = 0;
    virtual RC GetPath(MeterID const& id, String* path) = 0;
    virtual RC GetMin(MeterID const& id, float* value) const = 0;
    virtual RC GetMax(MeterID const& id, float* value) const = 0;
    virtual RC GetNumTicks(MeterID const& id, int* ticks) const = 0;
    virtual RC GetName(MeterID const& id, String* name) const = 0;
    virtual RC GetValueText(MeterID const& id, float value, Coordinate element, String* text) const = 0;
    virtual RC HasTickValueText(MeterID const& id, bool* has) const = 0;
    virtual RC GetTickValueText(MeterID const& id, int tick, String* text) const = 0;
    virtual RC GetType(MeterID const& id, int* type) const = 0;
    virtual RC GetUnits(MeterID const& id, String* units) const = 0;
    virtual RC IsActive(MeterID const& id, bool* active) const = 0;
    virtual RC GetValue(MeterID const& id, Coordinate element, float* value) const = 0;
    virtual RC GetDimensions(MeterID const& id, Coordinate* dimensions) const = 0;

    // Downloading a processing design into a module.
    virtual RC SendPOSpec(ModuleID const& module, String const& className, String const& label) = 0;
    virtual RC SendPOSpecProperty(ModuleID const& module, String const& label, CProperty const& property) = 0;
    virtual RC SendRoute(ModuleID const& module, String const& source, unsigned int sourcePort,
                         String const& destination, unsigned int destinationPort, unsigned int last) = 0;
    virtual RC SendReconfigure(ModuleID const& module) = 0;

    virtual RC PingServer(int const& value, int* echoed) = 0;
    virtual RC TestServerEcho(char const* data, unsigned int count, char* out, unsigned int* echoed) = 0;
    // The longest wait for one response, in milliseconds.
    virtual void SetMaxResponseWaitTime(int milliseconds) = 0;
};

#endif
