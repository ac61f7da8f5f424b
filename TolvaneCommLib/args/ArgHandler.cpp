#include "args/ArgHandler.h"

#include <iostream>
#include <utility>

ArgHandler::ArgHandler(std::string handlerLabel, std::string handlerTerseLabel, std::string handlerUsage,
                       std::string handlerDescription)
    : label(std::move(handlerLabel)), terseLabel(std::move(handlerTerseLabel)), usage(std::move(handlerUsage)),
      description(std::move(handlerDescription)), logger(std::cerr)
{
}

void ArgHandler::Error(const std::string& message) { logger.Error(Tolvane::String(message.c_str())); }
