#ifndef TOLVANE_IARGHANDLER_H
#define TOLVANE_IARGHANDLER_H

#include <string>
#include <vector>

// One word of a console command line: the word that selects it, how many
// following words it takes, what it does with them, and its help entry.
class IArgHandler {
public:
    // Ok: go on with the next word; Stop: end the line without an error;
    // Fail (or any other non-zero value): end the line and print the hint.
    enum Code { Ok = 0, Stop = 1, Fail = 4 };

    virtual ~IArgHandler() = default;
    virtual const std::string& GetLabel() const = 0;
    // A second, short word that selects the handler too; may be empty.
    virtual const std::string& GetTerseLabel() const = 0;
    // How the arguments are written on the help page; may be empty.
    virtual const std::string& GetUsage() const = 0;
    virtual const std::string& GetDescription() const = 0;
    virtual Code Handle(const std::vector<std::string>& args) = 0;
    // The following words the handler takes; -1 for all the rest of the line.
    virtual int GetNumRequiredArgs() const = 0;
};

#endif
