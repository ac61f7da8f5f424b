#ifndef CONTROLLER_TESTS_MODELCONSOLECLIENT_H
#define CONTROLLER_TESTS_MODELCONSOLECLIENT_H

#include <string>

namespace ControllerTest {

// A line client of the model program's TCP console, logged in as admin: a
// test asks the model itself what a state variable holds, or changes one,
// beside the controller under test.
//     ControllerTest::ModelConsoleClient console(model.consolePort());
//     ASSERT_TRUE(console.connected());
//     EXPECT_EQ("2", console.get("\\\\Storage\\Presets\\SV\\CurrentPreset"));
class ModelConsoleClient {
public:
    // Connects (bounded retries while the model starts), reads the banner
    // and logs in.
    explicit ModelConsoleClient(int port);
    ~ModelConsoleClient();
    ModelConsoleClient(const ModelConsoleClient&) = delete;
    ModelConsoleClient& operator=(const ModelConsoleClient&) = delete;

    bool connected() const { return fd >= 0; }
    // The value text of the state variable at the path; the whole reply
    // (an error text, or empty after a silent model) when it is not a value.
    std::string get(const std::string& path);
    // Writes the value (as text) and returns the model's reply line.
    std::string set(const std::string& path, const std::string& value);

private:
    std::string ask(const std::string& command);
    std::string line();

    int fd = -1;
};

} // namespace ControllerTest

#endif
