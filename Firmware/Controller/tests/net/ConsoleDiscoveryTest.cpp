// The console discovery: the query datagram, the answer reader, record
// ageing and reporting against a UDP responder on a free loopback port, the
// failures it survives, and starting and stopping through the controller
// manager while its thread reports.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/ControllerManager.h"
#include "net/DiscoveryAnswer.h"
#include "net/JunctraConsoleDiscovery.h"
#include "settings/HostSettings.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/FakeModelConsole.h"

using namespace Junctra;

namespace {

// A manager that records what the discovery reports.
class DiscoveryRecordingManager : public ControllerManager {
public:
    DiscoveryRecordingManager() : ControllerManager(nullptr) {}
    // Records first and then hands on to the real manager, so its table of devices stays in use.
    // The inner block lets eventMutex go before that call, so it is not held while the base class
    // does its work.
    void deviceDiscoved(const NetPath& path, const DiscoveredDeviceInfo& info) override
    {
        {
            std::lock_guard<std::mutex> guard(eventMutex);
            events.push_back("found " + path.getPath(NetPath::NP_CONSOLE, true) + " " + info.className + "|" +
                             info.instanceName + "|" + info.softwareVersion);
        }
        ControllerManager::deviceDiscoved(path, info);
    }
    void deviceHasGone(const NetPath& path) override
    {
        {
            std::lock_guard<std::mutex> guard(eventMutex);
            events.push_back("gone " + path.getPath(NetPath::NP_CONSOLE, true));
        }
        ControllerManager::deviceHasGone(path);
    }
    std::vector<std::string> eventList()
    {
        std::lock_guard<std::mutex> guard(eventMutex);
        return events;
    }
    // Counts on a copy from eventList(), because eventMutex is not recursive and is already taken
    // there. rfind() with position 0 finds the prefix at the start of an event and nowhere else.
    std::size_t countStartingWith(const std::string& prefix)
    {
        std::size_t count = 0;
        for (const std::string& event : eventList())
            if (event.rfind(prefix, 0) == 0)
                ++count;
        return count;
    }

private:
    std::mutex eventMutex;
    std::vector<std::string> events;
};

// A model console's UDP side as the discovery sees it: records every
// datagram and answers the first `answers` of them (all when negative).
class UdpResponder {
public:
    UdpResponder()
    {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        // Port 0 in the zeroed address makes the system choose a free port, which getsockname()
        // then reads back, so parallel runs do not collide.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        boundPort = ntohs(address.sin_port);
        // A receive gives up after 20000 microseconds, 20 ms, so serve() gets to look at stopping
        // even when nothing arrives.
        timeval wait{0, 20000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        thread = std::thread([this] { serve(); });
    }
    ~UdpResponder()
    {
        // The thread is joined before the descriptor is closed; otherwise serve() could receive on
        // a closed number or on one the system had given to something else.
        stopping = true;
        thread.join();
        ::close(fd);
    }
    unsigned short port() const { return boundPort; }
    // A count of -1 answers without limit; a positive one runs down to 0, and then the responder
    // falls silent while it goes on recording queries.
    void answerWith(const std::string& text, int answers = -1)
    {
        std::lock_guard<std::mutex> guard(mutex);
        answer = text;
        answersLeft = answers;
    }
    std::size_t queries()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return received.size();
    }
    std::string query(std::size_t index)
    {
        std::lock_guard<std::mutex> guard(mutex);
        return index < received.size() ? received[index] : std::string();
    }

private:
    void serve()
    {
        char buffer[4096];
        while (!stopping) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t count =
                ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (count < 0)
                continue;
            // The reply is copied under the lock and sent after it, so a test that calls queries()
            // is not held up by the socket. A query is counted before its answer leaves: seeing
            // query n does not mean that answer n has been handled.
            std::string reply;
            {
                std::lock_guard<std::mutex> guard(mutex);
                received.emplace_back(buffer, static_cast<std::size_t>(count));
                if (answersLeft != 0 && !answer.empty()) {
                    reply = answer;
                    if (answersLeft > 0)
                        --answersLeft;
                }
            }
            if (!reply.empty())
                ::sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }

