#include "dspcmd/Dspcmd.h"

#include <vector>

#include "args/TypedArgHandler.h"
#include "console/Tokenise.h"
#include "dspcmd/DspcmdText.h"

using namespace DspcmdText;

Dspcmd::Dspcmd(IModuleBrowser* moduleBrowser)
    : handlers("dspcmd", "", "[context] [command] [options]",
               "dspcmd is a utility for controlling and testing a DSP using the Tolvane framework.", output),
      logger(output), browser(moduleBrowser)
{
    browser->AddListener(this);
    addHandlers();
}

Dspcmd::~Dspcmd()
{
    StopListening();
    SetAsyncOutput(nullptr);
}

void Dspcmd::StopListening()
{
    if (quit.load() == 0) {
        browser->RemoveListener(this); // the browser tells its listeners under the same lock
        quit.store(1);
    }
}

void Dspcmd::SetAsyncOutput(std::function<void(std::string const&)> target)
{
    std::lock_guard<std::mutex> guard(asyncLock);
    asyncOutput = std::move(target);
}

void Dspcmd::addHandlers()
{
    handlers.AddHelpTopic("Return Value");
    handlers.AddHelpText("dspcmd returns 0 on success and non-zero on failure.");
    handlers.AddHelpText("The return string starts with the return code encoded as a two character hexadecimal "
                         "string. A colon and a space will follow. The payload of the output depends on the command "
                         "executed. The return string will end with the End of Transmission (EOT) character. A "
                         "complete response will look like:");
    handlers.AddHelpExample("rc: <command-specific payload>\\n");
    handlers.AddHelpText("where rc is the two digit hex return code, and \\x04 represents the terminating EOT byte. "
                         "On success, the return code string will be 00. On failure, the return code string will be "
                         "non-zero, and will look like this:");
    handlers.AddHelpExample("fc: <human-readable error message>\\n");
    handlers.AddHelpText("where fc is the two digit failure code.");
    handlers.AddHelpTopic("Context");
    handlers.AddHelpText("The following are used to set the context for the command. If no context is specified, "
                         "the default context is the empty module path, module \"\".");

    using Flag = FlagArgHandler<Dspcmd>;
    using Text = StringArgHandler<Dspcmd>;
    const std::string& (*d)(int) = Description;
    handlers.AddArgHandler(new Flag("quit", "q", d(1), this, &Dspcmd::Quit));
    handlers.AddArgHandler(new Text("module", "", "\"path/to/module\"", d(2), this, &Dspcmd::SetModulePath));
    handlers.AddArgHandler(new Text("param", "", "\"path/to/param\"", d(3), this, &Dspcmd::SetParamPath));
    handlers.AddArgHandler(new Text("meter", "", "\"path/to/meter\"", d(4), this, &Dspcmd::SetMeterPath));
    handlers.AddArgHandler(new Text("moduleid", "mid", "<id>", d(5), this, &Dspcmd::SetModuleID));
    handlers.AddArgHandler(new Text("paramid", "pid", "<id>", d(6), this, &Dspcmd::SetParamID));
    handlers.AddArgHandler(new Text("meterid", "rid", "<id>", d(7), this, &Dspcmd::SetMeterID));
    handlers.AddArgHandler(new TwoIntArgHandler<Dspcmd>("at", "", "<row> <col>", d(8), this, &Dspcmd::SetCoord));

    handlers.AddHelpTopic("Commands");
    handlers.AddArgHandler(new Flag("getid", "id", d(9), this, &Dspcmd::GetID));
    handlers.AddArgHandler(new Flag("getpath", "", d(10), this, &Dspcmd::GetPath));
    handlers.AddArgHandler(new Flag("modules", "", d(11), this, &Dspcmd::GetModules));
    handlers.AddArgHandler(new Flag("params", "", d(12), this, &Dspcmd::GetParams));
    handlers.AddArgHandler(new Flag("meters", "", d(13), this, &Dspcmd::GetMeters));
    handlers.AddArgHandler(new Flag("moduleids", "", d(14), this, &Dspcmd::GetModuleIds));
    handlers.AddArgHandler(new Flag("paramids", "", d(15), this, &Dspcmd::GetParamIds));
    handlers.AddArgHandler(new Flag("meterids", "", d(16), this, &Dspcmd::GetMeterIds));
    handlers.AddArgHandler(new FloatArgHandler<Dspcmd>("set", "", "<requestedValue>", d(17), this, &Dspcmd::SetValue));
    handlers.AddArgHandler(new Flag("get", "", d(18), this, &Dspcmd::GetValue));
    handlers.AddArgHandler(new Flag("info", "", d(19), this, &Dspcmd::GetMachineInfo));
    handlers.AddArgHandler(
        new IntArgHandler<Dspcmd>("ticktext", "", "<tickNumber>", d(20), this, &Dspcmd::GetTickText));
    handlers.AddArgHandler(new IntArgHandler<Dspcmd>("echo", "", "<32-bit-word>", d(21), this, &Dspcmd::Echo));
    handlers.AddArgHandler(new Text("echofile", "", "<filename>", d(22), this, &Dspcmd::EchoFile));
    handlers.AddArgHandler(new Text("savepreset", "save", "<filename>", d(23), this, &Dspcmd::SavePreset));
    handlers.AddArgHandler(new Text("loadpreset", "load", "<filename>", d(24), this, &Dspcmd::LoadPreset));

    handlers.AddHelpTopic("Options");
    handlers.AddArgHandler(
        new IntArgHandler<Dspcmd>("--timeout", "-t", "<milliseconds>", d(25), this, &Dspcmd::SetTimeout));
    handlers.AddArgHandler(new Flag("--info", "ls", d(26), this, &Dspcmd::GetHumanInfo));
    handlers.AddArgHandler(new Flag("--document", "-doc", d(27), this, &Dspcmd::Document));
    handlers.AddArgHandler(new Flag("--profile", "-pro", d(28), this, &Dspcmd::SetProfile));
    handlers.AddHelpHandler(new Flag("--verbose", "-v", d(29), this, &Dspcmd::SetVerbose));
    handlers.AddHelpHandler(new Flag("--returncode", "-rc", d(30), this, &Dspcmd::PutReturnCodeInStdOut));
    handlers.AddArgHandler(new Flag("--version", "", d(31), this, &Dspcmd::GetVersion));
    handlers.AddHelpHandler(new Flag("--help", "-h", d(32), this, &Dspcmd::GetHelp));
}

