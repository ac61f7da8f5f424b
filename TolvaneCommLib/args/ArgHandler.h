#ifndef TOLVANE_ARGHANDLER_H
#define TOLVANE_ARGHANDLER_H

#include <string>

#include "args/IArgHandler.h"
#include "console/Logger.h"

// The base of the simple handlers: their four texts, and a log of their own on
// the process's standard error for argument-count and conversion errors.
class ArgHandler : public IArgHandler {
public:
    ArgHandler(std::string label, std::string terseLabel, std::string usage, std::string description);

    const std::string& GetLabel() const override { return label; }
    const std::string& GetTerseLabel() const override { return terseLabel; }
    const std::string& GetUsage() const override { return usage; }
    const std::string& GetDescription() const override { return description; }

    void Error(const std::string& message);

protected:
    std::string label;
    std::string terseLabel;
    std::string usage;
    std::string description;
    Logger logger;
};

#endif
