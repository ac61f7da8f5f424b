#include <gtest/gtest.h>

#include "addresses/InternalAddress.h"
#include "addresses/LocalAttributeAddress.h"
#include "addresses/LocalDeviceAbstractionAddress.h"
#include "addresses/LocalObjectAddress.h"
#include "addresses/LocalSVAddress.h"
#include "addresses/NetObjectAddress.h"
#include "tests/streams/ByteStream.h"

namespace OV2 {
namespace {

using test::Bytes;
using test::ByteStream;

template <class Address> Bytes addressBytes(const Address& address)
{
    ByteStream s;
    s << address;
    return s.bytes;
}

template <class Address> Address readAddressBack(const Bytes& bytes)
{
    ByteStream s(bytes);
    Address a;
    s >> a;
    EXPECT_TRUE(s.unread().empty());
    return a;
}

TEST(Addresses, LocalStreamFormsAreGoldenAndRoundTrip)
{
    const LocalObjectAddress object(1, 0x11);
    EXPECT_EQ((Bytes{0x01, 0, 0, 0, 0x11}), addressBytes(object));
    EXPECT_TRUE(readAddressBack<LocalObjectAddress>(addressBytes(object)) == object);

    // The id comes first in every derived local form.
    const LocalSVAddress sv(1, 17, 3);
    EXPECT_EQ((Bytes{0, 0x03, 0x01, 0, 0, 0, 0x11}), addressBytes(sv));
    EXPECT_TRUE(readAddressBack<LocalSVAddress>(addressBytes(sv)) == sv);

    const LocalAttributeAddress attribute(LocalObjectAddress(2, 0x05060708), 0x0102);
    EXPECT_EQ((Bytes{0x01, 0x02, 0x02, 0x05, 0x06, 0x07, 0x08}), addressBytes(attribute));
    const auto attributeBack = readAddressBack<LocalAttributeAddress>(addressBytes(attribute));
    EXPECT_EQ(0x0102, attributeBack.getAttributeId());
    EXPECT_EQ(2, attributeBack.getVirtualDevice());
    EXPECT_EQ(0x05060708u, attributeBack.getObjectNumber());

    const LocalDeviceAbstractionAddress da(1, 2, 0x00050001);
    EXPECT_EQ((Bytes{0, 0x05, 0, 0x01, 0x01, 0, 0, 0, 0x02}), addressBytes(da));
    const auto daBack = readAddressBack<LocalDeviceAbstractionAddress>(addressBytes(da));
    EXPECT_EQ(0x00050001u, daBack.getDeviceAbstractionId());
    EXPECT_TRUE(daBack.getObjectAddress() == LocalObjectAddress(1, 2));
}

TEST(Addresses, PackedObjectAddressUnpacks)
{
    struct Case {
        uint32_t packed;
        uint8_t virtualDevice;
        uint32_t objectNumber;
    };
    const Case cases[] = {
        {0x02000010, 2, 16},
        {0xFFFFFFFF, 255, 0xFFFFFF},
        {0x00000000, 0, 0},
        {0x00FFFFFF, 0, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        const LocalObjectAddress a(c.packed);
        EXPECT_EQ(c.virtualDevice, a.getVirtualDevice()) << std::hex << c.packed;
        EXPECT_EQ(c.objectNumber, a.getObjectNumber()) << std::hex << c.packed;
    }
    const NetObjectAddress net(7, 0x03000020u);
    EXPECT_EQ(7, net.getDevice());
    EXPECT_TRUE(net.getLocalObjectAddress() == LocalObjectAddress(3, 0x20));
    EXPECT_EQ(0, net.getSessionNumber());
}

TEST(Addresses, OrderingIsUnsignedFieldByField)
{
    struct ObjectCase {
        LocalObjectAddress a, b;
        bool less;
    };
    const ObjectCase objects[] = {
        {{1, 5}, {2, 0}, true},  {{200, 0}, {1, 0xFFFFFFFF}, false}, {{1, 0xFFFFFFFF}, {200, 0}, true},
        {{1, 5}, {1, 5}, false}, {{1, 0x80000000}, {1, 1}, false},
    };
    for (const auto& c : objects)
        EXPECT_EQ(c.less, c.a < c.b) << int(c.a.getVirtualDevice()) << "/" << c.a.getObjectNumber();

    struct SVCase {
        LocalSVAddress a, b;
        bool less;
    };
    const SVCase svs[] = {
        {{1, 5, 3}, {1, 5, 4}, true},       {{1, 5, 3}, {1, 4, 9}, false}, {{1, 4, 9}, {1, 5, 3}, true},
        {{1, 5, 0x8000}, {1, 5, 1}, false}, {{0, 5, 3}, {1, 0, 0}, true},
    };
    for (const auto& c : svs)
        EXPECT_EQ(c.less, c.a < c.b) << c.a.getObjectNumber() << ":" << c.a.getSVId();

    EXPECT_TRUE(LocalAttributeAddress(1, 5, 3) < LocalAttributeAddress(1, 5, 4));
    EXPECT_FALSE(LocalAttributeAddress(1, 5, 3) < LocalAttributeAddress(1, 4, 9));
    EXPECT_TRUE(LocalDeviceAbstractionAddress(1, 5, 0x10000) < LocalDeviceAbstractionAddress(1, 6, 0));
    EXPECT_FALSE(LocalDeviceAbstractionAddress(1, 5, 0x80000000) < LocalDeviceAbstractionAddress(1, 5, 1));

    EXPECT_TRUE(LocalSVAddress(1, 5, 3) == LocalSVAddress(LocalObjectAddress(1, 5), 3));
    EXPECT_FALSE(LocalSVAddress(1, 5, 3) == LocalSVAddress(1, 5, 4));
    EXPECT_FALSE(LocalObjectAddress(1, 5) == LocalObjectAddress(2, 5));
}

TEST(Addresses, NodeManagerIsObjectZeroOfVirtualDeviceZero)
{
    EXPECT_TRUE(NodeManagerAddress == LocalObjectAddress(0, 0));
    EXPECT_EQ(0, NODE_MANAGER_VD_ID);
}

TEST(Addresses, NetObjectStreamFormAndSessionByVersion)
{
    NetObjectAddress a(0x0102, 3, 0x10);
    a.setSessionNumber(4);
    const Bytes golden{0, 0x04, 0x01, 0x02, 0x03, 0, 0, 0, 0x10};
    EXPECT_EQ(golden, addressBytes(a));

    struct Case {
        const char* name;
        uint32_t version;
        size_t skip; // bytes of the form left out
        uint16_t expectedSession;
    };
    const Case cases[] = {
        {"version 9 carries the session", 9, 0, 4},
        {"version 8 carries the session", 8, 0, 4},
        {"unset version counts as recent", PROPERTY_NOT_SET, 0, 4},
        {"version 7 has no session", 7, 2, 77},
        {"version 0 has no session", 0, 2, 77},
    };
    for (const auto& c : cases) {
        ByteStream s(Bytes(golden.begin() + static_cast<long>(c.skip), golden.end()),
                     {{PROPERTY_VERSION_ID, c.version}});
        NetObjectAddress b;
        b.setSessionNumber(77);
        s >> b;
        EXPECT_TRUE(s.unread().empty()) << c.name;
        EXPECT_EQ(c.expectedSession, b.getSessionNumber()) << c.name;
        EXPECT_EQ(0x0102, b.getDevice()) << c.name;
        EXPECT_TRUE(b.getLocalObjectAddress() == LocalObjectAddress(3, 0x10)) << c.name;
    }
}

TEST(Addresses, GlobalBasePartIsTheSessionAlone)
{
    ByteStream s;
    NoUser.serialize(s);
    Admin.serialize(s);
    EXPECT_EQ((Bytes{0, 0, 0, 1}), s.bytes);

    Session session(0x0102);
    ByteStream t;
    session.serialize(t);
    EXPECT_EQ((Bytes{0x01, 0x02}), t.bytes);
    Session back;
    back.deserialize(t);
    EXPECT_EQ(0x0102, back.getSessionNumber());
}

// Another requester kind that claims the internal protocol.
class ImpostorAddress : public GlobalAddress {
public:
    ImpostorAddress() { setSessionNumber(1); }
    int getProtocol() const override { return 2; }
    bool equals(const GlobalAddress& other) const override { return other.getProtocol() == 2; }
};

TEST(Addresses, EqualityIgnoresSessions)
{
    NetObjectAddress a(1, 2, 3), b(1, 2, 3);
    b.setSessionNumber(9);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.equals(b));
    EXPECT_FALSE(a == NetObjectAddress(1, 2, 4));
    EXPECT_FALSE(a.equals(NetObjectAddress(2, 2, 3)));
    EXPECT_FALSE(a.equals(Admin));

    EXPECT_TRUE(InternalAddress(0) == InternalAddress(1));
    EXPECT_TRUE(Admin.equals(NoUser));
    EXPECT_FALSE(Admin.equals(a));
    EXPECT_EQ(2, Admin.getProtocol());
    EXPECT_EQ(0, a.getProtocol());
    EXPECT_EQ(1, InternalAddress().getSessionNumber());
    EXPECT_EQ(1, Admin.getSessionNumber());
    EXPECT_EQ(0, NoUser.getSessionNumber());
}

// Objects built before main may name Admin: it must be ready without any
// dynamic initialisation.
const bool adminReadyBeforeMain = isAdmin(Admin) && NoUser.getSessionNumber() == 0;

TEST(Addresses, AdminIsKindAndSessionGivenByCode)
{
    EXPECT_TRUE(adminReadyBeforeMain);
    EXPECT_TRUE(isAdmin(Admin));
    EXPECT_TRUE(isAdmin(InternalAddress()));
    EXPECT_FALSE(isAdmin(NoUser));

    // Session 1 on another kind of requester is not Admin.
    NetObjectAddress net(1, 2, 3);
    net.setSessionNumber(1);
    EXPECT_FALSE(isAdmin(net));
    EXPECT_FALSE(isAdmin(ImpostorAddress()));

    // Nor is a session 1 read from a stream, even on an internal address.
    InternalAddress internal(0);
    ByteStream s(Bytes{0, 1});
    internal.deserialize(s);
    EXPECT_EQ(1, internal.getSessionNumber());
    EXPECT_FALSE(isAdmin(internal));
    const InternalAddress copy(internal);
    EXPECT_FALSE(isAdmin(copy));
}

} // namespace
} // namespace OV2
