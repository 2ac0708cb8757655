#include "platform/ui/LandscapeLayouts.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Density.h"
#include "platform/ui/RectLayout.h"

namespace engine {

LandscapeLayouts::Place LandscapeLayouts::Place::of(const RectLayout& r) {
    return Place{r.anchorMin, r.anchorMax, r.pivot, r.offset, r.size};
}

void LandscapeLayouts::Place::applyTo(RectLayout& r) const {
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.offset = offset;
    r.size = size;
}

void LandscapeLayouts::add(GameObject& obj, const Place& landscape) {
    add(obj, [landscape](float, glm::vec2) { return landscape; });
}

void LandscapeLayouts::add(GameObject& obj, std::function<Place(float leastControl)> landscape) {
    add(obj, [landscape = std::move(landscape)](float least, glm::vec2) { return landscape(least); });
}

void LandscapeLayouts::add(GameObject& obj, Placer landscape) { add(obj, std::move(landscape), {}); }

void LandscapeLayouts::add(GameObject& obj, Placer landscape, Placer upright) {
    const RectLayout* r = obj.getComponent<RectLayout>();
    if (!r)
        throw std::invalid_argument("LandscapeLayouts::add(): '" + obj.name() +
                                    "' has no RectLayout");
    // Nothing of this list has moved it yet, so its place now is its portrait one, whichever
    // way the list is turned; it takes the place of the orientation it is in at once.
    entries_.push_back(Entry{obj.ref(), Place::of(*r), std::move(landscape), std::move(upright)});
    if (applied_) placeEntry(entries_.back(), *applied_, least_, room_);
}

void LandscapeLayouts::placeEntry(const Entry& e, bool turned, float least, glm::vec2 room) {
    GameObject* o = e.object.get();
    RectLayout* r = o ? o->getComponent<RectLayout>() : nullptr;
    if (!r) return;
    if (turned)
        e.landscape(least, room).applyTo(*r);
    else
        (e.upright ? e.upright(least, room) : e.portrait).applyTo(*r);
}

void LandscapeLayouts::onTurn(std::function<void(bool landscape)> hook) {
    onLayout([hook = std::move(hook)](bool landscape, float) { hook(landscape); });
}

void LandscapeLayouts::onLayout(std::function<void(bool landscape, float leastControl)> hook) {
    hooks_.push_back(std::move(hook));
    applied_.reset();
}

float LandscapeLayouts::leastNow() const {
    const Canvas* canvas = gameObject().getComponent<Canvas>();
    if (!canvas) return 0.0f;
    const float scale = canvas->scaleFor(world().screen());
    return scale > 0.0f ? leastControlPixels(world().screen()) / scale : 0.0f;
}

glm::vec2 LandscapeLayouts::roomNow() const {
    const Canvas* canvas = gameObject().getComponent<Canvas>();
    if (!canvas) return glm::vec2(0.0f);
    const float scale = canvas->scaleFor(world().screen());
    return scale > 0.0f ? canvas->area(world().screen()).size() / scale : glm::vec2(0.0f);
}

bool LandscapeLayouts::apply() {
    const Canvas* canvas = gameObject().getComponent<Canvas>();
    const bool turned = canvas && canvas->landscapeFor(world().screen());
    const float least = leastNow();
    const glm::vec2 room = roomNow();
    if (applied_ == turned && least == least_ && room == room_) return turned;
    for (const Entry& e : entries_) placeEntry(e, turned, least, room);
    for (const auto& hook : hooks_) hook(turned, least);
    applied_ = turned;
    least_ = least;
    room_ = room;
    return turned;
}

}  // namespace engine
