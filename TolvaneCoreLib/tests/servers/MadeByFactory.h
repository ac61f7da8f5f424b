#ifndef TOLVANE_TESTS_MADEBYFACTORY_H
#define TOLVANE_TESTS_MADEBYFACTORY_H

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "tests/servers/LoopbackClient.h"

// The per-client objects a server's factory made, in order, kept so a test
// can look at them; the factory runs on the server's listen thread.
template <class T> class MadeByFactory {
public:
    std::shared_ptr<T> make()
    {
        auto made = std::make_shared<T>();
        std::lock_guard<std::mutex> lock(mutex);
        objects.push_back(made);
        return made;
    }

    // The index-th object once it has been made and is ready; null when that
    // does not happen within the bounded wait.
    std::shared_ptr<T> at(std::size_t index, const std::function<bool(T&)>& ready = nullptr)
    {
        std::shared_ptr<T> found;
        eventually([&] {
            std::lock_guard<std::mutex> lock(mutex);
            found = index < objects.size() ? objects[index] : nullptr;
            return found != nullptr && (!ready || ready(*found));
        });
        return found;
    }

private:
    std::mutex mutex;
    std::vector<std::shared_ptr<T>> objects;
};

#endif
