/*
 * Drives the command console end to end: a test shapes a simulated module tree, sends text lines
 * over a loopback socket and compares the exact bytes that come back. The tests also use the ids
 * stored by SetUp to read or change the DSP side directly, past the console. Because ask() sends a
 * marker echo behind the line, an expected reply of "" means that nothing came before the marker.
 * The verbose switch, the response wait and set values outlast their line, so the order of lines
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/dspcmd/DspcmdRig.h"

namespace {

const std::string kHint = "Try: 'dspcmd --help' for more information.\r\n";

// A small DSP tree beside the fixed one: Test (Gain, Matrix 2x2, Mode with
// three ticks, the meter Level, the submodule Sub with Trim) and Empty.
class DspcmdConsole : public DspcmdRig {
protected:
    void SetUp() override
    {
        // The base must run first, as it starts the server that connect() needs. The client
        // connects last, so no line can meet a half-built tree.
        DspcmdRig::SetUp();
        test = tree.addModule(Platform::SimBrisantServer::kRoot, "Test");
        gain = tree.addParam(test, "Gain", -80, 10, 1, 1, "dB");
        matrix = tree.addParam(test, "Matrix", 0, 1, 2, 2);
        mode = tree.addParam(test, "Mode", 0, 2);
        tree.setTicks(mode, 3, {"Off", "Low", "High"});
        level = tree.addMeter(test, "Level");
        sub = tree.addModule(test, "Sub");
        trim = tree.addParam(sub, "Trim", -10, 10);
        tree.addModule(Platform::SimBrisantServer::kRoot, "Empty");
        client = connect();
    }
    uint32_t test = 0, gain = 0, matrix = 0, mode = 0, level = 0, sub = 0, trim = 0;
};

// A line starts again at the root module, whatever the line before it named: "ticktext 3" is
// refused as asked of a module although "param Test/Mode ticktext 1" has just succeeded. -rc puts
// "00: " or "80: " before the reply, and it must stand before the entry: "getid -rc" is answered
// without a code.
TEST_F(DspcmdConsole, RepliesCarryTheEntryEnvelopeAsCrLfLines)
{
    tree.setValue(gain, 0, 0, -12.25f);
    tree.setValue(level, 0, 0, 1000000.0f);
    const std::string gainId = ask("param Test/Gain getid\n");
    ASSERT_EQ(12u, gainId.size()) << gainId; // ten hex digits and CR LF
    const std::string id = gainId.substr(0, 10);
    struct Case {
        std::string line;
        std::string reply;
    };
    // An empty list has two forms: "none" on a plain line, and nothing behind "00: " with -rc.
    // "<ids>" and "<help>" are not replies but tell the loop to check those two lines by their
    // features instead of their full text.
    const Case cases[] = {
        {"\n", ""},
        {"-rc\n", "80: \r\n"},
        {"getid -rc\n", ""},
        {"moduleid 0102 getid\n", "0102\r\n"},
        {"-rc module Test getpath\n", "00: \"Test\"\r\n"},
        {"module Test/Sub getpath\n", "\"Test/Sub\"\r\n"},
        {"\"\" Test getpath\n", "\"Test\"\r\n"},
        {"pid " + id + " getpath\n", "\"Test/Gain\"\r\n"},
        {"modules\n", "\"OA\" \"Pelko Root Dummy\" \"Test\" \"Empty\"\r\n"},
        {"params\n", "\"Idle\" \"Mute\"\r\n"},
        {"module Empty modules\n", "none\r\n"},
        {"-rc module Empty params\n", "00: \r\n"},
        {"module Empty meters\n", "none\r\n"},
        {"module Empty paramids\n", "none\r\n"},
        {"module Test meters\n", "\"Level\"\r\n"},
        {("module Test paramids\n"), "<ids>"},
        {"param Test/Gain modules\n", "error: this command requires a module context.\r\n" + kHint},
        {"param Test/Gain get\n", "-12.25\r\n"},
        {"-rc meter Test/Level get\n", "00: 1e+06\r\n"},
        {"get\n", "can't get the value of a module\r\n"},
        {"-rc param x get\n", "80: unable to get id for param \"x\"\r\n"},
        {"module nowhere getid\n", "unable to get id for module \"nowhere\"\r\n"},
        {"param Test/Mode ticktext 1\n", "Low\r\n"},
        {"ticktext 3\n", "warning: can't get tick text on a module.\r\n" + kHint},
        {"echo -7\n", "-7\r\n"},
        {"at 1\n", "error: at requires 2 additional arguments.\r\n"},
        {"at 1 x\n", kHint},
        {"foo\n", "error: unrecognized argument foo\r\n" + kHint},
        {"info\n", "warning: can't get this kind of info on a module.\r\n" + kHint},
        {"param Test/Gain info\n", "\"Gain\" -80 10 \"dB\" 0 0 1 1\r\n"},
        {"param Test/Mode info\n", "\"Mode\" 0 2 \"\" 3 1 1 1\r\n"},
        {"meter Test/Level info\n", "\"Level\" -100 20 \"\" 0 0 1 1\r\n"},
        {"param Test/Gain -doc\n", "can only document modules\r\n"},
        {"-pro -rc getid\n", "00: \r\n"},
        {"-h getid\n", "<help>"},
    };
    for (const auto& c : cases) {
        const std::string line = c.line;
        if (c.reply == "<ids>") {
            const std::string ids = ask(line);
            // A space separates the ids, so two spaces mean three ids: Gain, Matrix and Mode.
            // Sub's Trim is not among them, and Gain, added first, leads.
            EXPECT_EQ(3u, std::count(ids.begin(), ids.end(), ' ') + 1u) << ids;
            EXPECT_EQ(0u, ids.find(id)) << ids;
            continue;
        }
        if (c.reply == "<help>") {
            const std::string help = ask(line);
            EXPECT_EQ(0u, help.find("dspcmd\r\n")) << help.substr(0, 80);
            EXPECT_NE(std::string::npos, help.find("    --help (or -h)\r\n")) << help;
            continue;
        }
        EXPECT_EQ(c.reply, ask(line)) << line;
    }
}

// The help page as the console writes it, framed as the line server sends it:
// every non-empty line ended by CR LF.
TEST_F(DspcmdConsole, HelpPageListsTheLanguageInItsFourTopics)
{
    std::ifstream in(PELKO_TEST_DATA_DIR "/dspcmd-help.txt");
    std::string framed;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            framed += line + "\r\n";
        }
    }
    // A data file that fails to open leaves framed empty, and the size check stops the test before
    // the comparison.
    ASSERT_GT(framed.size(), 4000u);
    EXPECT_EQ(framed, ask("--help\n"));
    // The page is the failure entry (it starts with an empty line); getid never runs.
    EXPECT_EQ("80: \r\n" + framed, ask("-rc -h getid\n"));
}

// failReads spoils only the way back: the set below still reaches the parameter. tree.value looks
// into the tree itself, so it can confirm the 3 that the console cannot read.
TEST_F(DspcmdConsole, FailedReadsAreFailuresNotData)
{
    tree.failReads(gain);
    EXPECT_EQ("unable to read the value from the DSP\r\n", ask("param Test/Gain get\n"));
    EXPECT_EQ("-rc: 80: unable to read the value from the DSP\r\n", "-rc: " + ask("-rc param Test/Gain get\n"));
    // The set itself is taken, but the notice would need the value read back:
    // none is sent, so no client sees a made-up value.
    EXPECT_EQ("", ask("param Test/Gain set 3\n"));
    EXPECT_EQ(3.0f, tree.value(gain, 0, 0));
}

TEST_F(DspcmdConsole, EchoIsAnsweredOnlyByTheDspsOwnAnswer)
{
    EXPECT_EQ("0\r\n", ask("echo 0\n"));
    Platform::setSpiAcknowledgeTimeoutMs(150);
    // From here the DSP answers nothing, so ask() is of no use: its own marker is an echo that
    // needs an answer. The line is sent directly, and the read stops at the hint that ends the
    // failure.
    silent = true;
    // An unanswered echo of 0 is no echo, though the word read back stays 0.
    client->send("-t 100 echo 0\n");
    EXPECT_EQ("sending 0 to DSP 0... it responded with 0\r\nerror: echo failed\r\n" + kHint, readUntil(*client, kHint));
}

TEST_F(DspcmdConsole, AcceptedSetsComeBackAsNoticesOnEveryConsole)
{
    // Connected before the first set, because notices go to the consoles present at that moment.
    auto other = connect();
    const std::string notice = "param \"Test/Gain\" @ [0,0] = 1.5 ( 1.50 dB )\r\n";
    EXPECT_EQ(notice, ask("param Test/Gain set 1.5\n"));
    EXPECT_EQ(notice, readUntil(*other, "\r\n"));
    EXPECT_EQ(1.5f, tree.value(gain, 0, 0));
    // Clamped by the DSP: the notice shows what it holds.
    EXPECT_EQ("param \"Test/Gain\" @ [0,0] = 10 ( 10.00 dB )\r\n80: \r\n", ask("-rc param Test/Gain set 99\n"));
    EXPECT_EQ("param \"Test/Matrix\" @ [1,0] = 1 ( 1.00 )\r\n", ask("param Test/Matrix at 1 0 set 1\n"));
    EXPECT_EQ(1.0f, tree.value(matrix, 1, 0));

    tree.refuseSets(trim);
    EXPECT_EQ("param set failed\r\n", ask("param Test/Sub/Trim set 2\n"));
    // "set" on a fresh console uses the empty param id, which names nothing.
    auto fresh = connect();
    EXPECT_EQ("param set failed\r\n", DspcmdRig::ask(*fresh, "set 2\n"));
    // The other console saw every accepted set, and nothing of the refused ones.
    EXPECT_EQ("param \"Test/Gain\" @ [0,0] = 10 ( 10.00 dB )\r\nparam \"Test/Matrix\" @ [1,0] = 1 ( 1.00 )\r\n",
              readUntil(*other, "( 1.00 )\r\n"));
    // Both refused sets were answered before this point, so a notice sent for one of them would
    // show up as pending bytes.
    EXPECT_FALSE(other->hasPendingBytes());
}

// The wait belongs to the browser, which the consoles share, so it is read from there. It is
// clamped to 100 to 60000 ms: 0 and -5 become 100, 60001 becomes 60000, and the two limits
// themselves pass without a warning.
TEST_F(DspcmdConsole, ResponseWaitIsSharedAndHeldToASaneRange)
{
    struct Case {
        const char* line;
        const char* reply;
        unsigned int wait;
    };
    // The warning is the reply only where no entry follows: "-t -5 getid" is clamped as well, but
    // answers with getid's own empty text.
    const Case cases[] = {
        {"-t 5000 get\n", "can't get the value of a module\r\n", 5000},
        {"-t 0\n", "warning: the response wait is held to 100 ms\r\n", 100},
        {"-t -5 getid\n", "", 100},
        {"-rc --timeout 999999999\n", "80: warning: the response wait is held to 60000 ms\r\n", 60000},
        {"-t 60000\n", "", 60000},
        {"-t 60001\n", "warning: the response wait is held to 60000 ms\r\n", 60000},
        {"-t 100\n", "", 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reply, ask(c.line)) << c.line;
        EXPECT_EQ(c.wait, browser.ResponseWait()) << c.line;
    }
}

TEST_F(DspcmdConsole, VersionVerboseAndQuit)
{
    EXPECT_EQ("dspcmd 2011JUN20 edition\r\nRelease Build\r\n", ask("--version getid\n"));
    // Verbose stays on for this console's later lines: the same "foo" draws an error and the hint
    // in the first test, and nothing here.
    EXPECT_EQ("", ask("--verbose\n"));
    EXPECT_EQ("", ask("foo\n")); // verbose: a line without an entry is not answered
    EXPECT_EQ("Low\r\n", ask("param Test/Mode ticktext 1\n"));

    auto other = connect();
    other->send("quit\n");
    EXPECT_TRUE(other->waitForClose());
    auto third = connect();
    third->send("q\n");
    EXPECT_TRUE(third->waitForClose());
    // The consoles that quit are told of nothing more.
    EXPECT_EQ("param \"Test/Gain\" @ [0,0] = 2 ( 2.00 dB )\r\n", ask("param Test/Gain set 2\n"));
}

TEST_F(DspcmdConsole, HumanInfoListsModulesAndParams)
{
    tree.setValue(gain, 0, 0, -3.5f);
    tree.setValue(mode, 0, 0, 2.0f);
    tree.setValue(matrix, 1, 1, 0.25f);
    EXPECT_EQ("getting info\r\ngetting module info\r\nno modules\r\nno params\r\nno meters\r\n",
              ask("module Empty ls\n"));
    // The listing goes submodules, params, meters. A matrix shows only its size here; its cells
    // appear, row by row, when the matrix itself is asked for.
    EXPECT_EQ("getting info\r\n"
              "getting module info\r\n"
              "module     \"Sub\"\r\n"
              "param      \"Gain\" -3.5 dB\r\n"
              "param      \"Matrix\" matrix 2x2\r\n"
              "param      \"Mode\" 2 (High)\r\n"
              "meter      \"Level\"\r\n",
              ask("module Test ls\n"));
    EXPECT_EQ("getting info\r\n"
              "name:       \"Matrix\"\r\n"
              "dimensions: 2x2\r\n"
              "range:      [ 0, 1 ]\r\n"
              "value at (0,0): 0\r\n"
              "value at (0,1): 0\r\n"
              "value at (1,0): 0\r\n"
              "value at (1,1): 0.25\r\n",
              ask("param Test/Matrix --info\n"));
    EXPECT_EQ("getting info\r\n"
              "name:       \"Mode\"\r\n"
              "dimensions: 1x1\r\n"
              "values:     [ 0 (Off), 1 (Low), 2 (High),  ]\r\n"
              "value at (0,0): 2 (High)\r\n",
              ask("param Test/Mode ls\n"));
    EXPECT_EQ("getting info\r\nwarning: dspcmd can't get meter --info yet.\r\n" + kHint, ask("meter Test/Level ls\n"));
    // Gain is the first param, so its failed read ends the listing after Sub: Matrix, Mode and
    // Level are missing, and the lines already sent stay.
    tree.failReads(gain);
    EXPECT_EQ("getting info\r\ngetting module info\r\nmodule     \"Sub\"\r\n"
              "error: unable to read a param's value from the DSP\r\n" +
                  kHint,
              ask("module Test ls\n"));
}

// The walk gives a module's own params and meters before it enters the submodules, unlike ls,
// which names submodules first. The module asked for gets no heading of its own.
TEST_F(DspcmdConsole, DocumentWalksTheSubtreeAndWrapsLongTickLists)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 12; ++i) {
        texts.push_back("Setting" + std::to_string(i));
    }
    // Twelve ticks over a range of 0 to 20 are printed by name alone, whereas Mode's three ticks
    // over 0 to 2 carry their numbers. The list breaks after Setting6, and the second line is
    // indented by 18 columns to stand under the first name.
    const uint32_t many = tree.addParam(sub, "Many", 0, 20);
    tree.setTicks(many, 12, texts);
    EXPECT_EQ("Param: \"Test/Gain\"\r\n"
              "    Range:      [ -80 dB, 10 dB ]\r\n"
              "Param: \"Test/Matrix\"\r\n"
              "    Range:      [ 0, 1 ]\r\n"
              "    Dimensions: 2x2\r\n"
              "Param: \"Test/Mode\"\r\n"
              "    Values:     { 0 (Off), 1 (Low), 2 (High) }\r\n"
              "Meter: \"Test/Level\"\r\n"
              "Module: \"Test/Sub\"\r\n"
              "Param: \"Test/Sub/Trim\"\r\n"
              "    Range:      [ -10, 10 ]\r\n"
              "Param: \"Test/Sub/Many\"\r\n"
              "    Values:     { Setting0, Setting1, Setting2, Setting3, Setting4, Setting5, Setting6,\r\n"
              "                  Setting7, Setting8, Setting9, Setting10, Setting11,  }\r\n",
              ask("module Test -doc\n"));
}

} // namespace
