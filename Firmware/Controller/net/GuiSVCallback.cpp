#include "net/GuiSVCallback.h"

#include <memory>
#include <stdexcept>

namespace Junctra {

namespace {

void checkAspect(SV_ASPECT_TYPE aspect)
{
    if (static_cast<unsigned>(aspect) >= SV_ASPECT_COUNT)
        throw std::out_of_range("GuiSV aspect " + std::to_string(static_cast<unsigned>(aspect)) + " is above 9");
}

} // namespace

GuiSVCallback::~GuiSVCallback()
{
    try {
        destroy();
    } catch (...) {
        // A destructor must not throw; the GuiSV's device may be gone already.
    }
    handler = nullptr;
}

void GuiSVCallback::create(std::shared_ptr<GuiSV> newSv, GuiSVHandler newHandler)
{
    sv = std::move(newSv);
    handler = std::move(newHandler);
}

void GuiSVCallback::subscribe(SV_ASPECT_TYPE aspect)
{
    checkAspect(aspect);
    sv->addCallback(&handler, aspect);
    aspects.set(aspect);
}

void GuiSVCallback::unsubscribe(SV_ASPECT_TYPE aspect)
{
    checkAspect(aspect);
    sv->removeCallback(&handler, aspect);
    aspects.reset(aspect);
}

void GuiSVCallback::destroy()
{
    for (unsigned n = 0; n < SV_ASPECT_COUNT; ++n) {
        if (!aspects.test(n))
            continue;
        if (sv) {
            try {
                sv->removeCallback(&handler, static_cast<SV_ASPECT_TYPE>(n));
            } catch (const std::bad_weak_ptr&) {
                // The GuiSV's console device went (a model driver replaced or
                // ended): its subscriptions went with it, and the callback
                // must still come free so it can be bound again.
            }
        }
        aspects.reset(n);
    }
    sv.reset();
}

MultiGuiSVCallback::~MultiGuiSVCallback()
{
    try {
        destroy();
    } catch (...) {
        // See GuiSVCallback's destructor.
    }
    handler = nullptr;
}

void MultiGuiSVCallback::create(std::shared_ptr<GuiSV> sv, GuiSVHandler newHandler)
{
    svs.push_back(std::move(sv));
    handler = std::move(newHandler);
}

void MultiGuiSVCallback::subscribe(SV_ASPECT_TYPE aspect)
{
    checkAspect(aspect);
    for (const auto& sv : svs)
        sv->addCallback(&handler, aspect);
    aspects.set(aspect);
}

void MultiGuiSVCallback::unsubscribe(SV_ASPECT_TYPE aspect)
{
    checkAspect(aspect);
    for (const auto& sv : svs)
        sv->removeCallback(&handler, aspect);
    aspects.reset(aspect);
}

void MultiGuiSVCallback::destroy()
{
    for (unsigned n = 0; n < SV_ASPECT_COUNT; ++n) {
        if (!aspects.test(n))
            continue;
        for (const auto& sv : svs)
            sv->removeCallback(&handler, static_cast<SV_ASPECT_TYPE>(n));
        aspects.reset(n);
    }
    svs.clear();
}

} // namespace Junctra
