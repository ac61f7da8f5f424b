#ifndef OV2_CONSOLE_H
#define OV2_CONSOLE_H

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "console/ConsoleAddress.h"
#include "console/ConsoleCallbackAddress.h"
#include "console/ConsolePath.h"
#include "console/ConsoleString.h"
#include "objects/ObjectCallback.h"
#include "text/PyxString.h"

namespace OV2 {

class ConsoleCallback;
class ConsoleLock;
class PyxInterface;
class SecurityManager;

// One conversation with the model's text console: a line goes in, a reply
// text comes out (parseCommand). The console holds its position in the object
// tree, the interfaces of the devices it reaches, its login, its
// subscriptions, asynchronous reads and locks, and the lines held back by
// "pause". It has no lock of its own: one line at a time, callers serialise
// (the model's global lock). Transport consoles derive from it and override
// callback to send asynchronous lines to their client.
class Console : public ObjectCallbackOwner {
public:
    enum ConsoleCommand {
        Exit = 0,
        Ls = 1,
        Lc = 2,
        Cd = 3,
        Get = 4,
        AsyncGet = 5,
        Set = 6,
        Setr = 7,
        Bump = 8,
        Sub = 9,
        Subr = 10,
        Subt = 11,
        Subtr = 12,
        Unsub = 13,
        Unsubr = 14,
        Subs = 15,
        Pause = 16,
        Play = 17,
        Lock = 18,
        Unlock = 19,
        Locks = 20,
        Question = 21,
        Mode = 22, // no command word reaches it; see setNamingMode
        Connect = 23,
        Unknown = 24,
    };

    // Naming modes of the path tree.
    static constexpr int NAMING_NUMBERS = 0;
    static constexpr int NAMING_STRINGS = 1;

    // What "pause" may hold back: lines per console, and bytes per console
    // and over all consoles together (a console line may be 64 KiB, and any
    // client may pause). A line past a bound is refused and not queued. Each
    // line counts its bytes and QUEUED_LINE_OVERHEAD for its keeping.
    static constexpr size_t MAX_QUEUED_COMMANDS = 1000;
    static constexpr size_t MAX_QUEUED_BYTES = 256 * 1024;
    static constexpr size_t MAX_QUEUED_BYTES_TOTAL = 8 * 1024 * 1024;
    static constexpr size_t QUEUED_LINE_OVERHEAD = 64;

    // Words and reply pieces of the command language.
    static const PyxString exitString, byeString, pauseString, pausedString, playString, lsString, lcString,
        lsLineStartString, lsseparatorStartString, endlsString, endlcString, cdString, getString, asyncgetString,
        setString, setrString, subString, subrString, subtString, subtrString, unsubString, unsubrString, lockString,
        unlockString, bumpString, bumprString, locksString, endlocksString, subsString, endsubsString, loginString,
        questionString, spaceString, quoteString, endlnString, errorString, errorString2, emptyString;
    // Path words, value aspects and property words.
    static const PyxString BackUpString, RootString, separatorString, ThisString, allString, SVString, ATString,
        ENString, OBString, svStringString, svFloatString, svPercentString, svRealString, stepString, enabledString,
        sensorString, typeString, trueString, falseString;
    // The bytes the tokeniser takes for whitespace.
    static const PyxString whitespace;

    // interface: the console's own device; queueResponses: keep asynchronous
    // lines for getResponse instead of dropping them.
    Console(PyxInterface* interface, bool queueResponses);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    ~Console() override;

    // Runs one line and returns its reply (empty: nothing to send). Nothing a
    // line throws leaves the console: every failure becomes an error reply.
    PyxString parseCommand(const PyxString& line);
    // Runs every line of the text (or of the file), first moving to path when
    // it is not empty; the console is back at its position afterwards.
    void parseCommands(const std::string& text, const PyxString& path);
    void parseFile(const std::string& fileName, const PyxString& path);

    // The oldest waiting asynchronous line; false when none waits.
    bool getResponse(PyxString& out);
    // One asynchronous line for the client: queued when queueResponses is
    // set, otherwise dropped. Transport consoles send it instead.
    virtual void callback(const PyxString& line);

    // Appends the tokens of the line: whitespace separates, single or double
    // quotes group, a line feed ends the line; there is no escape character.
    static void tokenise(const PyxString& line, std::vector<ConsoleString>& tokens);
    // Appends the parts of a path token: the root (two backslashes) first
    // when it starts with it, then the texts between backslashes.
    void tokenisePath(const ConsoleString& path, std::vector<ConsoleString>& parts);
    static void splitPath(const ConsoleString& path, std::vector<ConsoleString>& parts);
    // Quotes a value for a command line the system builds itself: double
    // quotes, or apostrophes when the value holds a double quote. A value
    // holding both, or a CR or LF, cannot be one token: ConsoleException.
    static PyxString quoteArgument(const PyxString& value);

    // Moves along every part of the path; stops at the first failure, the
    // parts before it entered.
    void pushPath(const ConsoleString& path);
    void pushChildElement(const ConsoleString& part);
    // Leaves the current element unless it is the root.
    void popChildElement();
    void storePath();
    void restorePath();
    // The absolute path string of the current element.
    void getPathString(PyxString& out) const;
    // The children of the current element.
    void list(std::vector<PyxString>& names, std::vector<PyxString>& values);

