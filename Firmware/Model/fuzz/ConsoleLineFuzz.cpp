// Fuzz target of the console command language on the product design, loaded
// by the model's own start-up (without the DSP) from a temporary copy of the
// flash tree. An input is up to kMaxLines lines; a line that starts with '~'
// runs (without the '~') on a console logged in as a user with read rights
// only, every other line on a console logged in as the built-in user. While
// the read-only user is logged in, none of its lines may change an SV, an SV
// attribute or an object attribute: that aborts the run.
//
// The design is loaded once and reused: after each input the SVs that changed
// are set back to their loaded values, and a design whose objects changed
// (a chain rebuilt by the wizard) is loaded again, so each input starts from
// the same values.
//
// Built as a libFuzzer target (LLVMFuzzerTestOneInput) or, without libFuzzer,
// as a program that mutates built-in seeds at random: console_line_fuzz
// [rounds] [seed].

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "addresses/InternalAddress.h"
#include "addresses/LocalSVAddress.h"
#include "attributes/AttributeBase.h"
#include "console/Console.h"
#include "console/ModelConsole.h"
#include "dsp/OATolvaneClient.h"
#include "fuzz/RandomMutationDriver.h"
#include "laws/DorrelControlLaws.h"
#include "laws/vellControlLaws.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/ObjectCallback.h"
#include "objects/PyxObject.h"
#include "objects/Startup.h"
#include "objects/VD.h"
#include "presets/PresetStorage.h"
#include "program/ModelClasses.h"
#include "program/ModelInit.h"
#include "security/SecurityManager.h"
#include "security/User.h"
#include "settings/HostSettings.h"
#include "statevars/SVBase.h"
#include "system/SystemShutdown.h"

namespace {

using namespace OV2;

constexpr size_t kMaxLines = 48;
constexpr const char* kReaderName = "reader";
constexpr const char* kReaderPassword = "reader-pass";

// Every change the node reports: which SVs changed, and whether anything did.
using AttributeKey = std::pair<LocalObjectAddress, uint16_t>;

struct Changes {
    long count = 0;
    std::set<LocalSVAddress> svs;
    std::set<AttributeKey> attributes;
    bool empty() const { return svs.empty() && attributes.empty(); }
};

// The observer of one virtual device (an observer belongs to one object).
class ChangeWatch : public ObjectCallback {
public:
    ChangeWatch(VD& vd_, Changes& changes_) : vd(vd_), changes(changes_) { vd.addCallback(this); }
    ~ChangeWatch() override { vd.removeCallback(this); }
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    void onSvChange(PyxObject& origin, SVBase& sv, bool changed, const GlobalAddress&) override
    {
        if (!changed)
            return;
        ++changes.count;
        changes.svs.insert(LocalSVAddress(origin.getLocalAddress(), sv.getId()));
    }
    void onSvAttributeChange(PyxObject& origin, SVBase& sv, uint16_t, const GlobalAddress&) override
    {
        ++changes.count;
        changes.svs.insert(LocalSVAddress(origin.getLocalAddress(), sv.getId()));
    }
    void onAttributeChange(PyxObject& origin, AttributeBase& attribute, const GlobalAddress&) override
    {
        ++changes.count;
        changes.attributes.insert(AttributeKey(origin.getLocalAddress(), attribute.getId()));
    }

private:
    VD& vd;
    Changes& changes;
};

// What an SV held right after loading.
struct SavedSv {
    PyxValue value;
    PyxValue min;
    PyxValue max;
    bool enabled;
};

void forEachObject(PyxObject& object, std::vector<PyxObject*>& out)
{
    out.push_back(&object);
    for (PyxObject* child : object.getChildObjects())
        forEachObject(*child, out);
}

class ProductConsoles {
public:
    ProductConsoles()
    {
        root = (std::filesystem::temp_directory_path() / ("console-fuzz-" + std::to_string(::getpid()))).string();
        layFlash();
        Platform::setFlashRoot(root);
        // A remote shutdown request only counts; the program goes on.
        Platform::setShutdownRequestHandler([] {});
        OV2::startup();
        registerModelClasses();
        addDorrelControlLaws();
        add_vellControlLaws();
        security.addUser(User(kReaderName, kReaderPassword, User::UNLIMITED_SESSIONS));
        load();
    }

    // The model's orderly end, before the framework's registries go with
    // the other static objects (the leak check at exit runs after both).
    void tearDown()
    {
        unload();
        client.shutdown();
        OV2::shutdown();
        std::filesystem::remove_all(root);
    }

