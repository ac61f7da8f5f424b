#include "dspcmd/DspcmdText.h"

#include <locale>
#include <sstream>

namespace DspcmdText {

const std::string& Description(int n)
{
    static const std::string descriptions[] = {
        "",
        "QuitCloses the console",
        "Specify the module path for this operation.",
        "Specify the parameter path for this operation.",
        "Specify the meter path for this operation.",
        "Specify the module ID for this operation",
        "Specify the param ID for this operation",
        "Specify the meter ID for this operation",
        "Specify the coordinate for this operation. Defaults to 0 0.",
        "Get the ID for the context. On success, the return string format will be:\n\n\t00: <id>\\n",
        "Get the path for the context. On success, the return string format will be:\n\n\t00: \"path\"\\n",
        "Get the names of the submodules of the specified module. On success, the return string format will "
        "be:\n\n\t00: \"modulename\" \"modulename\" ... \"modulename\"\\n",
        "Get the names of the params of the specified module. On success, the return string format will be:\n\n\t00: "
        "\"paramname\" \"paramname\" ... \"paramname\"\\n",
        "Get the names of the meters of the specified module. On success, the return string format will be:\n\n\t00: "
        "\"metername\" \"metername\" ... \"metername\"\\n",
        "Get the IDs of the submodules of the specified module. On success, the return string format will be:\n\n\t00: "
        "<moduleid> <moduleid> <moduleid>\\n",
        "Get the IDs of the params of the specified module. On success, the return string format will be:\n\n\t00: "
        "<paramid> <paramid> <paramid>\\n",
        "Get the IDs of the meters of the specified module. On success, the return string format will be:\n\n\t00: "
        "<meterid> <meterid> <meterid>\\n",
        "Set a param value. Must specify param id. On success, the return string format will be:\n\n\t00: "
        "newValue(float)\\n\n\nwhere newValue is not necessarily the same as requestedValue.",
        "Get a param or meter value. Must specify param or meter id. On success, the return string format will "
        "be:\n\n\t00: currentValue(float)\\n",
        "Get info about a param or meter. Must specify param or meter id. On success, the return string format will "
        "be:\n\n\t00: \"name\" min(float) max(float) \"units\"\n\t    numTicks(int) hasTickText(0|1)\n\t    "
        "numRows(int) numColumns(int)\\n\n\nwhere numTicks=0 means the parameter or meter is continuous on the range "
        "[min,max], hasTickText=0 means it does not have tick text, and hasTickText=1 means it does have tick text.",
        "Get the tick text for a param or meter tick. Must specify param or meter id. On success, the return string "
        "format will be:\n\n\t00: \"ticktext\"\\n",
        "Sends a 32-bit word to the DSP and requests that the DSP send back the same number. The response will "
        "contain the number sent back by the DSP. On success, the return string format will be:\n\n\t00: "
        "response(int)\\n",
        "Sends the contents of a file to the DSP and requests that the DSP send back the same data. The response "
        "will contain the data sent back by the DSP. On success, the return string format will be:\n\n\t00: "
        "data(int)\\n",
        "Save a preset file (i.e. the param state) for the module (and sub-modules) to \"filename\".",
        "Load a preset file (i.e. the param state) for the module (and sub-modules) from \"filename\". Warnings will "
        "be issued for any modules or params specified in the preset file that do not exist in the live target "
        "module.",
        "Specifiy the maximum time (in milliseconds) that dspcmd will wait for a response. Defaults to "
        "1000*60*60*24*7.",
        "Get info about the specified path.",
        "Get documentation about the specified module.",
        "Profile the communication time by printing out total messages sent to server and total time sending "
        "requests and receiveing responses.",
        "Set output to verbose mode.",
        "Tell dspcmd to put the return code in stdout.",
        "Get the version number.",
        "Get help on options and arguments.",
    };
    static const std::string none;
    return n >= 1 && n <= 32 ? descriptions[n] : none;
}

std::string defaultFloat(float value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

} // namespace DspcmdText