    // A manager makes the console anonymous (session 0) until "connect".
    void enableSecurity(SecurityManager* manager);
    // What one "play" reply may gather (0, the default: no cap). The replay
    // stops at the line whose reply passes the cap, and the lines after it
    // are dropped: a transport that can hold no reply that long closes the
    // connection, and nothing more is run for it.
    void setReplyLimit(size_t bytes) { replyLimit = bytes; }
    // Roots both paths at the devices list (true) or at the console's own
    // device (false); the position goes back to the root.
    void setMultiDevice(bool multiDevice);
    void addInterface(PyxInterface* interface);
    void removeInterface(PyxInterface* interface);
    // OV2Exception "Device not found" for an id the console does not hold.
    PyxInterface* getInterface(uint32_t deviceId) const;
    const std::map<uint32_t, PyxInterface*>& getInterfaces() const { return interfaces; }

    // Strings (1) or numbers (0): how the path tree names and resolves VDs,
    // objects and SVs. The position is rebuilt in the new mode.
    void setNamingMode(int mode);
    int getNamingMode() const { return namingMode; }

    // Subscriptions, asynchronous reads and locks (the console's callback
    // sources): drops all of them without writing lines; destroys one whose
    // object goes away.
    void deleteCallbacks();
    void destroyCallback(ObjectCallback* callback) override;

    // For the transport that ends the conversation, before it runs its last
    // line: from then on every line given to the console (that last one
    // included, and one another thread had already read) runs no command but
    // drops what the console holds: its subscriptions, asynchronous reads,
    // locks, the lines held back by "pause" (paused or not) and its login.
    // Lines run under their callers' serialisation (the model lock), so all
    // of that leaves the objects and the user table under it, and nothing a
    // later line could take again outlives the last one.
    void close() { closed = true; }

    bool isActive() const { return active != 0; }
    bool isPaused() const { return paused != 0; }
    size_t queuedCommandCount() const { return queuedCommands.size(); }
    // The bytes this console's queue counts, and all consoles' queues.
    size_t queuedByteCount() const { return queuedBytes; }
    static size_t totalQueuedBytes();
    const ConsoleAddress& getAddress() const { return *address; }
    uint16_t getSessionId() const { return address->getSessionNumber(); }
    // Puts a login the caller keeps on the console: the UDP service runs each
    // datagram's lines under the datagram's own login.
    void setSessionId(uint16_t session) { address->setSessionNumber(session); }
    uint32_t getDeviceId() const { return deviceId; }
    PyxInterface* getOwnInterface() const { return interface; }
    SecurityManager* getSecurityManager() const { return securityManager; }
    const ConsolePath& getCurrentPath() const { return currentPath; }

    // What the callback sources keep (subscriptions, asynchronous reads,
    // locks in the order taken); the console owns every entry.
    std::map<ConsoleCallbackAddress, ConsoleCallback*>& getSubscriptions() { return subscriptions; }
    std::map<ConsoleCallbackAddress, ConsoleCallback*>& getAsyncGets() { return asyncGets; }
    std::list<ConsoleLock*>& getLocks() { return locks; }

private:
    // The listings of "subs" and "locks", without the final line feed.
    void listSubscriptions(PyxString& reply);
    void listLocks(PyxString& reply);
    // Whether one of the console's locks has exactly that name.
    bool hasLock(const PyxString& name) const;

    ConsoleCommand findCommand();
    // Runs one command; the reply is left in response.
    void runCommand(ConsoleCommand command);
    // The commands that act on a path (token 1) and their failure reply.
    void runPathCommand(ConsoleCommand command);
    void playCommand();
    // Queues a line held back by "pause"; the reply, empty when queued.
    PyxString queueLine(const PyxString& line, ConsoleCommand command);
    void releaseQueue();
    // What a line of a closed console does.
    void endConversation();
    // Logs the console's user out, once.
    void endLogin();
    void connectCommand();
    void helpCommand();
    // Starts a reply with the word, a space and the quoted target path.
    void startReply(const PyxString& word);
    // Runs the lines of a script from path, then restores the position.
    void runScript(std::istream* lines, const PyxString& pathLine);
    // Re-creates every element of from after its root on to.
    static void copyPath(const ConsolePath& from, ConsolePath& to);
    // Before a command goes on from the elements of its current path, each
    // must still lead where its name led when it was resolved (the object
    // tree may have been rebuilt since); what a command resolves itself
    // from there is current. Once per command.
    void requireCurrentPath();

    std::map<ConsoleCallbackAddress, ConsoleCallback*> subscriptions;
    std::map<ConsoleCallbackAddress, ConsoleCallback*> asyncGets;
    std::list<ConsoleLock*> locks;
    int namingMode = NAMING_STRINGS;
    PyxString root;
    PyxString separators;
    PyxString quote;
    ConsolePath currentPath;
    ConsolePath storedPath;
    // Written by a line (under the callers' serialisation), read by the
    // transport's threads without it.
    std::atomic<int> active{1};
    std::atomic<bool> closed{false};
    bool loginEnded = false;
    int paused = 0;
    std::list<PyxString> queuedCommands;
    size_t queuedBytes = 0;
    size_t replyLimit = 0;
    std::map<PyxString, ConsoleCommand> commandMap;
    std::vector<ConsoleString> tokens;
    std::vector<ConsoleString> pathTokens;
    PyxString response;
    int pathStored = 0;
    // The current path was found current during this command.
    bool pathChecked = false;
    PyxString targetPath;
    PyxString commandWord;
    bool queueResponses;
    std::list<PyxString> responses;
    std::mutex responsesLock;
    PyxInterface* interface;
    std::map<uint32_t, PyxInterface*> interfaces;
    uint32_t deviceId = 0;
    SecurityManager* securityManager = nullptr;
    std::unique_ptr<ConsoleAddress> address;
};

} // namespace OV2

#endif
