// Net paths: the console text form, parsing back, equality, ordering, the
// 32-bit hash and the limits of the element record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exceptions/OV2Exception.h"
#include "net/NetPath.h"

using namespace Junctra;
using OV2::PyxString;

namespace {

NetPath svPath(const char* vd, const char* object, const char* sv)
{
    NetPath path;
    path.setVD(vd).addObject(object).setSV(sv);
    return path;
}

std::vector<int> types(const NetPath& path)
{
    std::vector<int> out;
    for (const NetPathElement& element : path.elements())
        out.push_back(element.type());
    return out;
}

} // namespace

TEST(NetPathText, WritesTheConsoleFormOfEachShape)
{
    struct Case {
        const char* name;
        NetPath path;
        NetPath::NP_PROTOCOL protocol;
        bool withNode;
        const char* expected;
    };
    NetPath nodeOnly;
    nodeOnly.setNode("host");
    NetPath withHost = svPath("Node", "Wizard", "ConfigString");
    withHost.setNode("host");
    NetPath twoObjects;
    twoObjects.setVD("VD").addObject("A").addObject("B").setSV("S");
    NetPath attribute;
    attribute.setVD("VD").addObject("Object").setAttribute("Name");
    NetPath backslashInName;
    backslashInName.setVD("V\\D");
    const Case cases[] = {
        {"fresh", NetPath(), NetPath::NP_CONSOLE, true, "\\"},
        {"node without node", nodeOnly, NetPath::NP_CONSOLE, false, "\\"},
        {"node with node", nodeOnly, NetPath::NP_CONSOLE, true, "\\\\host"},
        {"console SV", svPath("Node", "Wizard", "ConfigString"), NetPath::NP_CONSOLE, true,
         "\\\\Node\\Wizard\\SV\\ConfigString"},
        {"other protocol", svPath("Node", "Wizard", "ConfigString"), static_cast<NetPath::NP_PROTOCOL>(1), true,
         "\\\\Node\\Wizard\\ConfigString"},
        {"with host", withHost, NetPath::NP_CONSOLE, true, "\\\\host\\Node\\Wizard\\SV\\ConfigString"},
        {"two objects", twoObjects, NetPath::NP_CONSOLE, true, "\\\\VD\\A\\B\\SV\\S"},
        {"attribute", attribute, NetPath::NP_CONSOLE, true, "\\\\VD\\Object\\AT\\Name"},
        {"backslash kept", backslashInName, NetPath::NP_CONSOLE, true, "\\\\V\\D"},
    };
    for (const Case& c : cases) {
        PyxString out("prefix ");
        c.path.getPath(out, c.protocol, c.withNode);
        EXPECT_EQ(std::string("prefix ") + c.expected, out) << c.name;
        EXPECT_EQ(c.expected, c.path.getPath(c.protocol, c.withNode)) << c.name;
    }
}

TEST(NetPathBuild, SlotsObjectsAndTheStreamOperators)
{
    NetPath path;
    path.setVD("VD").addObject("A").addObject("B").setSV("S");
    EXPECT_EQ((std::vector<int>{255, 1, 2, 3, 2}), types(path));
    PyxString objects("old");
    path.getObject(objects, NetPath::NP_CONSOLE);
    EXPECT_EQ("A\\B", objects);

    NetPath streamed;
    streamed << "host" << "VD" << "Obj" << "SV1" << _OB << "Obj2";
    EXPECT_EQ("\\\\host\\VD\\Obj\\Obj2\\SV\\SV1", streamed.getPath(NetPath::NP_CONSOLE, true));
    // After an SV the next type stays SV: a further name replaces it.
    streamed << _SV << "SV2" << "SV3";
    PyxString sv;
    streamed.getSV(sv);
    EXPECT_EQ("SV3", sv);
    NetPath ignored;
    ignored << NetPathElementType{NetPathElement::NP_EMPTY} << "x";
    EXPECT_EQ("\\", ignored.getPath(NetPath::NP_CONSOLE, true));
}

TEST(NetPathBuild, SettingASlotAgainKeepsOnlyTheNewNameForComparison)
{
    NetPath twice = svPath("VD", "O", "First");
    twice.setSV("Second");
    EXPECT_EQ(svPath("VD", "O", "Second"), twice);
    EXPECT_NE(svPath("VD", "O", "First"), twice);
}

