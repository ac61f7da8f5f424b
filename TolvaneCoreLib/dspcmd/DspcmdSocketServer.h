#ifndef TOLVANE_DSPCMDSOCKETSERVER_H
#define TOLVANE_DSPCMDSOCKETSERVER_H

#include <memory>
#include <string>

#include "dspcmd/Dspcmd.h"
#include "servers/ICommandProcessor.h"
#include "servers/TextSocketServer.h"

class IModuleBrowser;

// The dspcmd console server: the line server with one console per client,
// all on the one module browser.
class DspcmdSocketServer : public TextSocketServer {
public:
    DspcmdSocketServer(ProcessorFactory factory, int32_t listenPort) : TextSocketServer(std::move(factory), listenPort)
    {
        SetThreadName("dspcmd");
    }
    ~DspcmdSocketServer() override;

    // A new console on the browser, for one client.
    static std::shared_ptr<ICommandProcessor> CreateCommandProcessor(IModuleBrowser* moduleBrowser);
};

// One client's console as the line server's command processor.
class DspcmdProcessor : public Dspcmd, public ICommandProcessor {
public:
    explicit DspcmdProcessor(IModuleBrowser* moduleBrowser) : Dspcmd(moduleBrowser) {}
    // Leaves the browser's listeners while the whole processor still exists.
    ~DspcmdProcessor() override { StopListening(); }

    std::string OnStarted() override { return "Started Dspcmd processor\n"; }
    std::string OnStopping() override { return "Stopping Dspcmd processor\n"; }
    std::string ProcessCommand(std::string const& line) override;
    bool isOpen() override { return !IsQuit(); }
    void SetAsyncMessageSender(IAsyncMessageSender* sender) override;
};

#endif
