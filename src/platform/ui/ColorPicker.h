// The colour picker widget: holds a colour (alpha included) and tells its change handlers
// every time the colour changes, whether the user picked it or code showed it. How it looks
// is the window's business: the desktop draws it with a colour picker inside its rect and
// reports the user's picks through report().
#pragma once

#include "platform/render/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/HandlerList.h"

namespace engine {

class ColorPicker : public Cloneable<ColorPicker, Control> {
public:
    const Color& color() const { return color_; }
    // Takes c, makes the widget's object visible and raises the change notification.
    void show(const Color& c);
    // The user picked c: the change notification runs (also when c equals the colour held).
    void report(const Color& c);
    void addChangeHandler(Component& target, std::string_view name) { changed_.add(target, name); }
    const HandlerList& changeHandlers() const { return changed_; }
    void remap(const CloneMap& map) override { changed_.remap(map); }

private:
    Color color_;
    HandlerList changed_;
};

}  // namespace engine
