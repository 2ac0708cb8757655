// A second layout for a turned screen: on a root canvas with a landscapeReferenceSize it puts
// each listed object's landscape place on its RectLayout while the canvas lays out in
// landscape, and the place the object had when it was listed back while in portrait; hooks
// added with onTurn make the other changes (a bar's axis). Checked every frame, so a resized
// window turns the layout in the frame it is drawn; objects that are hidden turn too.
// A landscape place may depend on the least touch size of a control (Density.h) in the
// canvas's landscape reference pixels, 0 where the density is not known: a phone held
// sideways is short, and its grown controls need rows laid out for them. Such places follow
// a change of that size too (a window moved to another display), and may also depend on the
// room the canvas lays out in (reference pixels; less while an ad banner reserves an edge).
// An object may also have an upright place given by them, for a panel that its grown controls
// outgrow on an upright phone.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {

class RectLayout;

class LandscapeLayouts : public Cloneable<LandscapeLayouts> {
public:
    // The anchor scheme of a RectLayout, without the component.
    struct Place {
        glm::vec2 anchorMin{0.5f};
        glm::vec2 anchorMax{0.5f};
        glm::vec2 pivot{0.5f};
        glm::vec2 offset{0.0f};
        glm::vec2 size{100.0f};
        static Place of(const RectLayout& r);
        void applyTo(RectLayout& r) const;
    };

    using Placer = std::function<Place(float leastControl, glm::vec2 room)>;

    // `obj` must have a RectLayout; its place now is taken as its portrait one (also when
    // listed while turned, when it takes its landscape place at once).
    void add(GameObject& obj, const Place& landscape);
    void add(GameObject& obj, Placer landscape);
    void add(GameObject& obj, std::function<Place(float leastControl)> landscape);
    // The same with an upright place given by the least control size too (a panel that its
    // grown controls outgrow on an upright phone); it is 0 there without a density.
    void add(GameObject& obj, Placer landscape, Placer upright);
    // Called with true on turning to landscape, false on turning to portrait (and once at the
    // first check, with the orientation then).
    void onTurn(std::function<void(bool landscape)> hook);
    // The same, also called when the least control size or the room changes.
    void onLayout(std::function<void(bool landscape, float leastControl)> hook);

    // Applies the orientation of now if it changed; true while landscape.
    bool apply();
    bool landscape() const { return applied_.value_or(false); }
    // The least control size the places were last given.
    float leastControl() const { return least_; }

    void onUpdate() override { apply(); }
    bool hasUpdate() const override { return true; }

private:
    struct Entry {
        ObjectRef object;
        Place portrait;
        Placer landscape;
        Placer upright;  // empty: the portrait place
    };
    float leastNow() const;
    glm::vec2 roomNow() const;
    static void placeEntry(const Entry& e, bool turned, float least, glm::vec2 room);
    std::vector<Entry> entries_;
    std::vector<std::function<void(bool, float)>> hooks_;
    std::optional<bool> applied_;
    float least_ = 0.0f;
    glm::vec2 room_{0.0f};
};

}  // namespace engine
