/*
 * Exercises DeviceAbstraction: how it builds parameters from a DeviceAbstractionInterface type,
 * and how a parameter change becomes a hardware update, a report to the parent object, or both.
 * The fixture joins a type with six parameters, a parent that records reports and a CountingDA
 * that counts hardware updates. A change runs from the device to the parameter, whose flags decide
 * what follows; a lock holds back the update but not the report. The parent has to be set before a
 * change that is reported, or the set throws. Later tests cover option sizes, properties, streams
 * and the factory that looks up types by id or name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "devices/DAParameterDefinition.h"
#include "exceptions/Exceptions.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/PyxObject.h"
#include "streams/PyxMemoryStream.h"
#include "structure/DeviceAbstractionDefinition.h"
#include "tests/support/CountingDA.h"
#include "tests/support/StreamBytes.h"

namespace OV2::test {
namespace {

// The id of the parameter that holds the lock depth. It is higher than the other ids used here, so
// it comes last wherever parameters go in id order.
constexpr uint32_t kLock = DeviceAbstraction::PARAMETER_LOCK_DEPTH;

// A parent object that records the parameter changes reported to it.
class ReportingObject : public PyxObject {
public:
    ReportingObject() : PyxObject(uint16_t{1}) {}
    struct Report {
        uint32_t daId;
        uint32_t parameterId;
        DAParameterIndex index;
    };
    void onParameterChange(uint32_t daId, uint32_t parameterId, const DAParameterIndex& index,
                           DAParameterBase&) override
    {
        // Ids and index are copied, so a report stays readable whatever becomes of the device or
        // the parameter.
        reports.push_back({daId, parameterId, index});
    }
    std::vector<Report> reports;
};

// Parameters 1 plain, 2 event, 3 silent, 4 sensor, 5 a 2 x 3 matrix, 6 a float
// sized by the options "Taps" (width) and "Ch" (height).
std::unique_ptr<DeviceAbstractionInterface> makeType()
{
    auto type = std::make_unique<DeviceAbstractionInterface>(0x67, "Eq");
    const PyxString none;
    // The arguments are id, name, flags, width, height, width option, height option, min, max and
    // default. There is no port type, unlike in the DAParameter constructor.
    type->addParameterDefinition(new DAParameterDefinition<int32_t>(1, "Gain", 0, 1, 1, none, none, -10, 10, 0));
    type->addParameterDefinition(
        new DAParameterDefinition<int32_t>(2, "Trigger", DAParameterBase::FLAG_EVENT, 1, 1, none, none, 0, 1, 0));
    type->addParameterDefinition(
        new DAParameterDefinition<int32_t>(3, "Quiet", DAParameterBase::FLAG_SILENT, 1, 1, none, none, 0, 9, 0));
    type->addParameterDefinition(
        new DAParameterDefinition<double>(4, "Meter", DAParameterBase::FLAG_SENSOR, 1, 1, none, none, -99, 99, 0));
    type->addParameterDefinition(new DAParameterDefinition<int32_t>(5, "Matrix", 0, 2, 3, none, none, 0, 9, 0));
    // The 4 x 2 given here holds until optionsInit replaces it with the sizes from the two
    // options.
    type->addParameterDefinition(new DAParameterDefinition<float>(6, "Taps", 0, 4, 2, "Taps", "Ch", 0, 1, 0));
    // Devices built from the type see this through getProperty.
    type->getTypeProperties()["Mode"] = PyxValue(int32_t{1});
    return type;
}

// The member order matters: da is built from *type and given the address of parent, so it must
// come last, which also destroys it first.
struct DAFixture : ::testing::Test {
    DAFixture() : type(makeType()), da(3, "EQ1", *type, nullptr) { da.setParentPO(&parent); }
    std::unique_ptr<DeviceAbstractionInterface> type;
    ReportingObject parent;
    CountingDA da;
};

TEST_F(DAFixture, ATypeGivesItsParametersAndTheLockParameter)
{
    const auto& parameters = da.getParameterMap();
    // Six from the type, and the lock parameter that the device adds itself.
    ASSERT_EQ(7u, parameters.size());
    // The map is sorted by id, so its last entry is the one with the highest id.
    const DAParameterBase& lock = *parameters.rbegin()->second;
    EXPECT_EQ(kLock, lock.getId());
    EXPECT_EQ("lock", lock.getName());
    EXPECT_EQ(PyxULong, lock.getPyxDataType());
    EXPECT_EQ(DAParameterBase::FLAG_EVENT, lock.getFlags());
    EXPECT_EQ(1u, lock.getElementCount());
    EXPECT_FALSE(da.isLocked());
    EXPECT_EQ(0x67u, da.getType());
    EXPECT_EQ(PyxValue(int32_t{1}), da.getProperty("Mode", PyxValue()));
    // An id the device already holds is refused, even when it is the very same parameter.
    EXPECT_THROW(da.addParameter(da.getParameterBase(1)), BadDAParameterException);
}

TEST_F(DAFixture, LocksNestAndDeferTheHardwareUpdate)
{
    da.lock();
    da.lock();
    // At depth 2 the update is only noted as pending.
    da.update();
    EXPECT_EQ(0, da.hardwareUpdates);
    EXPECT_TRUE(da.isUpdatePending());
    da.unlock();
    EXPECT_EQ(0, da.hardwareUpdates);
    // The depth goes from 1 to 0 here, and the noted update runs once.
    da.unlock();
    EXPECT_EQ(1, da.hardwareUpdates);
    EXPECT_FALSE(da.isUpdatePending());
    const size_t reports = parent.reports.size();
    // Two locks and two unlocks. The update itself adds no report.
    EXPECT_EQ(4u, reports); // every lock and unlock that moved the depth
    for (const auto& report : parent.reports) {
        EXPECT_EQ(3u, report.daId);
        EXPECT_EQ(kLock, report.parameterId);
        EXPECT_EQ(DAParameterIndex(0, 0), report.index);
    }
    // At depth 0 an unlock does nothing: the depth does not wrap below zero, and neither a report
    // nor an update follows.
    da.unlock();
    EXPECT_EQ(reports, parent.reports.size());
    EXPECT_EQ(1, da.hardwareUpdates);
}

TEST_F(DAFixture, ParameterFlagsDecideUpdateAndReport)
{
    struct Case {
        const char* name;
        uint32_t id;
        double value;
        int updates;
        size_t reports;
    };
    // A plain parameter acts when its value changes, an event on each set even with the same
    // value. A silent one stores the change and does nothing more. A sensor is reported but causes
    // no update.
    const Case cases[] = {
        {"plain, unchanged", 1, 0.0, 0, 0}, {"plain, changed", 1, 4.0, 1, 1}, {"event, unchanged", 2, 0.0, 1, 1},
        {"silent, changed", 3, 5.0, 0, 0},  {"sensor", 4, 1.5, 0, 1},
    };
    for (const Case& c : cases) {
        // Type, parent and device are new for each row, so both counters start at zero.
        const std::unique_ptr<DeviceAbstractionInterface> t = makeType();
        ReportingObject object;
        CountingDA fresh(3, "EQ1", *t, nullptr);
        fresh.setParentPO(&object);
        fresh.setParameterFromDouble(c.id, c.value, DAParameterIndex());
        EXPECT_EQ(c.updates, fresh.hardwareUpdates) << c.name;
        EXPECT_EQ(c.reports, object.reports.size()) << c.name;
    }
}

TEST_F(DAFixture, WhileLockedAChangeIsReportedButTheUpdateWaits)
{
    da.lock();
    // Taking the lock was itself reported, so that entry is dropped before counting.
    parent.reports.clear();
    da.setParameterFromDouble("Gain", 3.0, DAParameterIndex());
    EXPECT_EQ(0, da.hardwareUpdates);
    EXPECT_EQ(1u, parent.reports.size());
    // The change made under the lock left an update pending, and this releases it.
    da.unlock();
    EXPECT_EQ(1, da.hardwareUpdates);
}

TEST_F(DAFixture, ReadingASensorAsksForAReading)
{
    // The stored value 0 is returned at once. The read also marks the sensor and asks for a
    // hardware update, so a fresh reading can arrive later.
    EXPECT_EQ(0.0, da.getParameterAsDouble(4, DAParameterIndex()));
    EXPECT_TRUE(da.isDirty(4, DAParameterIndex(), false));
    EXPECT_EQ(1, da.hardwareUpdates);
    // Reading a parameter that is not a sensor leaves both the mark and the update count alone.
    da.getParameterAsString(1, DAParameterIndex());
    EXPECT_FALSE(da.isDirty(1, DAParameterIndex(), false));
    EXPECT_EQ(1, da.hardwareUpdates);

    // Removes the mark left by the read above, so the next check sees the one from
    // startSensorRead.
    da.clean(4, DAParameterIndex());
    da.startSensorRead(4, DAParameterIndex());
    EXPECT_TRUE(da.isDirty(4, DAParameterIndex(), true));
    // Ignored, because parameter 1 is not a sensor. The count of 2 below is one for the read and
    // one for the first startSensorRead.
    da.startSensorRead(1, DAParameterIndex());
    EXPECT_FALSE(da.isDirty(1, DAParameterIndex(), false));
    EXPECT_EQ(2, da.hardwareUpdates);
}

TEST_F(DAFixture, ParametersAreFoundByNameAndCheckedByType)
{
    EXPECT_EQ(kLock, da.findParameter("lock"));
    EXPECT_EQ(5u, da.findParameter("Matrix"));
    try {
        // Names are compared with their case, so "gain" does not find "Gain". The message shows id
        // 0, as a failed search by name has no id to give.
        da.findParameter("gain");
        FAIL();
    } catch (const BadDAParameterException& e) {
        EXPECT_STREQ("Control not found. Control ID = 0", e.what());
    }
    // The lock depth is a ULong, so asking for it as float is refused, while parameter 6 really is
    // a float.
    EXPECT_THROW(da.getParameter<float>(kLock), BadDAParameterTypeException);
    EXPECT_EQ(6u, da.getParameter<float>(6).getId());
    EXPECT_THROW(da.getParameterBase(99), BadDAParameterException);
}

// The value is stored before the parent is needed for the report, so the exception does not undo
// the set: 2.0 can still be read afterwards.
TEST_F(DAFixture, ASetWithoutAParentFailsAfterStoring)
{
    const std::unique_ptr<DeviceAbstractionInterface> t = makeType();
    DeviceAbstraction orphan(1, "x", *t, nullptr);
    EXPECT_THROW(orphan.setParameterFromDouble(1, 2.0, DAParameterIndex()), ParentPoNotSetException);
    EXPECT_EQ(2.0, orphan.getParameterAsDouble(1, DAParameterIndex()));
}

TEST_F(DAFixture, OptionsSizeTheParameters)
{
    struct Case {
        const char* name;
        PyxValue taps;
        bool setTaps;
        PyxValue channels;
        uint32_t width, height;
    };
    // A missing option gives 1, not the 4 x 2 of the definition, while a negative one leaves that
    // 4 x 2 in place. 7.9 becomes 7. When the product is too large the width is kept and the
    // height cut: 0x1000 x 0x1000 becomes 0x1000 x 0x10.
    const Case cases[] = {
        {"missing options count as 1", PyxValue(), false, PyxValue(), 1, 1},
        {"fractions are dropped", PyxValue(7.9), true, PyxValue(int32_t{3}), 7, 3},
        {"a negative size is refused", PyxValue(-5.0), true, PyxValue(int32_t{2}), 4, 2},
        {"a huge size is capped", PyxValue(1e12), true, PyxValue(int32_t{1}), DAParameterBase::MAX_ELEMENTS, 1},
        {"the matrix is capped too", PyxValue(int32_t{0x1000}), true, PyxValue(int32_t{0x1000}), 0x1000, 0x10},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<DeviceAbstractionInterface> t = makeType();
        DeviceAbstraction fresh(1, "x", *t, nullptr);
        if (c.setTaps) {
            fresh.setInstanceProperty("Taps", c.taps);
            fresh.setInstanceProperty("Ch", c.channels);
        }
        // The options are read at this point, so the properties have to be set before it.
        fresh.optionsInit();
        const DAParameterBase& taps = *fresh.getParameterBase(6);
        EXPECT_EQ(c.width, taps.getWidth()) << c.name;
        EXPECT_EQ(c.height, taps.getHeight()) << c.name;
        EXPECT_EQ(2u, fresh.getParameterBase(5)->getWidth()) << c.name; // no options: unchanged
    }
}

TEST_F(DAFixture, PushReportsEveryElementRowByRow)
{
    da.pushParameters();
    std::vector<DAParameterIndex> matrix;
    for (const auto& report : parent.reports) {
        // The push covers the other parameters too, so just the matrix is picked out.
        if (report.parameterId == 5)
            matrix.push_back(report.index);
    }
    // The matrix is 2 wide and 3 high, and the column runs fastest.
    const std::vector<DAParameterIndex> expected{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}};
    EXPECT_EQ(expected, matrix);
    // Parameters are pushed in id order, which puts the lock parameter at the end.
    EXPECT_EQ(kLock, parent.reports.back().parameterId);
}

TEST(DeviceAbstraction, PropertiesOfTheDefinitionWinOnlyInTheWholeMap)
{
    DeviceAbstractionInterface type(1, "T");
    type.getTypeProperties()["A"] = PyxValue(int32_t{1});
    type.getTypeProperties()["B"] = PyxValue(int32_t{1});
    DeviceAbstractionDefinition definition(1, 1, "D");
    // B now has the value 1 from the type and 2 from the definition; A comes from the type alone.
    definition.addProperty("B", PyxValue(int32_t{2}));
    DeviceAbstraction da(1, "D", type, &definition);
    EXPECT_EQ(PyxValue(int32_t{2}), da.getProperty("B", PyxValue()));
    // For a single lookup the value set on the device wins: 3 comes before the definition's 2,
    // which came before the type's 1.
    da.setInstanceProperty("B", PyxValue(int32_t{3}));
    EXPECT_EQ(PyxValue(int32_t{3}), da.getProperty("B", PyxValue()));
    DeviceAbstraction::PropertyMap all;
    da.getProperties(all);
    // In the whole map the order differs: the definition is applied over the device's own value,
    // so B is 2 here although getProperty gives 3.
    EXPECT_EQ(PyxValue(int32_t{2}), all["B"]);
    EXPECT_EQ(PyxValue(int32_t{1}), all["A"]);
}

TEST_F(DAFixture, StreamRoundTripKeepsTypeNameParametersAndProperties)
{
    da.setParameterFromDouble(1, 4.0, DAParameterIndex());
    // Locked while it is written, so the depth travels in the stream as the value of the lock
    // parameter.
    da.lock();
    PyxMemoryStream stream;
    da.serialize(stream);

    // Starts without a type, so parameters, name and properties must all come from the stream.
    CountingDA copy(nullptr);
    copy.deserialize(stream);
    // The device id is not part of the stream, so the copy still has 0.
    EXPECT_EQ(0u, copy.getId());
    EXPECT_EQ("EQ1", copy.getName());
    EXPECT_EQ(0x67u, copy.getType());
    EXPECT_EQ(7u, copy.getParameterMap().size());
    // Parameter 1 is not a sensor, so this read leaves no mark that would alter the bytes compared
    // below.
    EXPECT_EQ(4.0, copy.getParameterAsDouble(1, DAParameterIndex()));
    EXPECT_TRUE(copy.isLocked()); // the lock parameter is the lock again
    EXPECT_EQ(PyxValue(int32_t{1}), copy.getProperty("Mode", PyxValue()));
    PyxMemoryStream again;
    copy.serialize(again);
    EXPECT_EQ(bytesOf(stream), bytesOf(again));

    // The same content read into a device that already has these ids clashes with them, so a
    // filled device cannot be read into again.
    PyxMemoryStream repeat;
    da.serialize(repeat);
    EXPECT_THROW(copy.deserialize(repeat), BadDAParameterException); // ids already there
}

// A DA stream with one parameter of the given type code and id.
Bytes oneParameterStream(uint8_t code, uint32_t id)
{
    // The layout is parameter count, device type and name, then for each parameter its id, type
    // code and own stream form, and last the property count.
    PyxMemoryStream out;
    out.writePyxULong(1);
    out.writePyxULong(9);
    out.writePyxString("D");
    out.writePyxULong(id);
    out.writePyxUByte(code);
    // The body written matches the float code, so with the lock id the parameter is well formed
    // and its type is the one thing left to refuse. Other codes get a ULong body.
    if (code == PyxFloat32)
        DAParameter<float>(id, "lock", 0, 0, 1, 1, "", "", 0, 1, 0).serialize(out);
    else
        DAParameter<uint32_t>(id, "x", 0, 0, 1, 1, "", "", 0, 1, 0).serialize(out);
    // No properties follow.
    out.writePyxULong(0);
    return bytesOf(out);
}

TEST(DeviceAbstraction, StreamsWithABadParameterAreReadErrors)
{
    struct Case {
        const char* name;
        uint8_t code;
        uint32_t id;
        bool fails;
    };
    // The first row shows that the layout is readable, so the other two fail on their type code
    // alone. The lock parameter has to be a ULong, since it holds the depth.
    const Case cases[] = {
        {"a plain ULong parameter", PyxULong, 1, false},
        {"a type code that names no type", 13, 1, true},
        {"a lock parameter of another type", PyxFloat32, kLock, true},
    };
    for (const Case& c : cases) {
        const Bytes bytes = oneParameterStream(c.code, c.id);
        PyxMemoryStream stream;
        stream.write(bytes.data(), uint32_t(bytes.size()));
        DeviceAbstraction da(nullptr);
        if (c.fails)
            EXPECT_THROW(da.deserialize(stream), PyxStreamReadException) << c.name;
        else
            EXPECT_NO_THROW(da.deserialize(stream)) << c.name;
    }
}

TEST(DeviceAbstraction, WithoutAKnownLengthTheParameterCountIsCapped)
{
    class EndlessTypeStream : public PyxMemoryStream {
    public:
        uint64_t available() const override { return UNKNOWN_AVAILABLE; }
    };
    // 0x00010001 parameters announced; the second would clash with the first.
    Bytes bytes = oneParameterStream(PyxULong, 1);
    // The count is in the first four bytes with the high byte first, so 0, 0, 0, 1 becomes 0, 1,
    // 0, 1, which is 65537.
    bytes[1] = 1;
    bytes[3] = 1;
    // The name takes four bytes of length and one character.
    const size_t head = 4 + 4 + 4 + 1; // count, type, name "D"
    // The last four bytes are the property count and do not belong to the parameter. Taking a copy
    // matters, as the insert below may move the storage of bytes.
    const Bytes parameter(bytes.begin() + head, bytes.end() - 4);
    bytes.insert(bytes.end() - 4, parameter.begin(), parameter.end());
    EndlessTypeStream stream;
    stream.write(bytes.data(), uint32_t(bytes.size()));
    DeviceAbstraction da(nullptr);
    // A clash of ids would give BadDAParameterException. The read error and the empty map show
    // that the count is refused before a parameter is taken in.
    EXPECT_THROW(da.deserialize(stream), PyxStreamReadException);
    EXPECT_TRUE(da.getParameterMap().empty());
}

TEST(DeviceAbstraction, ATypeThatClashesWithTheLockParameterLeavesNothingBehind)
{
    // The type accepts this id, and the clash appears when the device adds its own lock parameter.
    // A constructor that throws does not run its class's destructor, so the parameter already
    // created has to be freed some other way.
    DeviceAbstractionInterface type(1, "T");
    type.addParameterDefinition(new DAParameterDefinition<uint32_t>(kLock, "clash", 0, 1, 1, "", "", 0, 1, 0));
    // Under the sanitizer a parameter kept by the half-built DA shows as a leak.
    EXPECT_THROW(DeviceAbstraction(1, "D", type, nullptr), BadDAParameterException);
}

TEST(DeviceAbstraction, WithoutALockParameterNothingIsLocked)
{
    ReportingObject parent;
    // Built without a type, the device has no parameters at all, not even the one for the lock
    // depth.
    CountingDA da(nullptr);
    da.setParentPO(&parent);
    da.lock();
    da.unlock();
    EXPECT_FALSE(da.isLocked());
    // With no depth to hold it back, the update reaches the hardware at once.
    da.update();
    EXPECT_EQ(1, da.hardwareUpdates);
    EXPECT_TRUE(parent.reports.empty());
}

// --- Types and the factory --------------------------------------------------------

class CreatingFactory : public DeviceAbstractionFactory {
public:
    // Counts creations by type and leaves the work to the base class. Overriding one overload
    // hides the others, so the using line below is needed to keep creation by name callable.
    DeviceAbstraction* CreateDeviceAbstraction(uint32_t type, uint32_t daId, PyxString name,
                                               DeviceAbstractionDefinition* definition) override
    {
        ++created;
        return DeviceAbstractionFactory::CreateDeviceAbstraction(type, daId, std::move(name), definition);
    }
    using DeviceAbstractionFactory::CreateDeviceAbstraction;
    int created = 0;
};

TEST(DeviceAbstractionFactory, AnUnknownIdGivesOneEmptyType)
{
    DeviceAbstractionFactory factory;
    DeviceAbstractionInterface* unknown = factory.getInterface(0x99);
    EXPECT_EQ("unknown", unknown->getName());
    EXPECT_EQ(0x99u, unknown->getType());
    EXPECT_TRUE(unknown->getParameterDefinitions().empty());
    EXPECT_EQ(unknown, factory.getInterface(0x99));
    EXPECT_THROW(factory.getInterface(PyxString("unknown")), BadDeviceAbstractionTypeException);
    try {
        factory.getInterface(PyxString("Nope"));
        FAIL();
    } catch (const BadDeviceAbstractionTypeException& e) {
        EXPECT_STREQ("Unknown device abstraction type = Nope", e.what());
    }
}

TEST(DeviceAbstractionFactory, ASecondTypeWithATakenIdIsRefusedAndLeftToTheCaller)
{
    DeviceAbstractionFactory factory;
    // Passed as a raw pointer because the factory takes it over once addInterface returns true.
    auto* first = new DeviceAbstractionInterface(5, "First");
    EXPECT_TRUE(factory.addInterface(first));
    auto second = std::make_unique<DeviceAbstractionInterface>(5, "Second");
    EXPECT_FALSE(factory.addInterface(second.get())); // the caller still owns it
    EXPECT_EQ(first, factory.getInterface(5));
    EXPECT_EQ(first, factory.getInterface(PyxString("First")));
    // Even the refused name now leads to id 5, and so to the first type.
    EXPECT_EQ(first, factory.getInterface(PyxString("Second")));

    // The types are gone after this, but the names still lead to their ids. "First" gives 5, and 5
    // gives a new unknown type. The pointer first is not used again.
    factory.shutdown();
    DeviceAbstractionInterface* after = factory.getInterface(PyxString("First"));
    EXPECT_EQ("unknown", after->getName());
    EXPECT_EQ(5u, after->getType());
}

TEST(DeviceAbstractionFactory, CreationByNameGoesThroughTheByTypeOverride)
{
    CreatingFactory factory;
    // Gives the type to the factory, which is new and holds no type with that id, so it is
    // accepted.
    factory.addInterface(makeType().release());
    // The name is resolved to the id 0x67 and then passed to the virtual creation by type, so a
    // subclass needs to override just that one. The caller owns the device returned.
    std::unique_ptr<DeviceAbstraction> da(factory.CreateDeviceAbstraction(PyxString("Eq"), 3, "EQ1", nullptr));
    EXPECT_EQ(1, factory.created);
    EXPECT_EQ(0x67u, da->getType());
    EXPECT_EQ(7u, da->getParameterMap().size());
}

// Counts the parameters it creates, in order.
class CountingDefinition : public DAParameterDefinition<int32_t> {
public:
    // The vector is held by reference and must outlive the definition.
    CountingDefinition(uint32_t id, std::vector<uint32_t>& order)
        : DAParameterDefinition<int32_t>(id, "p", 0, 1, 1, "", "", 0, 1, 0), m_order(order)
    {
    }
    DAParameterBase* createParameter() const override
    {
        // Appending is possible in a const method because the member is a reference to a vector
        // outside the object.
        m_order.push_back(getId());
        return DAParameterDefinition<int32_t>::createParameter();
    }

private:
    std::vector<uint32_t>& m_order;
};

TEST(DeviceAbstractionInterface, DefinitionsAreUniqueAndCreateInIdOrder)
{
    std::vector<uint32_t> order;
    DeviceAbstractionInterface type(1, "T");
    // Added as 9 and then 2, so the order 2, 9 at the end shows sorting by id and not by
    // insertion.
    type.addParameterDefinition(new CountingDefinition(9, order));
    type.addParameterDefinition(new CountingDefinition(2, order));
    // Lives on the stack, so the type must neither keep nor delete a definition it refuses.
    CountingDefinition duplicate(9, order);
    try {
        type.addParameterDefinition(&duplicate);
        FAIL();
    } catch (const DuplicateDAParameterException& e) {
        EXPECT_STREQ("Duplicate control found. Control ID = 9", e.what());
    }
    // Building the device creates one parameter per accepted definition; the refused duplicate
    // adds no entry.
    DeviceAbstraction da(1, "D", type, nullptr);
    EXPECT_EQ((std::vector<uint32_t>{2, 9}), order);
}

} // namespace
} // namespace OV2::test
