// Both scenes, their panels open one by one, on phone screens of known density with system
// bars at the edges: every control a finger can reach is at least 48 dp on each side, none
// lies under the insets, no two reachable controls on one panel overlap or touch, and no
// icon or text that only informs (the mode icon) lies under a control of its panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppCommands.h"
#include "app/AppWorld.h"
#include "app/ScriptRunner.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "support/TempDir.h"

using namespace cw;

namespace {

struct Phone {
    int width, height;
    float dpi;
    float insetTop, insetBottom;  // a status bar with a cut-out, the gesture bar
};

std::ostream& operator<<(std::ostream& os, const Phone& p) {
    return os << p.width << "x" << p.height << "@" << p.dpi;
}

// Each step leaves the screen to check; the last lines of a step close what it opened.
const std::vector<std::pair<const char*, const char*>> kSteps{
    {"home", "scene Home"},
    {"editor", "click start\nframes 30"},
    {"colouring panel with swatches", "tap-cell 0.5 0.5\nclick openColoringPanel\nframes 60"},
    {"menu", "click cancel\nframes 60\nclick openandCloseMenu\nframes 60"},
    {"save panel", "click openSavePanel\nframes 30\ntype inputField first\nframes 2"},
    {"save panel offering to replace the project just saved",
     "click saveName\nframes 90\ntype inputField first\nframes 2\nclick saveName\nframes 10"},
    {"menu with a project", "click cancelSavePanel\nframes 30\nclick openandCloseMenu\nframes 60"},
    {"new project panel", "click openNewProjectPanel\nframes 30"},
    {"export chooser", "click startNewProjectCancel\nframes 30\nclick openandCloseMenu\nframes "
                       "60\nclick openExportChooser\nframes 30"},
    {"import chooser", "click closeExportChooser\nframes 30\nclick openImportChooser\nframes 30"},
    {"instructions", "click closeImportChooser\nframes 30\nclick openInstructionPanel\nframes 60"},
    {"snapshot panel", "click closeInstructionPanel\nframes 60\nclick takeScreenshot\nframes 60"},
    {"snapshot panel while it renders", "render 100000\nframes 2"},
    {"shape chooser", "click cancelRender\nframes 2\nclick cancelScreenshotPanel\nframes 30\nclick "
                      "openShapeChooser\nframes 2"},
    {"selection bars", "click chooseSelect\nframes 2\ndrag-cell 0.5 -0.5 0.5 1.5 12\nframes 2"},
    {"pasting, nothing selected", "click copySelection\nclick clearSelection\nframes 2\nclick "
                                  "pasteClipboard\nframes 2"},
};

// The panel a control shows on: its nearest ancestor that catches presses as a background
// (a bar, a panel, a card), else its canvas. Controls on different panels may overlap, one
// panel over the other; on one panel they must not.
const engine::GameObject* panelOf(const engine::GameObject& obj) {
    const engine::GameObject* o = obj.parent();
    for (; o && o->parent(); o = o->parent())
        if (const auto* image = o->getComponent<engine::Image>();
            image && image->enabled() && image->catchesPresses)
            return o;
    return o;
}

bool ancestorOf(const engine::GameObject& a, const engine::GameObject& b) {
    for (const engine::GameObject* o = b.parent(); o; o = o->parent())
        if (o == &a) return true;
    return false;
}

// The icons and texts that show on screen without being a control or part of one.
void informers(const engine::GameObject& obj, bool inControl,
               std::vector<const engine::GameObject*>& out) {
    if (!obj.activeSelf()) return;
    const bool control = inControl || obj.getComponent<engine::Button>() != nullptr;
    const auto* image = obj.getComponent<engine::Image>();
    const auto* text = obj.getComponent<engine::Text>();
    const bool shows = (image && image->enabled() && image->sprite && image->color.a > 0.0f &&
                        !image->catchesPresses) ||
                       (text && text->enabled() && !text->text().empty() && text->color.a > 0.0f);
    if (!control && shows) out.push_back(&obj);
    for (const auto& c : obj.children()) informers(*c, control, out);
}

// How far apart two rects are: the larger of the gaps along x and along y (negative when
// they overlap on both).
float apart(const engine::Rect& a, const engine::Rect& b) {
    const float x = std::max(a.min.x - b.max.x, b.min.x - a.max.x);
    const float y = std::max(a.min.y - b.max.y, b.min.y - a.max.y);
    return std::max(x, y);
}

class PhoneSizes : public ::testing::TestWithParam<Phone> {};

// The app as it starts on `phone`, its data in `dataDir`.
std::unique_ptr<engine::World> phoneWorld(const Phone& phone, const std::filesystem::path& dataDir) {
    AppOptions options;
    options.dataDir = dataDir;
    options.screenWidth = phone.width;
    options.screenHeight = phone.height;
    options.dpi = phone.dpi;
    options.insetTop = phone.insetTop;
    options.insetBottom = phone.insetBottom;
    return makeAppWorld(options);
}

// Runs `steps` on the app on `phone` and checks the screen each leaves.
void expectFingerWideControls(const Phone& phone,
                              const std::vector<std::pair<const char*, const char*>>& steps) {
    engine::test::TempDir dir("phone_sizes");
    auto world = phoneWorld(phone, dir.path());
    std::ostringstream out;
    ScriptRunner runner(*world, out);
    addAppCommands(runner);
    const float dp = phone.dpi / 160.0f;
    const float least = 48.0f * dp - 0.01f;
    const auto& ui = world->get<engine::UI>();
    for (const auto& [what, script] : steps) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(runner.runText(script, what)) << runner.error();
        out.str("");
        ASSERT_TRUE(runner.runText("print controls", what)) << runner.error();
        const auto printed = nlohmann::json::parse(out.str());
        const auto controls = ui.activeControls();
        ASSERT_EQ(printed.size(), controls.size());
        std::vector<const engine::UI::ControlPlace*> reachable;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const auto& c = controls[i];
            const std::string name = c.object->name();
            EXPECT_EQ(printed[i]["name"], name);
            const auto& r = printed[i]["rect"];
            EXPECT_NEAR(r[0].get<float>(), c.rect.min.x, 1e-3f);
            EXPECT_NEAR(r[3].get<float>(), c.rect.size().y, 1e-3f);
            EXPECT_GE(c.rect.size().x, least) << name;
            EXPECT_GE(c.rect.size().y, least) << name;
            EXPECT_GE(c.rect.min.x, -0.01f) << name;
            EXPECT_LE(c.rect.max.x, static_cast<float>(phone.width) + 0.01f) << name;
            EXPECT_GE(c.rect.min.y, phone.insetBottom - 0.01f) << name;
            EXPECT_LE(c.rect.max.y, static_cast<float>(phone.height) - phone.insetTop + 0.01f)
                << name;
            if (ui.isHittableAt(*c.object, c.rect.center())) reachable.push_back(&c);
        }
        for (std::size_t i = 0; i < reachable.size(); ++i)
            for (std::size_t j = i + 1; j < reachable.size(); ++j) {
                const auto& a = *reachable[i];
                const auto& b = *reachable[j];
                if (ancestorOf(*a.object, *b.object) || ancestorOf(*b.object, *a.object) ||
                    panelOf(*a.object) != panelOf(*b.object))
                    continue;
                // Apart by at least a dp: two controls that touch read as one.
                EXPECT_GE(apart(a.rect, b.rect), dp - 0.01f)
                    << a.object->name() << " and " << b.object->name() << " are "
                    << apart(a.rect, b.rect) << " px apart";
            }
        std::vector<const engine::GameObject*> shown;
        for (const auto& root : world->roots()) informers(*root, false, shown);
        // On a bar or a panel (the canvas's own decorations stand behind everything), a
        // control either keeps off an informer or lies wholly on it or on the frame that holds
        // it (a switch over a picture).
        auto inside = [](const engine::Rect& in, const engine::Rect& around) {
            return in.min.x >= around.min.x - 0.5f && in.max.x <= around.max.x + 0.5f &&
                   in.min.y >= around.min.y - 0.5f && in.max.y <= around.max.y + 0.5f;
        };
        for (const engine::GameObject* info : shown)
            for (const auto* c : reachable) {
                const engine::GameObject* panel = panelOf(*info);
                if (!panel || !panel->parent() || panel != panelOf(*c->object)) continue;
                const engine::Rect r = ui.screenRect(*info);
                const glm::vec2 overlap = r.intersect(c->rect).size();
                const bool onIt =
                    inside(c->rect, r) ||
                    (info->parent() != panel && inside(c->rect, ui.screenRect(*info->parent())));
                EXPECT_TRUE(onIt || overlap.x <= 0.5f || overlap.y <= 0.5f)
                    << info->name() << " lies under " << c->object->name() << " by " << overlap.x
                    << " x " << overlap.y;
            }
    }
}

