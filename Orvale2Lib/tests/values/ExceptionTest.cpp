/*
 * Fixes what callers may rely on in the exception classes: the exact message text, how context
 * lines are added to it, and which handler catches which class. Context is added to the object in
 * flight and the same object is rethrown, so the class tests and the message tests belong
 * together. The catalogue then checks the messages from a table and the group classes by throwing
 * members at them.
 */
#include <gtest/gtest.h>

#include "exceptions/Exceptions.h"

namespace OV2 {
namespace {

TEST(OV2Exception, AddInfoAppendsLinesInOrder)
{
    OV2Exception empty;
    EXPECT_STREQ("", empty.what());
    // A line break goes in front of each added text, even when the message so far is empty, so the
    // result starts with one.
    empty.addInfo("ctx");
    EXPECT_STREQ("\nctx", empty.what());

    OV2Exception e("first");
    // Adding an empty text still adds its line break. The next line then follows an empty one:
    // "first", a blank line, "second".
    e.addInfo("");
    EXPECT_STREQ("first\n", e.what());
    e.addInfo("second");
    EXPECT_STREQ("first\n\nsecond", e.what());
}

TEST(OV2Exception, CopiesOwnTheirMessage)
{
    OV2Exception original("base");
    OV2Exception copy(original);
    // Context added to a copy must stay out of the original, which may still be reported elsewhere
    // with its own text.
    copy.addInfo("more");
    EXPECT_STREQ("base", original.what());
    EXPECT_STREQ("base\nmore", copy.what());
}

TEST(OV2Exception, RethrownSameObjectKeepsSubclassAndContext)
{
    try {
        try {
            throw BadSVException(uint16_t(7));
        } catch (OV2Exception& e) {
            // The handler takes the base class by reference and a bare throw passes on the same
            // object. Throwing e by name would instead copy it as a plain OV2Exception, and the
            // outer BadSVException handler would no longer match.
            e.addInfo("@ LINE : 12");
            throw;
        }
    } catch (const BadSVException& e) {
        EXPECT_STREQ("SV not found. SV id = 7\n@ LINE : 12", e.what());
        return;
    }
    FAIL() << "the subclass handler did not match";
}

struct MessageCase {
    const char* name;
    // Held as a string because the exceptions in the table are temporaries: the pointer from
    // what() is only sure to be valid while its exception lives, and the comparison comes after
    // the table is built.
    std::string message;
    const char* expected;
};

// Spelling, spacing and punctuation all count here, so a change to any message text, however
// small, has to be made in this table too.
TEST(ExceptionCatalogue, MessagesAreByteExact)
{
    // Two letters outside ASCII, two bytes each, which must come through into the message
    // unchanged.
    const PyxString utf8Name("Gr\xC3\xBC\xC3\x9F");
    // Classes that take either an id or a name have a row for each. BadDeviceAbstractionException
    // chooses its text by the last argument: 30 gives the "Incorrect" form with both types, while
    // 0 gives the "Missing" form, which names the id alone. The group classes at the end carry an
    // empty message of their own.
    const MessageCase cases[] = {
        {"type", PyxValueTypeException().what(), "PyxValue type missmatch"},
        {"unknown", UnknownTypeException().what(), "Unknown Rodevi type"},
        {"svId", BadSVException(uint16_t(65535)).what(), "SV not found. SV id = 65535"},
        {"svName", BadSVException(PyxString("Gain")).what(), "SV not found. SV name = Gain"},
        {"svTypeId", BadSVTypeException(uint16_t(3)).what(), "SV type missmatch. SV id = 3"},
        {"svTypeName", BadSVTypeException(PyxString("Law")).what(), "SV type missmatch. SV className = Law"},
        {"dupId", DuplicateSVException(uint16_t(4)).what(), "SV already exists. SV id = 4"},
        {"dupName", DuplicateSVException(PyxString("x")).what(), "SV already exists. SV name = x"},
        {"owner", OwnerNotSetException().what(), "SV Owner not set"},
        {"attrId", BadAttributeException(uint16_t(2)).what(), "Attribute not found. Attrib id = 2"},
        {"attrName", BadAttributeException(PyxString("Min")).what(), "Attribute not found. Attrib name = Min"},
        {"attrType", BadAttributeTypeException(uint16_t(9)).what(), "Attribute type missmatch. Attrib id = 9"},
        {"attrDup", DuplicateAttributeException(uint16_t(1)).what(), "Duplicate attribute found. Attrib id = 1"},
        {"daParam", BadDAParameterException(4000000000u).what(), "Control not found. Control ID = 4000000000"},
        {"daParamType", BadDAParameterTypeException(5).what(), "Incorrect control type. Control ID = 5"},
        {"daIndex", BadDAParameterIndexException(8, DAParameterIndex(2, 3)).what(),
         "Control index out of bounds. Control ID = 8Index = 2, 3"},
        {"daDup", DuplicateDAParameterException(6).what(), "Duplicate control found. Control ID = 6"},
        {"daWrong", BadDeviceAbstractionException(10, 20, 30).what(),
         "Incorrect device abstraction. Id = 10. Required 20. Actual 30."},
        {"daMissing", BadDeviceAbstractionException(10, 20, 0).what(), "Missing device abstraction. Id = 10"},
        {"daTypeName", BadDeviceAbstractionTypeException(PyxString("Eq")).what(),
         "Unknown device abstraction type = Eq"},
        {"daDupId", DuplicateDeviceAbstractionException(11).what(), "Duplicate device abstraction. Id = 11"},
        {"noFactory", NoDAFactoryException().what(), "Device has no device abstraction factory"},
        {"objId", BadObjectException(12u).what(), "Object not found. Object id = 12"},
        {"objName", BadObjectException(utf8Name).what(), "Object not found. Object id = Gr\xC3\xBC\xC3\x9F"},
        {"poTypeId", BadProcessingObjectTypeException(uint16_t(1700)).what(), "Unknown processing object type = 1700"},
        {"poTypeName", BadProcessingObjectTypeException(PyxString("Peq")).what(),
         "Unknown processing object type = Peq"},
        {"vdId", BadVDException(uint8_t(65)).what(), "VD not found. VD id = 65"},
        {"vdName", BadVDException(PyxString("Main")).what(), "VD not found. VD name = Main"},
        {"poParent", ParentPoNotSetException().what(), "PO parent not set."},
        {"poParentTwice", ParentPoAlreadySetException().what(), "PO parent already set."},
        {"device", ParentDeviceNotSetException().what(), "Node parent device not set."},
        {"node", ParentNodeNotSetException().what(), "VD parent node not set."},
        {"venue", VenueTableContentException().what(), "Invalid Venue Table"},
        {"securityEmpty", SecurityException("").what(), "Security exception : "},
        {"security", SecurityException("user cannot set sv").what(), "Security exception : user cannot set sv"},
        {"userId", UserNotFoundException().what(), "User not found"},
        {"userName", UserNotFoundException(PyxString("bob")).what(), "User not found : bob"},
        {"console", ConsoleException(PyxString("Child not found")).what(), "Child not found"},
        {"socket", SocketException().what(), "Socket exception"},
        {"read", PyxStreamReadException().what(), "Stream read error"},
        {"readOffset", PyxStreamReadException(4).what(), "Stream read error at offset 4"},
        {"readNegative", PyxStreamReadException(-1).what(), "Stream read error at offset -1"},
        {"write", PyxStreamWriteException().what(), "Stream write error"},
        {"version", PyxStreamVersionException().what(), "Incompatible stream version"},
        {"svGroup", SVException().what(), ""},
        {"attrGroup", AttributeException().what(), ""},
        {"daGroup", DAParameterException().what(), ""},
        {"deviceGroup", DeviceAbstractionException().what(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.message) << c.name;
}

TEST(ExceptionCatalogue, GroupsCatchTheirMembers)
{
    // EXPECT_THROW also accepts a class derived from the one named, which is what makes these
    // lines a test of the grouping.
    EXPECT_THROW(throw BadSVTypeException(uint16_t(1)), SVException);
    EXPECT_THROW(throw BadAttributeTypeException(uint16_t(1)), AttributeException);
    EXPECT_THROW(throw BadDAParameterIndexException(1, DAParameterIndex()), DAParameterException);
    EXPECT_THROW(throw BadDeviceAbstractionTypeException(PyxString("x")), DeviceAbstractionException);
    // A duplicate parameter definition is not a parameter failure of its own group.
    bool caughtAsGroup = false;
    // Written out by hand because the point is which handler does not match. Handlers are tried in
    // order, so the group's must stand before the base class's; the other way round the flag could
    // never be set. The second handler also keeps the exception from leaving the test.
    try {
        throw DuplicateDAParameterException(1);
    } catch (const DAParameterException&) {
        caughtAsGroup = true;
    } catch (const OV2Exception&) {
    }
    EXPECT_FALSE(caughtAsGroup);
}

} // namespace
} // namespace OV2