TEST(NetPathRead, GettersAppendOnlyNonEmptyNames)
{
    NetPath path;
    path.setNode("host").setVD("VD").setAttribute("").setAttribute("Attr");
    PyxString out("x:");
    path.getNode(out);
    EXPECT_EQ("x:host", out);
    PyxString attribute;
    path.getAttribute(attribute);
    EXPECT_EQ("Attr", attribute);

    NetPath emptyNode;
    emptyNode.setNode("");
    PyxString untouched("keep");
    emptyNode.getNode(untouched);
    NetPath().getSV(untouched);
    EXPECT_EQ("keep", untouched);
    path.clearNode();
    path.getNode(untouched);
    EXPECT_EQ("keep", untouched);
    path.clearVD();
    path.getVD(untouched);
    EXPECT_EQ("keep", untouched);
}

TEST(NetPathParse, RecordsTheElementsOfEachTextForm)
{
    struct Case {
        const char* text;
        bool withNode;
        std::vector<int> expectedTypes;
        const char* rewritten; // text form of the parsed path, with node
    };
    const Case cases[] = {
        {"\\\\VD\\Obj\\SV\\Name\\x", false, {255, 1, 2, 3}, "\\\\VD\\Obj\\SV\\Name"},
        {"\\\\host\\VD\\Obj\\SV\\Name", true, {0, 1, 2, 3}, "\\\\host\\VD\\Obj\\SV\\Name"},
        {"\\VD\\Obj", false, {255, 255, 255, 255}, "\\"},
        {"\\\\", false, {255, 255, 255, 255}, "\\"},
        {"\\\\VD\\Obj\\SV", false, {255, 1, 2, 255}, "\\\\VD\\Obj"},
        {"\\\\VD\\SV\\Name", false, {255, 1, 255, 3}, "\\\\VD\\SV\\Name"},
        {"\\\\SV\\Obj\\SVX\\Name", false, {255, 1, 2, 3}, "\\\\SV\\Obj\\SV\\Name"},
        {"\\\\VD\\A\\B\\AT\\Attr\\more", false, {255, 1, 2, 255, 2, 4}, "\\\\VD\\A\\B\\AT\\Attr"},
        {"\\\\VD\\\\SV\\N", false, {255, 1, 2, 3}, "\\\\VD\\\\SV\\N"},
        {"\\\\VD\\Obj\\", false, {255, 1, 2, 255}, "\\\\VD\\Obj"},
    };
    for (const Case& c : cases) {
        NetPath path(NetPath::NP_CONSOLE);
        path.parse(c.text, NetPath::NP_CONSOLE, c.withNode);
        EXPECT_EQ(c.expectedTypes, types(path)) << c.text;
        EXPECT_EQ(c.rewritten, path.getPath(NetPath::NP_CONSOLE, true)) << c.text;
    }
    EXPECT_EQ(types(NetPath("\\\\host\\VD\\SV\\N", NetPath::NP_CONSOLE)), (std::vector<int>{0, 1, 255, 3}));
}

TEST(NetPathParse, ParsedAndBuiltPathsAreEqualAndHashAlike)
{
    NetPath parsed;
    parsed.parse("\\\\VD\\Obj\\SV\\Name\\x", NetPath::NP_CONSOLE, false);
    const NetPath built = svPath("VD", "Obj", "Name");
    EXPECT_TRUE(parsed == built);
    EXPECT_FALSE(parsed < built);
    EXPECT_FALSE(built < parsed);
    EXPECT_EQ(static_cast<unsigned>(built), static_cast<unsigned>(parsed));
}

TEST(NetPathCompare, EqualityAndOrdering)
{
    const NetPath a = svPath("VD", "Obj", "Alpha");
    const NetPath b = svPath("VD", "Obj", "Beta");
    NetPath otherProtocol(static_cast<NetPath::NP_PROTOCOL>(1));
    otherProtocol.setVD("VD").addObject("Obj").setSV("Alpha");
    NetPath longer = a;
    longer.addObject("More");
    NetPath noSV;
    noSV.setVD("VD").addObject("Obj");

    EXPECT_FALSE(a == otherProtocol);
    EXPECT_TRUE(a < otherProtocol);
    EXPECT_FALSE(otherProtocol < a);
    EXPECT_TRUE(a < longer); // fewer elements first
    EXPECT_TRUE(b < a) << "a name of 4 bytes sorts before one of 5, whatever its bytes";
    EXPECT_FALSE(a < b);
    EXPECT_TRUE(svPath("VD", "Obj", "Abc") < svPath("VD", "Obj", "Abd"));
    EXPECT_TRUE(svPath("VD", "Obj", "A\x7f") < svPath("VD", "Obj", "A\x80")) << "bytes compare unsigned";
    EXPECT_TRUE(a < noSV) << "an empty slot (255) sorts after every type";
    EXPECT_TRUE(NetPath() == NetPath());
    EXPECT_FALSE(NetPath() < NetPath());
}