int Dspcmd::Run(std::string const& line, std::string& result)
{
    reply.Reset();
    output.str(std::string());
    output.clear();
    contextKind = kModule;
    row = 0;
    column = 0;
    moduleId = IModuleBrowser::ModuleID();
    timeout = kDefaultTimeoutMs;
    // replySuppressed is sticky: once echofile has set it, no later line of
    // this console gets a reply.

    std::vector<std::string> words;
    tokenise(line, words);
    const int code = handlers.Handle(words);
    if (!verbose && !reply.HasEntry()) {
        reply.Error(text(output.str()));
    }
    if (!replySuppressed) {
        result = reply.Text();
    }
    return code;
}

// --- context --------------------------------------------------------------

Dspcmd::Code Dspcmd::Quit()
{
    StopListening();
    return IArgHandler::Ok;
}

namespace {

template <class Id, class Resolve>
IArgHandler::Code setPath(OneEntryLog& reply, const char* kind, std::string const& path, Id* id, Resolve resolve,
                          int* contextKind, int newKind)
{
    Id found;
    if (resolve(text(path), &found) != IModuleBrowser::kSuccess) {
        reply.Error(text("unable to get id for " + std::string(kind) + " \"" + path + "\""));
        return IArgHandler::Fail;
    }
    *id = found;
    *contextKind = newKind;
    return IArgHandler::Ok;
}

} // namespace

Dspcmd::Code Dspcmd::SetModulePath(std::string const& path)
{
    return setPath(
        reply, "module", path, &moduleId,
        [this](Tolvane::String const& p, IModuleBrowser::ModuleID* id) { return browser->GetModuleID(p, id); },
        &contextKind, kModule);
}

Dspcmd::Code Dspcmd::SetParamPath(std::string const& path)
{
    return setPath(
        reply, "param", path, &paramId,
        [this](Tolvane::String const& p, IModuleBrowser::ParamID* id) { return browser->GetParamID(p, id); },
        &contextKind, kParam);
}

