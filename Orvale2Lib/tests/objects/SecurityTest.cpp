/*
 * Checks the permission masks of ObjectSecurity and the user accounts and logins of
 * SecurityManager. ObjectSecurity combines a mask per user with masks per SV and user, caches the
 * combined answer, and can be written to and read from a stream; a read that fails must leave the
 * old masks in force. SecurityManager hands out the user ids under which such masks are stored,
 * and its login returns a Session whose number is the user id, or 0 when the login is refused.
 */
#include <gtest/gtest.h>

#include <vector>

#include "addresses/Session.h"
#include "exceptions/Exceptions.h"
#include "security/ObjectSecurity.h"
#include "security/SecurityManager.h"
#include "streams/PyxMemoryStream.h"
#include "tests/support/StreamBytes.h"

namespace OV2 {
namespace {

using test::bytesOf;

TEST(ObjectSecurity, NewSecurityGrantsTheBuiltInUserEverythingAndOthersNothing)
{
    const ObjectSecurity security;
    EXPECT_EQ(0xFFFFFFFFu, security.getUserPermissions(1, 0xFFFFFFFFu));
    EXPECT_EQ(0u, security.getUserPermissions(0, 0xFFFFFFFFu));
    EXPECT_EQ(0u, security.getUserPermissions(7, 0xFFFFFFFFu));
    EXPECT_EQ(0u, security.getSVUserPermissions(7, 3, 0x30000));
}

TEST(ObjectSecurity, SVMasksAddToTheObjectMask)
{
    struct Case {
        const char* name;
        uint32_t objectMask;
        uint32_t svMask; // on SV 12
        uint16_t sv;
        uint32_t wanted;
        uint32_t expected;
    };
    // The answer is (object mask | mask of that SV) & wanted. In the fourth row 0x20000 | 0x10000
    // gives 0x30000; in the last, an SV mask of 0 removes nothing from 0x30000.
    const Case cases[] = {
        {"SV mask alone, its SV", 0, 0x10000, 12, 0x30000, 0x10000},
        {"SV mask alone, other SV", 0, 0x10000, 13, 0x30000, 0},
        {"object mask covers every SV", 0x20000, 0, 13, 0x20000, 0x20000},
        {"object mask plus SV mask", 0x20000, 0x10000, 12, 0x30000, 0x30000},
        {"SV mask cannot take away", 0x30000, 0, 12, 0x30000, 0x30000},
    };
    for (const Case& c : cases) {
        ObjectSecurity security;
        security.setUserPermissions(5, c.objectMask);
        security.setSVUserPermissions(5, 12, c.svMask);
        EXPECT_EQ(c.expected, security.getSVUserPermissions(5, c.sv, c.wanted)) << c.name;
    }
}

TEST(ObjectSecurity, CachedAnswersEqualThoseOfAFreshSecurity)
{
    ObjectSecurity security;
    security.setUserPermissions(5, 0x10000);
    security.setSVUserPermissions(5, 12, 0x20000);
    // The last ask repeats the first after wider ones, so an answer cached for one wanted mask
    // must not leak into the next.
    const uint32_t asks[] = {0x10000, 0x20000, 0x30000, 0x10000};
    for (uint32_t wanted : asks) {
        // Built anew in each round, so its answer cannot come from an earlier query.
        ObjectSecurity fresh;
        fresh.setUserPermissions(5, 0x10000);
        fresh.setSVUserPermissions(5, 12, 0x20000);
        EXPECT_EQ(fresh.getSVUserPermissions(5, 12, wanted), security.getSVUserPermissions(5, 12, wanted));
    }
    // A change after a cached answer is seen at once.
    security.setSVUserPermissions(5, 12, 0);
    EXPECT_EQ(0u, security.getSVUserPermissions(5, 12, 0x20000));
}

TEST(ObjectSecurity, ObjectWideChangesReachCachedSVAnswers)
{
    // Each change follows a query that cached the SV's combined mask.
    struct Case {
        const char* name;
        void (*change)(ObjectSecurity&);
        uint32_t expected;
    };
    // Starting from SV mask 0x10000, an object mask of 0x20000 makes 0x30000. The last row adds
    // 0x20000 and removes 0x10000, leaving 0x20000. A stale cache would still answer 0x10000.
    const Case cases[] = {
        {"set the object mask", [](ObjectSecurity& s) { s.setUserPermissions(5, 0x20000); }, 0x30000},
        {"add to the object mask", [](ObjectSecurity& s) { s.modifyUserPermissions(5, 0x20000, 0); }, 0x30000},
        {"delete the user", [](ObjectSecurity& s) { s.deleteUser(5); }, 0},
        {"change the SV mask", [](ObjectSecurity& s) { s.modifySVUserPermissions(5, 12, 0x20000, 0x10000); }, 0x20000},
    };
    for (const Case& c : cases) {
        ObjectSecurity security;
        security.setSVUserPermissions(5, 12, 0x10000);
        ASSERT_EQ(0x10000u, security.getSVUserPermissions(5, 12, 0x30000)) << c.name;
        c.change(security);
        EXPECT_EQ(c.expected, security.getSVUserPermissions(5, 12, 0x30000)) << c.name;
    }
}

TEST(ObjectSecurity, ModifyAndDeleteUser)
{
    ObjectSecurity security;
    // The arguments are bits to add, then bits to remove, and removal wins: 0 | 0x3 is 0x3, and
    // without 0x1 that leaves 0x2. Likewise 0x30001 without 0x20000 is 0x10001 below.
    security.modifySVUserPermissions(4, 9, 0x3, 0x1);
    EXPECT_EQ(0x2u, security.getSVUserPermissions(4, 9, 0x3));
    security.modifyUserPermissions(4, 0x30001, 0x20000);
    EXPECT_EQ(0x10001u, security.getUserPermissions(4, 0xFFFFFFFFu));

    security.deleteUser(4);
    EXPECT_EQ(0u, security.getUserPermissions(4, 0xFFFFFFFFu));
    // The SV masks must go with the user, otherwise 0x2 would still be granted here.
    EXPECT_EQ(0u, security.getSVUserPermissions(4, 9, 0x3));
}

TEST(ObjectSecurity, StreamFormOfANewSecurity)
{
    const ObjectSecurity security;
    PyxMemoryStream stream;
    security.serialize(stream);
    // Big-endian: a count of 2 user masks, the mask of user 0 (nothing), the mask of user 1 (all
    // bits), then a count of 0 SV masks.
    const std::vector<uint8_t> expected = {0, 0, 0, 2, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    EXPECT_EQ(expected, bytesOf(stream));
}

TEST(ObjectSecurity, GrowingTheTableAndReadingItBack)
{
    ObjectSecurity security;
    // User masks are stored by position, so setting one for user 9 stretches the table to ten
    // entries, ids 0 to 9.
    security.setUserPermissions(9, 0x1);
    security.setSVUserPermissions(3, 2, 0x10000);
    security.setSVUserPermissions(2, 7, 0x20000);
    PyxMemoryStream stream;
    security.serialize(stream);
    const std::vector<uint8_t> bytes = bytesOf(stream);
    // Two 4-byte counts, ten 4-byte user masks and two 8-byte SV entries make 64 bytes. An SV
    // entry is a 2-byte SV id, a 2-byte user id and a 4-byte mask.
    ASSERT_EQ(4u + 10 * 4 + 4 + 2 * 8, bytes.size());
    EXPECT_EQ(10, bytes[3]);
    // SV masks in user, then SV order: (SV 7, user 2) before (SV 2, user 3).
    const size_t svPart = 4 + 10 * 4 + 4;
    EXPECT_EQ(7, bytes[svPart + 1]);
    EXPECT_EQ(2, bytes[svPart + 3]);

    ObjectSecurity copy;
    copy.deserialize(stream);
    EXPECT_EQ(0x1u, copy.getUserPermissions(9, 0x1));
    // User 8 gained a slot when the table grew, but a filled-in slot must grant nothing.
    EXPECT_EQ(0u, copy.getUserPermissions(8, 0xFFFFFFFFu));
    EXPECT_EQ(0x10000u, copy.getSVUserPermissions(3, 2, 0x10000));
    EXPECT_EQ(0x20000u, copy.getSVUserPermissions(2, 7, 0x20000));
}

TEST(ObjectSecurity, ReadingRefusesAMaskTableBeyondTheUserIdRange)
{
    PyxMemoryStream stream;
    stream.writePyxULong(0x7FFFFFFF);
    ObjectSecurity security;
    EXPECT_THROW(security.deserialize(stream), PyxStreamReadException);
    // Nothing was replaced.
    EXPECT_EQ(0xFFFFFFFFu, security.getUserPermissions(1, 0xFFFFFFFFu));
}

// A whole, well-formed table: only the cap tells the two counts apart.
void writeTable(PyxStream& stream, uint32_t userCount)
{
    stream.writePyxULong(userCount);
    // User 7 has no rights in a new security, so its 0x1 shows whether the table was taken over.
    for (uint32_t i = 0; i < userCount; ++i)
        stream.writePyxULong(i == 7 ? 0x1u : 0u);
    stream.writePyxULong(0);
}

TEST(ObjectSecurity, MaskTableCapHoldsEvenWhenTheMasksArePresent)
{
    PyxMemoryStream full;
    // 0x10000 masks cover the 16-bit user ids 0 to 0xFFFF exactly; one more would belong to no
    // possible id.
    writeTable(full, 0x10000);
    ObjectSecurity security;
    security.deserialize(full);
    EXPECT_EQ(0x1u, security.getUserPermissions(7, 0x1));
    EXPECT_EQ(0u, full.available());

    PyxMemoryStream oneTooMany;
    writeTable(oneTooMany, 0x10001);
    ObjectSecurity refused;
    EXPECT_THROW(refused.deserialize(oneTooMany), PyxStreamReadException);
    EXPECT_EQ(0xFFFFFFFFu, refused.getUserPermissions(1, 0xFFFFFFFFu));
    // The mask for user 7 was present in the refused stream and must not have been applied.
    EXPECT_EQ(0u, refused.getUserPermissions(7, 0x1));
}

TEST(ObjectSecurity, CountsBeyondTheRemainingBytesFailBeforeReading)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> longs;
        // Bytes still unread after the throw: the count has been consumed, but none of the entries
        // it announces.
        uint64_t leftAfterFailure;
    };
    // Three user masks need 12 bytes and 8 remain; two SV masks need 16 and 8 remain. The check
    // has to come before any reading or allocation sized by the count.
    const Case cases[] = {
        // Three user masks announced, two present.
        {"user masks", {3, 0, 0xFFFFFFFF}, 8},
        // Two SV masks announced (8 bytes each), one present.
        {"SV masks", {0, 2, 0x000C0005, 0x10000}, 8},
        {"a peer's endless SV masks", {0, 0xFFFFFFFF, 0x000C0005, 0x10000, 0x000D0005, 0x10000}, 16},
    };
    for (const Case& c : cases) {
        PyxMemoryStream stream;
        for (uint32_t value : c.longs)
            stream.writePyxULong(value);
        ObjectSecurity security;
        EXPECT_THROW(security.deserialize(stream), PyxStreamReadException) << c.name;
        EXPECT_EQ(c.leftAfterFailure, stream.available()) << c.name;
        // The SV rows announce zero user masks, so user 1 would lose its mask here if the user
        // table were replaced before the SV part had been accepted.
        EXPECT_EQ(0xFFFFFFFFu, security.getUserPermissions(1, 0xFFFFFFFFu)) << c.name;
    }
}

class SecurityManagerTest : public ::testing::Test {
protected:
    SecurityManager manager;
};

TEST_F(SecurityManagerTest, AddedUsersGetFreshIdsThatAreNeverReused)
{
    manager.addUser(User("bob", "pw", User::UNLIMITED_SESSIONS));
    manager.addUser(User("eve", "pw", User::UNLIMITED_SESSIONS));
    // A new manager already holds the built-in user, so added users start at id 2.
    EXPECT_EQ(2, manager.findUser(PyxString("bob")));
    EXPECT_EQ(3, manager.findUser(PyxString("eve")));

    // A deleted user's id stays retired: masks left under it in object
    // securities never pass to the next user.
    manager.deleteUser(3);
    manager.addUser(User("mallory", "pw", User::UNLIMITED_SESSIONS));
    EXPECT_EQ(4, manager.findUser(PyxString("mallory")));
}

TEST_F(SecurityManagerTest, BuiltInUserCannotBeDeleted)
{
    manager.deleteUser(ADMIN_USER);
    // An unknown id is ignored without an exception, just like the built-in user.
    manager.deleteUser(77);
    EXPECT_EQ(ADMIN_USER, manager.findUser(PyxString(SecurityManager::DEFAULT_ADMIN_NAME)));
}

TEST_F(SecurityManagerTest, UnknownUsersAreReportedWithTheirText)
{
    try {
        manager.findUser(PyxString("Bob"));
        FAIL();
    } catch (const UserNotFoundException& e) {
        EXPECT_STREQ("User not found : Bob", e.what());
    }
    try {
        // The explicit type selects the look-up by id, whose message does not carry the id,
        // whereas the look-up by name quotes the name.
        manager.findUser(uint16_t{42});
        FAIL();
    } catch (const UserNotFoundException& e) {
        EXPECT_STREQ("User not found", e.what());
    }
}

TEST_F(SecurityManagerTest, LoginChecksPasswordAndSessionLimit)
{
    manager.addUser(User("bob", "secret", 1));
    manager.addUser(User("amy", "", User::UNLIMITED_SESSIONS));

    // A wrong password gives session number 0 rather than an exception; an unknown name throws, as
    // "BOB" does below. The two refusals here also must not use up bob's single session.
    EXPECT_EQ(0, manager.login("bob", "secreT").getSessionNumber());
    EXPECT_EQ(0, manager.login("bob", "secret2").getSessionNumber());
    const Session first = manager.login("bob", "secret");
    EXPECT_EQ(2, first.getSessionNumber());
    EXPECT_EQ(0, manager.login("bob", "secret").getSessionNumber()) << "limit of one session";
    // Logging out frees bob's one slot, so the same login that was just refused succeeds again.
    manager.logout(first);
    EXPECT_EQ(2, manager.login("bob", "secret").getSessionNumber());

    EXPECT_EQ(3, manager.login("amy", "").getSessionNumber());
    EXPECT_EQ(0, manager.login("amy", "x").getSessionNumber());
    EXPECT_THROW(manager.login("BOB", "secret"), UserNotFoundException);
}

TEST_F(SecurityManagerTest, LoggingOutNoUserOrTheBuiltInUserChangesNothing)
{
    // Number 0 is what a refused login returns, so such a session can be logged out without
    // checking it first.
    manager.logout(Session(0));
    manager.logout(Session(ADMIN_USER));
    // The count must stay at 0 and not drop below it, although no login came before the logout.
    EXPECT_EQ(0u, manager.findUser(ADMIN_USER).getSessionsInUse());
    EXPECT_THROW(manager.logout(Session(9)), UserNotFoundException);
}

TEST(SecurityManagerSettings, BuiltInUserTakesItsNameAndPasswordFromTheSettings)
{
    SecurityManager configured("service", "s3cret");
    EXPECT_EQ(ADMIN_USER, configured.findUser(PyxString("service")));
    EXPECT_EQ(User::UNLIMITED_SESSIONS, configured.findUser(ADMIN_USER).getSessionLimit());
    EXPECT_EQ(ADMIN_USER, configured.login("service", "s3cret").getSessionNumber());
    EXPECT_EQ(0, configured.login("service", "").getSessionNumber()) << "the default password is not accepted";
    // A configured name replaces the default one, which then no longer exists as a user.
    EXPECT_THROW(configured.login(SecurityManager::DEFAULT_ADMIN_NAME, "s3cret"), UserNotFoundException);

    SecurityManager byDefault;
    EXPECT_EQ(ADMIN_USER, byDefault.login(SecurityManager::DEFAULT_ADMIN_NAME, SecurityManager::DEFAULT_ADMIN_PASSWORD)
                              .getSessionNumber());
}

TEST_F(SecurityManagerTest, ChangesThroughFindUserLast)
{
    // findUser gives access to the stored user itself; were it a copy, the login below would still
    // expect the old password.
    manager.findUser(ADMIN_USER).setPassword("new");
    EXPECT_EQ(ADMIN_USER, manager.login(SecurityManager::DEFAULT_ADMIN_NAME, "new").getSessionNumber());
}

} // namespace
} // namespace OV2
