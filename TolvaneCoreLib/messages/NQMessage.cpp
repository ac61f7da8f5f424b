/*
 * Turns console lines into command messages and back, with boost regular expressions doing the
 * splitting. valueType steers Parse: an unparsed line is matched whole and its target is then
 * split, while a message holding a text value has just its target split. The writers build their
 * output from the split parts and never from the stored target, so a message made from a target
 * text needs Parse before it is written.
 */
#include "messages/NQMessage.h"

#include <boost/regex.hpp>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

// The order must follow the NQCommand values, Get = 0 to Asyncget = 7, because both conversions
// use the enum number as the index.
const char* const COMMAND_WORDS[] = {"get", "set", "bump", "sub", "getr", "setr", "subr", "asyncget"};

// The whole line: the command word, the quoted target, and optionally a value
// between single or doubled double quotes.
const boost::regex& lineExpression()
{
    // Parse reads groups 1 (word), 2 (target) and 4 (value); group 3 merely wraps the optional
    // value with its quotes, so a new group would shift these numbers.
    static const boost::regex expression(R"re(([^\s]*)\s*"{1}([^"]*)"{1}(\s*"{1,2}([^"]*)"{1,2})?[\s\r\n]*?$)re",
                                         boost::regex::perl);
    return expression;
}

bool containsOnlyNumbers(const std::string& text)
{
    // Digits, dots and minus signs are the accepted characters, so 1e5 or +3 stays a text value.
    static const boost::regex expression(R"re(^\s*[-0-9\.]{1,}\s*[\r\n]*?$)re", boost::regex::perl);
    return boost::regex_match(text, expression);
}

bool containsPercent(const std::string& text)
{
    static const boost::regex expression(R"re(^\s*[-0-9\.]{1,}%\s*[\r\n]*?$)re", boost::regex::perl);
    return boost::regex_match(text, expression);
}

// The tokeniser has no escape character: double quotes, or apostrophes when
// the value holds a double quote.
std::string quoted(const std::string& text)
{
    const bool hasDouble = text.find('"') != std::string::npos;
    const bool hasSingle = text.find('\'') != std::string::npos;
    if ((hasDouble && hasSingle) || text.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument("Value cannot be quoted in a console line: " + text);
    const char quote = hasDouble ? '\'' : '"';
    return quote + text + quote;
}

} // namespace

// The command stays Invalid until Parse has matched the line, so isValid is false before that.
NQMessage::NQMessage(const std::string& line) : rawText(line), valueType(Unparsed) {}

// The value counts as text even when it looks numeric: "5" is kept as a string and getValue stays
// 0.
NQMessage::NQMessage(NQCommand command_, const std::string& target_, const std::string& value_)
    : command(command_), target(target_), stringValue(value_), valueType(TextValue)
{
}

NQMessage::NQMessage(NQCommand command_, const std::string& path_, const std::string& object_, const std::string& sv_,
                     const std::string& svType_, float value_)
    : command(command_), path(path_), object(object_), sv(sv_), svType(svType_), value(value_), valueType(NumberValue)
{
}

NQMessage::NQMessage(NQCommand command_, const std::string& path_, const std::string& object_, const std::string& sv_,
                     const std::string& svType_, const std::string& value_)
    : command(command_), path(path_), object(object_), sv(sv_), svType(svType_), stringValue(value_),
      valueType(TextValue)
{
}

std::string NQMessage::NQCommandToString(NQCommand command)
{
    // Keeps the array index in range; Invalid is 8, one past the last word, and gives an empty
    // string.
    if (command < Get || command >= Invalid)
        return std::string();
    return COMMAND_WORDS[command];
}

NQMessage::NQCommand NQMessage::StringToNQCommand(const std::string& word)
{
    // The comparison is exact and case-sensitive: "set" gives Set, while "Set" runs through the
    // loop and gives Invalid.
    for (int number = Get; number < Invalid; ++number) {
        if (word == COMMAND_WORDS[number])
            return static_cast<NQCommand>(number);
    }
    return Invalid;
}

bool NQMessage::Parse()
{
    // A successful match replaces Unparsed, so a second call does not read the raw line again. A
    // failed match leaves the message Unparsed and Invalid.
    if (valueType == Unparsed) {
        boost::smatch match;
        if (!boost::regex_match(rawText, match, lineExpression())) {
            std::cout << "Unable to Parse Message: " << rawText << std::endl;
            return false;
        }
        command = StringToNQCommand(match[1].str());
        target = match[2].str();
        parseTarget(target);
        stringValue = match[4].str();
        // A missing value and an empty pair of quotes both end here as a number, with value left
        // at 0.
        if (stringValue.empty()) {
            valueType = NumberValue;
        } else if (containsOnlyNumbers(stringValue)) {
            valueType = NumberValue;
            value = static_cast<float>(std::atof(stringValue.c_str()));
        } else if (containsPercent(stringValue)) {
            valueType = PercentValue;
            // atof stops at the percent sign, so "50%" gives 50, not 0.5.
            value = static_cast<float>(std::atof(stringValue.c_str()));
        } else {
            valueType = TextValue;
        }
    } else if (valueType == TextValue) {
        parseTarget(target);
    }
    // The command word alone decides the result; a target that did not split leaves its parts
    // unchanged and does not make this false.
    return isValid();
}

void NQMessage::parseTarget(const std::string& text) { splitTarget(text, true, path, object, sv, svType); }

// For \\a\b\SV\c\% the path is \\a, the object b, the SV c and the view %. Without the last two
// characters the view is empty; with two characters after the last backslash nothing matches.
bool NQMessage::splitTarget(const std::string& text, bool blanks, std::string& path, std::string& object,
                            std::string& sv, std::string& svType)
{
    // The path up to the object, the object, "SV", the SV and at most one
    // view character.
    static const boost::regex withBlanks(R"re(([^"]*)\\([^\\]*)\\SV\\([^\\]*)\\?([^\\]?)\s*[\r\n]*?$)re",
                                         boost::regex::perl);
    static const boost::regex withoutBlanks(R"re(([^\s]*)\\([^\\]*)\\SV\\([^\\]*)\\?([^\\]?)\s*[\r\n]*?$)re",
                                            boost::regex::perl);
    boost::smatch match;
    if (!boost::regex_match(text, match, blanks ? withBlanks : withoutBlanks)) {
        std::cout << "Unable to parse Target: " << text << std::endl;
        return false;
    }
    // The match holds iterators into text, so text must not be one of the four output strings: the
    // first assignment would invalidate the rest.
    path = match[1].str();
    object = match[2].str();
    sv = match[3].str();
    svType = match[4].str();
    return true;
}

