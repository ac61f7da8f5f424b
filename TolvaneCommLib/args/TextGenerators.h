#ifndef TOLVANE_TEXTGENERATORS_H
#define TOLVANE_TEXTGENERATORS_H

#include <string>

class IArgHandler;

// One block of a help page.
class ITextGenerator {
public:
    virtual std::string GetText() = 0;
    virtual ~ITextGenerator() = default;
};

// A topic, paragraph or example: the text wrapped to the 60-character page
// behind indent spaces.
class IndentedTextGenerator : public ITextGenerator {
public:
    IndentedTextGenerator(unsigned int indent, std::string text);
    std::string GetText() override;

private:
    unsigned int indent;
    std::string text;
};

// A handler's entry: its words and usage, then its description indented twice.
class ArgHandlerHelpGenerator : public ITextGenerator {
public:
    ArgHandlerHelpGenerator(unsigned int indent, IArgHandler* handler);
    std::string GetText() override;

private:
    unsigned int indent;
    IArgHandler* handler;
};

#endif
