#include "scenes/HomeScene.h"

#include "scenes/HomeAds.h"

#include <array>
#include <functional>

#include "capture/Sharing.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Resources.h"
#include "platform/services/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/LandscapeLayouts.h"
#include "platform/ui/Text.h"
#include "scenes/HomeAds.h"
#include "scenes/UiKit.h"
#include "shell/BackGroundEffect.h"
#include "shell/Home.h"
#include "shell/HomeToast.h"
#include "shell/IconRotater.h"
#include "shell/MusicManager.h"

namespace cw {

namespace {

using engine::GameObject;
using engine::World;

const engine::Color kWhite{1, 1, 1, 1};
// The gradient's corners at start: bottom-left, top-left, top-right, bottom-right. The
// background routine never picks the last one, so it anchors the look.
const std::array<engine::Color, 4> kCorners{{{0.36f, 0.56f, 0.96f, 1.0f},
                                             {0.58f, 0.42f, 0.92f, 1.0f},
                                             {0.30f, 0.78f, 0.84f, 1.0f},
                                             {0.98f, 0.72f, 0.52f, 1.0f}}};

std::shared_ptr<engine::Texture> icon(World& w, const std::string& name) {
    return w.get<engine::Resources>().loadTexture("icons/" + name);
}

// The music object's template: the music off (the switch false, the loop and the click
// muted); the loop starts by itself, silent until the music is switched on.
GameObject& buildMusicTemplate(World& w) {
    // The middle one of the three flags is the mute: set for the loop and the click, clear for the
    // error sound, which is therefore audible even while the music is off.
    GameObject& music = w.createTemplate("Music");
    auto& background = music.addComponent<engine::AudioSource>("background", "Sounds/background",
                                                               true, true, true);
    auto& click =
        music.addComponent<engine::AudioSource>("click", "Sounds/click", false, true, false);
    auto& error =
        music.addComponent<engine::AudioSource>("error", "Sounds/error", false, false, false);
    auto& manager = music.addComponent<MusicManager>();
    // Has to agree with the mute flags above; true here would claim music that nobody hears.
    manager.isMusicOn = false;
    manager.backgroundSource = background;
    manager.clickSource = click;
    manager.errorSource = error;
    return music;
}

// A round button with a white icon; the image of the icon is returned (the music button's
// icon follows the switch).
engine::Image& iconButton(World& w, GameObject& parent, glm::vec2 offset, Home& home,
                          const std::string& operation, const std::string& iconName,
                          const std::string& caption) {
    GameObject& b = ui::button(w, parent, ui::at({0.5f, 0.5f}, offset, {88, 88}), home, operation,
                               "", ui::kAccent)
                        .gameObject();
    // Half of the 88 px side, which turns the square into a circle.
    b.getComponent<engine::Image>()->cornerRadius = 44.0f;
    // 36 px less than the button each way: a 52 px icon with 18 px around it.
    GameObject& i = ui::element(w, b, "icon", ui::stretch({0, 0}, {1, 1}, {0, 0}, {-36, -36}));
    auto& image = i.addComponent<engine::Image>(kWhite);
    image.sprite = icon(w, iconName);
    // Pivot and anchor are both the bottom middle, so the 28 px line lies from 6 to 34 px below
    // the button's edge, on the background; hence the white text.
    engine::Text& label =
        ui::label(w, b, "caption", ui::at({0.5f, 0.0f}, {0, -34}, {140, 28}), caption, 18.0f);
    label.color = kWhite;
    return image;
}

void buildBackground(World& w, GameObject& canvas) {
    GameObject& bg = ui::element(w, canvas, "background", ui::stretch({0, 0}, {1, 1}));
    bg.addComponent<engine::Gradient>(kCorners);
    bg.addComponent<BackGroundEffect>();
    // Cube outlines that turn slowly behind the controls.
    struct Spot {
        glm::vec2 anchor;
        float size;
        float alpha;
        float angle;
    };
    const Spot spots[] = {{{0.15f, 0.88f}, 96, 0.35f, 10}, {{0.86f, 0.78f}, 120, 0.3f, 40},
                          {{0.1f, 0.42f}, 80, 0.25f, 70},  {{0.9f, 0.3f}, 104, 0.3f, 20},
                          {{0.22f, 0.12f}, 72, 0.25f, 55}, {{0.78f, 0.06f}, 64, 0.2f, 5}};
    // Loaded once and shared by all six cubes.
    auto sprite = icon(w, "cube");
    for (const Spot& s : spots) {
        // Both anchors are the same point, so the cube keeps its size while its place follows the
        // canvas's proportions.
        GameObject& o = ui::element(
            w, bg, "turningIcon", engine::RectLayout(s.anchor, s.anchor, {0, 0}, {s.size, s.size}));
        auto& image = o.addComponent<engine::Image>(engine::Color{1, 1, 1, s.alpha});
        image.sprite = sprite;
        // Each cube has its own starting angle, so the six do not begin lined up with one another.
        o.transform().setLocalEulerAngles({0, 0, s.angle});
        o.addComponent<IconRotater>();
    }
}

// A phone held sideways is too short for the upright column once its controls grow to a
// finger's size (beyond the 88 reference px of the round buttons): the logo and the title
// then stand on the left and the controls on the right. The scale stays the upright one.
void addLandscapeLayout(GameObject& canvas) {
    auto& c = *canvas.getComponent<engine::Canvas>();
    c.landscapeReferenceSize = c.referenceSize;
    auto& layouts = canvas.addComponent<engine::LandscapeLayouts>();
    using Place = engine::LandscapeLayouts::Place;
    const auto side = [](float x, glm::vec2 offset, glm::vec2 size) {
        return [x, offset, size](Place upright, float least) {
            if (!(least > 88.0f)) return upright;
            return Place{{x, 0.5f}, {x, 0.5f}, {0.5f, 0.5f}, offset, size};
        };
    };
    const struct {
        const char* name;
        std::function<Place(Place, float)> place;
    } moves[] = {
        {"logo", side(0.32f, {0, 150}, {150, 150})},
        {"title", side(0.32f, {0, 20}, {500, 70})},
        {"tagline", side(0.32f, {0, -40}, {500, 36})},
        {"start", side(0.68f, {0, 200}, {280, 88})},
        {"remooveAds", side(0.68f, {0, -220}, {240, 60})},
    };
    for (const auto& m : moves)
        if (GameObject* o = canvas.findChild(m.name))
            if (auto* r = o->getComponent<engine::RectLayout>())
                layouts.add(*o, [upright = Place::of(*r), place = m.place](float least) {
                    return place(upright, least);
                });
    // The round buttons in a row, spread so that grown they keep apart.
    const char* const row[] = {"likeUs", "rateUS", "share", "musicFunction"};
    for (int i = 0; i < 4; ++i)
        if (GameObject* o = canvas.findChild(row[i]))
            if (auto* r = o->getComponent<engine::RectLayout>())
                layouts.add(*o, [upright = Place::of(*r), i](float least) {
                    if (!(least > 88.0f)) return upright;
                    const float step = least + 16.0f;
                    return Place{{0.68f, 0.5f}, {0.68f, 0.5f}, {0.5f, 0.5f},
                                 {(static_cast<float>(i) - 1.5f) * step, 0}, {88, 88}};
                });
    layouts.apply();
}

}  // namespace

void buildHomeScene(World& w) {
    GameObject& cam = w.create("Main Camera");
    cam.addComponent<engine::Camera>().background = kCorners[0];

    // The home screen's own share service: it registers itself when it starts.
    w.create("Sharing").addComponent<Sharing>();
    GameObject& controller = w.create("Home");
    Home& home = controller.addComponent<Home>();
    home.icon = icon(w, "app");
    home.musicTemplate = buildMusicTemplate(w).ref();
    home.musicSprite = {icon(w, "music-off"), icon(w, "music-on")};

    GameObject& canvas = w.create("homeCanvas");
    canvas.addComponent<engine::Canvas>();
    buildBackground(w, canvas);

    GameObject& logo = ui::element(w, canvas, "logo", ui::at({0.5f, 0.5f}, {0, 250}, {150, 150}));
    logo.addComponent<engine::Image>(kWhite).sprite = home.icon;
    engine::Text& title = ui::label(w, canvas, "title", ui::at({0.5f, 0.5f}, {0, 130}, {500, 70}),
                                    "CUBEWRIGHT", 52.0f);
    title.color = kWhite;
    engine::Text& tagline =
        ui::label(w, canvas, "tagline", ui::at({0.5f, 0.5f}, {0, 80}, {500, 36}),
                  "3D pixel art, one cube at a time", 22.0f);
    tagline.color = engine::Color{1, 1, 1, 0.85f};

    GameObject& start = ui::button(w, canvas, ui::at({0.5f, 0.5f}, {0, -20}, {280, 88}), home,
                                   "start", "Start", engine::Color{1.0f, 0.55f, 0.3f, 1.0f})
                            .gameObject();
    start.getComponent<engine::Image>()->cornerRadius = 44.0f;
    start.child(0).getComponent<engine::Text>()->setFontSize(34.0f);

    iconButton(w, canvas, {-186, -180}, home, "likeUs", "like", "Like");
    iconButton(w, canvas, {-62, -180}, home, "rateUS", "rate", "Rate");
    iconButton(w, canvas, {62, -180}, home, "share", "share", "Share");
    // The scene shows the music-off icon: the music template starts with the music off.
    home.musicImage =
        iconButton(w, canvas, {186, -180}, home, "musicFunction", "music-off", "Music");

    GameObject& noAds = ui::button(w, canvas, ui::at({0.5f, 0.5f}, {0, -320}, {240, 60}), home,
                                   "remooveAds", "Remove ads", engine::Color{1, 1, 1, 0.25f})
                            .gameObject();
    noAds.getComponent<engine::Image>()->cornerRadius = 30.0f;
    addLandscapeLayout(canvas);

    // What a control could not do, over the screen (the like and rate links).
    GameObject& toasts = w.create("homeToastCanvas");
    toasts.addComponent<engine::Canvas>().sortOrder = 10;
    GameObject& toast = ui::element(w, toasts, "HomeToast", ui::at({0.5f, 0}, {0, 200}, {440, 56}));
    GameObject& shown = ui::box(w, toast, "toast", ui::stretch({0, 0}, {1, 1}),
                                engine::Color{0.13f, 0.15f, 0.2f, 0.92f}, false, 28.0f);
    ui::label(w, shown, "toast_Text", ui::stretch({0, 0}, {1, 1}, {0, 0}, {-24, 0}), "", 20.0f)
        .color = kWhite;
    toast.addComponent<HomeToast>();  // last, so it finds the text when it is created

    // Escape closes the share sheet here too, as it does over the editor.
    w.create("homeKeys").addComponent<engine::EscapeKey>();

    addHomeAds(w);
}

}  // namespace cw
