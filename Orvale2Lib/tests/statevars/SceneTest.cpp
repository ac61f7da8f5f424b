#include <gtest/gtest.h>

#include "exceptions/Exceptions.h"
#include "statevars/Scene.h"
#include "streams/PyxMemoryStream.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/support/AllocationProbe.h"
#include "tests/support/StreamBytes.h"

namespace OV2::test {
namespace {

constexpr uint32_t IN_PRESET = SVBase::FLAG_IN_PRESETS;
constexpr uint32_t IN_CURRENT = SVBase::FLAG_IN_CURRENT;
constexpr uint32_t SENSOR = SVBase::FLAG_SENSOR;

// Two virtual devices: "Amp" (object 9 of VD 1, with a child "Trim", object
// 10) and "Eq" (object 3 of VD 2).
class SceneTest : public ::testing::Test, public TreeFixture {
protected:
    SceneTest()
    {
        vd2 = new VD(2, 10, "W", TestStructure());
        device.getNode()->addVD(vd2);
        amp = add(vd, 9, "Amp", ampClass.expansion());
        trim = add(amp, 10, "Trim", trimClass.expansion());
        eq = add(vd2, 3, "Eq", eqClass.expansion());
    }

    static void set(PyxObject* object, uint16_t svId, float value)
    {
        object->findSV(svId, Admin)->setValueFromPyxValue(PyxValue(value), Admin, false);
    }

    static Bytes streamed(const Scene& scene)
    {
        PyxMemoryStream out;
        scene.serialize(out);
        return bytesOf(out);
    }

