#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

#include "brisant/RxMessageStream.h"
#include "brisant/TxMessageStream.h"
#include "messages/Requests.h"
#include "messages/Responses.h"
#include "properties/PropertyCollection.h"
#include "strings/MemStats.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes serialized(const Message& m)
{
    TxMessageStream s;
    EXPECT_EQ(0, m.Serialize(s));
    return Bytes(s.GetBuffer(), s.GetBuffer() + s.GetCount());
}

// The header of a request with serial number 0x0102.
Bytes header(uint8_t type, uint8_t size) { return {type, size, 0, 0, 0, 0x02, 0x01}; }

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ExtraProperty : public TProperty<long> {
public:
    using TProperty<long>::TProperty;
    int GetType() const override { return 7; }
    CProperty* Clone() const override { return new ExtraProperty(*this); }
};

TEST(MessageCatalogue, RequestsHaveGoldenBytes)
{
    struct Case {
        const char* name;
        std::function<Bytes()> build;
        Bytes expected;
    };
    const CBrisantAddress continuation(Tolvane::String("0a0b"));
    const Case cases[] = {
        {"protocol info", [] { return serialized(ProtocolInfoRequest()); }, header(0x80, 0)},
        {"module name", [] { return serialized(ModuleNameRequest()); }, header(0x86, 0)},
        {"meter info", [] { return serialized(MeterInfoRequest()); }, header(0x9C, 0)},
        {"reconfigure", [] { return serialized(SendReconfigureRequest()); }, header(0xA9, 0)},
        {"remove all listeners", [] { return serialized(RemoveAllModuleListenersRequest()); }, header(0x91, 0)},
        {"named param", [] { return serialized(NamedParamAddressRequest(Tolvane::String("Gain"))); },
         header(0x8D, 5) + Bytes{'G', 'a', 'i', 'n', 0}},
        {"first page of submodules", [] { return serialized(SubmoduleAddressesRequest(CBrisantAddress())); },
         header(0x83, 1) + Bytes{0}},
        {"next page of meters", [&] { return serialized(MeterAddressesRequest(continuation)); },
         header(0x85, 3) + Bytes{2, 0x0A, 0x0B}},
        {"param value", [] { return serialized(ParamValueRequest(Coordinate(1, 2))); },
         header(0x93, 8) + Bytes{1, 0, 0, 0, 2, 0, 0, 0}},
        {"meter value text", [] { return serialized(MeterValueTextRequest(-2.0f, Coordinate(0, 3))); },
         header(0x96, 12) + Bytes{0, 0, 0, 0xC0, 0, 0, 0, 0, 3, 0, 0, 0}},
        {"param tick text", [] { return serialized(ParamTickValueTextRequest(-1)); },
         header(0x99, 4) + Bytes{0xFF, 0xFF, 0xFF, 0xFF}},
        {"add listener", [] { return serialized(AddModuleListenerRequest()); }, header(0x8F, 4) + Bytes{0, 0, 0, 0}},
        {"remove listener travels as an addition", [] { return serialized(RemoveModuleListenerRequest()); },
         header(0x8F, 4) + Bytes{0, 0, 0, 0}},
        {"set value",
         [] {
             return serialized(SetParamValueRequest(
                 1.0f, Coordinate(0, 1), reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0x81)), false));
         },
         header(0x92, 19) + Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0x01, 0x01, 0}},
        {"POSpec", [] { return serialized(SendPOSpecRequest(Tolvane::String("CGain"), Tolvane::String("G1"))); },
         header(0xA6, 9) + Bytes{'C', 'G', 'a', 'i', 'n', 0, 'G', '1', 0}},
        {"long property",
         [] {
             return serialized(
                 SendPOSpecPropertyRequest(Tolvane::String("G1"), TProperty<long>(Tolvane::String("channels"), 2)));
         },
         header(0xA7, 18) + Bytes{'G', '1', 0, 'c', 'h', 'a', 'n', 'n', 'e', 'l', 's', 0, 2, 0, 2, 0, 0, 0}},
        {"float property",
         [] {
             return serialized(
                 SendPOSpecPropertyRequest(Tolvane::String("D"), TProperty<float>(Tolvane::String("ms"), 0.5f)));
         },
         header(0xA7, 11) + Bytes{'D', 0, 'm', 's', 0, 3, 0, 0, 0, 0, 0x3F}},
        {"other property type travels with 1",
         [] { return serialized(SendPOSpecPropertyRequest(Tolvane::String("D"), ExtraProperty(Tolvane::String("x"), 9))); },
         header(0xA7, 8) + Bytes{'D', 0, 'x', 0, 7, 0, 1, 0}},
        {"route",
         [] { return serialized(SendRouteRequest(Tolvane::String("A"), 1, Tolvane::String("B"), 2, 1)); },
         header(0xA8, 16) + Bytes{'A', 0, 1, 0, 0, 0, 'B', 0, 2, 0, 0, 0, 1, 0, 0, 0}},
        {"echo", [] { return serialized(EchoMessage("hi", 2)); }, header(0xAA, 3) + Bytes{2, 'h', 'i'}},
    };
    for (const auto& c : cases) {
        Message::_nextSerialNumber = 0x0102;
        EXPECT_EQ(c.expected, c.build()) << c.name;
    }
}