std::string NQMessage::getPathWithEverything() const
{
    std::string text = getPathWithEverythingNoType();
    if (!svType.empty())
        text += "\\" + svType;
    return text;
}

std::string NQMessage::getPathWithEverythingNoType() const { return path + "\\" + object + "\\SV\\" + sv; }

std::string NQMessage::getPathWithEverythingAT() const { return path + "\\" + object + "\\AT\\" + sv; }

std::string NQMessage::line(const std::string& targetText, bool withNumber) const
{
    std::string text = NQCommandToString(command) + " \"" + targetText + "\"";
    // NumberValue also stands for no value at all, so without the command test a plain get would
    // go out with a "0" behind it.
    if (withNumber && valueType == NumberValue && (command == Set || command == Bump)) {
        std::ostringstream number;
        // The stream's default precision keeps six significant digits: 0.1234567 is written as
        // 0.123457.
        number << value;
        text += " \"" + number.str() + "\"";
    } else if (valueType == TextValue) {
        text += " " + quoted(stringValue);
    }
    return text;
}

std::string NQMessage::toString() const { return line(getPathWithEverything(), true); }

// The flag holds back just a number; a text value is still written.
std::string NQMessage::toStringNoType() const { return line(getPathWithEverythingNoType(), false); }

std::string NQMessage::toStringAT() const
{
    std::string targetText = getPathWithEverythingAT();
    if (!svType.empty())
        targetText += "\\" + svType;
    return line(targetText, false);
}
