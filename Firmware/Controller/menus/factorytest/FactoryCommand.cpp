/*
 * Splits the command at whitespace and runs it: "Plantcheck UnityLow" gives the program
 * "Plantcheck" and one argument, "UnityLow"; quotes do not group words.
 */
#include "menus/factorytest/FactoryCommand.h"

#include <sstream>
#include <vector>

#include "process/ToolCommand.h"

int RunFactoryCommand(const std::string& command)
{
    std::istringstream words(command);
    std::string program;
    words >> program;
    std::vector<std::string> arguments;
    for (std::string word; words >> word;)
        arguments.push_back(word);
    return Platform::runToolCommand(program, arguments);
}