TEST(MessageCatalogue, SerialNumbersCountOnAndWrapToZero)
{
    Message::_nextSerialNumber = 65535;
    EXPECT_EQ(static_cast<short>(65535), ParamPathRequest().GetSerialNumber());
    EXPECT_EQ(0, MeterPathRequest().GetSerialNumber());
    EXPECT_EQ(1, EchoMessage("", 0).GetSerialNumber());
}

TEST(MessageCatalogue, LargestEchoFillsTheLargestPayload)
{
    const std::string bytes(121, 'e');
    EchoMessage echo(bytes.data(), 121); // cut to 120
    EXPECT_EQ(120u, echo.count);
    TxMessageStream s;
    ASSERT_EQ(0, echo.Serialize(s));
    EXPECT_EQ(128u, s.GetCount());
    EXPECT_EQ(121, s.GetBuffer()[1]);
}

// Reads a response the way the transport does: header, then payload.
template <class T> std::unique_ptr<T> parse(const Bytes& payload, uint8_t type = T::kType)
{
    Bytes message{type, static_cast<uint8_t>(payload.size()), 0, 0, 0, 9, 0};
    message.insert(message.end(), payload.begin(), payload.end());
    RxMessageStream s;
    s.Write(reinterpret_cast<const char*>(message.data()), static_cast<unsigned int>(message.size()));
    EXPECT_TRUE(s.IsValid());
    s.ReadRawData(7);
    std::unique_ptr<T> response(new T(9));
    ::testing::internal::CaptureStdout();
    const bool ok = response->ReadPayload(s);
    ::testing::internal::GetCapturedStdout();
    return ok ? std::move(response) : nullptr;
}

TEST(MessageCatalogue, ResponsesReadTheirFieldsAndWriteTheSameBytes)
{
    const Bytes info{0, 0, 0x80, 0xBF, 0,   0,   0x80, 0x3F, 0,   0,   0, 0, 3, 0, 0, 0, 1, 2, 0,
                     0, 0, 0,    'G',  'a', 'i', 'n',  0,    'd', 'B', 0, 1, 0, 0, 0, 6, 0, 0, 0};
    auto p = parse<ParamInfoResponse>(info);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(-1.0f, p->minimum);
    EXPECT_EQ(1.0f, p->maximum);
    EXPECT_EQ(3, p->numTicks);
    EXPECT_TRUE(p->hasTickText);
    EXPECT_EQ(2, p->type);
    EXPECT_FALSE(p->automatable);
    EXPECT_STREQ("Gain", p->name.c_str());
    EXPECT_STREQ("dB", p->units.c_str());
    EXPECT_EQ(Coordinate(1, 6), p->dimensions);
    TxMessageStream out;
    p->SerializePayload(out);
    EXPECT_EQ(info, Bytes(out.GetBuffer(), out.GetBuffer() + out.GetCount()));

    auto a = parse<AddressesResponse>({2, 0, 0, 0, 1, 0x05, 2, 0x01, 0x02, 1, 0x7F});
    ASSERT_NE(nullptr, a);
    ASSERT_EQ(2, a->addresses.GetCount());
    EXPECT_STREQ("05", a->addresses.GetHead()->element.GetString().c_str());
    EXPECT_STREQ("0102", a->addresses.GetHead()->next->element.GetString().c_str());
    EXPECT_STREQ("7f", a->continuation.GetString().c_str());

    auto done = parse<AddressesResponse>({0, 0, 0, 0, 0});
    ASSERT_NE(nullptr, done);
    EXPECT_EQ(0, done->addresses.GetCount());
    EXPECT_EQ(0u, done->continuation.GetSize());

    auto set = parse<SetParamValueResponse>({0, 0, 0, 0x20, 0x41});
    ASSERT_NE(nullptr, set);
    EXPECT_FALSE(set->accepted); // a refused set
    EXPECT_EQ(10.0f, set->value);

    auto version = parse<ProtocolInfoResponse>({1, 0, 7, 0, 0, 0, 0x2A, 0x2A, 0x2A});
    ASSERT_NE(nullptr, version);
    EXPECT_EQ(1, version->major);
    EXPECT_EQ(0, version->minor);

    auto failure = parse<FailureResponse>({'n', 'o', 0});
    ASSERT_NE(nullptr, failure);
    EXPECT_STREQ("no", failure->text.c_str());
    auto meter = parse<MeterInfoResponse>(
        {0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'L', 0, 0, 1, 0, 0, 0, 31, 0, 0, 0});
    ASSERT_NE(nullptr, meter);
    EXPECT_EQ(Coordinate(1, 31), meter->dimensions);
}

