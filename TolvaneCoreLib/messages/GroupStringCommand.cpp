#include "messages/GroupStringCommand.h"

#include <boost/regex.hpp>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <sstream>

GroupStringCommand::GroupStringCommand(const std::string& line) : rawText(line) {}

GroupStringCommand::GroupStringCommand(NQMessage::NQCommand command_, uint32_t groupId_, const std::string& path_,
                                       const std::string& object_, const std::string& sv_, const std::string& svType_,
                                       float value_, bool groupOn_)
    : groupId(groupId_), command(command_), path(path_), object(object_), sv(sv_), svType(svType_), value(value_),
      groupOn(groupOn_)
{
}

bool GroupStringCommand::Parse()
{
    if (rawText.empty())
        return true;
    // The blank after the command word is taken greedily, so a group number
    // standing on its own is the group number and not the start of a value.
    static const boost::regex expression(R"re(([a-zA-Z]*)\s*([0-9]*)\s*?([^\s]*)\s*?([-0-9\.]*)\s*?([a-zA-Z]*))re",
                                         boost::regex::perl);
    boost::smatch match;
    if (!boost::regex_match(rawText, match, expression)) {
        std::cout << "Unable to Parse Message: " << rawText << std::endl;
        return false;
    }
    command = NQMessage::StringToNQCommand(match[1].str());
    // A group number too large for 32 bits is held at the largest one, never
    // wrapped onto another group.
    const std::string digits = match[2].str();
    errno = 0;
    const unsigned long long number = digits.empty() ? 0 : std::strtoull(digits.c_str(), nullptr, 10);
    const bool tooLarge = errno == ERANGE || number > std::numeric_limits<uint32_t>::max();
    groupId = tooLarge ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(number);
    parseTarget(match[3].str());
    value = static_cast<float>(std::atof(match[4].str().c_str()));
    const std::string word = match[5].str();
    if (word == "GroupOn")
        groupOn = true;
    else if (word == "GroupOff")
        groupOn = false;
    return true;
}

void GroupStringCommand::parseTarget(const std::string& text)
{
    NQMessage::splitTarget(text, false, path, object, sv, svType);
}

std::string GroupStringCommand::toString() const
{
    std::ostringstream text;
    text << NQMessage::NQCommandToString(command) << ' ' << groupId << ' ' << path << '\\' << object << "\\SV\\" << sv;
    if (!svType.empty())
        text << '\\' << svType;
    text << ' ' << value << ' ' << (groupOn ? "GroupOn" : "GroupOff");
    return text.str();
}
