#include "dspcmd/DspcmdSocketServer.h"

DspcmdSocketServer::~DspcmdSocketServer() { Stop(); }

std::shared_ptr<ICommandProcessor> DspcmdSocketServer::CreateCommandProcessor(IModuleBrowser* browser)
{
    return std::make_shared<DspcmdProcessor>(browser);
}

std::string DspcmdProcessor::ProcessCommand(std::string const& line)
{
    std::string result;
    Run(line, result);
    return result;
}

void DspcmdProcessor::SetAsyncMessageSender(IAsyncMessageSender* sender)
{
    if (sender == nullptr) {
        SetAsyncOutput(nullptr);
        return;
    }
    SetAsyncOutput([sender](std::string const& text) { sender->SendAsyncMessage(text); });
}