TEST_P(PhoneSizes, EveryControlIsAFingerWideAndClearOfTheSystemBars) {
    expectFingerWideControls(GetParam(), kSteps);
}

// The editor's toasts, all shown at once over the editor, upright and turned: none covers a
// control of the canvas below, nor another toast.
TEST_P(PhoneSizes, ToastsCoverNoControl) {
    const Phone phone = GetParam();
    engine::test::TempDir dir("phone_toasts");
    auto world = phoneWorld(phone, dir.path());
    std::ostringstream out;
    ScriptRunner runner(*world, out);
    addAppCommands(runner);
    ASSERT_TRUE(runner.runText("scene Home\nclick start\nframes 30\ntap-cell 0.5 0.5", "t"))
        << runner.error();
    std::vector<engine::GameObject*> toasts;
    for (const char* name : {"ToastOne", "ToastTwo"}) {
        engine::GameObject* toast = world->find(name);
        ASSERT_TRUE(toast) << name;
        toasts.push_back(&toast->child(0));
    }
    engine::GameObject* canvas = world->find("toastCanvas");
    ASSERT_TRUE(canvas);
    engine::GameObject* deleted = canvas->findChild("deletedToast");  // hidden: not found by name
    ASSERT_TRUE(deleted);
    toasts.push_back(deleted);
    for (engine::GameObject* t : toasts) t->setActive(true);
    const auto& ui = world->get<engine::UI>();
    // Upright, then turned (the landscape layout, the system bars at the sides).
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "upright");
        if (turned) {
            engine::ScreenSize& screen = world->screen();
            std::swap(screen.width, screen.height);
            screen.insetTop = screen.insetBottom = 0.0f;
        }
        ASSERT_TRUE(runner.runText("frames 1", "t")) << runner.error();
        for (std::size_t i = 0; i < toasts.size(); ++i) {
            const engine::Rect r = ui.screenRect(*toasts[i]);
            for (const auto& c : ui.activeControls()) {
                if (ancestorOf(*toasts[i], *c.object)) continue;  // the toast's own Undo
                const glm::vec2 overlap = r.intersect(c.rect).size();
                EXPECT_FALSE(overlap.x > 0.5f && overlap.y > 0.5f)
                    << toasts[i]->parent()->name() << "/" << toasts[i]->name() << " covers "
                    << c.object->name();
            }
            for (std::size_t j = i + 1; j < toasts.size(); ++j) {
                const glm::vec2 overlap = r.intersect(ui.screenRect(*toasts[j])).size();
                EXPECT_FALSE(overlap.x > 0.5f && overlap.y > 0.5f)
                    << toasts[i]->name() << " covers " << toasts[j]->name();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneSizes,
                         ::testing::Values(Phone{1080, 2340, 420, 126, 63},
                                           Phone{720, 1600, 320, 96, 48},
                                           Phone{1440, 3200, 560, 168, 84},
                                           // two of them turned
                                           Phone{2340, 1080, 420, 0, 0},
                                           Phone{1600, 720, 320, 0, 0},
                                           // shorter still (as under an ad banner), and one
                                           // whose controls grow less
                                           Phone{1600, 640, 320, 0, 0},
                                           Phone{1280, 720, 240, 0, 0},
                                           // the reference screen, sizes as drawn
                                           Phone{540, 960, 160, 0, 0}));

// Without a density the controls keep their reference sizes: the layout of every golden run.
TEST(PhoneSizes, WithoutADensityTheReferenceSizesHold) {
    engine::test::TempDir dir("phone_sizes_none");
    AppOptions options;
    options.dataDir = dir.path();
    options.screenWidth = 720;
    options.screenHeight = 1600;
    auto world = makeAppWorld(options);
    std::ostringstream out;
    ScriptRunner runner(*world, out);
    addAppCommands(runner);
    ASSERT_TRUE(runner.runText("scene Home\nclick start\nframes 30\nprint controls", "t"))
        << runner.error();
    const auto printed = nlohmann::json::parse(out.str());
    bool sawUndo = false;
    for (const auto& c : printed)
        if (c["name"] == "undo") {
            sawUndo = true;
            // 60 reference pixels at 720 / 540 pixels each.
            EXPECT_NEAR(c["rect"][2].get<float>(), 80.0f, 1e-3f);
        }
    EXPECT_TRUE(sawUndo);
}

}  // namespace
