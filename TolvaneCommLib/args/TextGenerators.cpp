#include "args/TextGenerators.h"

#include <utility>

#include "args/IArgHandler.h"
#include "args/SoftWrap.h"

namespace {

constexpr unsigned int kPageWidth = 60;

} // namespace

IndentedTextGenerator::IndentedTextGenerator(unsigned int textIndent, std::string blockText)
    : indent(textIndent), text(std::move(blockText))
{
}

std::string IndentedTextGenerator::GetText()
{
    const std::string pad(indent, ' ');
    return SoftWrap(text, kPageWidth - indent, kPageWidth - indent, pad, pad) + "\n";
}

ArgHandlerHelpGenerator::ArgHandlerHelpGenerator(unsigned int entryIndent, IArgHandler* entryHandler)
    : indent(entryIndent), handler(entryHandler)
{
}

std::string ArgHandlerHelpGenerator::GetText()
{
    const std::string pad(indent, ' ');
    const std::string pad2 = pad + pad;
    const unsigned int width = kPageWidth - 2 * indent;
    const std::string suffix = handler->GetUsage().empty() ? std::string() : " " + handler->GetUsage();
    std::string text = pad + handler->GetLabel() + suffix;
    if (!handler->GetTerseLabel().empty())
        text += " (or " + handler->GetTerseLabel() + suffix + ")";
    text += "\n";
    return text + SoftWrap(handler->GetDescription(), width, width, pad2, pad2) + "\n";
}