    int fd = -1;
    unsigned short boundPort = 0;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::string answer;
    int answersLeft = -1;
    std::vector<std::string> received;
    std::thread thread;
};

std::string discoveryAnswer(const std::string& className, const std::string& instance, const std::string& version)
{
    return "get \\\\Node\\AT\\Class_Name \"" + className + "\"\nget \\\\Node\\AT\\Instance_Name \"" + instance +
           "\"\nget \\\\Node\\AT\\Software_Version \"" + version + "\"\n";
}

const char kLoopbackKey[] = "\\\\127.0.0.1";

class ConsoleDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::setConsolePort(responder.port()); }
    void TearDown() override
    {
        // Stopped before the settings go back, so its thread no longer queries when the console
        // port changes.
        if (discovery)
            discovery->stop();
        Platform::resetHostSettings();
    }
    void makeDiscovery(std::chrono::milliseconds first, std::chrono::milliseconds period, bool aimAtResponder = true)
    {
        JunctraConsoleDiscovery::Timings timings;
        timings.firstQuery = first;
        timings.period = period;
        // The manager owns it and runs its process() with its own.
        discovery = new JunctraConsoleDiscovery(manager, timings);
        manager.addDiscovery(discovery);
        if (aimAtResponder) {
            // The end points are shared with the discovery's thread, so changes to them are made
            // under its mutex.
            std::lock_guard<std::recursive_mutex> guard(discovery->getMutex());
            discovery->getEndPoints().push_back(boost::asio::ip::address_v4::loopback());
        }
    }
    bool queriesReach(std::size_t count)
    {
        return ControllerTest::eventually([&] { return responder.queries() >= count; });
    }
    // Calls the manager's process() until the event count is reached.
    bool processUntil(const std::string& prefix, std::size_t count)
    {
        // Ageing out is reported from process(), so a plain wait would not see that "gone" event;
        // a "found" event comes without it.
        return ControllerTest::eventually([&] {
            manager.process();
            return manager.countStartingWith(prefix) >= count;
        });
    }

    UdpResponder responder;
    DiscoveryRecordingManager manager;
    JunctraConsoleDiscovery* discovery = nullptr;
};

} // namespace

TEST(DiscoveryQuery, IsFourLinesIn94BytesWithoutTerminator)
{
    const std::string& query = discoveryQueryText();
    // The lines take 11, 25 and 28 bytes with their newlines and 30 for the last one without, 94
    // in all; a newline or a terminating zero at the end would make it 95.
    EXPECT_EQ(94u, query.size());
    EXPECT_EQ("delay 1000\nget \\\\Node\\AT\\Class_Name\nget \\\\Node\\AT\\Instance_Name\n"
              "get \\\\Node\\AT\\Software_Version",
              query);
}

TEST(DiscoveryAnswerReader, SetsOnlyTheFieldsOfCountedGetLines)
{
    struct AnswerCase {
        const char* name;
        std::string datagram;
        const char* className;
        const char* instanceName;
        const char* softwareVersion;
    };
    // Values may be bare or in either kind of quotes, and the path must match whole; a line that
    // does not qualify leaves the field empty.
    const std::vector<AnswerCase> cases = {
        {"all three", discoveryAnswer("Pelko", "Stage Left", "2.1"), "Pelko", "Stage Left", "2.1"},
        {"getr is not get", "getr \\\\Node\\AT\\Class_Name X\n", "", "", ""},
        {"a path without a value", "get \\\\Node\\AT\\Class_Name\n", "", "", ""},
        {"another path", "get \\\\Node\\AT\\Other X\nget \\\\Node\\SV\\Class_Name Y\n", "", "", ""},
        {"error lines of a console without a login", "error security\nerror security\n", "", "", ""},
        {"CR LF ends and single quotes", "get '\\\\Node\\AT\\Instance_Name' 'A \"B\"'\r\n", "", "A \"B\"", ""},
        {"the last line wins", "get \\\\Node\\AT\\Software_Version 1\nget \\\\Node\\AT\\Software_Version 2",
         "", "", "2"},
        {"no line end at all", "get \\\\Node\\AT\\Class_Name C", "C", "", ""},
        {"empty datagram", "", "", "", ""},
    };
    for (const AnswerCase& c : cases) {
        const DiscoveredDeviceInfo info = parseDiscoveryAnswer(c.datagram.data(), c.datagram.size());
        EXPECT_EQ(c.className, info.className) << c.name;
        EXPECT_EQ(c.instanceName, info.instanceName) << c.name;
        EXPECT_EQ(c.softwareVersion, info.softwareVersion) << c.name;
        // The lifetime is 3 even for an empty datagram: it depends on an answer having come, not
        // on its contents.
        EXPECT_EQ(3u, info.timeToLive) << c.name;
    }
}

