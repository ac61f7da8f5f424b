/*
 * Checks how values move between the DSP and files in the console's folder: a save writes a
 * module's subtree as XML, a load sets the values back and rewrites the file, and echofile sends
 * raw bytes to the DSP. The tests compare three things: the reply text, the bytes on disk and the
 * values held by the simulated tree. They plant files or change the tree directly, then run the
 * command through the console.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "tests/dspcmd/DspcmdRig.h"

namespace {

const std::string kHelpHint = "Try: 'dspcmd --help' for more information.\r\n";

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The path needs a slash, since the part before the last one is taken as the folder. Only that one
// level is created, and the result is ignored because the folder may already exist. The text is
// written by its length, so a NUL byte inside it reaches the file.
void writeFile(const std::string& path, const std::string& text)
{
    ::mkdir(path.substr(0, path.rfind('/')).c_str(), 0755);
    std::ofstream(path, std::ios::binary) << text;
}

// Test holds Gain, Wide (1 x 2) and the submodule Sub with Trim.
class DspcmdDocuments : public DspcmdRig {
protected:
    void SetUp() override
    {
        DspcmdRig::SetUp();
        test = tree.addModule(Platform::SimBrisantServer::kRoot, "Test");
        gain = tree.addParam(test, "Gain", -80, 10, 1, 1, "dB");
        wide = tree.addParam(test, "Wide", 0, 100, 1, 2);
        sub = tree.addModule(test, "Sub");
        trim = tree.addParam(sub, "Trim", -10, 10);
        tree.setValue(gain, 0, 0, 1.5f);
        tree.setValue(wide, 0, 0, 2.0f);
        tree.setValue(wide, 0, 1, 0.25f);
        tree.setValue(trim, 0, 0, -4.0f);
        client = connect();
    }
    uint32_t test = 0, gain = 0, wide = 0, sub = 0, trim = 0;
};

// Names are relative to the saved module and the root element carries none, so a load takes its
// target from the command line. A single value becomes a param; Wide, with two cells, becomes a
// matrixparam with one coord per cell.
const char* const kSavedTest = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                               "<preset>\n"
                               "    <param name=\"Gain\">1.5000000000</param>\n"
                               "    <matrixparam name=\"Wide\">\n"
                               "        <coord row=\"0\" col=\"0\">2.0000000000</coord>\n"
                               "        <coord row=\"0\" col=\"1\">0.2500000000</coord>\n"
                               "    </matrixparam>\n"
                               "    <module name=\"Sub\">\n"
                               "        <param name=\"Trim\">-4.0000000000</param>\n"
                               "    </module>\n"
                               "</preset>\n";

TEST_F(DspcmdDocuments, SavedPresetHoldsTheSubtreeWithoutTheModuleItself)
{
    EXPECT_EQ("", ask("module Test save p.xml\n"));
    EXPECT_EQ(kSavedTest, readFile(hostFile("p.xml")));
    EXPECT_EQ("error: only modules can be saved as presets\r\n" + kHelpHint, ask("param Test/Gain save q.xml\n"));
    EXPECT_EQ("", ask("savepreset all.xml\n")); // the default context saves the whole tree
    const std::string all = readFile(hostFile("all.xml"));
    EXPECT_NE(std::string::npos, all.find("<param name=\"Idle\">")) << all;
    EXPECT_NE(std::string::npos, all.find("<module name=\"Test\">")) << all;
}

TEST_F(DspcmdDocuments, LoadingSetsEveryValueBackAndRewritesTheFile)
{
    ASSERT_EQ("", ask("module Test save p.xml\n"));
    // Wide [0,0] is left at 2, yet its notice is expected below: a load sets the values in the
    // file whether or not they differ.
    tree.setValue(gain, 0, 0, 0.0f);
    tree.setValue(wide, 0, 1, 9.0f);
    tree.setValue(trim, 0, 0, 0.0f);
    // Each set comes back as a notice.
    EXPECT_EQ("param \"Test/Gain\" @ [0,0] = 1.5 ( 1.50 dB )\r\n"
              "param \"Test/Wide\" @ [0,0] = 2 ( 2.00 )\r\n"
              "param \"Test/Wide\" @ [0,1] = 0.25 ( 0.25 )\r\n"
              "param \"Test/Sub/Trim\" @ [0,0] = -4 ( -4.00 )\r\n",
              ask("module Test load p.xml\n"));
    EXPECT_EQ(1.5f, tree.value(gain, 0, 0));
    EXPECT_EQ(0.25f, tree.value(wide, 0, 1));
    EXPECT_EQ(-4.0f, tree.value(trim, 0, 0));

    // A file in another layout is read and rewritten in the printer's layout.
    writeFile(hostFile("loose.xml"), "<preset><param name='Gain'> -2.5abc</param></preset>");
    // The number is read from the front of the text, so " -2.5abc" sets -2.5. The rewrite keeps
    // the letters and drops only the leading space.
    EXPECT_EQ("param \"Test/Gain\" @ [0,0] = -2.5 ( -2.50 dB )\r\n", ask("module Test load loose.xml\n"));
    EXPECT_EQ("<preset>\n    <param name=\"Gain\">-2.5abc</param>\n</preset>\n", readFile(hostFile("loose.xml")));
}

TEST_F(DspcmdDocuments, LoadReportsWhatItCannotUseAndGoesOn)
{
    // Gain's text holds no number, and Nope and Gone do not exist in the tree. Three entries under
    // Wide are unusable: a row that is no number, a missing row and a wrong element name. They are
    // skipped without a report; had one been taken for cell [0,0], it would hold 8.
    writeFile(hostFile("mixed.xml"), "<?xml version=\"1.0\" ?>\n"
                                     "<preset>\n"
                                     "  <param name=\"Gain\">abc</param>\n"
                                     "  <param name=\"Nope\">1</param>\n"
                                     "  <matrixparam name=\"Gone\"><coord row=\"0\" col=\"0\">1</coord></matrixparam>\n"
                                     "  <matrixparam name=\"Wide\">\n"
                                     "    <coord row=\"0\" col=\"1\">7</coord>\n"
                                     "    <coord row=\"x\" col=\"0\">8</coord>\n"
                                     "    <coord col=\"0\">8</coord>\n"
                                     "    <other row=\"0\" col=\"0\">8</other>\n"
                                     "  </matrixparam>\n"
                                     "  <strange/>\n"
                                     "  <module name=\"Sub\"><param name=\"Trim\">3</param></module>\n"
                                     "</preset>\n");
    // Notices go out as the sets happen, while the problems are gathered into the reply at the
    // end. So Gain's line comes after Trim's notice although Gain stands first in the file.
    EXPECT_EQ("param \"Test/Wide\" @ [0,1] = 7 ( 7.00 )\r\n"
              "param \"Test/Sub/Trim\" @ [0,0] = 3 ( 3.00 )\r\n"
              "Test/Gain XXXXXXXX\r\n"
              "unable to find param Test/Nope\r\n"
              "unable to find param (matrixparam) Test/Gone\r\n"
              "unknown element type: strange\r\n",
              ask("module Test load mixed.xml\n"));
    EXPECT_EQ(2.0f, tree.value(wide, 0, 0)); // the bad coords were skipped
    EXPECT_EQ(1.5f, tree.value(gain, 0, 0));

    writeFile(hostFile("other.xml"), "<settings/>");
    writeFile(hostFile("broken.xml"), "<preset><param>");
    // Ends (at a NUL byte) on the first byte of a two-byte sequence, with
    // what would complete the preset behind its end: nothing past the end is
    // read, so the file is broken.
    writeFile(hostFile("cut.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<preset x=\"\xCB" +
                                       std::string(1, '\0') + "\"/>");
    struct Case {
        const char* line;
        std::string reply;
    };
    // A file that cannot be parsed gets the same answer as a missing one. The file is checked
    // before the context: on a param, other.xml is called invalid, and only a valid preset gets as
    // far as "only modules can load presets".
    const Case cases[] = {
        {"load other.xml\n", "error: invalid preset file\r\n" + kHelpHint},
        {"load missing.xml\n", "error: preset file not found\r\n" + kHelpHint},
        {"load broken.xml\n", "error: preset file not found\r\n" + kHelpHint},
        {"load cut.xml\n", "error: preset file not found\r\n" + kHelpHint},
        {"param Test/Gain load mixed.xml\n", "error: only modules can load presets\r\n" + kHelpHint},
        {"param Test/Gain load other.xml\n", "error: invalid preset file\r\n" + kHelpHint},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reply, ask(c.line)) << c.line;
    }
}

TEST_F(DspcmdDocuments, FileNamesStayInsideTheDocumentsFolder)
{
    // This is a valid preset one level above the console's folder, so "../outside.xml" names a
    // real file and its refusal must come from the name.
    writeFile(flashRoot + "/outside.xml", "<preset><param name=\"Idle\">1</param></preset>");
    for (const char* name : {"../outside.xml", "/etc/passwd", "a/b.xml", "..", ".", "x..y", "'a\\\\b'"}) {
        for (const char* command : {"save", "load", "echofile"}) {
            const std::string reply = ask(std::string(command) + " " + name + "\n");
            EXPECT_NE(std::string::npos, reply.find("error: invalid file name")) << command << " " << name << reply;
        }
    }
    // A save let through would have replaced these bytes, and a load would have rewritten them in
    // the printer's layout.
    EXPECT_EQ("<preset><param name=\"Idle\">1</param></preset>", readFile(flashRoot + "/outside.xml"));
}

TEST_F(DspcmdDocuments, FailedSavesAreReportedAndKeepTheOldFile)
{
    ASSERT_EQ("", ask("module Test save p.xml\n"));
    // Trim is the last value of the subtree, so the save fails after Gain and Wide were read, and
    // still nothing of it may reach the file.
    tree.failReads(trim);
    EXPECT_EQ("error: preset not saved: the DSP did not give every value\r\n" + kHelpHint, ask("module Test save p.xml\n"));
    EXPECT_EQ(kSavedTest, readFile(hostFile("p.xml")));

    ::mkdir(hostFile("taken").c_str(), 0755); // a folder cannot be replaced by a file
    // Empty has no values to read. Saving Test would fail on Trim's spoiled read and never get as
    // far as writing the file.
    tree.addModule(Platform::SimBrisantServer::kRoot, "Empty");
    EXPECT_EQ("error: preset file could not be written: taken\r\n" + kHelpHint, ask("module Empty save taken\n"));
    struct stat info {};
    ASSERT_EQ(0, ::stat(hostFile("taken").c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(DspcmdDocuments, EchoFileSendsTheFileInChunksAndSilencesThisAndEveryLaterLine)
{
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        bytes += static_cast<char>('a' + i % 26);
    }
    writeFile(hostFile("echo.bin"), bytes);
    std::unique_ptr<LoopbackClient> other = connect();
    const int before = tree.requests(0xAA);
    // The later lines still run (the DSP gets the later echo), but nothing
    // comes back on this console until it quits.
    client->send("echofile echo.bin\nmodule Test getpath\n-rc echo 424242\nmid 0102 id\nquit\n");
    bool closed = false;
    EXPECT_EQ("", client->receiveUntilClosed(closed));
    EXPECT_TRUE(closed);
    // Counted before the next ask(), whose marker is itself an echo and would raise the number.
    EXPECT_EQ(3 + 1, tree.requests(0xAA) - before); // 120 + 120 + 60, and the echo line
    // The other console answers as before.
    EXPECT_EQ("\"Test\"\r\n", ask(*other, "module Test getpath\n"));
}

TEST_F(DspcmdDocuments, EchoFileThatCannotOpenItsFileKeepsTheConsoleAnswering)
{
    // The console goes silent only once the file is open. Otherwise the marker of this very call
    // would be lost and ask() would return "<no marker>".
    EXPECT_EQ("echo file nofile\r\ncouldn't open nofile\r\n" + kHelpHint, ask("echofile nofile\n"));
    EXPECT_EQ("0102\r\n", ask("mid 0102 id\n"));
}

} // namespace
