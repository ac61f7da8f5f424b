#ifndef TOLVANE_COMPOUNDARGHANDLER_H
#define TOLVANE_COMPOUNDARGHANDLER_H

#include <ostream>
#include <string>
#include <vector>

#include "args/IArgHandler.h"
#include "args/TextGenerators.h"
#include "console/Logger.h"

// The root of a command language: walks the words of a line, hands each word
// and the words it takes to the child it selects, and reports unknown words
// and missing arguments on its own log. It also lays out the help page from
// its children and the topics, paragraphs and examples added between them.
// Owns every handler and help item handed to it.
class CompoundArgHandler : public IArgHandler {
public:
    CompoundArgHandler(std::string label, std::string terseLabel, std::string usage, std::string description,
                       std::ostream& out);
    CompoundArgHandler(const CompoundArgHandler&) = delete;
    CompoundArgHandler& operator=(const CompoundArgHandler&) = delete;
    ~CompoundArgHandler() override;

    // In the order the help page lists them.
    void AddArgHandler(IArgHandler* handler);
    // Also the handler the hint after a failure names (the last one added).
    void AddHelpHandler(IArgHandler* handler);
    // Gets every word no child takes; not on the help page.
    void AddDefaultHandler(IArgHandler* handler);
    void AddHelpTopic(const std::string& title);
    void AddHelpText(const std::string& paragraph);
    void AddHelpExample(const std::string& example);

    // The first child whose label, or else terse label, is the word exactly.
    IArgHandler* GetArgHandler(const std::string& word) const;
    bool CanHandle(const std::string& word) const { return GetArgHandler(word) != nullptr; }

    Code Handle(const std::vector<std::string>& words) override;
    std::string GetHelp() const;

    const std::string& GetLabel() const override { return label; }
    const std::string& GetTerseLabel() const override { return terseLabel; }
    const std::string& GetUsage() const override { return usage; }
    const std::string& GetDescription() const override { return description; }
    // A nested compound handler takes all the rest of the line.
    int GetNumRequiredArgs() const override { return -1; }

private:
    void writeHint();

    std::string label;
    std::string terseLabel;
    std::string usage;
    std::string description;
    std::vector<IArgHandler*> children;
    IArgHandler* helpHandler = nullptr;
    IArgHandler* defaultHandler = nullptr;
    std::vector<ITextGenerator*> helpItems;
    Logger logger;
};

#endif
