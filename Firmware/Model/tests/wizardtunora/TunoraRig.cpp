/*
 * Builds the surroundings of the wizard tests: a factory that yields TunoraWizard, a chain put
 * together object by object, a temporary flash root and a scripted DSP block. TunoraRig gives
 * class registration and chain building to the product rig as callbacks, then points the wizard's
 * static client at the rig's own. Tests and ScriptedTunoraBlock use the same by-name accessors, so
 * a command written by the wizard is what react reads back. The flash root, the client pointer and
 * the delay hook are global, so each is set in a constructor and undone in the matching
 * destructor.
 */
#include "tests/wizardtunora/TunoraRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "addresses/InternalAddress.h"
#include "config/Configuration.h"
#include "flash/FlashPath.h"
#include "objects/Node.h"
#include "objects/PyxObjectFactory.h"
#include "objects/PyxObjectSettings.h"
#include "objects/VD.h"
#include "settings/HostSettings.h"
#include "statevars/SVBase.h"
#include "structure/PyxObjectStructure.h"
#include "tests/support/WizardRig.h"
#include "threads/BoardDelay.h"
#include "values/PyxValue.h"

namespace OV2 {
namespace tunoratest {

namespace {

constexpr uint32_t kBlock = 1; // the measuring objects' DA id

// The map entry is assigned after the registration, so it replaces any creator already held for
// that class id. The creator is static because the map keeps only a pointer to it.
void registerWithTestWizard()
{
    wizardtest::WizardRig::registerClasses();
    static PyxObjectCreator<TunoraWizard, PyxObjectStructure> creator;
    PyxObjectFactory::getCreatorsMap()[VellWizard::kClassId] = &creator;
}

// Each object has a fixed number, so leaving one out does not shift the others.
void buildChain(const ChainObjects& objects, ConfigVDInstance& preset)
{
    if (objects.tunora)
        preset.createChild(20, 1713, "Tunora", PyxObjectSettings());
    if (objects.levelAssist)
        preset.createChild(21, 1714, "LevelAssist", PyxObjectSettings());
    if (objects.outputGains)
        preset.createChild(22, 1711, "OutputGains", PyxObjectSettings());
    if (objects.crossover) {
        PyxObjectSettings settings;
        settings.addAttributeValue("NumSlots", PyxValue(uint8_t{2}));
        settings.addAttributeValue("NumBands", PyxValue(uint8_t{3}));
        settings.addAttributeValue("MonoSub", PyxValue(uint8_t{1}));
        preset.createChild(23, 1706, "Crossover", settings);
    }
    if (objects.roomEq) {
        PyxObjectSettings settings;
        settings.addProperty("NumChans", PyxValue(uint8_t{2}));
        settings.addProperty("NumBands", PyxValue(uint8_t{8}));
        preset.createChild(24, 1712, "RoomEQ", settings);
    }
    if (objects.stereoGeq) {
        PyxObjectSettings settings;
        settings.addProperty("NumChans", PyxValue(uint8_t{2}));
        preset.createChild(25, 1700, "StereoGEQ", settings);
    }
}

} // namespace

// Starts from the all-true defaults and clears the named members, so an empty list gives the full
// chain and naming a member twice changes nothing.
ChainObjects chainWithout(std::initializer_list<bool ChainObjects::*> left)
{
    ChainObjects objects;
    for (bool ChainObjects::*object : left)
        objects.*object = false;
    return objects;
}

FlashRoot::FlashRoot()
{
    // mkdtemp overwrites the six X's in place, so it needs this writable string rather than a
    // literal.
    std::string pattern = ::testing::TempDir() + "tunora-flash-XXXXXX";
    if (::mkdtemp(&pattern[0]) == nullptr)
        throw std::runtime_error("no temporary flash root");
    m_folder = pattern;
    Platform::setFlashRoot(m_folder);
    for (const char* sub : {"/usr", "/usr/xml", "/usr/xml/TargetCurves", "/usr/xml/MicResponses"})
        std::system(("mkdir -p '" + m_folder + sub + "'").c_str());
}

FlashRoot::~FlashRoot()
{
    std::system(("rm -rf '" + m_folder + "'").c_str());
    Platform::resetHostSettings();
}

void FlashRoot::write(const std::string& unitPath, const std::string& content) const
{
    // Truncation makes a second write replace the first. The stream creates no folders, so the
    // parent must be one the constructor made.
    std::ofstream out(Platform::flashPath(unitPath), std::ios::binary | std::ios::trunc);
    out << content;
    // A failed open also sets the stream's error state, so this one check covers opening and
    // writing.
    if (!out)
        throw std::runtime_error("cannot write " + unitPath);
}

void FlashRoot::remove(const std::string& unitPath) const { std::remove(Platform::flashPath(unitPath).c_str()); }

// The members are built in declaration order, so the flash root is in place before the product rig
// starts, and it is removed only after that rig is gone. The selection is captured by copy and
// does not depend on the caller's object.
TunoraRig::TunoraRig(const ChainObjects& objects)
    : rig(registerWithTestWizard, [objects](ConfigVDInstance& preset) { buildChain(objects, preset); })
{
    VellWizard::_tolvaneClient = &rig.client;
}

// Runs before the members are destroyed, so the static pointer never refers to a dead client.
TunoraRig::~TunoraRig() { VellWizard::_tolvaneClient = nullptr; }

TunoraWizard& TunoraRig::wizard() const
{
    // The cast gives null both for a missing object and for one of another class, so one check
    // catches both.
    auto* wizard = dynamic_cast<TunoraWizard*>(rig.node().findObject(LocalObjectAddress(0, 1), Admin));
    if (wizard == nullptr)
        throw std::runtime_error("object 1 of the node is not the test's wizard");
    return *wizard;
}

float TunoraRig::tunoraDsp(const std::string& member, int32_t column) const
{
    return rig.dspValue("Tunora", kBlock, member, 0, column);
}

void TunoraRig::setTunoraDsp(const std::string& member, float value, int32_t column)
{
    rig.setDspValue("Tunora", kBlock, member, value, 0, column);
}

float TunoraRig::levelAssistDsp(const std::string& member, int32_t column) const
{
    return rig.dspValue("LevelAssist", kBlock, member, 0, column);
}

void TunoraRig::setLevelAssistDsp(const std::string& member, float value, int32_t column)
{
    rig.setDspValue("LevelAssist", kBlock, member, value, 0, column);
}

void TunoraRig::setWizardNumber(uint16_t svId, uint32_t value)
{
    wizard().findSV(svId, Admin)->setValueFromPyxValue(PyxValue(value), Admin, true);
}

std::string TunoraRig::wizardText(const std::string& svName)
{
    return rig.get(*rig.privateConsole, "\\\\Node\\Wizard\\SV\\" + svName);
}

ScriptedTunoraBlock::ScriptedTunoraBlock(TunoraRig& rig) : m_rig(rig)
{
    // The length of the delay is ignored: each wait is one step of the block. The hook captures
    // this, so the destructor has to remove it.
    Platform::setBoardDelayHook([this](std::chrono::microseconds) {
        ++waits;
        react();
    });
}

ScriptedTunoraBlock::~ScriptedTunoraBlock() { Platform::setBoardDelayHook(nullptr); }

int ScriptedTunoraBlock::state() const { return static_cast<int>(m_rig.tunoraDsp("Current State")); }
void ScriptedTunoraBlock::setState(int state) { m_rig.setTunoraDsp("Current State", static_cast<float>(state)); }
int ScriptedTunoraBlock::command() const { return static_cast<int>(m_rig.tunoraDsp("Tunora Command")); }

// The command stays in the DSP member after it was answered. The state guards make repeated calls
// harmless: after a start moved 0 to 2, the next call finds 2 and does nothing.
void ScriptedTunoraBlock::react()
{
    const int now = state();
    switch (command()) {
    case 1:
        if (now == 0)
            setState(2);
        break;
    case 2:
        // The count rises only while a stop is pending. With stopPolls 3 the calls compare 0, 1, 2
        // and 3, so the fourth one reaches idle; with 0 the first one does.
        if (now == 1 && !stuck && m_stopping++ >= stopPolls) {
            m_stopping = 0;
            setState(0);
        }
        break;
    case 3:
        if (now == 2) {
            // The index is clamped to the last entry, so a one-entry list serves any number of
            // measurements. The list must not be empty, because size() - 1 would wrap.
            const Meters& meters = measurements[std::min(m_next, measurements.size() - 1)];
            ++m_next;
            m_rig.setTunoraDsp("Noise Floor", meters.noise);
            m_rig.setTunoraDsp("Left Signal Level", meters.left);
            m_rig.setTunoraDsp("Right Signal Level", meters.right);
            m_rig.setTunoraDsp("SNR", meters.snr);
            m_rig.setTunoraDsp("Clip", meters.clip);
            setState(3);
        }
        break;
    case 4:
        if (now == 3) {
            ++accepted;
            setState(0);
        }
        break;
    case 5:
        if (now == 3)
            setState(0);
        break;
    case 6:
        if (now == 0) {
            for (int filter = 0; filter < VellWizard::kTunoraFilters; ++filter) {
                m_rig.setTunoraDsp("Frequency", frequency(filter), filter);
                m_rig.setTunoraDsp("Gain", gain(filter), filter);
                m_rig.setTunoraDsp("Q", q(filter), filter);
            }
            for (int point = 0; point < VellWizard::kTunoraPoints; ++point)
                m_rig.setTunoraDsp("Room Response", response(point), point);
            setState(5);
        }
        break;
    case 7:
        if (now == 4 || now == 5)
            setState(0);
        break;
    default: break;
    }
}

std::string ScriptedTunoraBlock::responseText()
{
    std::string text;
    for (int point = 0; point < VellWizard::kTunoraPoints; ++point) {
        // Counts in half steps from -10 to 10, the same cycle as response(). Point 0 gives -10 and
        // the text "-5", point 10 gives "0".
        const int halves = point % 21 - 10;
        std::string value = std::to_string(halves / 2);
        // Odd counts are built from the absolute value because integer division loses the sign: -1
        // / 2 is 0, yet the text must be "-0.5".
        if (halves % 2 != 0)
            value = (halves < 0 ? "-" : "") + std::to_string(std::abs(halves) / 2) + ".5";
        text += value + (point < VellWizard::kTunoraPoints - 1 ? " " : "");
    }
    return text;
}

std::string curveFile(const std::string& root, const std::string& points)
{
    return "<?xml version=\"1.0\"?>\n<" + root + ">\n" + points + "</" + root + ">\n";
}

// Both ends are included, and first greater than last gives an empty text.
std::string dataPoints(int first, int last, float (*magnitude)(int))
{
    std::ostringstream out;
    for (int index = first; index <= last; ++index)
        out << "  <DataPoint Index=\"" << index << "\" Magnitude=\"" << magnitude(index) << "\"/>\n";
    return out.str();
}

} // namespace tunoratest
} // namespace OV2
