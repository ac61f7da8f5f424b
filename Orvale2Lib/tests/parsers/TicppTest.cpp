#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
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

template <class T> std::string convertError(const std::string& text)
{
    T value{};
    return messageOf([&] { ticpp::Base::FromString(text, &value); });
}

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
    ticpp::Base::FromString("-0", &ub);
    EXPECT_EQ(ub, 0);
    uint16_t uw = 0;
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
    for (const auto& [text, message] : refused)
        EXPECT_EQ(message, "Could not convert \"" + text + "\"") << text;
}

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
    EXPECT_FALSE(root.HasAttribute("a"));
    EXPECT_EQ(root.GetAttribute("Missing"), "");
    uint16_t a = 0;
    root.GetAttribute("A", &a);
    EXPECT_EQ(a, 7);
    uint16_t untouched = 9;
    root.GetAttribute("Missing", &untouched, false);
    EXPECT_EQ(untouched, 9);

    const std::string missing = messageOf([&] { root.GetAttribute("Missing", &a); });
    EXPECT_NE(missing.find("\"Missing\""), std::string::npos) << missing;
    EXPECT_NE(missing.find("line 1"), std::string::npos) << missing;
    const std::string bad = messageOf([&] { root.GetAttribute("Empty", &a); });
    EXPECT_NE(bad.find("\"Empty\""), std::string::npos) << bad;
    EXPECT_NE(bad.find("could not convert \"\""), std::string::npos) << bad;

    const ticpp::Element* first = root.FirstChildElement("Child");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Row(), 2);
    EXPECT_EQ(first->GetText(), "hello");
    EXPECT_EQ(first, root.FirstChildElement()); // the same wrapper each time
    const ticpp::Element* second = first->NextSiblingElement("Child");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Row(), 5);
    EXPECT_EQ(second->GetText(false), "");
    EXPECT_NE(messageOf([&] { second->GetText(); }).find("line 5"), std::string::npos);
    EXPECT_EQ(second->NextSiblingElement("Child", false), nullptr);
    EXPECT_NE(messageOf([&] { root.FirstChildElement("None"); }).find("\"None\""), std::string::npos);

    std::vector<std::string> children;
    ticpp::Iterator<ticpp::Element> child;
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
    ticpp::Document document;
    EXPECT_THROW(document.Parse("<Root><Open></Root>"), ticpp::Exception);
    EXPECT_THROW(document.Parse(""), ticpp::Exception);
    ticpp::Document missing("/nonexistent/file.xml");
    const std::string message = messageOf([&] { missing.LoadFile(); });
    EXPECT_NE(message.find("/nonexistent/file.xml"), std::string::npos) << message;
    // A document is usable again after a failed parse.
    document.Parse("<Ok/>");
    EXPECT_EQ(document.FirstChildElement()->Value(), "Ok");
}

} // namespace
} // namespace OV2
