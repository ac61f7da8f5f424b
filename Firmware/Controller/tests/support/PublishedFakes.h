#ifndef CONTROLLER_TESTS_PUBLISHEDFAKES_H
#define CONTROLLER_TESTS_PUBLISHEDFAKES_H

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "mailbox/IModelDriver.h"
#include "process/ProcessObjects.h"
#include "tests/support/RecordingPanel.h"

namespace ControllerTest {

// A model driver that keeps its listeners (in order, repeats included),
// hands out no handles and has no link.
class RecordingModelDriver : public IModelDriver {
public:
    virtual ~RecordingModelDriver() = default;
    void addListener(IListener* listener) override
    {
        std::lock_guard<std::mutex> guard(mutex);
        listeners.push_back(listener);
    }
    void removeListener(IListener* listener) override
    {
        std::lock_guard<std::mutex> guard(mutex);
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    }
    std::shared_ptr<Junctra::GuiSV> getSV(const Junctra::NetPath&, bool, OV2::PyxDataType) override { return {}; }
    bool LinkUp() override { return false; }
    std::vector<IListener*> current()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return listeners;
    }

private:
    std::mutex mutex;
    std::vector<IListener*> listeners;
};

// Publishes a recording front-panel driver, a recording view outbox, a
// recording model driver and a home timer as the process's objects for the
// life of the object, and withdraws them afterwards. Parts can be left out.
class PublishedFakes {
public:
    struct Parts {
        bool panel = true;
        bool outbox = true;
        bool model = true;
        bool timer = true;
    };

    PublishedFakes() : PublishedFakes(Parts{}) {}
    explicit PublishedFakes(const Parts& parts)
    {
        if (parts.panel) {
            panel = std::make_shared<RecordingPanel>();
            publishFrontPanelDriver(panel);
        }
        if (parts.outbox) {
            auto recording = std::make_unique<RecordingOutbox>();
            outbox = recording.get();
            publishViewOutbox(std::move(recording));
        }
        if (parts.model) {
            model = std::make_shared<RecordingModelDriver>();
            publishModelDriver(model);
        }
        if (parts.timer) {
            timer = std::make_shared<Timer>();
            publishHomeTimer(timer);
        }
    }
    PublishedFakes(const PublishedFakes&) = delete;
    PublishedFakes& operator=(const PublishedFakes&) = delete;
    ~PublishedFakes()
    {
        publishSupervisor(nullptr);
        publishFrontPanelDriver(nullptr);
        publishViewOutbox(nullptr);
        publishModelDriver(nullptr);
        publishHomeTimer(nullptr);
    }

    std::shared_ptr<RecordingPanel> panel;
    RecordingOutbox* outbox = nullptr;
    std::shared_ptr<RecordingModelDriver> model;
    std::shared_ptr<Timer> timer;
};

} // namespace ControllerTest

#endif
