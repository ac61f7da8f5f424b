// Every command runs under the rights of the console's own login: listings,
// look-ups and reads included. An absent and a forbidden element answer alike.

#include <gtest/gtest.h>

#include <string>

#include "tests/console/ConsoleTestSupport.h"

namespace OV2::test {
namespace {

using ConsoleRights = ConsoleTree;

enum Outcome { OK, REFUSED };

TEST_F(ConsoleRights, Matrix)
{
    struct Row {
        const char* line;
        const char* okPrefix;
        Outcome expected[4]; // nobody, reader, setter, admin
    };
    const Row rows[] = {
        {"get \\\\V\\Amp\\SV\\Gain\n", "get ", {REFUSED, OK, OK, OK}},
        {"get \\\\V\\Amp\\SV\\Gain\\f\n", "get ", {REFUSED, OK, OK, OK}},
        {"get \\\\V\\Amp\\SV\\Gain\\Min\n", "get ", {REFUSED, OK, OK, OK}},
        {"get \\\\V\\Amp\\SV\\Gain\\AT\\Max\n", "get ", {REFUSED, OK, OK, OK}},
        {"ls \\\\V\\Amp\\SV\n", "ls ", {REFUSED, OK, OK, OK}},
        {"ls \\\\V\\Amp\\SV\\Gain\n", "ls ", {REFUSED, OK, OK, OK}},
        {"cd \\\\V\\Amp\n", "cd ", {REFUSED, OK, OK, OK}},
        {"set \\\\V\\Amp\\SV\\Gain 3\n", "setr ", {REFUSED, REFUSED, OK, OK}},
        {"set \\\\V\\Amp\\SV\\Gain\\f 3\n", "setr ", {REFUSED, REFUSED, OK, OK}},
        {"bump \\\\V\\Amp\\SV\\Gain 1\n", "bumpr ", {REFUSED, REFUSED, OK, OK}},
        {"set \\\\V\\Amp\\SV\\Gain\\step 1\n", "setr ", {REFUSED, REFUSED, OK, OK}},
        {"set \\\\V\\Amp\\SV\\Gain\\Enabled false\n", "setr ", {REFUSED, REFUSED, OK, OK}},
        {"set \\\\V\\Amp\\SV\\Gain\\Min -5\n", "setr ", {REFUSED, REFUSED, OK, OK}},
        {"set \\\\V\\Amp\\SV\\Gain\\AT\\Max 5\n", "setr ", {REFUSED, REFUSED, OK, OK}},
        // Object attributes need the change-attribute right, which only the admin has here.
        {"set \\\\V\\Amp\\AT\\Trim 2\n", "setr ", {REFUSED, REFUSED, REFUSED, OK}},
    };
    const char* users[] = {"nobody", "reader", "setter", "admin"};
    const uint16_t ids[] = {0, READER, SETTER, ADMIN_USER};
    for (const Row& row : rows) {
        for (int u = 0; u < 4; ++u) {
            ConsoleDesign fresh;
            auto c = fresh.consoleAs(ids[u]);
            const auto state = [&fresh] {
                auto admin = fresh.console();
                return std::string(admin->parseCommand("ls \\\\V\\Amp\\SV\\Gain\n") +
                                   admin->parseCommand("ls \\\\V\\Amp\\AT\n"));
            };
            const std::string before = state();
            const PyxString line(row.line);
            const std::string reply = c->parseCommand(line);
            if (row.expected[u] == OK) {
                EXPECT_EQ(0u, reply.find(row.okPrefix)) << row.line << " as " << users[u] << ": " << reply;
            } else {
                // The same reply whether the element is hidden or only not writable.
                std::vector<ConsoleString> tokens;
                Console::tokenise(line, tokens);
                EXPECT_EQ("error \"" + tokens[1].toString() + "\"\n", reply) << row.line << " as " << users[u];
                EXPECT_EQ(before, state()) << row.line << " as " << users[u] << " changed the SV";
            }
        }
    }
}

TEST_F(ConsoleRights, ListingsShowOnlyWhatTheUserMaySee)
{
    // The reader may see Amp but not Eq, and may read Gain but no other SV of Amp.
    eq->getSecurity().setUserPermissions(READER, 0);
    amp->getSecurity().setUserPermissions(READER, RIGHT_SEE_OBJECT);
    amp->getSecurity().setSVUserPermissions(READER, 1, RIGHT_READ_SV);
    auto reader = consoleAs(READER);
    EXPECT_EQ("lc \"\\\\V\\Amp\"\n\tSV\n\tAT\nendlc\n", reader->parseCommand("lc \\\\V\\Amp\n"));
    EXPECT_EQ("ls \"\\\\V\\Amp\\SV\"\n\t.. : \n\tGain : 0.0dB\n\t* : \nendls\n",
              reader->parseCommand("ls \\\\V\\Amp\\SV\n"));
    // Hidden and absent look the same.
    EXPECT_EQ("error \"\\\\V\\Amp\\Eq\"\n", reader->parseCommand("cd \\\\V\\Amp\\Eq\n"));
    EXPECT_EQ("error \"\\\\V\\Amp\\Nothing\"\n", reader->parseCommand("cd \\\\V\\Amp\\Nothing\n"));
    EXPECT_EQ("error \"\\\\V\\Amp\\SV\\Level\"\n", reader->parseCommand("get \\\\V\\Amp\\SV\\Level\n"));
    auto nobody = consoleAs(0);
    EXPECT_EQ("ls \"\\\\\"\nendls\n", nobody->parseCommand("ls\n"));
    EXPECT_EQ("error \"V\"\n", nobody->parseCommand("ls V\n"));
}

} // namespace
} // namespace OV2::test