TEST(MessageCatalogue, ResponsesWhoseFieldsReachPastThePayloadAreRefused)
{
    EXPECT_EQ(nullptr, parse<AddressesResponse>({3, 0, 0, 0, 1, 5}));          // count beyond the payload
    EXPECT_EQ(nullptr, parse<AddressesResponse>({1, 0, 0, 0, 4, 5, 6}));       // address length beyond the payload
    EXPECT_EQ(nullptr, parse<AddressesResponse>({1, 0, 0, 0, 13, 1, 1, 1}));   // address length above 12
    EXPECT_EQ(nullptr, parse<AddressesResponse>({0xFF, 0xFF, 0xFF, 0xFF, 0})); // negative count
    EXPECT_EQ(nullptr, parse<StringResponse>({'a', 'b'}));                     // no 0 byte
    EXPECT_EQ(nullptr, parse<FloatResponse>({0, 0, 0}));
    EXPECT_EQ(nullptr, parse<ParamInfoResponse>({0, 0, 0, 0}));
    EXPECT_EQ(nullptr, parse<EchoMessage>({5, 'a', 'b'}));
    EXPECT_EQ(nullptr, parse<EchoMessage>(Bytes(1, 121))); // count above 120
}

TEST(Properties, TypedGettersReportTheWrongType)
{
    TProperty<long> n(Tolvane::String("channels"), 4);
    CProperty::eError error = CProperty::kNoError;
    EXPECT_EQ(0.0f, n.GetFloatValue(&error));
    EXPECT_EQ(CProperty::kWrongType, error);
    EXPECT_STREQ("", n.GetStringValue(&error).c_str());
    EXPECT_EQ(CProperty::kWrongType, error);
    EXPECT_EQ(4, n.GetLongValue(&error));
    EXPECT_EQ(CProperty::kNoError, error);
    EXPECT_EQ(1, n.SetValue(1.0f));
    EXPECT_EQ(1, n.SetValue(Tolvane::String("x")));
    EXPECT_EQ(0, n.SetValue(7L));
    EXPECT_EQ(7, n.GetLongValue(nullptr));
    EXPECT_EQ(Coordinate(1, 1), n.GetDimensions());

    TProperty<float> f(Tolvane::String("ms"), 2.5f);
    EXPECT_EQ(0, f.GetLongValue(&error));
    EXPECT_EQ(CProperty::kWrongType, error);
    EXPECT_EQ(2.5f, f.GetFloatValue(&error));
    EXPECT_EQ(3, f.GetType());
    EXPECT_EQ(1, f.SetValue(3L));
}

TEST(Properties, CollectionKeepsInsertionOrderAndUniqueNames)
{
    const auto before = Tolvane::GetMemStats();
    {
        CPropertyCollection c;
        const char* names[] = {"zeta", "alpha", "Gain", "gain", "mid", "b", ""};
        for (const char* name : names) {
            EXPECT_EQ(0, c.Add(TProperty<long>(Tolvane::String(name), 1)));
        }
        EXPECT_EQ(1, c.Add(TProperty<float>(Tolvane::String("alpha"), 2.0f))); // first one stays
        EXPECT_EQ(7, c.GetCount());
        std::vector<std::string> order;
        for (auto* e = c.GetHead(); e != nullptr; e = e->nextInOrder) {
            order.push_back(e->property->GetName().c_str());
        }
        EXPECT_EQ((std::vector<std::string>{"zeta", "alpha", "Gain", "gain", "mid", "b", ""}), order);
        EXPECT_EQ(CProperty::kLongType, c.GetHead()->nextInOrder->property->GetType());
        EXPECT_EQ(7, Tolvane::GetMemStats()[Tolvane::kAllocPropertyCopy].outstanding -
                         before[Tolvane::kAllocPropertyCopy].outstanding);
    }
    const auto after = Tolvane::GetMemStats();
    EXPECT_EQ(before[Tolvane::kAllocPropertyCopy].outstanding, after[Tolvane::kAllocPropertyCopy].outstanding);
    EXPECT_EQ(before[Tolvane::kAllocListNode].outstanding, after[Tolvane::kAllocListNode].outstanding);
    EXPECT_EQ(before[Tolvane::kAllocArray].outstanding, after[Tolvane::kAllocArray].outstanding);

    // The bucket of a name: the S-box bytes xored, then the two nibbles xored.
    EXPECT_EQ(0u, CPropertyCollection::Bucket(Tolvane::String("")));
    EXPECT_EQ((0xEFu >> 4) ^ 0x0Fu, CPropertyCollection::Bucket(Tolvane::String("a")));
    EXPECT_EQ(((0xEFu ^ 0xAAu) >> 4) ^ ((0xEFu ^ 0xAAu) & 0x0F), CPropertyCollection::Bucket(Tolvane::String("ab")));
}

} // namespace
