#ifndef JUNCTRA_GUISVCALLBACK_H
#define JUNCTRA_GUISVCALLBACK_H

#include <bitset>
#include <memory>
#include <vector>

#include "net/GuiSV.h"

namespace Junctra {

// One user-interface handler bound to one GuiSV for chosen aspects. The
// GuiSV keeps the handler's address, so the callback stays in place while
// subscribed; its destructor removes every registration. Not copyable.
class GuiSVCallback {
public:
    GuiSVCallback() = default;
    GuiSVCallback(const GuiSVCallback&) = delete;
    GuiSVCallback& operator=(const GuiSVCallback&) = delete;
    virtual ~GuiSVCallback();

    // Binds another GuiSV and handler; registrations made before stay with
    // the GuiSV they were made with (call destroy first).
    void create(std::shared_ptr<GuiSV> sv, GuiSVHandler newHandler);
    // std::out_of_range for an aspect above 9.
    void subscribe(SV_ASPECT_TYPE aspect);
    void unsubscribe(SV_ASPECT_TYPE aspect);
    // Removes every registration in ascending aspect order and unbinds.
    void destroy();
    GuiSV* getSV() const { return sv.get(); }
    bool isSubscribed(SV_ASPECT_TYPE aspect) const { return aspect < SV_ASPECT_COUNT && aspects.test(aspect); }

    operator GuiSVHandler&() { return handler; }
    operator GuiSVHandler*() { return &handler; }

private:
    std::shared_ptr<GuiSV> sv;
    std::bitset<SV_ASPECT_COUNT> aspects;
    GuiSVHandler handler;
};

// One handler bound to several GuiSVs for the same aspects. Not copyable.
class MultiGuiSVCallback {
public:
    MultiGuiSVCallback() = default;
    MultiGuiSVCallback(const MultiGuiSVCallback&) = delete;
    MultiGuiSVCallback& operator=(const MultiGuiSVCallback&) = delete;
    virtual ~MultiGuiSVCallback();

    // Appends the GuiSV; subscribe after the last create.
    void create(std::shared_ptr<GuiSV> sv, GuiSVHandler newHandler);
    void subscribe(SV_ASPECT_TYPE aspect);
    void unsubscribe(SV_ASPECT_TYPE aspect);
    void destroy();
    std::vector<std::shared_ptr<GuiSV>>& getSVs() { return svs; }

    operator GuiSVHandler&() { return handler; }
    operator GuiSVHandler*() { return &handler; }

private:
    std::vector<std::shared_ptr<GuiSV>> svs;
    std::bitset<SV_ASPECT_COUNT> aspects;
    GuiSVHandler handler;
};

} // namespace Junctra

#endif
