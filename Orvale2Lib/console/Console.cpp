#include "console/Console.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <utility>

#include "addresses/Session.h"
#include "exceptions/Exceptions.h"
#include "objects/Device.h"
#include "objects/PyxInterface.h"
#include "security/SecurityManager.h"

namespace OV2 {

const PyxString Console::exitString("exit");
const PyxString Console::byeString("bye");
const PyxString Console::pauseString("pause");
const PyxString Console::pausedString("paused");
const PyxString Console::playString("play");
const PyxString Console::lsString("ls");
const PyxString Console::lcString("lc");
const PyxString Console::lsLineStartString("\t");
const PyxString Console::lsseparatorStartString(" : ");
const PyxString Console::endlsString("endls");
const PyxString Console::endlcString("endlc");
const PyxString Console::cdString("cd");
const PyxString Console::getString("get");
const PyxString Console::asyncgetString("asyncget");
const PyxString Console::setString("set");
const PyxString Console::setrString("setr");
const PyxString Console::subString("sub");
const PyxString Console::subrString("subr");
const PyxString Console::subtString("subt");
const PyxString Console::subtrString("subtr");
const PyxString Console::unsubString("unsub");
const PyxString Console::unsubrString("unsubr");
const PyxString Console::lockString("lock");
const PyxString Console::unlockString("unlock");
const PyxString Console::bumpString("bump");
const PyxString Console::bumprString("bumpr");
const PyxString Console::locksString("locks");
const PyxString Console::endlocksString("endlocks");
const PyxString Console::subsString("subs");
const PyxString Console::endsubsString("endsubs");
const PyxString Console::loginString("connect");
const PyxString Console::questionString("?");
const PyxString Console::spaceString(" ");
const PyxString Console::quoteString("\"");
const PyxString Console::endlnString("\n");
const PyxString Console::errorString("error ");
const PyxString Console::errorString2("error lock ");
const PyxString Console::emptyString;

const PyxString Console::BackUpString("..");
const PyxString Console::RootString("\\\\");
const PyxString Console::separatorString("\\");
const PyxString Console::ThisString("this");
const PyxString Console::allString("*");
const PyxString Console::SVString("SV");
const PyxString Console::ATString("AT");
const PyxString Console::ENString("EN");
const PyxString Console::OBString("OB");
const PyxString Console::svStringString("$");
const PyxString Console::svFloatString("f");
const PyxString Console::svPercentString("%");
const PyxString Console::svRealString("r");
const PyxString Console::stepString("step");
const PyxString Console::enabledString("Enabled");
const PyxString Console::sensorString("Sensor");
const PyxString Console::typeString("Type");
const PyxString Console::trueString("true");
const PyxString Console::falseString("false");

// Space, tab, vertical tab, form feed, carriage return, bell and backspace.
const PyxString Console::whitespace(" \t\v\f\r\a\b");

namespace {

const char* const kHelpLines[] = {
    "\texit  : Exit console",
    "\tls    : List children. Names and values",
    "\tlc    : List children. Names only",
    "\tcd    : Change scope",
    "\tget   : Get value",
    "\tset   : Set value",
    "\tbump  : Bump value",
    "\tsub   : Subscribe to value",
    "\tsubr  : Subscribe to value with throttling",
    "\tunsub : Unsubscribe from value",
    "\tsubs  : List all subscriptions",
    "\tpause : Pause command execution. Validation disabled",
    "\tplay  : Enable command execution. Validation enabled",
    "\tlock  : Lock an SV",
    "\tunlock  : Unlock an SV",
    "\tlocks  : Display SV locks",
    "\tasyncget : asynchronous get",
    "\tconnect : user login",
};

enum class ByteClass { Whitespace, DoubleQuote, SingleQuote, LineFeed, Other };

ByteClass classify(char c)
{
    switch (c) {
    case '"': return ByteClass::DoubleQuote;
    case '\'': return ByteClass::SingleQuote;
    case '\n': return ByteClass::LineFeed;
    case ' ':
    case '\t':
    case '\v':
    case '\f':
    case '\r':
    case '\a':
    case '\b': return ByteClass::Whitespace;
    default: return ByteClass::Other;
    }
}

// The bytes queued by "pause" on all consoles together.
std::atomic<size_t> allQueuedBytes{0};

// Takes the bytes from the total unless that would pass its bound.
bool reserveQueuedBytes(size_t bytes)
{
    size_t held = allQueuedBytes.load();
    do {
        if (bytes > Console::MAX_QUEUED_BYTES_TOTAL - std::min(held, Console::MAX_QUEUED_BYTES_TOTAL))
            return false;
    } while (!allQueuedBytes.compare_exchange_weak(held, held + bytes));
    return true;
}

// The replay of "play" runs with validation off; it is switched on again
// however the replay ends.
class ValidationOff {
public:
    explicit ValidationOff(PyxInterface& interface) : m_interface(interface) { m_interface.enableValidation(false); }
    ValidationOff(const ValidationOff&) = delete;
    ValidationOff& operator=(const ValidationOff&) = delete;
    ~ValidationOff() { m_interface.enableValidation(true); }

private:
    PyxInterface& m_interface;
};

} // namespace

Console::Console(PyxInterface* ownInterface, bool keepResponses)
    : queueResponses(keepResponses), interface(ownInterface), address(std::make_unique<ConsoleAddress>(0, this))
{
    currentPath.init(this);
    storedPath.init(this);
    deviceId = interface->getDevice()->getDeviceId();
    currentPath.addVDs(deviceId);
    storedPath.addVDs(deviceId);
    commandMap = {
        {exitString, Exit},     {lsString, Ls},
        {lcString, Lc},         {cdString, Cd},
        {getString, Get},       {asyncgetString, AsyncGet},
        {setString, Set},       {setrString, Setr},
        {bumpString, Bump},     {subString, Sub},
        {subrString, Subr},     {subtString, Subt},
        {subtrString, Subtr},   {unsubString, Unsub},
        {unsubrString, Unsubr}, {subsString, Subs},
        {pauseString, Pause},   {playString, Play},
        {lockString, Lock},     {unlockString, Unlock},
        {locksString, Locks},   {questionString, Question},
        {loginString, Connect},
    };
    root = RootString;
    separators = separatorString;
    quote = quoteString;
    addInterface(interface);
    // Without a security manager the console acts as the built-in user.
    address->setSessionNumber(ADMIN_USER);
}

Console::~Console()
{
    releaseQueue();
    deleteCallbacks();
    endLogin();
}

void Console::endLogin()
{
    if (securityManager == nullptr || loginEnded)
        return;
    // The session stays on the address: the transport's threads read it.
    loginEnded = true;
    try {
        securityManager->logout(address->getSession());
    } catch (const std::exception&) {
        // The user was deleted meanwhile: nothing is left to log out.
    }
}

// --- Lines ------------------------------------------------------------------------------

Console::ConsoleCommand Console::findCommand()
{
    const ConsoleString& word = tokens[0];
    if (word == setString)
        return Set;
    if (word == asyncgetString)
        return AsyncGet;
    word.getString(commandWord);
    const auto it = commandMap.find(commandWord);
    return it == commandMap.end() ? Unknown : it->second;
}

PyxString Console::parseCommand(const PyxString& line)
{
    response.clear();
    tokens.clear();
    targetPath.clear();
    if (closed) {
        endConversation();
        return emptyString;
    }
    tokenise(line, tokens);
    if (tokens.empty())
        return endlnString;
    const ConsoleCommand command = findCommand();

    if (paused != 0 && command != Play)
        return queueLine(line, command);

    try {
        runCommand(command);
    } catch (const std::exception& e) {
        response += errorString;
        response += e.what();
    } catch (...) {
        response += errorString;
        response += "unexpected failure";
    }
    if (pathStored != 0) {
        try {
            restorePath();
        } catch (...) {
            // An element that can no longer be re-created: back to the root.
            currentPath.truncate(1);
            pathStored = 0;
        }
    }

    switch (command) {
    case Exit:
    case Pause: return response;
    case AsyncGet:
        // No reply unless the line failed.
        if (response.empty())
            return emptyString;
        break;
    case Setr:
        if (response.empty() && tokens.size() == 2)
            return emptyString;
        break;
    default: break;
    }
    response += endlnString;
    // The reply leaves with its buffer: a long one (a replay's) is not kept
    // by the console until its next line.
    return std::move(response);
}

void Console::runCommand(ConsoleCommand command)
{
    const size_t count = tokens.size();
    switch (command) {
    case Exit:
        active = 0;
        deleteCallbacks();
        response = byeString;
        return;
    case Ls:
    case Lc:
    case Get:
    case AsyncGet: runPathCommand(command); return;
    case Cd:
    case Sub:
    case Subt:
    case Unsub:
    case Lock:
    case Unlock:
        if (count >= 2)
            runPathCommand(command);
        return;
    case Set:
    case Bump:
        if (count >= 3)
            runPathCommand(command);
        return;
    case Setr:
        if (count == 2)
            runPathCommand(command);
        return;
    case Subs: listSubscriptions(response); return;
    case Pause:
        paused = 1;
        response = pausedString + endlnString;
        return;
    case Play: playCommand(); return;
    case Locks: listLocks(response); return;
    case Question: helpCommand(); return;
    case Connect: connectCommand(); return;
    case Mode:
    case Subr:
    case Subtr:
    case Unsubr:
    case Unknown: return;
    }
}

void Console::startReply(const PyxString& word)
{
    response = word;
    response += spaceString;
    response += quote;
    response += targetPath;
    response += quote;
}

void Console::runPathCommand(ConsoleCommand command)
{
    const bool hasPath = tokens.size() > 1;
    PyxString format;
    if ((command == Get || command == AsyncGet || command == Sub || command == Subt) && tokens.size() > 2)
        tokens[2].getString(format);
    pathChecked = false;
    try {
        if (command != Cd)
            storePath();
        if (hasPath)
            pushPath(tokens[1]);
        requireCurrentPath();
        getPathString(targetPath);
        ConsolePathElement& element = *currentPath.back();
        switch (command) {
        case Cd: startReply(cdString); break;
        case Ls:
        case Lc: {
            std::vector<PyxString> names;
            std::vector<PyxString> values;
            element.listChildren(names, values);
            startReply(command == Ls ? lsString : lcString);
            response += endlnString;
            for (size_t i = 0; i < names.size(); ++i) {
                if (command == Lc && names[i] == BackUpString)
                    continue;
                response += lsLineStartString;
                response += names[i];
                if (command == Ls) {
                    response += lsseparatorStartString;
                    response += values[i];
                }
                response += endlnString;
            }
            response += command == Ls ? endlsString : endlcString;
            break;
        }
        case Get:
            startReply(getString);
            response += spaceString;
            element.getValue(targetPath, false, response, format);
            break;
        case AsyncGet: {
            PyxString ignored;
            element.getValue(targetPath, true, ignored, format);
            break;
        }
        case Set:
        case Bump: {
            PyxString value;
            tokens[2].getString(value);
            const bool acted = command == Set ? element.setValue(value) : element.bumpValue(value);
            startReply(command == Set ? setrString : bumprString);
            if (acted) {
                response += spaceString;
                element.getValue(targetPath, false, response, emptyString);
            }
            break;
        }
        case Setr: element.setr(targetPath); break;
        case Sub:
        case Subt:
            element.subscribe(targetPath, command == Subt, format);
            startReply(command == Subt ? subtrString : subrString);
            response += spaceString;
            element.getValue(targetPath, false, response, format);
            break;
        case Unsub:
            element.unsubscribe(targetPath);
            startReply(unsubrString);
            break;
        case Lock:
            if (!hasLock(targetPath) && element.lock(targetPath))
                response = lockString + spaceString + targetPath;
            else
                response = errorString2 + targetPath;
            break;
        case Unlock:
            element.unlock(targetPath);
            startReply(unlockString);
            break;
        default: break;
        }
    } catch (const std::exception& e) {
        pathChecked = false;
        if (command == Setr) {
            response = errorString + e.what();
            return;
        }
        // The failure's own text is not shown: an absent and a forbidden
        // element give the same reply.
        response = errorString;
        if (hasPath)
            response += quote + tokens[1].toString() + quote;
    } catch (...) {
        response = errorString;
        if (hasPath)
            response += quote + tokens[1].toString() + quote;
    }
    pathChecked = false;
}

PyxString Console::queueLine(const PyxString& line, ConsoleCommand command)
{
    // A replay runs its lines in one go: queued logins would try passwords
    // past the wait that the transports put between refused ones.
    if (command == Connect)
        return errorString + "connect cannot be queued" + endlnString;
    if (queuedCommands.size() >= MAX_QUEUED_COMMANDS)
        return errorString + "too many queued commands" + endlnString;
    const size_t bytes = line.size() + QUEUED_LINE_OVERHEAD;
    if (queuedBytes + bytes > MAX_QUEUED_BYTES || !reserveQueuedBytes(bytes))
        return errorString + "too many queued bytes" + endlnString;
    queuedCommands.push_back(line);
    queuedBytes += bytes;
    return emptyString;
}

void Console::endConversation()
{
    active = 0;
    paused = 0;
    queuedCommands.clear();
    releaseQueue();
    deleteCallbacks();
    // The login ends with it, serialised with every other login.
    endLogin();
}

void Console::releaseQueue()
{
    allQueuedBytes -= queuedBytes;
    queuedBytes = 0;
}

size_t Console::totalQueuedBytes() { return allQueuedBytes.load(); }

void Console::playCommand()
{
    paused = 0;
    // Only the lines queued before this "play" run, each once: a replayed
    // "pause" queues the lines after it for the next "play".
    std::list<PyxString> lines;
    lines.swap(queuedCommands);
    releaseQueue();
    PyxString replies;
    {
        ValidationOff validationOff(*interface);
        for (const PyxString& line : lines) {
            replies += parseCommand(line);
            if (replyLimit != 0 && replies.size() > replyLimit)
                break;
        }
    }
    response = std::move(replies);
}

void Console::connectCommand()
{
    if (tokens.size() != 3) {
        response = errorString + "user name and password required";
        return;
    }
    if (securityManager == nullptr) {
        response = errorString + "security is not enabled";
        return;
    }
    const PyxString user = tokens[1].toString();
    const PyxString password = tokens[2].toString();
    const Session previous = address->getSession();
    address->setSessionNumber(0);
    securityManager->logout(previous);
    uint16_t session = 0;
    try {
        session = securityManager->login(user, password).getSessionNumber();
    } catch (const UserNotFoundException&) {
        session = 0;
    }
    address->setSessionNumber(session);
    response = session == 0 ? errorString + "could not connect as " + user : "connect logged in as " + user;
}

void Console::helpCommand()
{
    for (const char* line : kHelpLines) {
        response += line;
        response += endlnString;
    }
    response += "end?";
}

// --- Tokens and paths ---------------------------------------------------------------

void Console::tokenise(const PyxString& line, std::vector<ConsoleString>& out)
{
    enum class State { Idle, Word, DoubleQuoted, SingleQuoted, Ended };
    State state = State::Idle;
    uint32_t start = 0;
    const uint32_t size = static_cast<uint32_t>(line.size());
    for (uint32_t i = 0; i < size && state != State::Ended; ++i) {
        const ByteClass kind = classify(line[i]);
        switch (state) {
        case State::Idle:
            switch (kind) {
            case ByteClass::Whitespace: break;
            case ByteClass::DoubleQuote:
                state = State::DoubleQuoted;
                start = i + 1;
                break;
            case ByteClass::SingleQuote:
                state = State::SingleQuoted;
                start = i + 1;
                break;
            case ByteClass::LineFeed: state = State::Ended; break;
            case ByteClass::Other:
                state = State::Word;
                start = i;
                break;
            }
            break;
        case State::Word:
            switch (kind) {
            case ByteClass::Whitespace:
                out.emplace_back(&line, start, i - start);
                state = State::Idle;
                break;
            case ByteClass::LineFeed:
                out.emplace_back(&line, start, i - start);
                state = State::Ended;
                break;
            case ByteClass::DoubleQuote:
            case ByteClass::SingleQuote:
                // The quoted token keeps its opening quote.
                out.emplace_back(&line, start, i - start);
                state = kind == ByteClass::DoubleQuote ? State::DoubleQuoted : State::SingleQuoted;
                start = i;
                break;
            case ByteClass::Other: break;
            }
            break;
        case State::DoubleQuoted:
        case State::SingleQuoted: {
            const ByteClass closing = state == State::DoubleQuoted ? ByteClass::DoubleQuote : ByteClass::SingleQuote;
            if (kind == closing) {
                out.emplace_back(&line, start, i - start);
                state = State::Idle;
            } else if (kind == ByteClass::LineFeed) {
                state = State::Ended; // the unfinished token is dropped
            }
            break;
        }
        case State::Ended: break;
        }
    }
    if (state == State::Word)
        out.emplace_back(&line, start, size - start);
}

void Console::tokenisePath(const ConsoleString& path, std::vector<ConsoleString>& parts) { splitPath(path, parts); }

void Console::splitPath(const ConsoleString& path, std::vector<ConsoleString>& parts)
{
    if (path.text == nullptr)
        return;
    const PyxString& text = *path.text;
    const uint32_t start = path.start < text.size() ? path.start : static_cast<uint32_t>(text.size());
    const uint32_t end = start + static_cast<uint32_t>(std::min<size_t>(path.length, text.size() - start));
    uint32_t position = start;
    const uint32_t rootSize = static_cast<uint32_t>(RootString.size());
    if (end - position >= rootSize && text.compare(position, rootSize, RootString) == 0) {
        parts.emplace_back(&RootString, 0, rootSize);
        position += rootSize;
    }
    while (true) {
        const size_t found = text.find_first_of(separatorString, position);
        if (found != PyxString::npos && found < end) {
            parts.emplace_back(&text, position, static_cast<uint32_t>(found) - position);
            position = static_cast<uint32_t>(found) + 1;
            continue;
        }
        if (position < end)
            parts.emplace_back(&text, position, end - position);
        return;
    }
}

PyxString Console::quoteArgument(const PyxString& value)
{
    if (value.find_first_of("\r\n") != PyxString::npos)
        throw ConsoleException("A value with a line break cannot be sent as a console argument");
    const bool hasDouble = value.find('"') != PyxString::npos;
    const bool hasSingle = value.find('\'') != PyxString::npos;
    if (hasDouble && hasSingle)
        throw ConsoleException("A value with both kinds of quote cannot be sent as a console argument");
    const char mark = hasDouble ? '\'' : '"';
    return PyxString(1, mark) + value + PyxString(1, mark);
}

void Console::pushPath(const ConsoleString& path)
{
    pathTokens.clear();
    tokenisePath(path, pathTokens);
    for (const ConsoleString& part : pathTokens)
        pushChildElement(part);
}

void Console::pushChildElement(const ConsoleString& part)
{
    if (part == BackUpString) {
        popChildElement();
    } else if (part == root) {
        currentPath.truncate(1);
    } else {
        requireCurrentPath();
        currentPath.back()->getChild(part, currentPath);
    }
}

void Console::requireCurrentPath()
{
    if (pathChecked)
        return;
    for (const ConsolePathElement* element : currentPath.getPath())
        element->requireResolvable();
    pathChecked = true;
}

void Console::popChildElement()
{
    if (currentPath.size() >= 2)
        currentPath.getPath().pop_back();
}

void Console::copyPath(const ConsolePath& from, ConsolePath& to)
{
    to.truncate(1);
    const auto& elements = from.getPath();
    for (size_t i = 1; i < elements.size(); ++i)
        elements[i]->addToPath(to);
}

void Console::storePath()
{
    copyPath(currentPath, storedPath);
    pathStored = 1;
}

void Console::restorePath()
{
    pathStored = 0;
    copyPath(storedPath, currentPath);
}

void Console::getPathString(PyxString& out) const
{
    out = root;
    const auto& elements = currentPath.getPath();
    for (size_t i = 1; i < elements.size(); ++i) {
        if (i > 1)
            out += separators;
        out += elements[i]->getName();
    }
}

void Console::list(std::vector<PyxString>& names, std::vector<PyxString>& values)
{
    currentPath.back()->listChildren(names, values);
}

// --- Scripts -------------------------------------------------------------------------

void Console::runScript(std::istream* lines, const PyxString& pathLine)
{
    ConsolePath saved;
    saved.init(this);
    for (ConsolePathElement* element : currentPath.getPath())
        element->addToPath(saved);
    if (!pathLine.empty())
        parseCommand(pathLine);
    std::string line;
    while (lines != nullptr && lines->good()) {
        std::getline(*lines, line);
        parseCommand(line + "\n");
    }
    copyPath(saved, currentPath);
}

void Console::parseCommands(const std::string& text, const PyxString& path)
{
    // A start path that cannot be one token is refused before any line runs.
    const PyxString pathLine = path.empty() ? PyxString() : cdString + spaceString + quoteArgument(path) + endlnString;
    std::istringstream lines(text);
    runScript(&lines, pathLine);
}

void Console::parseFile(const std::string& fileName, const PyxString& path)
{
    const PyxString pathLine = path.empty() ? PyxString() : cdString + spaceString + path + endlnString;
    std::ifstream file(fileName);
    runScript(file.is_open() ? &file : nullptr, pathLine);
}

// --- Asynchronous output ----------------------------------------------------------------

bool Console::getResponse(PyxString& out)
{
    std::lock_guard<std::mutex> guard(responsesLock);
    if (responses.empty())
        return false;
    out = responses.front();
    responses.pop_front();
    return true;
}

void Console::callback(const PyxString& line)
{
    if (!queueResponses)
        return;
    std::lock_guard<std::mutex> guard(responsesLock);
    responses.push_back(line);
}

// --- Devices and security ------------------------------------------------------------------

void Console::enableSecurity(SecurityManager* manager)
{
    securityManager = manager;
    if (manager != nullptr)
        address->setSessionNumber(0);
}

void Console::setMultiDevice(bool multiDevice)
{
    for (ConsolePath* path : {&currentPath, &storedPath}) {
        path->clear();
        if (multiDevice)
            path->addDevices();
        else
            path->addVDs(deviceId);
    }
    pathStored = 0;
}

void Console::addInterface(PyxInterface* added) { interfaces[added->getDevice()->getDeviceId()] = added; }

void Console::removeInterface(PyxInterface* removed) { interfaces.erase(removed->getDevice()->getDeviceId()); }

PyxInterface* Console::getInterface(uint32_t id) const
{
    const auto it = interfaces.find(id);
    if (it == interfaces.end())
        throw OV2Exception("Device not found");
    return it->second;
}

void Console::setNamingMode(int mode)
{
    namingMode = mode == NAMING_NUMBERS ? NAMING_NUMBERS : NAMING_STRINGS;
    storePath();
    restorePath();
}

} // namespace OV2