    // One input: its lines on the two consoles, then the design's values back.
    void run(const std::string& input)
    {
        auto admin = login("connect admin \"\"\n");
        if (admin == nullptr) {
            // What an earlier input left (a password) outlived the restore.
            reload();
            admin = login("connect admin \"\"\n");
        }
        auto reader = login(std::string("connect ") + kReaderName + " " + kReaderPassword + "\n");
        if (admin == nullptr || reader == nullptr) {
            std::fprintf(stderr, "the fuzz target cannot log in\n");
            std::abort();
        }
        const uint16_t readerSession = reader->getSessionId();

        size_t start = 0;
        for (size_t count = 0; count < kMaxLines && start < input.size(); ++count) {
            size_t end = input.find('\n', start);
            if (end == std::string::npos)
                end = input.size();
            std::string line = input.substr(start, end - start);
            start = end + 1;
            const bool byReader = !line.empty() && line[0] == '~';
            if (byReader)
                line.erase(0, 1);
            line += '\n';
            const long before = watch.count;
            const bool readOnly = byReader && reader->getSessionId() == readerSession;
            parseConsoleLine(byReader ? reader.get() : admin.get(), &line);
            if (readOnly && watch.count != before) {
                std::fprintf(stderr, "a line of the read-only user changed the design: %s\n",
                             input.substr(0, end).c_str());
                std::abort();
            }
        }
        drain(*admin);
        drain(*reader);
        {
            std::lock_guard<std::mutex> hold(globalLock);
            admin.reset();
            reader.reset();
        }
        restore();
    }

private:
    std::unique_ptr<Console> login(const std::string& line)
    {
        auto console = std::make_unique<Console>(device->getPyxInterface(), true);
        console->enableSecurity(&security);
        std::string text = line;
        parseConsoleLine(console.get(), &text);
        if (text.rfind("connect", 0) != 0) {
            std::lock_guard<std::mutex> hold(globalLock);
            console.reset();
        }
        return console;
    }

    static void drain(Console& console)
    {
        PyxString line;
        while (console.getResponse(line)) {
        }
    }

    void load()
    {
        device = std::make_unique<Device>(1, 0x1234, 0x5678, "DEV1");
        std::ostringstream out;
        loadModel(*device, security, client, true, out);
        // No autosave thread: what a run does depends on its inputs alone.
        if (gPresetStorage != nullptr)
            gPresetStorage->stopAutosave();
        Node& node = *device->getNode();
        if (!node.hasVD(0, Admin) || !node.hasVD(1, Admin)) {
            std::fprintf(stderr, "the product design did not load:\n%s", out.str().c_str());
            std::abort();
        }
        const uint16_t reader = security.findUser(kReaderName);
        saved.clear();
        savedAttributes.clear();
        structure.clear();
        std::vector<uint8_t> vds;
        node.getVDIds(vds, Admin);
        for (uint8_t id : vds) {
            VD* vd = node.findVD(id, Admin);
            watches.push_back(std::make_unique<ChangeWatch>(*vd, watch));
            std::vector<PyxObject*> objects;
            forEachObject(*vd, objects);
            for (PyxObject* object : objects) {
                object->getSecurity().setUserPermissions(reader, RIGHT_SEE_OBJECT | RIGHT_READ_SV);
                structure.push_back(object);
                std::vector<uint16_t> ids;
                object->getAttributeIds(ids, Admin);
                for (uint16_t attribute : ids)
                    savedAttributes[AttributeKey(object->getLocalAddress(), attribute)] =
                        object->findAttribute(attribute)->getValueAsPyxValue();
                for (const auto& entry : object->getSVs()) {
                    SVBase& sv = *entry.second;
                    saved[LocalSVAddress(object->getLocalAddress(), entry.first)] =
                        SavedSv{sv.getValueAsPyxValue(Admin, false), sv.getAttributeAsPyxValue(SVBase::ATTRIBUTE_ID_MIN),
                                sv.getAttributeAsPyxValue(SVBase::ATTRIBUTE_ID_MAX), sv.isEnabled()};
                }
            }
        }
        watch.svs.clear();
        watch.attributes.clear();
    }

    void unload()
    {
        watches.clear();
        std::lock_guard<std::mutex> hold(globalLock);
        device->getNode()->destroy();
        client.clearDAs();
        device.reset();
    }

    // The objects of the node, in walk order.
    std::vector<PyxObject*> objects()
    {
        std::vector<PyxObject*> out;
        Node& node = *device->getNode();
        std::vector<uint8_t> vds;
        node.getVDIds(vds, Admin);
        for (uint8_t id : vds)
            forEachObject(*node.findVD(id, Admin), out);
        return out;
    }

