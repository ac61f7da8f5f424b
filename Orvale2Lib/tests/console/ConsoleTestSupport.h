#ifndef OV2_TESTS_CONSOLETESTSUPPORT_H
#define OV2_TESTS_CONSOLETESTSUPPORT_H

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "attributes/Attribute.h"
#include "console/Console.h"
#include "laws/ControlLawFactory.h"
#include "objects/PyxInterface.h"
#include "security/SecurityManager.h"
#include "security/User.h"
#include "statevars/SVDefinition.h"
#include "tests/objects/ObjectTestSupport.h"

namespace OV2 {
// Replies print as text in failure messages.
inline void PrintTo(const PyxString& text, std::ostream* out) { *out << '"' << text << '"'; }
} // namespace OV2

namespace OV2::test {

// Registered law ids the tree uses: a dB law with units and a two-word enum law.
constexpr uint16_t kLinearGainLaw = 1606;
constexpr uint16_t kOnOffLaw = 1600;
constexpr uint16_t kFloatLaw = 1506;

// The small design every console test runs against, built in code:
//
//   device "DEV1" (id 1)
//     VD "V" (1)
//       object "Amp" (5): SVs Gain (1, dB law), Mode (2, On/Off), Level (3, plain float),
//                         Count (4, UByte); attribute Trim (5, Long -10..10)
//         object "Eq" (7): SV Freq (1)
//           object "Band" (9): SV Q (1)
//
// Users: "reader" (2) sees and reads, "setter" (3) also sets; the built-in
// user "admin" (1) has every right. Session 0 has none.
class ConsoleDesign {
public:
    static constexpr uint16_t READER = 2;
    static constexpr uint16_t SETTER = 3;

    ConsoleDesign()
    {
        ControlLawFactory::shutdown();
        ControlLawFactory::startup();
        amp =
            tree.add(tree.vd, 5, "Amp",
                     [this](PyxObject& object, DeviceAbstractionFactory*, const PyxObjectSettings&,
                            const TestStructure::DeviceAbstractionMap&) {
                         addSV<float>(object, 1, kLinearGainLaw, "Gain", -20.0f, 20.0f, 0.0f, SVBase::FLAG_IN_PRESETS);
                         addSV<int8_t>(object, 2, kOnOffLaw, "Mode", 0, 1, 0, 0);
                         addSV<float>(object, 3, kFloatLaw, "Level", -100.0f, 100.0f, 0.0f, 0);
                         addSV<uint8_t>(object, 4, 0xDFFF, "Count", 0, 200, 10, 0);
                         object.addAttribute(new Attribute<int32_t>(5, "Trim", -10, 10, 0));
                     });
        eq = tree.add(amp, 7, "Eq",
                      [this](PyxObject& object, DeviceAbstractionFactory*, const PyxObjectSettings&,
                             const TestStructure::DeviceAbstractionMap&) {
                          addSV<float>(object, 1, kFloatLaw, "Freq", 20.0f, 20000.0f, 1000.0f, 0);
                      });
        band = tree.add(eq, 9, "Band",
                        [this](PyxObject& object, DeviceAbstractionFactory*, const PyxObjectSettings&,
                               const TestStructure::DeviceAbstractionMap&) {
                            addSV<float>(object, 1, kFloatLaw, "Q", 0.1f, 10.0f, 1.0f, 0);
                        });
        security.addUser(User("reader", "r-pass", User::UNLIMITED_SESSIONS));
        security.addUser(User("setter", "s-pass", User::UNLIMITED_SESSIONS));
        tree.device.setSecurityManager(&security);
        for (PyxObject* object : {static_cast<PyxObject*>(tree.vd), amp, eq, band}) {
            object->getSecurity().setUserPermissions(READER, RIGHT_SEE_OBJECT | RIGHT_READ_SV);
            object->getSecurity().setUserPermissions(SETTER, RIGHT_SEE_OBJECT | RIGHT_READ_SV | RIGHT_SET_SV);
        }
    }
    ~ConsoleDesign() { ControlLawFactory::shutdown(); }
    ConsoleDesign(const ConsoleDesign&) = delete;
    ConsoleDesign& operator=(const ConsoleDesign&) = delete;

    PyxInterface* facade() { return tree.device.getPyxInterface(); }
    SVBase& sv(PyxObject* object, uint16_t id) { return *object->findSV(id, Admin); }
    double units(PyxObject* object, uint16_t id) { return sv(object, id).getValueAsUnits(Admin, false); }

    // A console of the device; with security when asked (anonymous until "connect").
    std::unique_ptr<Console> console(bool withSecurity = false)
    {
        auto made = std::make_unique<Console>(facade(), true);
        if (withSecurity)
            made->enableSecurity(&security);
        return made;
    }
    // A console logged in as the user (0: nobody logged in).
    std::unique_ptr<Console> consoleAs(uint16_t user)
    {
        auto made = console(true);
        const char* logins[] = {"", "connect admin \"\"\n", "connect reader r-pass\n", "connect setter s-pass\n"};
        if (user != 0) {
            EXPECT_EQ('c', made->parseCommand(logins[user])[0]) << "login of user " << user;
        }
        return made;
    }

    // Declared first: the definitions outlive the SVs of the tree.
    std::vector<std::unique_ptr<SVDefinitionBase>> definitions;
    TreeFixture tree;
    SecurityManager security;
    PyxObject* amp = nullptr;
    PyxObject* eq = nullptr;
    PyxObject* band = nullptr;

private:
    template <class T>
    void addSV(PyxObject& object, uint16_t id, uint16_t law, const char* name, T min, T max, T value, uint32_t flags)
    {
        auto definition = std::make_unique<SVDefinition<T>>(id, law, name, "", flags, 0x7, min, max, value);
        uint32_t counter = 1;
        definition->initializeDefinitions(&object, counter);
        object.addSV(definition->createSV(id, name, ""), name);
        definitions.push_back(std::move(definition));
    }
};

class ConsoleTree : public ::testing::Test, public ConsoleDesign {};

// One line and the reply it must get.
struct LineReply {
    const char* line;
    const char* reply;
};

inline void expectReplies(Console& console, const std::vector<LineReply>& cases)
{
    for (const LineReply& k : cases)
        EXPECT_EQ(k.reply, console.parseCommand(k.line)) << k.line;
}

} // namespace OV2::test

#endif
