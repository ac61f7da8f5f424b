/*
 * Follows a changed SV or attribute through the object tree and checks who is told, in which order
 * and with what effect. Recorders attached to objects and a recording device append to one shared
 * log, so the order across the whole chain can be compared as a list of strings. A set first
 * passes the validating observers, which may correct or refuse the value; once stored, the change
 * goes to the object's own observers, its ancestors and finally the device. The remaining tests
 * alter the observers during a dispatch or check locks, rights and value types.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObjectTestSupport.h"
#include "addresses/NetObjectAddress.h"
#include "attributes/AttributeBase.h"
#include "objects/SVNoCrossingCallback.h"

namespace OV2::test {
namespace {

// Writes every event it sees into a shared log, tagged with its label.
class Recorder : public ObjectCallback {
public:
    // Type 0 stands for an observer of the whole object and type 1 for one bound to svId. The
    // registry sorts by these values, so they decide when a recorder is called. The log is held by
    // reference and must outlive the recorder.
    Recorder(std::vector<std::string>& log, std::string label, int type = 0, uint16_t svId = 0)
        : m_log(log), m_label(std::move(label)), m_type(type), m_svId(svId)
    {
    }
    void onSvChange(PyxObject& origin, SVBase& sv, bool changed, const GlobalAddress&) override
    {
        // The entry is written before the hook runs, so a handler that removes observers still
        // leaves its own trace. A change of SV 1 on Gain reads "childAll:change:Gain:1:1", the
        // last digit being the changed flag.
        m_log.push_back(m_label + ":change:" + origin.getName() + ":" + std::to_string(sv.getId()) +
                        (changed ? ":1" : ":0"));
        if (onChange)
            onChange();
    }
    void onSvValidate(PyxObject& origin, SVBase& sv, PyxValue& proposed, const GlobalAddress&) override
    {
        m_log.push_back(m_label + ":validate:" + origin.getName() + ":" + std::to_string(sv.getId()));
        // The hook may overwrite proposed to correct the value, or throw to refuse it.
        if (validator)
            validator(proposed);
    }
    void onAttributeChange(PyxObject& origin, AttributeBase& attribute, const GlobalAddress&) override
    {
        m_log.push_back(m_label + ":attribute:" + origin.getName() + ":" + attribute.getName());
    }
    bool isLocked(PyxObject&, SVBase&, const GlobalAddress&) override
    {
        // Logged whatever the answer is, so a test can see who was asked and not just the result.
        m_log.push_back(m_label + ":locked?");
        return locks;
    }
    int getType() const override { return m_type; }
    uint16_t getSVId() const override { return m_svId; }

    std::function<void()> onChange;
    std::function<void(PyxValue&)> validator;
    bool locks = false;

private:
    std::vector<std::string>& m_log;
    std::string m_label;
    int m_type;
    uint16_t m_svId;
};

// A device that records the changes its node reports.
class RecordingDevice : public Device {
public:
    explicit RecordingDevice(std::vector<std::string>& log) : Device(1, 0x1234, 0x5678, "DEV1"), m_log(log) {}
    void onSvChange(VD&, PyxObject& object, SVBase& sv, bool, const GlobalAddress&) override
    {
        m_log.push_back("device:change:" + object.getName() + ":" + std::to_string(sv.getId()));
    }
    void onAttributeChange(VD&, PyxObject& object, uint16_t id, AttributeBase&, const GlobalAddress&) override
    {
        m_log.push_back("device:attribute:" + object.getName() + ":" + std::to_string(id));
    }

private:
    std::vector<std::string>& m_log;
};

class ChangeFlowTest : public ::testing::Test {
protected:
    ChangeFlowTest() : device(log)
    {
        vd = new VD(1, 10, "V", TestStructure());
        device.getNode()->addVD(vd);
        vd->init(PyxObjectSettings());
        // The parent is built first because the child is attached to it. Validation is switched on
        // after both exist, and the no-crossing test repeats that call once it has built its own
        // objects.
        parent = make(vd, 5, "Amp", parentClass);
        child = make(parent, 6, "Gain", childClass);
        device.getNode()->enableValidation(true);
    }

    PyxObject* make(PyxObject* owner, uint32_t id, const char* name, SVClass& svClass)
    {
        auto* object = new PyxObject(id, 20, name, TestStructure(svClass.expansion()));
        owner->addChildPO(object);
        object->init(PyxObjectSettings());
        return object;
    }

    SVBase& sv(PyxObject* object, uint16_t id) { return *object->findSV(id, Admin); }

    // Must stay declared before device: members are constructed in this order, and the device
    // takes a reference to the log in its constructor.
    std::vector<std::string> log;
    SVClass parentClass{{{1, "Level", 0.0f}}};
    // SV 2 and SV 3 carry the flags that keep them out of a push, which leaves SV 1 as the
    // ordinary case.
    SVClass childClass{
        {{1, "Gain", 0.0f}, {2, "Meter", 0.0f, SVBase::FLAG_SENSOR}, {3, "Trim", 0.0f, SVBase::FLAG_NO_INITIAL_SET}}};
    RecordingDevice device;
    VD* vd = nullptr;
    PyxObject* parent = nullptr;
    PyxObject* child = nullptr;
};

TEST_F(ChangeFlowTest, ChangesRunOwnObserversThenAncestorsThenTheDevice)
{
    Recorder childAll(log, "childAll");
    Recorder childSv1(log, "childSv1", 1, 1);
    Recorder childSv2(log, "childSv2", 1, 2);
    Recorder parentAll(log, "parentAll");
    Recorder parentSv1(log, "parentSv1", 1, 1);
    Recorder vdAll(log, "vdAll");
    // Registered per-SV first on purpose. The expected list has the object-wide observers ahead,
    // so type outranks the order of registration.
    child->addCallback(&childSv1);
    child->addCallback(&childSv2);
    child->addCallback(&childAll);
    parent->addCallback(&parentSv1);
    parent->addCallback(&parentAll);
    vd->addCallback(&vdAll);

    sv(child, 1).setValueFromPyxValue(PyxValue(3.0f), Admin, true);
    // Validation runs through the whole chain before the first change is reported. Two recorders
    // are absent: childSv2 watches another SV, and parentSv1 watches SV 1 of the parent, which is
    // not the child's SV 1 despite the equal id.
    const std::vector<std::string> expected = {
        "childAll:validate:Gain:1",  "childSv1:validate:Gain:1", "parentAll:validate:Gain:1",
        "vdAll:validate:Gain:1",     "childAll:change:Gain:1:1", "childSv1:change:Gain:1:1",
        "parentAll:change:Gain:1:1", "vdAll:change:Gain:1:1",    "device:change:Gain:1",
    };
    EXPECT_EQ(expected, log);
}

TEST_F(ChangeFlowTest, SensorChangesStayWithTheirObject)
{
    Recorder childAll(log, "childAll");
    Recorder parentAll(log, "parentAll");
    child->addCallback(&childAll);
    parent->addCallback(&parentAll);
    sv(child, 2).setValueFromPyxValue(PyxValue(1.0f), Admin, true);
    // The exact comparison also shows what is missing: a sensor change is not validated and
    // reaches neither the parent nor the device.
    EXPECT_EQ((std::vector<std::string>{"childAll:change:Gain:2:1"}), log);
}

TEST_F(ChangeFlowTest, ValidationObserversCorrectOrRefuseOnlyWhileValidationIsOn)
{
    Recorder clamp(log, "clamp");
    clamp.validator = [](PyxValue& proposed) {
        if (proposed.get<float>() > 10.0f)
            proposed.set(10.0f);
    };
    // The observer sits on the parent but corrects the child's SV, so 50 is stored as 10. With
    // validation off the same set stores 50.
    parent->addCallback(&clamp);
    sv(child, 1).setValueFromPyxValue(PyxValue(50.0f), Admin, true);
    EXPECT_EQ(10.0f, child->getSvValue<float>(1));

    device.getNode()->enableValidation(false);
    sv(child, 1).setValueFromPyxValue(PyxValue(50.0f), Admin, true);
    EXPECT_EQ(50.0f, child->getSvValue<float>(1));

    device.getNode()->enableValidation(true);
    clamp.validator = [](PyxValue&) { throw OV2Exception("refused"); };
    // The exception passes out through the setter, and the 50 from the previous step remains in
    // place.
    EXPECT_THROW(sv(child, 1).setValueFromPyxValue(PyxValue(1.0f), Admin, true), OV2Exception);
    EXPECT_EQ(50.0f, child->getSvValue<float>(1)) << "a refused change is not stored";
}

TEST_F(ChangeFlowTest, DispatchSurvivesHandlersThatChangeTheObservers)
{
    auto* victim = new Recorder(log, "victim");
    Recorder killer(log, "killer");
    Recorder quitter(log, "quitter");
    Recorder late(log, "late");
    // The victim is deleted while the dispatch that would call it next is still running, so the
    // dispatch may not touch an observer after its removal. The pointer is cleared because killer
    // runs again on the second set, where removing and deleting null must be harmless.
    killer.onChange = [&] {
        child->removeCallback(victim);
        delete victim;
        victim = nullptr;
    };
    // An observer may remove itself while it is being called. It also adds late, which has to wait
    // for the next change.
    quitter.onChange = [&] {
        child->removeCallback(&quitter);
        child->addCallback(&late);
    };
    child->addCallback(&killer);
    child->addCallback(victim);
    child->addCallback(&quitter);

    sv(child, 1).setValueFromPyxValue(PyxValue(1.0f), Admin, true);
    EXPECT_EQ(nullptr, victim);
    // The count covers change entries only, since the victim was still registered, and so logged,
    // during the validation before it.
    EXPECT_EQ(0, std::count(log.begin(), log.end(), "victim:change:Gain:1:1"));
    EXPECT_EQ(0, std::count(log.begin(), log.end(), "late:change:Gain:1:1")) << "added during the dispatch";

    log.clear();
    sv(child, 1).setValueFromPyxValue(PyxValue(2.0f), Admin, true);
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "late:change:Gain:1:1"));
    EXPECT_EQ(0, std::count(log.begin(), log.end(), "quitter:change:Gain:1:1"));
}

TEST_F(ChangeFlowTest, PerSVObserversRemovedDuringTheDispatchAreNotCalled)
{
    // Removed by an object-wide observer (which runs first) or by an earlier
    // observer of the same SV; both victims stay alive, so only the registry
    // decides whether they are called.
    Recorder byObjectWide(log, "byObjectWide");
    Recorder killer(log, "killer", 1, 1);
    Recorder victimOfWide(log, "victimOfWide", 1, 1);
    Recorder victimOfKiller(log, "victimOfKiller", 1, 1);
    // The two removals happen at different stages: the first victim goes before any per-SV
    // observer has been called, the second while the per-SV observers are being worked through.
    byObjectWide.onChange = [&] { child->removeCallback(&victimOfWide); };
    killer.onChange = [&] { child->removeCallback(&victimOfKiller); };
    for (ObjectCallback* c : std::vector<ObjectCallback*>{&byObjectWide, &killer, &victimOfWide, &victimOfKiller})
        child->addCallback(c);

    sv(child, 1).setValueFromPyxValue(PyxValue(1.0f), Admin, true);
    const auto calls = [&](const std::string& entry) { return std::count(log.begin(), log.end(), entry); };
    EXPECT_EQ(1, calls("killer:change:Gain:1:1"));
    EXPECT_EQ(0, calls("victimOfWide:change:Gain:1:1"));
    EXPECT_EQ(0, calls("victimOfKiller:change:Gain:1:1"));
    EXPECT_EQ(1, calls("victimOfKiller:validate:Gain:1")) << "still registered when the change was validated";
}

TEST_F(ChangeFlowTest, ObserverRegistryKeepsTypeAndRegistrationOrder)
{
    Recorder sv2(log, "sv2", 1, 2);
    Recorder sv1(log, "sv1", 1, 1);
    Recorder allA(log, "allA");
    Recorder allB(log, "allB");
    Recorder sv1b(log, "sv1b", 1, 1);
    for (ObjectCallback* c : std::vector<ObjectCallback*>{&sv2, &sv1, &allA, &allB, &sv1b, &allA})
        child->addCallback(c);
    std::vector<ObjectCallback*> order(child->getCallbacks().begin(), child->getCallbacks().end());
    // Sorted by type, then by SV id, then by order of registration: sv2 came first but ends last,
    // and sv1 stays ahead of sv1b. Adding allA a second time to the same object has no effect.
    EXPECT_EQ((std::vector<ObjectCallback*>{&allA, &allB, &sv1, &sv1b, &sv2}), order);

    // An observer belongs to one object at a time. The second attempt below checks the text, and
    // its failing again shows that the first did not move sv1 to the parent.
    EXPECT_THROW(parent->addCallback(&sv1), OV2Exception);
    try {
        parent->addCallback(&sv1);
    } catch (const OV2Exception& e) {
        EXPECT_STREQ("Callback already part of a PyxObject", e.what());
    }

    const auto range = child->getCallbackRange(1);
    EXPECT_EQ(2, std::distance(range.first, range.second));
    // An SV without observers gives an empty range, not an error.
    const auto none = child->getCallbackRange(9);
    EXPECT_EQ(none.first, none.second);
    EXPECT_EQ(range, child->getCallbackRange(1)) << "a miss keeps the cached range";
}

TEST_F(ChangeFlowTest, LockQueries)
{
    Recorder disabledAll(log, "disabledAll");
    disabledAll.setEnabled(false);
    disabledAll.locks = true;
    Recorder disabledSv(log, "disabledSv", 1, 1);
    disabledSv.setEnabled(false);
    child->addCallback(&disabledAll);
    child->addCallback(&disabledSv);
    Recorder vdLock(log, "vdLock");
    vd->addCallback(&vdLock);

    EXPECT_FALSE(child->isSVLocked(sv(child, 1), Admin));
    // The enabled flag counts differently for the two kinds: the disabled object-wide observer is
    // not asked, so its lock has no effect, while the disabled per-SV one is asked and answers no.
    // The question then goes on to the virtual device.
    EXPECT_EQ((std::vector<std::string>{"disabledSv:locked?", "vdLock:locked?"}), log);

    vdLock.locks = true;
    EXPECT_TRUE(child->isSVLocked(sv(child, 1), Admin)) << "the virtual device's observers answer for the branch";
}

TEST_F(ChangeFlowTest, DisabledObserversHearNothing)
{
    Recorder off(log, "off");
    off.setEnabled(false);
    child->addCallback(&off);
    sv(child, 1).setValueFromPyxValue(PyxValue(4.0f), Admin, true);
    child->setAttributeValueFromDouble(2, 1.0, Admin);
    // The search matches the label at the start of an entry, so validation, change and attribute
    // entries are all covered.
    EXPECT_EQ(0, std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("off", 0) == 0; }));
}

TEST_F(ChangeFlowTest, PushReportsEverySettableSVAsChanged)
{
    Recorder all(log, "all");
    child->addCallback(&all);
    device.getNode()->pushSVs();
    // SV 1 has kept its start value, yet the push reports it with the changed flag set, so
    // observers treat it like a real change.
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "all:change:Gain:1:1"));
    EXPECT_EQ(0, std::count(log.begin(), log.end(), "all:change:Gain:2:1")) << "sensor";
    EXPECT_EQ(0, std::count(log.begin(), log.end(), "all:change:Gain:3:1")) << "no initial set";
}

TEST_F(ChangeFlowTest, AttributeChangesNeedTheRightAndAlwaysNotify)
{
    Recorder all(log, "all");
    parent->addCallback(&all);
    // Both sets write 0.0 and both are reported, to an observer on the parent and to the device.
    // Unlike an SV bound on change only, an attribute has no filter for equal values.
    child->setAttributeValueFromDouble(2, 0.0, Admin);
    child->setAttributeValueFromDouble(2, 0.0, Admin);
    EXPECT_EQ(2, std::count(log.begin(), log.end(), "all:attribute:Gain:Flags"));
    EXPECT_EQ(2, std::count(log.begin(), log.end(), "device:attribute:Gain:2"));

    const NetObjectAddress user = userRequester(5);
    try {
        // Attribute 77 does not exist, but without the right the caller gets the security error.
        // The right is checked first, and the missing attribute is revealed only once the right
        // has been granted.
        child->setAttributeValueFromDouble(77, 1.0, user);
        FAIL();
    } catch (const SecurityException& e) {
        EXPECT_STREQ(SecurityException("User cannot change attribute").what(), e.what());
    }
    child->getSecurity().setUserPermissions(5, RIGHT_CHANGE_ATTRIBUTE);
    EXPECT_THROW(child->setAttributeValueFromDouble(77, 1.0, user), BadAttributeException);
    child->setAttributeValueFromString(1, "Renamed", user);
    EXPECT_EQ("Renamed", child->getAttributeValue<PyxString>(1));

    // The 99 is a marker. It survives the call without the see right and is gone after the call as
    // Admin, so a permitted call replaces the contents and does not append.
    std::vector<uint16_t> ids{99};
    child->getAttributeIds(ids, user);
    EXPECT_EQ(std::vector<uint16_t>{99}, ids) << "without the see right the caller's vector stays";
    child->getAttributeIds(ids, Admin);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), ids);
}

TEST_F(ChangeFlowTest, TypedAccessorsCheckTheValueType)
{
    child->setSvValue<float>(1, 7.0f, Admin);
    EXPECT_EQ(7.0f, child->getSvValue<float>(1));
    try {
        // The SV holds a float, and the typed accessor refuses another type instead of converting,
        // even though 3 would fit. An unknown id such as 40 raises a different exception.
        child->setSvValue<uint8_t>(1, 3, Admin);
        FAIL();
    } catch (const BadSVTypeException& e) {
        EXPECT_STREQ("SV type missmatch. SV id = 1", e.what());
    }
    EXPECT_THROW(child->getSvValue<uint8_t>(1), BadSVTypeException);
    EXPECT_THROW(child->setSvValue<float>(40, 1.0f, Admin), BadSVException);
    try {
        child->getAttributeValue<uint8_t>(2);
        FAIL();
    } catch (const BadAttributeTypeException& e) {
        EXPECT_STREQ("Attribute type missmatch. Attrib id = 2", e.what());
    }
    // Attribute 2 is stored as uint16_t, so this is the one type that reads it; uint8_t was
    // refused above.
    EXPECT_EQ(uint16_t{0}, child->getAttributeValue<uint16_t>(2));
}

TEST_F(ChangeFlowTest, NoCrossingKeepsTheLowerSVBelowTheUpperOne)
{
    SVClass pairClass{{{1, "Low", 100.0f, 0, 0.0f, 1000.0f}, {2, "High", 200.0f, 0, 0.0f, 1000.0f}}};
    PyxObject* pair = make(vd, 8, "Pair", pairClass);
    PyxObject* inner = make(pair, 9, "Inner", pairClass);
    device.getNode()->enableValidation(true);
    // The first id is the lower SV and the second the upper. The callback corrects a value during
    // validation, which is why validation has to be on.
    SVNoCrossingCallback<float> rule(1, 2);
    pair->addCallback(&rule);

    struct Case {
        uint16_t sv;
        float proposed;
        float stored;
    };
    // With Low at 100 and High at 200, a Low of 250 is cut to 200 and a High of 50 is raised to
    // 100. Equal values are allowed, so a Low of 200 stays, and 150 needs no correction.
    const Case cases[] = {{1, 250.0f, 200.0f}, {2, 50.0f, 100.0f}, {1, 200.0f, 200.0f}, {1, 150.0f, 150.0f}};
    for (const Case& c : cases) {
        // Both values are restored for each case because the previous one may have left them
        // equal. These sets pass through the rule too, and stay as given because Low returns to
        // 100 first.
        pair->setSvValue<float>(1, 100.0f, Admin);
        pair->setSvValue<float>(2, 200.0f, Admin);
        pair->setSvValue<float>(c.sv, c.proposed, Admin);
        EXPECT_EQ(c.stored, pair->getSvValue<float>(c.sv)) << c.sv << " " << c.proposed;
    }
    // The change of the child climbs to pair and so reaches the rule with a matching id. Its 900
    // is above its own High of 200 and is still stored, so the rule must look at the object the
    // change came from.
    inner->setSvValue<float>(1, 900.0f, Admin);
    EXPECT_EQ(900.0f, inner->getSvValue<float>(1)) << "an SV of a child with the same id is left alone";
}

} // namespace
} // namespace OV2::test