Dspcmd::Code Dspcmd::SetMeterPath(std::string const& path)
{
    return setPath(
        reply, "meter", path, &meterId,
        [this](Tolvane::String const& p, IModuleBrowser::MeterID* id) { return browser->GetMeterID(p, id); },
        &contextKind, kMeter);
}

Dspcmd::Code Dspcmd::SetModuleID(std::string const& id)
{
    moduleId = IModuleBrowser::ModuleID(CBrisantAddress(text(id)));
    contextKind = kModule;
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::SetParamID(std::string const& id)
{
    paramId = IModuleBrowser::ParamID(CBrisantAddress(text(id)));
    contextKind = kParam;
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::SetMeterID(std::string const& id)
{
    meterId = IModuleBrowser::MeterID(CBrisantAddress(text(id)));
    contextKind = kMeter;
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::SetCoord(int const& r, int const& c)
{
    row = r;
    column = c;
    return IArgHandler::Ok;
}

// --- commands -------------------------------------------------------------

Dspcmd::Code Dspcmd::unreadable(const char* what)
{
    reply.Error(text(std::string("unable to read ") + what + " from the DSP"));
    return IArgHandler::Fail;
}

Dspcmd::Code Dspcmd::unreadableLogged(const char* what)
{
    logger.Error(text(std::string("unable to read ") + what + " from the DSP"));
    return IArgHandler::Fail;
}

Dspcmd::Code Dspcmd::GetID()
{
    const CBrisantAddress& address = contextKind == kParam   ? paramId.address
                                     : contextKind == kMeter ? meterId.address
                                                             : moduleId.address;
    reply.Write(address.GetString());
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::GetPath()
{
    Tolvane::String path;
    RC rc = IModuleBrowser::kSuccess;
    if (contextKind == kParam) {
        rc = browser->GetPath(paramId, &path);
    } else if (contextKind == kMeter) {
        rc = browser->GetPath(meterId, &path);
    } else {
        rc = browser->GetPath(moduleId, &path);
    }
    if (rc != IModuleBrowser::kSuccess) {
        return unreadable("the path");
    }
    reply.Write(text(quoted(path)));
    return IArgHandler::Ok;
}

// A listing of the context module's submodules, params or meters: each item
// by name (quoted) or by id, joined by spaces; empty gives emptyText.
template <class Id> Dspcmd::Code Dspcmd::listGroupItems(bool byName, const char* emptyText)
{
    if (contextKind != kModule) {
        logger.Error("this command requires a module context.");
        return IArgHandler::Fail;
    }
    std::vector<Id> ids;
    if (listGroup(browser, moduleId, &ids) != IModuleBrowser::kSuccess) {
        return unreadable("the list");
    }
    std::string payload;
    for (Id const& id : ids) {
        Tolvane::String name;
        if (byName && browser->GetName(id, &name) != IModuleBrowser::kSuccess) {
            return unreadable("a name");
        }
        payload += (payload.empty() ? "" : " ") + (byName ? quoted(name) : id.address.GetString().c_str());
    }
    reply.Write(text(ids.empty() ? emptyText : payload));
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::GetModules() { return listGroupItems<IModuleBrowser::ModuleID>(true, "none"); }
Dspcmd::Code Dspcmd::GetParams() { return listGroupItems<IModuleBrowser::ParamID>(true, ""); }
Dspcmd::Code Dspcmd::GetMeters() { return listGroupItems<IModuleBrowser::MeterID>(true, "none"); }
Dspcmd::Code Dspcmd::GetModuleIds() { return listGroupItems<IModuleBrowser::ModuleID>(false, "none"); }
Dspcmd::Code Dspcmd::GetParamIds() { return listGroupItems<IModuleBrowser::ParamID>(false, "none"); }
Dspcmd::Code Dspcmd::GetMeterIds() { return listGroupItems<IModuleBrowser::MeterID>(false, "none"); }

Dspcmd::Code Dspcmd::SetValue(float const& value)
{
    bool accepted = false;
    const RC rc = browser->SetValue(paramId, value, Coordinate(row, column), this, false, &accepted);
    if (rc != IModuleBrowser::kSuccess || !accepted) {
        reply.Error("param set failed");
        return IArgHandler::Fail;
    }
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::GetValue()
{
    if (contextKind == kModule) {
        reply.Error("can't get the value of a module");
        return IArgHandler::Fail;
    }
    float value = 0;
    const RC rc = contextKind == kParam ? browser->GetValue(paramId, Coordinate(row, column), &value)
                                        : browser->GetValue(meterId, Coordinate(row, column), &value);
    if (rc != IModuleBrowser::kSuccess) {
        return unreadable("the value");
    }
    reply.Write(text(defaultFloat(value)));
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::GetTickText(int const& tick)
{
    if (contextKind == kModule) {
        logger.Warning("can't get tick text on a module.");
        return IArgHandler::Fail;
    }
    Tolvane::String tickText;
    const RC rc = contextKind == kParam ? browser->GetTickValueText(paramId, tick, &tickText)
                                        : browser->GetTickValueText(meterId, tick, &tickText);
    if (rc != IModuleBrowser::kSuccess) {
        return unreadable("the tick text");
    }
    reply.Write(tickText);
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::Echo(int const& word)
{
    output << "sending " << word << " to DSP " << echoTarget << "... ";
    int echoed = 0;
    const RC rc = browser->PingServer(word, &echoed);
    output << "it responded with " << echoed << "\n";
    if (rc != IModuleBrowser::kSuccess || echoed != word) { // an unanswered 0 is no echo of 0
        logger.Error("echo failed");
        return IArgHandler::Fail;
    }
    logger.Write("echo was succesful");
    reply.Write(text(std::to_string(echoed)));
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::SetTimeout(int const& milliseconds)
{
    timeout = milliseconds < kMinResponseWaitMs   ? kMinResponseWaitMs
              : milliseconds > kMaxResponseWaitMs ? kMaxResponseWaitMs
                                                  : milliseconds;
    if (timeout != milliseconds) {
        logger.Warning(text("the response wait is held to " + std::to_string(timeout) + " ms"));
    }
    if (browser != nullptr) {
        browser->SetMaxResponseWaitTime(timeout);
    }
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::SetProfile()
{
    profile = 1;
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::SetVerbose()
{
    logger.SetVerbose(true);
    verbose = 1;
    reply.SetVerbose(true);
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::PutReturnCodeInStdOut()
{
    reply.SetReturnCode(true);
    return IArgHandler::Ok;
}

Dspcmd::Code Dspcmd::GetVersion()
{
    logger.SetVerbose(true);
    logger.Write(text(handlers.GetLabel() + " 2011JUN20 edition"));
    logger.Write("Release Build");
    return IArgHandler::Stop;
}

Dspcmd::Code Dspcmd::GetHelp()
{
    output << handlers.GetHelp();
    return IArgHandler::Stop;
}

Dspcmd::Code Dspcmd::Subscribe()
{
    reply.Error("command not implemented yet");
    return IArgHandler::Fail;
}

Dspcmd::Code Dspcmd::Unsubscribe()
{
    reply.Error("command not implemented yet");
    return IArgHandler::Fail;
}

// --- change notices -------------------------------------------------------

void Dspcmd::OnParamChanged(IModuleBrowser* from, IModuleBrowser::ParamID param, Coordinate element, float value,
                            void const* context)
{
    PrintParamMessage(from, param, element, value, context);
}

void Dspcmd::OnModuleChanged(IModuleBrowser* from, IModuleBrowser::ModuleID, IModuleBrowser::ParamID param,
                             Coordinate element, float value, void const* context)
{
    PrintParamMessage(from, param, element, value, context);
}

// A notice is made only of what the DSP answered: one that cannot be read
// whole is not sent.
void Dspcmd::PrintParamMessage(IModuleBrowser* from, IModuleBrowser::ParamID param, Coordinate element, float value,
                               void const*)
{
    Tolvane::String path;
    float current = 0;
    Tolvane::String valueText;
    if (from->GetPath(param, &path) != IModuleBrowser::kSuccess ||
        from->GetValue(param, element, &current) != IModuleBrowser::kSuccess ||
        from->GetValueText(param, value, element, &valueText) != IModuleBrowser::kSuccess) {
        return;
    }
    const std::string notice = "param \"" + std::string(path.c_str()) + "\" @ [" + std::to_string(element.row) + "," +
                               std::to_string(element.column) + "] = " + defaultFloat(current) + " ( " +
                               valueText.c_str() + " )\n";
    std::lock_guard<std::mutex> guard(asyncLock);
    if (asyncOutput) {
        asyncOutput(notice);
    }
}