TEST(NetPathHash, MixesWordsOfSignedBytesInElementOrder)
{
    struct Case {
        const char* name;
        NetPath path;
        unsigned expected;
    };
    NetPath twoThenThree;
    twoThenThree.setVD("ab").setSV("cde");
    NetPath fourBytes;
    fourBytes.setVD("abcd");
    NetPath signedByte;
    signedByte.setVD("\xff");
    NetPath signedPair;
    signedPair.setVD("\x80\x01");
    const Case cases[] = {
        {"empty", NetPath(), 0u},
        {"two, two, one", twoThenThree, 0x190C352u},
        {"one word", fourBytes, 0x61626364u},
        {"signed single byte", signedByte, 0xFFFFFFFFu},
        {"signed pair", signedPair, 0xFFFF8001u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, static_cast<unsigned>(c.path)) << c.name;

    NetPath withNode = twoThenThree;
    withNode.setNode("host");
    EXPECT_NE(static_cast<unsigned>(twoThenThree), static_cast<unsigned>(withNode));
    withNode.clearNode();
    EXPECT_EQ(static_cast<unsigned>(twoThenThree), static_cast<unsigned>(withNode));
    NetPath emptyNode = twoThenThree;
    emptyNode.setNode("");
    EXPECT_EQ(static_cast<unsigned>(twoThenThree), static_cast<unsigned>(emptyNode));
    EXPECT_EQ(static_cast<unsigned>(twoThenThree), NetPathHash()(twoThenThree));
}

TEST(NetPathLimits, NamesAndTextsThatDoNotFitAreRefusedWhenBuilt)
{
    NetPath path;
    EXPECT_THROW(path.addElement(NetPathElement::NP_EMPTY, "x"), OV2::OV2Exception) << "only the five kinds";
    EXPECT_EQ((std::vector<int>{255, 255, 255, 255}), types(path));
    EXPECT_NO_THROW(path.setVD(PyxString(255, 'v')));
    EXPECT_THROW(path.setSV(PyxString(256, 's')), OV2::OV2Exception);
    PyxString sv;
    path.getSV(sv);
    EXPECT_TRUE(sv.empty()) << "a refused name leaves the path as it was";

    NetPath full;
    for (int i = 0; i < 256; ++i)
        full.setSV(PyxString(255, 'a')); // 65280 bytes of text
    EXPECT_NO_THROW(full.setSV(PyxString(255, 'b')));   // 65535 exactly
    EXPECT_THROW(full.setSV(PyxString(1, 'c')), OV2::OV2Exception);
    PyxString last;
    full.getSV(last);
    EXPECT_EQ(PyxString(255, 'b'), last);
}

TEST(NetPathLimits, AParsedElementThatDoesNotFitMatchesNothing)
{
    const PyxString longName(256, 'n');
    NetPath parsed;
    parsed.parse("\\\\VD\\Obj\\SV\\" + longName, NetPath::NP_CONSOLE, false);
    EXPECT_TRUE(parsed.unmatchable());
    NetPath empty;
    EXPECT_FALSE(parsed == empty);

    // An element that starts beyond the 16-bit offset does not fit either.
    PyxString farText("\\\\VD\\");
    while (farText.size() < 66000)
        farText += PyxString(200, 'o') + "\\";
    NetPath far;
    far.parse(farText + "SV\\N", NetPath::NP_CONSOLE, false);
    EXPECT_TRUE(far.unmatchable());

    NetPath fits;
    fits.parse("\\\\VD\\Obj\\SV\\" + PyxString(255, 'n'), NetPath::NP_CONSOLE, false);
    EXPECT_FALSE(fits.unmatchable());
    NetPath built;
    built.setVD("VD").addObject("Obj").setSV(PyxString(255, 'n'));
    EXPECT_TRUE(fits == built);
}
