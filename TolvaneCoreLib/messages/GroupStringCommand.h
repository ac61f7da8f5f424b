#ifndef TOLVANE_GROUPSTRINGCOMMAND_H
#define TOLVANE_GROUPSTRINGCOMMAND_H

#include <cstdint>
#include <string>

#include "messages/NQMessage.h"

// A console line about one SV target of a group: a command, a group number,
// the unquoted target, a number and the group's on/off word. Parsing failures
// are printed on the standard output; nothing is thrown.
class GroupStringCommand {
public:
    explicit GroupStringCommand(const std::string& line);
    GroupStringCommand(NQMessage::NQCommand command, uint32_t groupId, const std::string& path,
                       const std::string& object, const std::string& sv, const std::string& svType, float value,
                       bool groupOn);

    // An empty line parses (true) and changes nothing; a line that does not
    // match is refused (false). A target that does not split is reported and
    // leaves the target fields as they were.
    bool Parse();

    NQMessage::NQCommand getCommand() const { return command; }
    uint32_t getGroupId() const { return groupId; }
    float getValue() const { return value; }
    bool isGroupOn() const { return groupOn; }
    const std::string& getPath() const { return path; }
    const std::string& getObject() const { return object; }
    const std::string& getSv() const { return sv; }
    const std::string& getSvType() const { return svType; }

    std::string toString() const;

private:
    void parseTarget(const std::string& text);

    std::string rawText;
    uint32_t groupId = 0;
    NQMessage::NQCommand command = NQMessage::Invalid;
    std::string path;
    std::string object;
    std::string sv;
    std::string svType;
    float value = 0;
    bool groupOn = false;
};

#endif
