#ifndef CONTROLLER_TESTS_CONSOLERELAY_H
#define CONTROLLER_TESTS_CONSOLERELAY_H

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ControllerTest {

// A relay on the model's TCP console: the controller connects to the
// relay's free loopback port, the relay connects on to the model's port and
// passes the bytes both ways unchanged, recording every line the controller
// sends (line feed included, in arrival order). Lines from the model are
// passed on, and recorded only when they hold a text the test watches for
// (a model's console talks a lot: meters, lists).
class ConsoleRelay {
public:
    explicit ConsoleRelay(int modelPort);
    ~ConsoleRelay();
    ConsoleRelay(const ConsoleRelay&) = delete;
    ConsoleRelay& operator=(const ConsoleRelay&) = delete;

    int port() const { return listenPort; }
    std::vector<std::string> lines();
    // The recorded lines that contain the text.
    std::vector<std::string> linesWith(const std::string& text);
    void clearLines();
    // Waits until a line equal to the text has been recorded.
    bool waitForLine(const std::string& line, std::chrono::milliseconds limit = std::chrono::seconds(10));

    // From now on the model's lines that contain the text are recorded
    // (line feed included, in arrival order); an empty text records none.
    void watchModelLines(const std::string& text);
    std::vector<std::string> modelLines();

    // A slow model: from the first of the model's lines that contains the
    // text on, nothing more reaches the controller until release (the lines
    // are kept, in order); lines before it pass.
    void holdModelLinesFrom(const std::string& text);
    // A model slow with one value alone: the model's lines that contain the
    // text are kept until release (in order), every other line passes.
    void holdModelLinesWith(const std::string& text);
    // Sends the kept lines on and lets every later one pass.
    void releaseModelLines();
    // Whether a line has been kept since the hold began.
    bool holdingModelLines();

    // What a failed wait reports of the relay: its connections, the hold
    // (asked for or not, lines kept back or not) and the controller's last
    // lines.
    std::string describe();

private:
    struct Pair;

    void acceptLoop();
    void pump(const std::shared_ptr<Pair>& pair, bool fromController);
    static bool sendAll(int to, const std::string& bytes);

    int targetPort;
    int listener = -1;
    int listenPort = 0;
    std::atomic<bool> stopping{false};
    std::thread acceptThread;
    std::mutex mutex;
    std::vector<std::shared_ptr<Pair>> pairs;
    std::vector<std::thread> pumps;
    std::vector<std::string> received;
    std::string watchedText;
    std::vector<std::string> reported;
    std::string holdText;
    bool holdAll = true; // from the first line with holdText on, or those lines alone
    bool holding = false;
    std::string held;
    // Taken before mutex for every send to the controller, so the kept
    // lines go before any later one.
    std::mutex toController;
};

} // namespace ControllerTest

#endif
