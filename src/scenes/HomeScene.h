// The home scene "Home": the drifting gradient background with turning cube icons, the title,
// and the controls wired to Home (start, likeUs, rateUS, share, musicFunction, remooveAds);
// the music template (the music off) that Home copies once per run.
#pragma once

namespace engine {
class World;
}

namespace cw {

void buildHomeScene(engine::World& world);

}  // namespace cw
