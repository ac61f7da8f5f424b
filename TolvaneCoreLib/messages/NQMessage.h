#ifndef TOLVANE_NQMESSAGE_H
#define TOLVANE_NQMESSAGE_H

#include <string>

// One console line about one SV target as an object: a command, the target
// split into its path, object, SV and view, and an optional value. Built from
// its parts and written as a line, or built from a line and parsed back.
// Parsing failures are printed on the standard output; nothing is thrown.
class NQMessage {
public:
    enum NQCommand { Get = 0, Set = 1, Bump = 2, Sub = 3, Getr = 4, Setr = 5, Subr = 6, Asyncget = 7, Invalid = 8 };
    // What the value is: a number (or no value), a text, a percentage, or
    // not known until the line is parsed.
    enum ValueType { NumberValue = 0, TextValue = 1, PercentValue = 2, Unparsed = 3 };

    explicit NQMessage(const std::string& line);
    NQMessage(NQCommand command, const std::string& target, const std::string& value);
    NQMessage(NQCommand command, const std::string& path, const std::string& object, const std::string& sv,
              const std::string& svType, float value);
    NQMessage(NQCommand command, const std::string& path, const std::string& object, const std::string& sv,
              const std::string& svType, const std::string& value);
    virtual ~NQMessage() = default;

    static std::string NQCommandToString(NQCommand command);
    static NQCommand StringToNQCommand(const std::string& word);

    // A line is matched and split; a target given to the constructor is
    // split. Returns isValid.
    bool Parse();
    bool isValid() const { return command != Invalid; }

    NQCommand getCommand() const { return command; }
    float getValue() const { return value; }
    int getType() const { return valueType; }
    const std::string& getPath() const { return path; }
    const std::string& getObject() const { return object; }
    const std::string& getSV() const { return sv; }
    const std::string& getSVType() const { return svType; }
    const std::string& getTarget() const { return target; }
    const std::string& getStringCommandValue() const { return stringValue; }

    std::string getPathWithEverything() const;
    std::string getPathWithEverythingNoType() const;
    std::string getPathWithEverythingAT() const;

    // The line: the command word and the quoted target, then the value when
    // there is one to write. A text value that holds a double quote is put
    // between apostrophes; one that holds both kinds of quote, a CR or an LF
    // cannot be written as one token and raises std::invalid_argument.
    virtual std::string toString() const;
    virtual std::string toStringNoType() const;
    virtual std::string toStringAT() const;

    // Splits a target into the path before the object, the object, the SV
    // and its view letter; the path holds no double quote, or (blanks false)
    // no white space. A target that does not split is printed and leaves the
    // parts as they were.
    static bool splitTarget(const std::string& text, bool blanks, std::string& path, std::string& object,
                            std::string& sv, std::string& svType);

private:
    void parseTarget(const std::string& text);
    std::string line(const std::string& targetText, bool withNumber) const;

    NQCommand command = Invalid;
    std::string path;
    std::string object;
    std::string sv;
    std::string svType;
    float value = 0;
    std::string rawText;
    std::string target;
    std::string stringValue;
    int valueType = NumberValue;
};

#endif