TEST_F(ConsoleDiscoveryTest, ReportsADeviceOnceRenewsItAndReportsChangedTexts)
{
    responder.answerWith(discoveryAnswer("Pelko", "Stage", "1.0"));
    makeDiscovery(std::chrono::milliseconds(5), std::chrono::milliseconds(30));
    discovery->start("");
    // By the fifth query the same answer has come several times, so a single event shows that
    // repeats are not reported.
    ASSERT_TRUE(queriesReach(5));
    EXPECT_EQ(discoveryQueryText(), responder.query(0)) << "the query reaches the console port";
    EXPECT_EQ(std::vector<std::string>{std::string("found ") + kLoopbackKey + " Pelko|Stage|1.0"},
              manager.eventList())
        << "identical answers only renew the record";

    responder.answerWith(discoveryAnswer("Pelko", "Stage", "1.1"));
    ASSERT_TRUE(ControllerTest::eventually([&] { return manager.countStartingWith("found") == 2; }));
    EXPECT_EQ(std::string("found ") + kLoopbackKey + " Pelko|Stage|1.1", manager.eventList().back());
    EXPECT_EQ(0u, manager.countStartingWith("gone"));
}

TEST_F(ConsoleDiscoveryTest, ASilentDeviceGoesAtTheFirstProcessAfterThreePeriods)
{
    responder.answerWith(discoveryAnswer("Pelko", "Stage", "1.0"), 1);
    // 250 ms between queries leaves room for process() and the check to run between the third and
    // the fourth. The record starts at 3 with the answer to query 1; queries 2 and 3 take it to 2
    // and 1, and query 4 to 0.
    makeDiscovery(std::chrono::milliseconds(5), std::chrono::milliseconds(250));
    discovery->start("");
    ASSERT_TRUE(processUntil("found", 1));
    // Query n ages the record before it goes out: after the third it lives
    // on, after the fourth it is gone.
    ASSERT_TRUE(queriesReach(3));
    manager.process();
    EXPECT_EQ(0u, manager.countStartingWith("gone"));
    ASSERT_TRUE(queriesReach(4));
    manager.process();
    EXPECT_EQ(1u, manager.countStartingWith("gone"));
    std::map<NetPath, DiscoveredDeviceInfo> found;
    manager.getDiscoveredDevices(found);
    EXPECT_TRUE(found.empty());
}

