// Scene data of the advertising: the object that carries `Ads` on the home scene, and the ad
// template `myAds` (the controller and the adapter wired together through `ads`).
#pragma once

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace cw {

// Adds the ad creator to the scene being built; returns its object.
engine::GameObject& addHomeAds(engine::World& world);

}  // namespace cw
