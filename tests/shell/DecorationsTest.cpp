// The small behaviours: the gradient's colour routine, the turning icon, a renderer's colour,
// the countdown in a name, and the scene and link helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "common/GlobalValues.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RecordingLinks.h"
#include "platform/ui/Gradient.h"
#include "shell/BackGroundEffect.h"
#include "shell/CheckLevelCompletion.h"
#include "shell/IconRotater.h"
#include "shell/LevelLoader.h"
#include "shell/OpenBrowser.h"
#include "shell/RenderColor.h"

namespace cw {
namespace {

using engine::Color;

const std::array<Color, 4> kCorners{{{0.1f, 0.2f, 0.3f, 0.5f},
                                     {0.4f, 0.5f, 0.6f, 1.0f},
                                     {0.7f, 0.8f, 0.9f, 1.0f},
                                     {0.9f, 0.1f, 0.2f, 0.25f}}};

// The draws the colour routine makes for one change, replayed from a generator of the same
// seed: the corner, then red, green and blue.
struct Pick {
    int vertex;
    Color to;
};
// The routine ends a change on its target as computed (from + (to - from) * 1), which may be
// an ulp off the target itself.
void expectNear(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-6f);
    EXPECT_NEAR(a.g, b.g, 1e-6f);
    EXPECT_NEAR(a.b, b.b, 1e-6f);
    EXPECT_NEAR(a.a, b.a, 1e-6f);
}

Pick nextPick(engine::Random& r) {
    const float top = std::nextafter(1.0f, 2.0f);
    Pick p;
    p.vertex = r.range(0, 2);
    const float red = r.range(0.0f, top), green = r.range(0.0f, top), blue = r.range(0.0f, top);
    p.to = {red, green, blue, 1.0f};
    return p;
}

struct Background {
    engine::World world;
    engine::Gradient* gradient = nullptr;
    explicit Background(std::uint64_t seed) {
        world.random().seed(seed);
        engine::GameObject& o = world.create("background");
        gradient = &o.addComponent<engine::Gradient>(kCorners);
    }
    // The component starts, and its routine makes its first pass, in the next frame.
    void start() { gradient->gameObject().addComponent<BackGroundEffect>(); }
};

TEST(Gradient, BlendsBilinearlyAndDrawsOpaque) {
    engine::Gradient g(kCorners);
    EXPECT_EQ(g.drawn()[0], (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(g.drawn()[3].a, 1.0f);
    const Color mid = g.colorAt({0.5f, 0.5f});
    EXPECT_NEAR(mid.r, (0.1f + 0.4f + 0.7f + 0.9f) / 4, 1e-6f);
    EXPECT_NEAR(g.colorAt({0, 1}).g, 0.5f, 1e-6f);  // top-left is corner 1
    EXPECT_NEAR(g.colorAt({1, 0}).r, 0.9f, 1e-6f);  // bottom-right is corner 3
    g.corners[2] = {0, 0, 0, 0};
    EXPECT_NEAR(g.colorAt({1, 1}).r, 0.7f, 1e-6f);  // nothing shows before refresh
    g.refresh();
    EXPECT_EQ(g.colorAt({1, 1}), (Color{0, 0, 0, 1}));
}

TEST(BackGroundEffect, NeverPicksCornerThreeAndMovesEveryOtherCorner) {
    Background bg(7);
    bg.start();
    std::array<bool, 3> moved{};
    for (int i = 0; i < 60 * 60; ++i) {  // a minute of frames
        bg.world.step();
        ASSERT_EQ(bg.gradient->corners[3], kCorners[3]);
        for (int c = 0; c < 3; ++c)
            moved[c] = moved[c] || !(bg.gradient->corners[c] == kCorners[c]);
    }
    EXPECT_TRUE(moved[0] && moved[1] && moved[2]);
    // The drawn colours follow the corners, opaque.
    EXPECT_EQ(bg.gradient->drawn()[0].a, 1.0f);
}

TEST(BackGroundEffect, AChangeTakesFiveSecondsAndEndsOnItsTarget) {
    Background bg(11);
    engine::Random replay(11);
    const Pick p = nextPick(replay);
    const Color from = kCorners[static_cast<std::size_t>(p.vertex)];
    bg.start();
    bg.world.step();  // the first pass writes the starting colour itself
    EXPECT_EQ(bg.gradient->corners[static_cast<std::size_t>(p.vertex)], from);
    for (int i = 0; i < 149; ++i) bg.world.step();  // 2.5 s: about half way
    const Color half = bg.gradient->corners[static_cast<std::size_t>(p.vertex)];
    EXPECT_NEAR(half.r, from.r + (p.to.r - from.r) * 0.5f, 0.01f);
    EXPECT_NEAR(half.a, from.a + (1.0f - from.a) * 0.5f, 0.01f);
    for (int i = 0; i < 151; ++i) bg.world.step();
    expectNear(bg.gradient->corners[static_cast<std::size_t>(p.vertex)], p.to);
}

TEST(BackGroundEffect, ATargetAlreadyReachedEndsTheChangeAtOnce) {
    Background bg(3);
    engine::Random replay(3);
    const Pick first = nextPick(replay);
    // Within 1e-5 of the coming target: the change is over before it starts.
    Color near = first.to;
    near.g += 5e-6f;
    bg.gradient->corners[static_cast<std::size_t>(first.vertex)] = near;
    bg.start();
    bg.world.step();
    EXPECT_EQ(bg.gradient->corners[static_cast<std::size_t>(first.vertex)], near);
    // One frame later the routine picks again: both picks' draws are used up.
    bg.world.step();
    const Pick second = nextPick(replay);
    engine::Random& live = bg.world.random();
    EXPECT_EQ(live.range(0, 1000000), replay.range(0, 1000000));
    const Color now = bg.gradient->corners[static_cast<std::size_t>(second.vertex)];
    EXPECT_EQ(now, second.vertex == first.vertex
                       ? near
                       : kCorners[static_cast<std::size_t>(second.vertex)]);
}

TEST(BackGroundEffect, AFirstFrameLongerThanFiveSecondsJumpsToTheTarget) {
    Background bg(5);
    engine::Random replay(5);
    const Pick p = nextPick(replay);
    bg.start();
    bg.world.step(6.0);  // the first pass counted this frame's 6 s before it waited
    EXPECT_EQ(bg.gradient->corners[static_cast<std::size_t>(p.vertex)],
              kCorners[static_cast<std::size_t>(p.vertex)]);
    bg.world.step();
    expectNear(bg.gradient->corners[static_cast<std::size_t>(p.vertex)], p.to);
}

TEST(IconRotater, TurnsAFifthOfADegreeAFrameAboutWorldZ) {
    engine::World w;
    engine::GameObject& icon = w.create("icon");
    icon.transform().setLocalEulerAngles({0, 0, 10});
    icon.addComponent<IconRotater>();
    for (int i = 0; i < 60; ++i) w.step();
    EXPECT_NEAR(icon.transform().eulerAngles().z, 22.0f, 1e-3f);  // 12 degrees at 60 frames
    for (int i = 0; i < 60; ++i) w.step(0.5);                     // per frame, not per second
    EXPECT_NEAR(icon.transform().eulerAngles().z, 34.0f, 1e-3f);
    EXPECT_NEAR(icon.transform().eulerAngles().x, 0.0f, 1e-3f);
}

TEST(RenderColor, SharedMaterialChangesEveryUserOwnCopyOnlyItself) {
    engine::World w;
    auto shared = std::make_shared<engine::Material>("Shared", Color{1, 1, 1, 1});
    auto make = [&](const char* name) -> RenderColor& {
        engine::GameObject& o = w.create(name);
        o.addComponent<engine::Renderer>(engine::Mesh::cube(), shared);
        return o.addComponent<RenderColor>();
    };
    RenderColor& a = make("a");
    RenderColor& b = make("b");
    a.setColor({1, 0, 0, 1});
    EXPECT_EQ(b.color(), (Color{1, 0, 0, 1}));
    b.useSharedMaterial = false;
    b.setColor({0, 1, 0, 1});
    EXPECT_EQ(b.color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(a.color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));

    // Without a material the read fails; without a renderer the write does nothing.
    engine::GameObject& bare = w.create("bare");
    bare.addComponent<engine::Renderer>(engine::Mesh::cube());
    RenderColor& none = bare.addComponent<RenderColor>();
    EXPECT_THROW(none.color(), std::runtime_error);
    RenderColor& lone = w.create("lone").addComponent<RenderColor>();
    lone.setColor({0, 0, 1, 1});
    EXPECT_FALSE(lone._renderer);
}

// Counts the "onComplete" messages that reach the main camera's object.
struct Listener : engine::Cloneable<Listener> {
    int completes = 0;
    void onComplete() { ++completes; }
    const engine::MethodTableBase* methods() const override {
        static const engine::MethodTable<Listener> table{{"onComplete", &Listener::onComplete}};
        return &table;
    }
};

struct Countdown {
    engine::World w;
    Listener* listener = nullptr;
    CheckLevelCompletion* check = nullptr;
    explicit Countdown(const std::string& name) {
        engine::GameObject& cam = w.create("Main Camera");
        cam.addComponent<engine::Camera>();
        listener = &cam.addComponent<Listener>();
        check = &w.create(name).addComponent<CheckLevelCompletion>();
        w.step();
    }
    const std::string& name() { return check->gameObject().name(); }
};

TEST(CheckLevelCompletion, ReachingZeroSendsOnCompleteOnce) {
    Countdown one("1");
    EXPECT_EQ(one.check->numberofchild, 1);
    one.check->complete();
    EXPECT_EQ(one.name(), "0");
    EXPECT_EQ(one.listener->completes, 1);
    one.check->complete();
    EXPECT_EQ(one.name(), "-1");
    EXPECT_EQ(one.listener->completes, 1);

    Countdown five("2");
    five.check->setName("5");
    EXPECT_EQ(five.name(), "5");
    for (int i = 0; i < 4; ++i) five.check->complete();
    EXPECT_EQ(five.listener->completes, 0);
    five.check->complete();
    EXPECT_EQ(five.listener->completes, 1);
    EXPECT_EQ(five.check->numberofchild, 0);
}

TEST(CheckLevelCompletion, ANameThatIsNoNumberChangesNothingAndIsLogged) {
    Countdown bad("three");
    EXPECT_EQ(bad.check->numberofchild, 0);
    EXPECT_EQ(bad.w.log().lines().size(), 1u);
    Countdown c("4");
    for (const char* name : {"x", "", "4.5", " 3", "99999999999"})
        EXPECT_THROW(c.check->setName(name), std::invalid_argument) << name;
    EXPECT_EQ(c.name(), "4");
    EXPECT_EQ(c.check->numberofchild, 4);
    c.check->setName("-2");
    EXPECT_EQ(c.check->numberofchild, -2);
}

TEST(SceneHelpers, LoadLevelAndOpenHtml) {
    engine::World w;
    auto links = std::make_unique<engine::RecordingLinks>();
    engine::RecordingLinks& opened = *links;
    w.addSubsystem<engine::LinkOpener>(w, std::move(links), std::vector<std::string>{"https"});
    w.registerScene("Elsewhere", [](engine::World& world) { world.create("there"); });
    engine::GameObject& o = w.create("helpers");
    LevelLoader& loader = o.addComponent<LevelLoader>();
    OpenBrowser& browser = o.addComponent<OpenBrowser>();
    browser.OpenHTML("https://example.org/");
    browser.OpenHTML("file:///etc/passwd");
    EXPECT_EQ(opened.links(), std::vector<std::string>{"https://example.org/"});
    EXPECT_THROW(loader.LoadLevel("Nowhere"), std::invalid_argument);
    loader.LoadLevel("Elsewhere");
    w.step();
    EXPECT_EQ(w.activeSceneName(), "Elsewhere");
}

}  // namespace
}  // namespace cw