TEST_F(ConsoleDiscoveryTest, WithoutEndPointsNothingIsSentButRecordsStillAge)
{
    responder.answerWith(discoveryAnswer("Pelko", "Stage", "1.0"));
    makeDiscovery(std::chrono::milliseconds(5), std::chrono::milliseconds(20));
    discovery->start("");
    ASSERT_TRUE(processUntil("found", 1));
    {
        std::lock_guard<std::recursive_mutex> guard(discovery->getMutex());
        discovery->getEndPoints().clear();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // an answer in flight lands
    // Read after the pause, so a query already under way is counted; from then on the number must
    // stand still while the record runs out.
    const std::size_t sent = responder.queries();
    EXPECT_TRUE(processUntil("gone", 1));
    EXPECT_EQ(sent, responder.queries());
}

TEST_F(ConsoleDiscoveryTest, ALongDatagramIsReadAsItsFirst2000Bytes)
{
    const std::string head = "get \\\\Node\\AT\\Class_Name Big\n";
    // Fills the buffer exactly: head is 29 bytes, so the padding is 2000 - 29 - 1 = 1970, and the
    // newline after it is byte 2000. The version line starts at byte 2001 and is cut off, which is
    // why the expected event ends in two empty fields.
    const std::string padding(JunctraConsoleDiscovery::RECEIVE_BUFFER_SIZE - head.size() - 1, '#');
    responder.answerWith(head + padding + "\nget \\\\Node\\AT\\Software_Version 9\n");
    makeDiscovery(std::chrono::milliseconds(5), std::chrono::milliseconds(1000));
    discovery->start("");
    ASSERT_TRUE(processUntil("found", 1));
    EXPECT_EQ(std::string("found ") + kLoopbackKey + " Big||", manager.eventList().front());
}

TEST_F(ConsoleDiscoveryTest, StopReportsKnownDevicesGoneAndAStartBeginsAfresh)
{
    responder.answerWith(discoveryAnswer("Pelko", "Stage", "1.0"));
    makeDiscovery(std::chrono::milliseconds(5), std::chrono::milliseconds(1000));
    discovery->start("127.0.0.1");
    ASSERT_TRUE(processUntil("found", 1));
    // Reports the known device gone during the call itself, so the event is there without
    // process(), and the manager's table is empty as well.
    discovery->stop();
    EXPECT_EQ(std::string("gone ") + kLoopbackKey, manager.eventList().back());
    std::map<NetPath, DiscoveredDeviceInfo> found;
    manager.getDiscoveredDevices(found);
    EXPECT_TRUE(found.empty());
    discovery->stop(); // nothing left to report
    EXPECT_EQ(1u, manager.countStartingWith("gone"));

    discovery->start("");
    EXPECT_TRUE(processUntil("found", 2));
    discovery->start(""); // a start on a started discovery stops it first
    // Read with no wait: the stop inside the start has reported before the call returns.
    EXPECT_EQ(2u, manager.countStartingWith("gone"));
}

TEST_F(ConsoleDiscoveryTest, AFailedQueryIsReportedAndTheNextPeriodGoesOn)
{
    NetTest::DiagnosticRecorder diagnostics;
    responder.answerWith(discoveryAnswer("Pelko", "Stage", "1.0"));
    makeDiscovery(std::chrono::milliseconds(5), std::chrono::milliseconds(20), false);
    {
        // A socket bound to the loopback address cannot reach this one.
        std::lock_guard<std::recursive_mutex> guard(discovery->getMutex());
        // The failing address stands ahead of the loopback one, so the queries that reach the
        // responder also show that one failure does not end the round.
        discovery->getEndPoints().push_back(boost::asio::ip::make_address_v4("192.0.2.1"));
        discovery->getEndPoints().push_back(boost::asio::ip::address_v4::loopback());
    }
    discovery->start("127.0.0.1");
    EXPECT_TRUE(queriesReach(3)) << "later periods still query";
    EXPECT_TRUE(diagnostics.contains("query to 192.0.2.1 failed"));
    // Every period reports the failed query to the recorder: the discovery
    // stops before the recorder goes with this test.
    discovery->stop();
}

TEST_F(ConsoleDiscoveryTest, AStartThatCannotOpenLeavesNoThread)
{
    makeDiscovery(std::chrono::milliseconds(5), std::chrono::milliseconds(20));
    // A text that is no address, an address this host does not own and an IPv6 one: each makes
    // start() throw, and the stop() after it must cope with a discovery that did not start.
    for (const char* address : {"not an address", "192.0.2.1", "::1"}) {
        EXPECT_THROW(discovery->start(address), boost::system::system_error) << address;
        discovery->stop();
    }
    EXPECT_EQ(0u, responder.queries());
}

TEST_F(ConsoleDiscoveryTest, StartedAndStoppedThroughTheManagerWhileReportingNeverDeadlocks)
{
    responder.answerWith(discoveryAnswer("Pelko", "Stage", "1.0"));
    JunctraConsoleDiscovery::Timings timings;
    // Periods this short keep the discovery's thread reporting often, so starts and stops can meet
    // it in the middle of a report.
    timings.firstQuery = std::chrono::milliseconds(1);
    timings.period = std::chrono::milliseconds(2);
    // Kept in a local, so the fixture's pointer stays null and the tear-down does not touch the
    // object that removeDiscovery() frees.
    auto* registered = new JunctraConsoleDiscovery(manager, timings);
    {
        std::lock_guard<std::recursive_mutex> guard(registered->getMutex());
        registered->getEndPoints().push_back(boost::asio::ip::address_v4::loopback());
    }
    manager.addDiscovery(registered);

    // Another thread keeps taking the manager's lock, as the console
    // device's input thread does, so the discovery thread often waits for it.
    // It lets the lock go for as long as it held it: a mutex is not fair, and
    // a holder that takes it back at once would starve the others.
    std::atomic<bool> done{false};
    std::thread holder([&] {
        while (!done) {
            {
                std::lock_guard<std::recursive_mutex> guard(manager.getMutex());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    auto cycles = std::async(std::launch::async, [&] {
        for (int round = 0; round < 40; ++round) {
            // Paces the rounds: at least three new queries, or 2 s, before the round goes on, so
            // the thread has been at work in between. The result of the wait is not checked, since
            // a slow round is no failure.
            const std::size_t before = responder.queries();
            // Mostly a start of a running discovery, which stops it first.
            manager.start("");
            ControllerTest::eventually([&] { return responder.queries() > before + 2; },
                                       std::chrono::milliseconds(2000));
            // Rounds 3, 7 and so on up to 39 stop it, 10 of 40; the others leave a running
            // discovery to the next start.
            if (round % 4 == 3)
                manager.stop();
        }
        manager.start("");
        ControllerTest::eventually([&] { return manager.countStartingWith("found") > 40; },
                                   std::chrono::milliseconds(2000));
        manager.removeDiscovery(registered); // frees the running discovery
    });
    // The cycles run in their own thread so that a deadlock can be noticed here. The destructor of
    // a future from std::async waits for its task, so returning would hang the test run; aborting
    // ends it.
    if (cycles.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        // Nothing can be joined any more.
        std::fprintf(stderr, "the manager and the discovery thread deadlocked\n");
        std::abort();
    }
    done = true;
    holder.join();
    EXPECT_GE(manager.countStartingWith("found"), 20u);
    // The answers do not change, so a device is found at most once per start, and the stop or
    // removal that ends the run reports it gone. With the discovery freed, the counts must
    // balance.
    EXPECT_EQ(manager.countStartingWith("found"), manager.countStartingWith("gone"));
}