    // The flash tree as shipped: no presets, no current settings.
    void layFlash()
    {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::filesystem::copy(std::string(PELKO_PRODUCT_FLASH_DIR) + "/usr", root + "/usr",
                              std::filesystem::copy_options::recursive);
    }

    // Under no model lock: the lines take it themselves.
    void reload()
    {
        unload();
        layFlash();
        load();
    }

    void restore()
    {
        bool settled = false;
        {
            std::lock_guard<std::mutex> hold(globalLock);
            if (watch.empty())
                return;
            // The object tree itself changed: start afresh.
            if (objects() == structure) {
                try {
                    settled = setBack();
                } catch (const std::exception&) {
                    // a value or limit that cannot be set back directly: start afresh
                }
            }
        }
        if (!settled)
            reload();
    }

    // Sets every changed SV back to its loaded limits, value and state; true
    // when the node settled on them.
    bool setBack()
    {
        Node& node = *device->getNode();
        node.enableValidation(false);
        // Setting a value back can set others (scripts, bindings): a few rounds.
        for (int round = 0; round < 4 && !watch.empty(); ++round) {
            const std::set<AttributeKey> attributes = std::move(watch.attributes);
            watch.attributes.clear();
            for (const AttributeKey& key : attributes) {
                const auto it = savedAttributes.find(key);
                if (it == savedAttributes.end())
                    return false;
                PyxObject* object = node.findObject(key.first, Admin);
                if (!(object->findAttribute(key.second)->getValueAsPyxValue() == it->second))
                    object->setAttributeValueFromPyxValue(key.second, it->second, Admin);
            }
            const std::set<LocalSVAddress> changed = std::move(watch.svs);
            watch.svs.clear();
            for (const LocalSVAddress& address : changed) {
                const auto it = saved.find(address);
                if (it == saved.end())
                    return false;
                SVBase* sv = node.findSV(address, Admin);
                const SavedSv& was = it->second;
                if (!(sv->getAttributeAsPyxValue(SVBase::ATTRIBUTE_ID_MIN) == was.min))
                    sv->setAttributeFromPyxValue(SVBase::ATTRIBUTE_ID_MIN, was.min, Admin);
                if (!(sv->getAttributeAsPyxValue(SVBase::ATTRIBUTE_ID_MAX) == was.max))
                    sv->setAttributeFromPyxValue(SVBase::ATTRIBUTE_ID_MAX, was.max, Admin);
                if (!(sv->getValueAsPyxValue(Admin, false) == was.value))
                    sv->setValueFromPyxValue(was.value, Admin, true);
                if (sv->isEnabled() != was.enabled)
                    sv->setEnabled(was.enabled, Admin);
            }
        }
        node.enableValidation(true);
        const bool settled = watch.empty();
        watch.svs.clear();
        watch.attributes.clear();
        return settled;
    }

    std::string root;
    SecurityManager security;
    OV2Tolvane::OATolvaneClient client{nullptr};
    std::unique_ptr<Device> device;
    Changes watch;
    std::vector<std::unique_ptr<ChangeWatch>> watches;
    std::vector<PyxObject*> structure;
    std::map<LocalSVAddress, SavedSv> saved;
    std::map<AttributeKey, PyxValue> savedAttributes;
};

ProductConsoles& consoles()
{
    // Lives until the process ends, as the model's own objects do.
    static ProductConsoles* rig = [] {
        auto* made = new ProductConsoles;
        std::atexit([] { consoles().tearDown(); });
        return made;
    }();
    return *rig;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    consoles().run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

#ifndef PELKO_LIBFUZZER
int main(int argc, char** argv)
{
    const std::vector<std::string> seeds = {
        "lock \"\\\\Node\\SV\\*\"\nlocks\nunlock \"\\\\Node\\SV\\*\"",
        "ls \\\\\ncd \\\\Preset\nls\nsub SV\\*\nsubs\nunsub SV\\*",
        "~set \"\\\\Node\\SV\\DeviceName\" x\n~get \"\\\\Node\\SV\\DeviceName\"\n~lock \"\\\\Node\\SV\\*\"",
        "pause\nset \\\\Node\\SV\\DeviceName Unit\nplay\nbump \\\\Node\\SV\\DeviceName 1",
        "~connect admin \"\"\n~set \\\\Node\\SV\\DeviceName y\nexit",
    };
    const std::string alphabet = "\\\"' \n~*%.#-0123456789SVATENOBNodePresetlsgetsubcdlock";
    return runRandomMutations(argc, argv, seeds, alphabet);
}
#endif