    SVClass ampClass{{{1, "Gain", 1.0f, IN_PRESET},
                      {2, "Mute", 0.5f, IN_PRESET | IN_CURRENT},
                      {3, "Meter", 0.0f, IN_PRESET | SENSOR},
                      {4, "Spare", 0.0f, 0},
                      {5, "Level", 0.0f, IN_CURRENT}}};
    SVClass trimClass{{{1, "Trim", 0.0f, IN_PRESET}}};
    SVClass eqClass{{{1, "Freq", 2.0f, IN_PRESET}}};
    VD* vd2 = nullptr;
    PyxObject* amp = nullptr;
    PyxObject* trim = nullptr;
    PyxObject* eq = nullptr;
};

std::vector<LocalSVAddress> addressesOf(const Scene& scene)
{
    std::vector<LocalSVAddress> addresses;
    for (const auto& entry : scene)
        addresses.push_back(entry.first);
    return addresses;
}

TEST_F(SceneTest, TheFilterChoosesTheSVsAndAChangedFilterKeepsEarlierEntries)
{
    struct Case {
        const char* name;
        bool setFilter;
        uint32_t required;
        uint32_t excluded;
        std::vector<uint16_t> svIds; // of Amp
    };
    const Case cases[] = {
        {"a new scene: in presets, no sensors", false, 0, 0, {1, 2}},
        {"no masks: every SV", true, 0, 0, {1, 2, 3, 4, 5}},
        {"current settings", true, IN_CURRENT, SENSOR, {2, 5}},
        {"several required bits", true, IN_PRESET | IN_CURRENT, 0, {2}},
    };
    for (const Case& c : cases) {
        Scene scene("s", 1);
        if (c.setFilter)
            scene.setSVFilterFlags(c.required, c.excluded);
        for (uint16_t id : {1, 2, 3, 4, 5})
            scene.addSV(*amp->findSV(id, Admin));
        std::vector<LocalSVAddress> expected;
        for (uint16_t id : c.svIds)
            expected.emplace_back(1, 9, id);
        EXPECT_EQ(expected, addressesOf(scene)) << c.name;
    }

    Scene scene("s", 1);
    scene.addSV(*amp->findSV(1, Admin));
    scene.setSVFilterFlags(IN_CURRENT, SENSOR);
    scene.addSV(*amp->findSV(5, Admin));
    EXPECT_EQ((std::vector<LocalSVAddress>{{1, 9, 1}, {1, 9, 5}}), addressesOf(scene));
}

TEST_F(SceneTest, AddingAgainKeepsOneEntryWithTheLatestValueAsACopy)
{
    Scene scene("s", 1);
    SVBase& gain = *amp->findSV(1, Admin);
    scene.addSV(gain);
    set(amp, 1, 7.0f);
    EXPECT_EQ(1.0f, scene.at(LocalSVAddress(1, 9, 1)).get<float>()) << "a scene holds copies";
    scene.addSV(gain);
    ASSERT_EQ(1u, scene.size());
    EXPECT_EQ(7.0f, scene.at(LocalSVAddress(1, 9, 1)).get<float>());
    EXPECT_EQ(PyxDataType(6), scene.at(LocalSVAddress(1, 9, 1)).getPyxDataType());
}

TEST_F(SceneTest, ObjectsOfferTheirSVsAndThoseOfEveryObjectBelow)
{
    Scene fromVD("s", 1);
    vd->addToScene(fromVD);
    EXPECT_EQ((std::vector<LocalSVAddress>{{1, 9, 1}, {1, 9, 2}, {1, 10, 1}}), addressesOf(fromVD));

    Scene fromChild("s", 1);
    trim->addToScene(fromChild);
    EXPECT_EQ((std::vector<LocalSVAddress>{{1, 10, 1}}), addressesOf(fromChild));
}

TEST_F(SceneTest, StreamFormGoldenVectorInAddressOrder)
{
    Scene scene("P1", 0x0102);
    set(amp, 2, -2.0f);
    eq->addToScene(scene); // offered first, written last
    amp->addToScene(scene);
    const Bytes expected = {
        0x00, 0x00, 0x00, 0x02, 'P',  '1',                                      // name
        0x01, 0x02,                                                             // number
        0x00, 0x00, 0x00, 0x04,                                                 // four entries
        0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x09, 0x06, 0x3F, 0x80, 0x00, 0x00, // SV 1 of VD 1, object 9: 1.0
        0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x09, 0x06, 0xC0, 0x00, 0x00, 0x00, // SV 2 of VD 1, object 9: -2.0
        0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x0A, 0x06, 0x00, 0x00, 0x00, 0x00, // SV 1 of VD 1, object 10: 0.0
        0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x03, 0x06, 0x40, 0x00, 0x00, 0x00, // SV 1 of VD 2, object 3: 2.0
    };
    EXPECT_EQ(expected, streamed(scene));

    const Bytes empty = {0x00, 0x00, 0x00, 0x02, 'P', '1', 0x01, 0x02, 0x00, 0x00, 0x00, 0x00};
    scene.removeAll();
    EXPECT_EQ(empty, streamed(scene));
    EXPECT_EQ(empty, streamed(Scene("P1", 0x0102)));
}

TEST_F(SceneTest, ReadingReplacesEverythingButTheFilter)
{
    Scene original("Show", 7);
    original.setSVFilterFlags(0, 0);
    amp->addToScene(original);
    PyxMemoryStream stream;
    original.serialize(stream);

    Scene copy("old", 1);
    copy[LocalSVAddress(5, 5, 5)] = PyxValue(int32_t(1));
    copy.deserialize(stream);
    EXPECT_EQ("Show", copy.getName());
    EXPECT_EQ(7, copy.getNumber());
    EXPECT_EQ(addressesOf(original), addressesOf(copy));
    EXPECT_EQ(0.5f, copy.at(LocalSVAddress(1, 9, 2)).get<float>());
    EXPECT_EQ(0u, stream.available());

    // The default filter stayed: a sensor offered now is left out.
    copy.removeAll();
    copy.addSV(*amp->findSV(3, Admin));
    EXPECT_TRUE(copy.empty());
}

TEST_F(SceneTest, ARepeatedAddressKeepsItsLastValue)
{
    PyxMemoryStream stream;
    const Bytes bytes = {0, 0, 0, 0, 0, 1, 0, 0,    0, 2,        // no name, number 1, two entries
                         0, 1, 1, 0, 0, 0, 9, 0x04, 0, 0, 0, 5,  // SV 1 of 1/9: Long 5
                         0, 1, 1, 0, 0, 0, 9, 0x04, 0, 0, 0, 6}; // again: Long 6
    stream.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Scene scene("s", 9);
    scene.deserialize(stream);
    ASSERT_EQ(1u, scene.size());
    EXPECT_EQ(6, scene.at(LocalSVAddress(1, 9, 1)).get<int32_t>());
}

TEST_F(SceneTest, AFailedReadKeepsWhatWasReadSoFar)
{
    PyxMemoryStream stream;
    const Bytes bytes = {0, 0, 0, 1, 'N', 0, 4, 0,    0, 0, 2, // name "N", number 4, two entries
                         0, 1, 1, 0, 0,   0, 9, 0x04, 0, 0, 0, 5,
                         0, 2, 1, 0, 0,   0, 9, 200,  0, 0, 0, 0}; // an unknown type code
    stream.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Scene scene("old", 1);
    scene[LocalSVAddress(5, 5, 5)] = PyxValue(int32_t(1));
    EXPECT_THROW(scene.deserialize(stream), PyxStreamReadException);
    EXPECT_EQ("N", scene.getName());
    EXPECT_EQ((std::vector<LocalSVAddress>{{1, 9, 1}}), addressesOf(scene));
}

TEST(SceneStream, CountsAndLengthsFromTheDataAreBoundedBeforeAnythingIsAllocated)
{
    struct Case {
        const char* name;
        Bytes bytes;
        uint64_t leftAfterFailure;
    };
    const Case cases[] = {
        {"entry count beyond the data", {0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 1, 1, 0, 0, 0, 9, 0x04, 0, 0, 0, 5}, 12},
        {"endless entry count", {0, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 1, 0, 0, 0, 9, 0x04}, 8},
        {"name length", {0xFF, 0xFF, 0xFF, 0xF0, 'x', 'y'}, 2},
        {"string value length",
         {0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 9, 0x09, 0x7F, 0xFF, 0xFF, 0xFF, 'a'},
         1},
    };
    for (const Case& c : cases) {
        PyxMemoryStream stream;
        stream.write(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        Scene scene("s", 1);
        AllocationProbe probe;
        EXPECT_THROW(scene.deserialize(stream), PyxStreamReadException) << c.name;
        EXPECT_LT(probe.largest(), 4096u) << c.name;
        EXPECT_EQ(c.leftAfterFailure, stream.available()) << c.name;
    }
}

TEST_F(SceneTest, DefaultValuesSceneKeepsTheDefaultsInTheSameStreamForm)
{
    set(amp, 1, 9.0f);
    DefaultValuesScene defaults("d", 2);
    defaults.addSV(*amp->findSV(1, Admin));
    defaults.addSV(*amp->findSV(3, Admin)); // a sensor: left out
    ASSERT_EQ(1u, defaults.size());
    EXPECT_EQ(1.0f, defaults.at(LocalSVAddress(1, 9, 1)).get<float>());

    static_cast<SV<float>*>(amp->findSV(1, Admin))->setDefault(4.0f);
    defaults.addSV(*amp->findSV(1, Admin));
    EXPECT_EQ(4.0f, defaults.at(LocalSVAddress(1, 9, 1)).get<float>()) << "the instance's own default";

    Scene same("d", 2);
    same[LocalSVAddress(1, 9, 1)] = PyxValue(4.0f);
    EXPECT_EQ(streamed(same), streamed(defaults));
}

} // namespace
} // namespace OV2::test
