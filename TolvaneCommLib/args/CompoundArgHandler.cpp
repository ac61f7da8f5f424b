#include "args/CompoundArgHandler.h"

#include <sstream>
#include <utility>

#include "args/SoftWrap.h"

namespace {

Tolvane::String text(const std::string& s) { return Tolvane::String(s.c_str()); }

} // namespace

CompoundArgHandler::CompoundArgHandler(std::string rootLabel, std::string rootTerseLabel, std::string rootUsage,
                                       std::string rootDescription, std::ostream& out)
    : label(std::move(rootLabel)), terseLabel(std::move(rootTerseLabel)), usage(std::move(rootUsage)),
      description(std::move(rootDescription)), logger(out)
{
}

CompoundArgHandler::~CompoundArgHandler()
{
    for (IArgHandler* child : children)
        delete child;
    for (ITextGenerator* item : helpItems)
        delete item;
    delete defaultHandler;
}

void CompoundArgHandler::AddArgHandler(IArgHandler* handler)
{
    helpItems.push_back(new ArgHandlerHelpGenerator(4, handler));
    children.push_back(handler);
}

void CompoundArgHandler::AddHelpHandler(IArgHandler* handler)
{
    AddArgHandler(handler);
    helpHandler = handler;
}

void CompoundArgHandler::AddDefaultHandler(IArgHandler* handler)
{
    delete defaultHandler;
    defaultHandler = handler;
}

void CompoundArgHandler::AddHelpTopic(const std::string& title)
{
    helpItems.push_back(new IndentedTextGenerator(0, title + "\n" + std::string(title.size(), '-') + "\n"));
}

void CompoundArgHandler::AddHelpText(const std::string& paragraph)
{
    helpItems.push_back(new IndentedTextGenerator(4, paragraph + "\n"));
}

void CompoundArgHandler::AddHelpExample(const std::string& example)
{
    helpItems.push_back(new IndentedTextGenerator(8, example + "\n"));
}

IArgHandler* CompoundArgHandler::GetArgHandler(const std::string& word) const
{
    for (IArgHandler* child : children)
        if (child->GetLabel() == word || child->GetTerseLabel() == word)
            return child;
    return nullptr;
}

IArgHandler::Code CompoundArgHandler::Handle(const std::vector<std::string>& words)
{
    std::size_t next = 0;
    while (next < words.size()) {
        const std::string& word = words[next++];
        Code result = Ok;
        if (IArgHandler* child = GetArgHandler(word)) {
            // -1 (all the rest of the line) taken as unsigned collects everything.
            const std::size_t wanted = static_cast<unsigned int>(child->GetNumRequiredArgs());
            const std::size_t available = words.size() - next;
            const std::size_t taken = std::min(wanted, available);
            const std::vector<std::string> args(words.begin() + static_cast<std::ptrdiff_t>(next),
                                                words.begin() + static_cast<std::ptrdiff_t>(next + taken));
            next += taken;
            if (child->GetNumRequiredArgs() != -1 && taken < wanted) {
                logger.Error(text(word + " requires " + std::to_string(wanted) + " additional argument" +
                                  (wanted == 1 ? "" : "s") + "."));
                return Fail;
            }
            result = child->Handle(args);
        } else if (defaultHandler != nullptr) {
            result = defaultHandler->Handle(std::vector<std::string>{word});
        } else {
            logger.Error(text("unrecognized argument " + word));
            result = Fail;
        }
        if (result == Ok)
            continue;
        if (result == Stop)
            return Stop;
        writeHint();
        return result;
    }
    return Ok;
}

void CompoundArgHandler::writeHint()
{
    if (helpHandler == nullptr)
        return;
    std::string hint = "Try: '" + label + " " + helpHandler->GetLabel();
    if (!helpHandler->GetUsage().empty())
        hint += " " + helpHandler->GetUsage();
    logger.Write(text(hint + "' for more information."));
}

std::string CompoundArgHandler::GetHelp() const
{
    std::ostringstream page;
    page << "\n";
    page << label << "\n";
    page << SoftWrap(description, 56, 56, "    ", "    ") << "\n\n";
    page << "usage: \n";
    page << "    " << label << " " << usage << "\n\n";
    for (ITextGenerator* item : helpItems)
        page << item->GetText() << "\n";
    return page.str();
}
