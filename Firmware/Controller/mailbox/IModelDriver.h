#ifndef CONTROLLER_IMODELDRIVER_H
#define CONTROLLER_IMODELDRIVER_H

#include <memory>

#include "net/GuiSV.h"
#include "net/NetPath.h"
#include "values/PyxDataType.h"

// The controller's way to the model: handles of the model's state variables
// by net path, and the listeners of the model's chain reconfigurations.
class IModelDriver {
public:
    class IListener {
    public:
        // The model has started to rebuild its processing chain.
        virtual void onReconfigStart() = 0;
        // The chain loaded: whether it has a stereo mixer and a stereo GEQ,
        // its crossover type (0 to 4), and always true.
        virtual void onReconfigDone(bool stereoMixer, bool stereoGeq, int crossoverType, bool loaded) = 0;

    protected:
        ~IListener() = default;
    };

    // A listener may be added more than once; it is then called as often.
    virtual void addListener(IListener* listener) = 0;
    // Removes every entry of the listener.
    virtual void removeListener(IListener* listener) = 0;
    // The handle of a model state variable; the path's node is replaced by
    // the model host. A polled handle is read on request, not subscribed.
    virtual std::shared_ptr<Junctra::GuiSV> getSV(const Junctra::NetPath& path, bool polled,
                                                  OV2::PyxDataType type) = 0;
    // Whether the link to the model is up now, so that a value asked for
    // can still come.
    virtual bool LinkUp() = 0;

protected:
    // Not deleted through this interface.
    ~IModelDriver() = default;
};

#endif
