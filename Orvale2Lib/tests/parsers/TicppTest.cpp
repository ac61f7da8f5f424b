/*
 * Checks the ticpp XML layer that the parsers stand on: conversion of text to numbers, strings and
 * blocks, access to elements and attributes, and the errors for malformed input. Conversions are
 * tried directly through Base::FromString, mostly with tables that run one text through several
 * types, because whether it is accepted depends on the width and sign of the target. The element
 * tests parse small documents and compare names, texts and row numbers. Two tests also write
 * temporary files, since loading from disk reports its errors with the path. The final test
 * repeats conversions on two threads to show that none influences the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <type_traits>
#include <string>
#include <vector>

#include "tests/parsers/XmlTestSupport.h"
#include "text/PyxString.h"
#include "values/PyxBlock.h"
#include "xml/ticpp.h"

namespace OV2 {
namespace {

using testing::messageOf;
using testing::Snippet;

// The converted value is thrown away, and the type argument alone selects the range that the text
// is tested against.
template <class T> std::string convertError(const std::string& text)
{
    T value{};
    return messageOf([&] { ticpp::Base::FromString(text, &value); });
}

// Conversion skips leading blanks, reads as far as the number goes and ignores the rest, but
// unlike a plain cast it never shortens a value to fit.
TEST(TicppTest, IntegerTextsConvertAsFormattedInputWithoutWrapping)
{
    int32_t l = 0;
    ticpp::Base::FromString(" 12abc", &l);
    EXPECT_EQ(l, 12);
    int8_t b = 0;
    ticpp::Base::FromString("-100", &b);
    EXPECT_EQ(b, -100); // a number, not the character '-'
    uint8_t ub = 0;
    ticpp::Base::FromString("255", &ub);
    EXPECT_EQ(ub, 255);
    // A minus sign is not refused as such for unsigned types: "-0" is zero and fits, while "-1" in
    // the list below does not.
    ticpp::Base::FromString("-0", &ub);
    EXPECT_EQ(ub, 0);
    uint16_t uw = 0;
    // Numbers are decimal, so reading stops at the x and yields the leading 0.
    ticpp::Base::FromString("0x10", &uw);
    EXPECT_EQ(uw, 0);

    // Values that do not fit are refused, never stored as their low bits.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"300", convertError<uint8_t>("300")},      {"256", convertError<uint8_t>("256")},
        {"200", convertError<int8_t>("200")},       {"40000", convertError<int8_t>("40000")},
        {"-1", convertError<uint8_t>("-1")},        {"-1", convertError<uint16_t>("-1")},
        {"70000", convertError<uint16_t>("70000")}, {"-5", convertError<uint32_t>("-5")},
        {"abc", convertError<int32_t>("abc")},      {"", convertError<double>("")},
        {"1e999", convertError<float>("1e999")},    {"-3", convertError<uint64_t>("-3")},
    };
    // The message has the same form for every type and for both causes, a value out of range and a
    // text without a number.
    for (const auto& [text, message] : refused)
        EXPECT_EQ(message, "Could not convert \"" + text + "\"") << text;
}

// Strings keep leading, inner and trailing blanks, where reading a word from a stream would stop
// at the first one. A block reads blank-separated numbers up to the end of the text.
TEST(TicppTest, TextsAndBlocksTakeTheWholeText)
{
    PyxString s;
    ticpp::Base::FromString("two words ", &s);
    EXPECT_EQ(s, "two words ");
    std::string plain;
    ticpp::Base::FromString(" a b", &plain);
    EXPECT_EQ(plain, " a b");
    PyxBlock block;
    ticpp::Base::FromString("1 2 3", &block);
    EXPECT_EQ(block.bytes(), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(TicppTest, AttributesTextsAndRows)
{
    const Snippet xml("<Root A=\"7\" Empty=\"\">\n"
                      "  <Child Name=\"x\">hello</Child>\n"
                      "  <!-- note -->\n"
                      "  <Other/>\n"
                      "  <Child Name=\"y\"/>\n"
                      "</Root>");
    const ticpp::Element& root = xml.root();
    EXPECT_EQ(root.Value(), "Root");
    EXPECT_EQ(root.Row(), 1);
    EXPECT_TRUE(root.HasAttribute("Empty"));
    // Attribute names are case sensitive, as XML requires.
    EXPECT_FALSE(root.HasAttribute("a"));
    // This form returns an empty string for a missing attribute, the same as for an empty one, so
    // HasAttribute is what tells the two apart.
    EXPECT_EQ(root.GetAttribute("Missing"), "");
    uint16_t a = 0;
    root.GetAttribute("A", &a);
    EXPECT_EQ(a, 7);
    uint16_t untouched = 9;
    // With false as the third argument a missing attribute is no error and the target keeps its
    // value, so a caller can put a default there first.
    root.GetAttribute("Missing", &untouched, false);
    EXPECT_EQ(untouched, 9);

    const std::string missing = messageOf([&] { root.GetAttribute("Missing", &a); });
    EXPECT_NE(missing.find("\"Missing\""), std::string::npos) << missing;
    EXPECT_NE(missing.find("line 1"), std::string::npos) << missing;
    // The attribute exists but its text is empty, so this is a conversion error and not the
    // missing-attribute error above. It still has to name the attribute.
    const std::string bad = messageOf([&] { root.GetAttribute("Empty", &a); });
    EXPECT_NE(bad.find("\"Empty\""), std::string::npos) << bad;
    EXPECT_NE(bad.find("could not convert \"\""), std::string::npos) << bad;

    const ticpp::Element* first = root.FirstChildElement("Child");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Row(), 2);
    EXPECT_EQ(first->GetText(), "hello");
    // Compares addresses, not contents. Both calls find the same node, as the first Child is also
    // the first element of any name.
    EXPECT_EQ(first, root.FirstChildElement()); // the same wrapper each time
    // The search by name passes over the comment and the Other element in between.
    const ticpp::Element* second = first->NextSiblingElement("Child");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Row(), 5);
    EXPECT_EQ(second->GetText(false), "");
    // Without the false argument an element lacking text throws, and the message gives the
    // element's own line.
    EXPECT_NE(messageOf([&] { second->GetText(); }).find("line 5"), std::string::npos);
    // The false argument turns the end of the search into a null pointer. By default a search that
    // finds nothing throws, as the next check shows for a missing child.
    EXPECT_EQ(second->NextSiblingElement("Child", false), nullptr);
    EXPECT_NE(messageOf([&] { root.FirstChildElement("None"); }).find("\"None\""), std::string::npos);

    std::vector<std::string> children;
    ticpp::Iterator<ticpp::Element> child;
    // begin and end are called on the iterator itself, which may be default-constructed at that
    // point. The result leaves out the comment and the blanks between the elements.
    for (child = child.begin(&root); child != child.end(); ++child)
        children.push_back(child->Value());
    EXPECT_EQ(children, (std::vector<std::string>{"Child", "Other", "Child"}));

    std::vector<std::string> names;
    ticpp::Iterator<ticpp::Attribute> attribute;
    for (attribute = attribute.begin(&root); attribute != attribute.end(); ++attribute)
        names.push_back(attribute->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "Empty"}));
}

TEST(TicppTest, TextConversionNamesTheElement)
{
    // M is on the second line while V starts on the first, so the message checked below must take
    // its line from M and not from the parent.
    const Snippet xml("<V>\n<N>12abc</N><M>x</M></V>");
    int32_t n = 0;
    xml.root().FirstChildElement("N")->GetText(&n);
    EXPECT_EQ(n, 12);
    const std::string message = messageOf([&] { xml.root().FirstChildElement("M")->GetText(&n); });
    EXPECT_NE(message.find("\"M\" at line 2"), std::string::npos) << message;
    EXPECT_NE(message.find("\"x\""), std::string::npos) << message;
}

TEST(TicppTest, MalformedTextAndMissingFilesAreXmlExceptions)
{
    // Both mismatched tags and an empty text count as parse errors. The same document object is
    // used again at the end of the test.
    ticpp::Document document;
    EXPECT_THROW(document.Parse("<Root><Open></Root>"), ticpp::Exception);
    EXPECT_THROW(document.Parse(""), ticpp::Exception);
    // The constructor just takes the path; the file is touched, and the error raised, in LoadFile.
    ticpp::Document missing("/nonexistent/file.xml");
    const std::string message = messageOf([&] { missing.LoadFile(); });
    EXPECT_NE(message.find("/nonexistent/file.xml"), std::string::npos) << message;
    // A document is usable again after a failed parse.
    document.Parse("<Ok/>");
    EXPECT_EQ(document.FirstChildElement()->Value(), "Ok");
}

TEST(TicppTest, TextEndingInsideAUtf8SequenceIsAParseErrorAndNothingPastItIsRead)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The text ends (at a NUL byte) on the first byte of a two-byte
    // sequence. Behind its end lies what would complete the element: a
    // parser that steps over the end takes it and the parse succeeds.
    const std::string held = declaration + "<a b=\"c\xCB" + std::string(1, '\0') + "\" d=\"e\"/>";
    // The string passed in is longer than the XML text, because it contains the NUL byte and what
    // follows it. 0xCB announces one more byte of the same character, and that byte would be the
    // NUL.
    ticpp::Document document;
    EXPECT_THROW(document.Parse(held), ticpp::Exception);
    // Here the sequence is complete, 0xC3 followed by 0xA9, and the element is closed before the
    // NUL. The broken tag behind it must have no effect.
    document.Parse(declaration + "<a b=\"c\xC3\xA9\"/>" + std::string(1, '\0') + "<junk");
    EXPECT_EQ(document.FirstChildElement()->GetAttribute("b"), "c\xC3\xA9") << "the text ends at its first NUL";

    // The same text as a file, with Windows line ends.
    const std::string path = ::testing::TempDir() + "ticpp-cut-sequence.xml";
    {
        // Binary mode keeps the written CR LF as it is on each platform. The enclosing block
        // closes the file, so its content is on disk before LoadFile reads it.
        std::ofstream file(path, std::ios::binary);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a b=\"c\xCB";
    }
    ticpp::Document loaded(path);
    const std::string message = messageOf([&] { loaded.LoadFile(); });
    EXPECT_NE(message.find("Could not load \"" + path + "\""), std::string::npos) << message;
    {
        std::ofstream file(path, std::ios::binary);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\r\n\r<b x=\"\xC3\xA9\"/>\r\n</a>";
    }
    // The document object that failed before is loaded again from the rewritten file, so a failed
    // load must leave it usable.
    loaded.LoadFile();
    EXPECT_EQ(loaded.FirstChildElement()->FirstChildElement("b")->Row(), 4) << "CR LF and a lone CR end one line each";
    std::remove(path.c_str());

    // A folder and an empty file are refused in the parser's words.
    struct Unusable {
        std::string path;
        const char* says;
    };
    const std::string empty = ::testing::TempDir() + "ticpp-empty.xml";
    // Opening a temporary stream for writing creates the file, and closing it at once leaves it
    // with zero bytes.
    std::ofstream(empty, std::ios::binary).close();
    for (const Unusable& c : {Unusable{::testing::TempDir(), "Failed to open file"},
                              Unusable{empty, "Error document empty"}}) {
        ticpp::Document unusable(c.path);
        const std::string said = messageOf([&] { unusable.LoadFile(); });
        // The whole beginning of the message is compared, path included, because the two causes
        // are told apart just by the parser's words after the colon.
        EXPECT_NE(said.find("Could not load \"" + c.path + "\": " + c.says), std::string::npos) << said;
    }
    std::remove(empty.c_str());
}

namespace {

// What a conversion gives: the value as text, or "refused".
template <class T> std::string ticppConverted(const std::string& text)
{
    T value{};
    try {
        ticpp::Base::FromString(text, &value);
    } catch (const ticpp::Exception& e) {
        // The wording of the refusal is checked here for every call, which lets the tables below
        // say simply "refused".
        EXPECT_EQ(std::string(e.what()), "Could not convert \"" + text + "\"") << text;
        return "refused";
    }
    if constexpr (std::is_floating_point_v<T>) {
        std::ostringstream out;
        // Seventeen significant digits are enough to tell any two doubles apart. A float shows its
        // own rounding this way: 3e38 prints as 3.0000000054977558e+38.
        out.precision(17);
        out << value;
        return out.str();
    } else {
        // The unary plus promotes bytes and bool to int, so they print as numbers.
        return std::to_string(+value);
    }
}

// One text with the expected result for each target type, either the value in decimal or
// "refused".
struct TicppNumberCase {
    std::string text;
    std::string int32;
    std::string uint32;
    std::string int64;
    std::string uint64;
    std::string int16;
    std::string uint16;
};

// The double and the float result are kept apart because they differ in rounding and in range.
struct TicppRealCase {
    std::string text;
    std::string real;
    std::string single;
};

} // namespace

TEST(TicppTest, IntegerTextsAcceptedAndRefusedByEveryWidth)
{
    const std::string no = "refused";
    // The numeric rows go to both sides of each type's limits. For example 32767 fits all six
    // types, 32768 no longer fits the signed 16-bit one, 65536 neither 16-bit type, and
    // 18446744073709551616 none at all. A sign must be followed directly by a digit, so "- 5" and
    // "+-5" are refused. Unlike the real numbers below, ".5" is refused as well, because no digit
    // comes before the point.
    const std::vector<TicppNumberCase> cases = {
        {"42", "42", "42", "42", "42", "42", "42"},
        {"  42", "42", "42", "42", "42", "42", "42"},
        {"\t\n42\r", "42", "42", "42", "42", "42", "42"},
        {"42  trailing", "42", "42", "42", "42", "42", "42"},
        {"+42", "42", "42", "42", "42", "42", "42"},
        {"-42", "-42", no, "-42", no, "-42", no},
        {" -0", "0", "0", "0", "0", "0", "0"},
        {"007", "7", "7", "7", "7", "7", "7"},
        {"0x1F", "0", "0", "0", "0", "0", "0"},
        {"1.9", "1", "1", "1", "1", "1", "1"},
        {"1e3", "1", "1", "1", "1", "1", "1"},
        {"32767", "32767", "32767", "32767", "32767", "32767", "32767"},
        {"32768", "32768", "32768", "32768", "32768", no, "32768"},
        {"-32768", "-32768", no, "-32768", no, "-32768", no},
        {"-32769", "-32769", no, "-32769", no, no, no},
        {"65535", "65535", "65535", "65535", "65535", no, "65535"},
        {"65536", "65536", "65536", "65536", "65536", no, no},
        {"2147483647", "2147483647", "2147483647", "2147483647", "2147483647", no, no},
        {"2147483648", no, "2147483648", "2147483648", "2147483648", no, no},
        {"-2147483648", "-2147483648", no, "-2147483648", no, no, no},
        {"-2147483649", no, no, "-2147483649", no, no, no},
        {"4294967295", no, "4294967295", "4294967295", "4294967295", no, no},
        {"4294967296", no, no, "4294967296", "4294967296", no, no},
        {"9223372036854775807", no, no, "9223372036854775807", "9223372036854775807", no, no},
        {"9223372036854775808", no, no, no, "9223372036854775808", no, no},
        {"18446744073709551615", no, no, no, "18446744073709551615", no, no},
        {"18446744073709551616", no, no, no, no, no, no},
        {"", no, no, no, no, no, no},
        {"   ", no, no, no, no, no, no},
        {"-", no, no, no, no, no, no},
        {"+", no, no, no, no, no, no},
        {"- 5", no, no, no, no, no, no},
        {"+-5", no, no, no, no, no, no},
        {"abc", no, no, no, no, no, no},
        {".5", no, no, no, no, no, no},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ticppConverted<int32_t>(c.text), c.int32) << '"' << c.text << '"';
        EXPECT_EQ(ticppConverted<uint32_t>(c.text), c.uint32) << '"' << c.text << '"';
        EXPECT_EQ(ticppConverted<int64_t>(c.text), c.int64) << '"' << c.text << '"';
        EXPECT_EQ(ticppConverted<uint64_t>(c.text), c.uint64) << '"' << c.text << '"';
        EXPECT_EQ(ticppConverted<int16_t>(c.text), c.int16) << '"' << c.text << '"';
        EXPECT_EQ(ticppConverted<uint16_t>(c.text), c.uint16) << '"' << c.text << '"';
    }
}

TEST(TicppTest, RealTextsAcceptedAndRefused)
{
    const std::string no = "refused";
    // 1e39 is within the range of a double but beyond that of a float, and 1e999 is beyond both.
    // An exponent once begun needs digits: "1e" is refused although it starts with a valid 1,
    // while "1.5abc" gives 1.5. Hexadecimal notation stops after the leading 0, and the words inf
    // and nan are not accepted.
    const std::vector<TicppRealCase> cases = {
        {"1.5", "1.5", "1.5"},
        {"  -2.25 ", "-2.25", "-2.25"},
        {"+.5", "0.5", "0.5"},
        {"5.", "5", "5"},
        {"1e3", "1000", "1000"},
        {"-2.5E-2", "-0.025000000000000001", "-0.02500000037252903"},
        {"1e+2x", "100", "100"},
        {"3e38", "3.0000000000000001e+38", "3.0000000054977558e+38"},
        {"1e39", "9.9999999999999994e+38", no},
        {"-1e39", "-9.9999999999999994e+38", no},
        {"1e999", no, no},
        {"-1e999", no, no},
        {"0x1p3", "0", "0"},
        {"1.5abc", "1.5", "1.5"},
        {"7", "7", "7"},
        {"", no, no},
        {".", no, no},
        {"e5", no, no},
        {"1e", no, no},
        {"1e+", no, no},
        {"-", no, no},
        {"inf", no, no},
        {"nan", no, no},
        {"abc", no, no},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ticppConverted<double>(c.text), c.real) << '"' << c.text << '"';
        EXPECT_EQ(ticppConverted<float>(c.text), c.single) << '"' << c.text << '"';
    }
}

TEST(TicppTest, ConversionsDoNotCarryStateFromOneToTheNext)
{
    // A refused text, a byte and a block in between leave the next number
    // unaffected, on this thread and on another.
    auto sequence = [] {
        // A refusal is followed at once by a valid number of the same type, so an error state left
        // over from the first would make the second fail.
        EXPECT_EQ(ticppConverted<int32_t>("abc"), "refused");
        EXPECT_EQ(ticppConverted<int32_t>("17"), "17");
        EXPECT_EQ(ticppConverted<uint8_t>("300"), "refused");
        EXPECT_EQ(ticppConverted<uint8_t>("-1"), "refused");
        EXPECT_EQ(ticppConverted<uint16_t>("-0"), "0");
        EXPECT_EQ(ticppConverted<int8_t>("-100"), "-100");
        PyxBlock block;
        ticpp::Base::FromString("1 2 3", &block);
        EXPECT_EQ(block.bytes(), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(ticppConverted<double>("1e999"), "refused");
        EXPECT_EQ(ticppConverted<double>("2.5"), "2.5");
        // For bool, 0 and 1 are the accepted numbers here and 2 is refused, not taken as true.
        EXPECT_EQ(ticppConverted<bool>("2"), "refused");
        EXPECT_EQ(ticppConverted<bool>("1"), "1");
        EXPECT_EQ(ticppConverted<bool>("0"), "0");
        EXPECT_EQ(ticppConverted<int64_t>("-9"), "-9");
    };
    // The second run starts from whatever the first one left behind, and the run on the new thread
    // starts with that thread's own state.
    sequence();
    sequence();
    std::thread other(sequence);
    // The thread has to be joined before it goes out of scope, because destroying a joinable
    // std::thread ends the program.
    other.join();
}

} // namespace
} // namespace OV2
