/*
 * Checks that setting a numeric SV makes no allocation. Each measurement runs the operation as a
 * lambda between the construction of an AllocationProbe and the reading of its count, so fixture
 * setup stays outside. A string SV then proves that the probe does see allocations, without which
 * a count of zero would mean nothing.
 */
#include <gtest/gtest.h>

#include "tests/statevars/SVTestSupport.h"
#include "tests/support/AllocationProbe.h"

using namespace OV2;
using namespace OV2::test;

namespace {

template <class Operation> long allocationsOf(Operation operation)
{
    const AllocationProbe probe;
    operation();
    return static_cast<long>(probe.count());
}

// An owner that validates and is told of changes, counting instead of recording.
class CountingOwner : public RecordingOwner {
public:
    // Recorded events are strings in a vector and would allocate themselves, so these overrides
    // only add to an int.
    void validateSVChange(SVBase&, PyxValue&, const GlobalAddress&) override { ++validations; }
    void onSVChange(SVBase&, bool, const GlobalAddress&) override { ++changes; }
    int validations = 0;
    int changes = 0;
};

template <class T> void expectNumericSetAllocatesNothing(const T& minValue, const T& maxValue, const T& newValue)
{
    CountingOwner owner;
    owner.validation = true;
    SVDefinition<T> definition(1, kNoLawClassId, "X", "", 0x50000, 0x7, minValue, maxValue, minValue);
    uint32_t counter = 1;
    definition.initializeDefinitions(&owner, counter);
    std::unique_ptr<SV<T>> sv(static_cast<SV<T>*>(definition.createSV(1)));

    EXPECT_EQ(allocationsOf([&] { sv->setValue(newValue, Admin, true); }), 0);
    EXPECT_EQ(allocationsOf([&] { sv->setValue(maxValue, Admin, true); }), 0);
    // Both sets must have reached validation and the change report. For int32_t the first value,
    // 101, is above the max of 100, so this covers an out-of-range set too.
    EXPECT_EQ(owner.validations, 2);
    EXPECT_EQ(owner.changes, 2);
}

} // namespace

TEST(SVAllocation, SettingANumericSVAllocatesNothing)
{
    expectNumericSetAllocatesNothing<int8_t>(-5, 5, 3);
    expectNumericSetAllocatesNothing<uint16_t>(0, 500, 300);
    expectNumericSetAllocatesNothing<int32_t>(-100, 100, 101);
    expectNumericSetAllocatesNothing<float>(0.0f, 1.0f, 0.5f);
    expectNumericSetAllocatesNothing<double>(0.0, 1.0, 2.0);
    expectNumericSetAllocatesNothing<uint64_t>(0, 10, 20);
    expectNumericSetAllocatesNothing<PyxError>(PyxError(0), PyxError(9), PyxError(4));
}

TEST(SVAllocation, TheCounterSeesAllocations)
{
    SVFixture<PyxString> f("", "", "");
    auto sv = f.create();
    // The lambda also builds the text of 100 characters, so that allocation is counted as well.
    EXPECT_GT(allocationsOf([&] { sv->setValue(PyxString(100, 'x'), Admin, false); }), 0);
}
