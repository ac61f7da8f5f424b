#ifndef TOLVANE_DSPCMD_H
#define TOLVANE_DSPCMD_H

#include <atomic>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>

#include "args/CompoundArgHandler.h"
#include "args/IArgHandler.h"
#include "browser/IModuleBrowser.h"
#include "browser/IModuleBrowserListener.h"
#include "console/Logger.h"
#include "console/OneEntryLog.h"

class TiXmlElement;
class TiXmlNode;

// One dspcmd console: a text console for browsing and driving the DSP by
// hand. Every line names a context (a module, param or meter, by path or id,
// and an element) and runs commands on it; Run answers with one entry, and
// every accepted param change made through the browser comes back as a change
// notice through the asynchronous output.
//
// Every fact comes from the DSP: a request the DSP does not answer is a
// failure entry, never data. Files (presets, echo files) are plain names in
// the console's documents folder on flash.
class Dspcmd : public IModuleBrowserListener {
public:
    using Code = IArgHandler::Code;
    using RC = IModuleBrowser::RC;

    enum ContextKind { kModule = 1, kParam = 2, kMeter = 4 };

    static constexpr int kDefaultTimeoutMs = 1000 * 60 * 60 * 24 * 7;
    // "--timeout" changes the wait of every user of the browser: it is held
    // to this range, so no client can make every exchange fail or hang.
    static constexpr int kMinResponseWaitMs = 100;
    static constexpr int kMaxResponseWaitMs = 60000;
    static constexpr unsigned int kEchoChunk = 120;

    explicit Dspcmd(IModuleBrowser* browser);
    ~Dspcmd() override;
    Dspcmd(const Dspcmd&) = delete;
    Dspcmd& operator=(const Dspcmd&) = delete;

    // Runs one line (its line feed included) and gives its reply.
    int Run(std::string const& line, std::string& result);
    bool IsQuit() const { return quit.load() != 0; }
    // No more change notices: the console leaves the browser's listeners
    // (waiting for a notice in flight). Done at quit and at destruction.
    void StopListening();
    // Where change notices go; empty drops them. Safe against notices that
    // arrive on other threads meanwhile.
    void SetAsyncOutput(std::function<void(std::string const&)> output);

    // The words of the language.
    Code Quit();
    Code SetModulePath(std::string const& path);
    Code SetParamPath(std::string const& path);
    Code SetMeterPath(std::string const& path);
    Code SetModuleID(std::string const& text);
    Code SetParamID(std::string const& text);
    Code SetMeterID(std::string const& text);
    Code SetCoord(int const& r, int const& c);
    Code GetID();
    Code GetPath();
    Code GetModules();
    Code GetParams();
    Code GetMeters();
    Code GetModuleIds();
    Code GetParamIds();
    Code GetMeterIds();
    Code SetValue(float const& value);
    Code GetValue();
    Code GetMachineInfo();
    Code GetTickText(int const& tick);
    Code Echo(int const& word);
    Code EchoFile(std::string const& filename);
    Code SavePreset(std::string const& filename);
    Code LoadPreset(std::string const& filename);
    Code SetTimeout(int const& milliseconds);
    Code GetHumanInfo();
    Code Document();
    Code SetProfile();
    Code SetVerbose();
    Code PutReturnCodeInStdOut();
    Code GetVersion();
    Code GetHelp();
    Code Subscribe();
    Code Unsubscribe();

    void OnParamChanged(IModuleBrowser* browser, IModuleBrowser::ParamID param, Coordinate element, float value,
                        void const* context) override;
    void OnModuleChanged(IModuleBrowser* browser, IModuleBrowser::ModuleID module, IModuleBrowser::ParamID param,
                         Coordinate element, float value, void const* context) override;
    void PrintParamMessage(IModuleBrowser* browser, IModuleBrowser::ParamID param, Coordinate element, float value,
                           void const* context);

protected:
    // The documents.
    Code GetMachineMeterInfo();
    Code GetModuleInfo();
    Code GetParamInfo();
    RC DocumentModule(IModuleBrowser::ModuleID const& module);
    RC GatherModuleData(IModuleBrowser::ModuleID const& module, TiXmlNode* parent);
    void DistributeModuleData(std::string const& path, TiXmlElement* element);
    RC GetValueTextAtCoord(IModuleBrowser::ParamID const& param, Coordinate element, bool withUnits, std::string* text);

private:
    void addHandlers();
    // A failure entry: the DSP did not give what was asked.
    Code unreadable(const char* what);
    // The same through the log, for commands whose answer is the output.
    Code unreadableLogged(const char* what);
    template <class Id> Code listGroupItems(bool byName, const char* emptyText);
    // The host path of a plain file name in the documents folder; false (and
    // a logged error) for any other name.
    bool documentPath(std::string const& filename, std::string* path);

    std::stringstream output;
    CompoundArgHandler handlers;
    OneEntryLog reply;
    Logger logger;
    int verbose = 0;
    // Set by the input thread's "quit", read by the output thread.
    std::atomic<int> quit{0};
    std::mutex asyncLock;
    std::function<void(std::string const&)> asyncOutput;
    int contextKind = kModule;
    IModuleBrowser::ParamID paramId;
    IModuleBrowser::MeterID meterId;
    IModuleBrowser::ModuleID moduleId;
    int row = 0;
    int column = 0;
    int profile = 0;
    IModuleBrowser* browser;
    // Shown by a failed echo: the DSP the console talks to (there is one).
    unsigned int echoTarget = 0;
    // Set by "echofile" for its own line: the echoed bytes are no reply.
    int replySuppressed = 0;
    int timeout = kDefaultTimeoutMs;
};

#endif
