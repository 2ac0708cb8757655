// The editor at a desk: mirror drawing, the placement preview, the key map.
#include <algorithm>
#include <tuple>

#include <nlohmann/json.hpp>

#include "support/EditorFixture.h"
#include "editor/AlertTexts.h"
#include "editor/EditorKeys.h"
#include "editor/PlacementPreview.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/ui/TooltipLayer.h"
#include "platform/ui/UI.h"

using namespace cw;
using engine::Color;
using engine::GameObject;
using Cells = std::vector<std::tuple<float, float, float>>;

namespace {

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

class Desk : public EditorFixture {
protected:
    // Every block's position, sorted, with the root's and groups' counters checked on the way.
    Cells blocks() {
        Cells out;
        int total = 0;
        for (const auto& g : root().children()) {
            EXPECT_EQ(VoxelManager::readCounter(*g), static_cast<int>(g->childCount()));
            total += static_cast<int>(g->childCount());
            for (const auto& b : g->children()) {
                const glm::vec3 p = b->transform().localPosition();
                out.emplace_back(p.x, p.y, p.z);
            }
        }
        EXPECT_EQ(VoxelManager::readCounter(root()), total);
        std::sort(out.begin(), out.end());
        return out;
    }
    static Cells sorted(Cells c) {
        std::sort(c.begin(), c.end());
        return c;
    }
    void setMirror(cw::Symmetry s, bool centred) {
        while (vm().mirror != s) run("click symmetry");
        if (vm().mirrorCentred != centred) run("click symmetryCentre");
    }
    nlohmann::json state() {
        run("print state");
        return nlohmann::json::parse(output());
    }
    std::string record() {
        run("print record");
        return output();
    }
};

struct MirrorCase {
    cw::Symmetry symmetry;
    bool centred;
    float x, z;  // the tapped cell
    Cells expected;
};

}  // namespace

TEST_F(Desk, MirroredAddsInEverySetting) {
    const MirrorCase cases[] = {
        {cw::Symmetry::Off, false, 2.5f, 1.5f, {{2.5f, 0, 1.5f}}},
        {cw::Symmetry::X, false, 2.5f, 1.5f, {{2.5f, 0, 1.5f}, {-2.5f, 0, 1.5f}}},
        {cw::Symmetry::Z, false, 2.5f, 1.5f, {{2.5f, 0, 1.5f}, {2.5f, 0, -1.5f}}},
        {cw::Symmetry::XZ,
         false,
         2.5f,
         1.5f,
         {{2.5f, 0, 1.5f}, {-2.5f, 0, 1.5f}, {2.5f, 0, -1.5f}, {-2.5f, 0, -1.5f}}},
        // Planes between columns: the cells next to a plane mirror to their neighbours.
        {cw::Symmetry::XZ,
         false,
         0.5f,
         -0.5f,
         {{0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}}},
        // Centred planes: x -> 1 - x; a cell on a plane is its own image and gets one block.
        {cw::Symmetry::X, true, 2.5f, 1.5f, {{2.5f, 0, 1.5f}, {-1.5f, 0, 1.5f}}},
        {cw::Symmetry::X, true, 0.5f, 1.5f, {{0.5f, 0, 1.5f}}},
        {cw::Symmetry::XZ, true, 0.5f, 3.5f, {{0.5f, 0, 3.5f}, {0.5f, 0, -2.5f}}},
        {cw::Symmetry::XZ, true, 0.5f, 0.5f, {{0.5f, 0, 0.5f}}},
    };
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(std::string(cw::symmetryName(c.symmetry)) + (c.centred ? " centred " : " ") +
                     std::to_string(c.x) + " " + std::to_string(c.z));
        // The last case left unsaved work: the editor offers it first.
        run("scene Cubewright\nframes 1\nanswer-recovery discardWork");
        setMirror(c.symmetry, c.centred);
        run("tap-cell " + std::to_string(c.x) + " " + std::to_string(c.z));
        EXPECT_EQ(blocks(), sorted(c.expected));
        // The centres count every block the tap added.
        glm::vec3 mean(0.0f);
        for (const auto& [x, y, z] : c.expected) mean += glm::vec3(x, y, z);
        mean /= static_cast<float>(c.expected.size());
        expectNear(GlobalValues::center, mean);
        expectNear(vm().centerofParent.at(0), mean);
        EXPECT_EQ(state()["symmetry"], cw::symmetryName(c.symmetry));
    }
}

TEST_F(Desk, MirrorAddsOnFacesAndLeavesFilledImagesAlone) {
    run("tap-cell 1.5 0.5\ntap-cell -0.5 0.5");  // built without a mirror
    setMirror(cw::Symmetry::X, false);
    // The left face of (1.5, 0, 0.5) adds at (0.5, 0, 0.5); its image (-0.5, 0, 0.5) holds a
    // block already, which gets no second block inside it.
    run("tap-block 1.5 0 0.5 left");
    EXPECT_EQ(blocks(), sorted({{1.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}}));
    // The up face: the new block and its image stand at y = 1.
    run("tap-block 1.5 0 0.5 up");
    EXPECT_EQ(blocks(), sorted({{1.5f, 0, 0.5f},
                                {-0.5f, 0, 0.5f},
                                {0.5f, 0, 0.5f},
                                {1.5f, 1, 0.5f},
                                {-1.5f, 1, 0.5f}}));
}

TEST_F(Desk, MirroredErasesAndPaints) {
    // Built without a mirror: a pair across x = 0, a pair across z = 0, and a lone block.
    for (const char* cell : {"2.5 1.5", "-2.5 1.5", "4.5 3.5", "4.5 -3.5", "6.5 6.5"})
        run(std::string("tap-cell ") + cell);
    const std::string blue = colorName(vm().currentColour());

    setMirror(cw::Symmetry::X, false);
    useColour(kRed);
    run("click modeSelection\nclick modeSelection");  // erase, then paint
    ASSERT_EQ(vm().currentMode, Modes::singleBlockColor);
    run("tap-cell 2.5 1.5");
    ASSERT_EQ(root().childCount(), 2u);
    EXPECT_EQ(root().child(1).name(), "2");
    EXPECT_EQ(VoxelManager::readCounter(root().child(0)), 3);
    EXPECT_EQ(root().name(), "5");
    // A paint whose image has no block paints the tapped block only.
    run("tap-cell 6.5 6.5");
    EXPECT_EQ(root().child(1).name(), "3");
    // Painting the pair again changes nothing and shows the alert once.
    run("tap-cell -2.5 1.5");
    EXPECT_EQ(vm().alertMessage->text(), alerts::kSameColour);
    EXPECT_EQ(root().child(1).name(), "3");

    setMirror(cw::Symmetry::Z, false);
    run("click modeSelection\nclick modeSelection");  // draw, erase
    ASSERT_EQ(vm().currentMode, Modes::Erase);
    run("tap-cell 4.5 -3.5");
    EXPECT_EQ(blocks(), sorted({{2.5f, 0, 1.5f}, {-2.5f, 0, 1.5f}, {6.5f, 0, 6.5f}}));
    // The blue group is gone with its swatch and list entries; the red one is all that is left.
    ASSERT_EQ(root().childCount(), 1u);
    EXPECT_EQ(vm().colorList.size(), 1u);
    EXPECT_EQ(vm().gridLayoutParent->childCount(), 1u);
    EXPECT_NE(root().child(0).child(0).name(), blue);
    glm::vec3 mean =
        (glm::vec3(2.5f, 0, 1.5f) + glm::vec3(-2.5f, 0, 1.5f) + glm::vec3(6.5f, 0, 6.5f)) / 3.0f;
    expectNear(GlobalValues::center, mean);
}

TEST_F(Desk, PreviewShowsWhereTheNextTapAdds) {
    run("tap-cell 0.5 0.5\ntap-cell 3.5 -2.5\ntap-block 0.5 0 0.5 up");
    setMirror(cw::Symmetry::X, false);
    const glm::vec2 points[] = {{270, 480}, {200, 430}, {350, 520}, {100, 300}, {270, 560}};
    for (int turned = 0; turned < 3; ++turned) {
        for (glm::vec2 p : points) {
            SCOPED_TRACE("view " + std::to_string(turned) + ", point " + std::to_string(p.x) + " " +
                         std::to_string(p.y));
            const std::string before = record();
            run("hover " + std::to_string(p.x) + " " + std::to_string(p.y));
            const nlohmann::json s = state();
            // Hovering changes nothing.
            EXPECT_EQ(record(), before);
            const Cells was = blocks();
            run("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
            const Cells now = blocks();
            if (s["preview"].is_null()) {
                EXPECT_EQ(now, was);
                continue;
            }
            // The first new block of the tap (the tapped cell) is where the preview was.
            GameObject& group = *vm().currentParent;
            const glm::vec3 added = group.child(group.childCount() - (now.size() - was.size()))
                                        .transform()
                                        .localPosition();
            EXPECT_EQ(s["preview"], nlohmann::json::array({added.x, added.y, added.z}));
            // A tap is a touch: no preview after it.
            EXPECT_TRUE(state()["preview"].is_null());
        }
        run("drag 100 480 190 520 12");  // turn the view for the next round
    }
}

TEST_F(Desk, PreviewOutlinesTheBlocksToEraseOrPaint) {
    run("tap-cell 1.5 1.5\ntap-cell -1.5 1.5\nclick modeSelection");
    setMirror(cw::Symmetry::X, false);
    const std::string before = record();
    // Over the middle of the block's top face.
    const glm::vec3 top = root().child(0).child(0).transform().position() + glm::vec3(0, 0.5f, 0);
    const glm::vec3 s = engine::Camera::main(world())->worldToScreenPoint(top);
    const std::string at = std::to_string(s.x) + " " + std::to_string(s.y);
    run("hover " + at);
    EXPECT_EQ(state()["preview"], nlohmann::json::array({1.5, 0.0, 1.5}));
    EXPECT_EQ(record(), before);
    // Over a control the preview is gone; with the colouring panel open too.
    run("hover 40 40");
    EXPECT_TRUE(state()["preview"].is_null());
    run("key C\nhover " + at);
    EXPECT_TRUE(state()["preview"].is_null());
    run("key Escape\nhover " + at + "\ntap " + at);
    // The erase it showed: the block and its image.
    EXPECT_EQ(root().childCount(), 0u);
}

TEST_F(Desk, KeysChooseToolsAndRunTheControlsOperations) {
    const std::pair<const char*, Modes> modes[] = {
        {"2", Modes::Erase}, {"3", Modes::singleBlockColor}, {"1", Modes::Draw},
        {"E", Modes::Erase}, {"P", Modes::singleBlockColor}, {"D", Modes::Draw},
    };
    for (const auto& [key, mode] : modes) {
        run(std::string("key ") + key);
        EXPECT_EQ(vm().currentMode, mode) << key;
        EXPECT_EQ(vm().iconIdentifer, (static_cast<int>(mode == Modes::Draw    ? 0
                                                        : mode == Modes::Erase ? 1
                                                                               : 2) +
                                       1) %
                                          3);
    }
    run("key G");
    EXPECT_FALSE(vm().grid->enabled());
    run("key g");
    EXPECT_TRUE(vm().grid->enabled());
    run("key Ctrl+S");
    EXPECT_EQ(state()["panels"], nlohmann::json::array({"saveProjectPanel"}));
    run("key Escape");
    EXPECT_EQ(state()["panels"], nlohmann::json::array());
    // Keys without their modifier, or with others, are other keys.
    run("key S\nkey Ctrl+Shift+S");
    EXPECT_EQ(state()["panels"], nlohmann::json::array());
    run("key C");
    EXPECT_TRUE(GlobalValues::isPanelOpen);
    // The colouring panel holds the editor: tool keys wait, Escape cancels it.
    run("key 2\nkey Ctrl+S");
    EXPECT_EQ(vm().currentMode, Modes::Draw);
    EXPECT_EQ(state()["panels"], nlohmann::json::array({"coloringPanel"}));
    run("key Escape");
    EXPECT_FALSE(GlobalValues::isPanelOpen);
    EXPECT_EQ(state()["panels"], nlohmann::json::array());
}

TEST_F(Desk, EscapeClosesPanelsTopmostFirst) {
    // The save panel is drawn over the colouring panel; the menu too.
    run("key Ctrl+S\nkey C");
    EXPECT_EQ(state()["panels"], nlohmann::json::array({"coloringPanel", "saveProjectPanel"}));
    run("key Escape");
    EXPECT_EQ(state()["panels"], nlohmann::json::array({"coloringPanel"}));
    run("key Escape");
    EXPECT_EQ(state()["panels"], nlohmann::json::array());
    run("click openandCloseMenu\nwait 0.3\nkey C");
    EXPECT_EQ(state()["panels"], nlohmann::json::array({"coloringPanel", "menuPanel"}));
    run("key Escape\nwait 0.3");
    EXPECT_EQ(state()["panels"], nlohmann::json::array({"coloringPanel"}));
    run("key Escape\nkey Escape");  // the second finds nothing open
    EXPECT_EQ(state()["panels"], nlohmann::json::array());
}

TEST_F(Desk, KeysDoNothingWhileTypingAProjectName) {
    run("tap-cell 0.5 0.5\nkey Ctrl+S\nclick inputField");
    for (const char* key : {"2", "G", "C", "Escape", "Ctrl+E", "R"}) run(std::string("key ") + key);
    EXPECT_EQ(vm().currentMode, Modes::Draw);
    EXPECT_TRUE(vm().grid->enabled());
    EXPECT_FALSE(GlobalValues::isPanelOpen);
    EXPECT_EQ(vm().alertMessage->text(), "");
    EXPECT_EQ(state()["panels"], nlohmann::json::array({"saveProjectPanel"}));
    // Once the field lets go of the keyboard (a press elsewhere), keys work again.
    run("tap 270 480\nkey Escape");
    EXPECT_EQ(state()["panels"], nlohmann::json::array());
}

TEST(KeyChord, ParsesChords) {
    const std::tuple<const char*, const char*, bool, bool, bool> ok[] = {
        {"Escape", "Escape", false, false, false}, {"Ctrl+S", "S", true, false, false},
        {"ctrl+shift+z", "z", true, true, false},  {"Alt+F4", "F4", false, false, true},
        {"Ctrl++", "+", true, false, false},       {"+", "+", false, false, false},
    };
    for (const auto& [text, name, ctrl, shift, alt] : ok) {
        auto k = engine::KeyChord::parse(text);
        ASSERT_TRUE(k) << text;
        EXPECT_EQ(k->name, name);
        EXPECT_EQ(std::tie(k->ctrl, k->shift, k->alt), std::tie(ctrl, shift, alt)) << text;
    }
    for (const char* bad : {"", "Ctrl+", "Hyper+S", "Ctrl+Shift+"})
        EXPECT_FALSE(engine::KeyChord::parse(bad)) << bad;
    EXPECT_TRUE(engine::KeyChord::parse("Ctrl+S")->matches(*engine::KeyChord::parse("ctrl+s")));
    EXPECT_FALSE(engine::KeyChord::parse("Ctrl+S")->matches(*engine::KeyChord::parse("S")));
}

namespace {

class Tooltips : public Desk {
protected:
    glm::vec2 centreOf(const char* control) {
        auto& ui = world().get<engine::UI>();
        GameObject* o = ui.findControl(control);
        EXPECT_TRUE(o) << control;
        return o ? ui.screenRect(*o).center() : glm::vec2(-1.0f);
    }
    std::string hoverAt(glm::vec2 p) {
        return "hover " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    }
    std::string tooltip() {
        run("print tooltip");
        return output();
    }
    void mouseClick(glm::vec2 p) {
        auto& input = world().get<engine::Input>();
        for (bool down : {true, false}) {
            input.beginFrame();
            input.mouseButton(down, p);
            world().step(1.0 / 60.0);
        }
    }
};

}  // namespace

TEST_F(Tooltips, ShowAfterHalfASecondOfRestBesideTheControl) {
    const std::pair<const char*, const char*> cases[] = {
        {"gridVisibility", "Grid on/off (G)"},
        {"colorPickerSelection", "Pick a colour from a block"},
        {"changeTexture", "Block texture"},
        {"modeSelection", "Tool: draw (1, 2, 3)"},
        {"symmetry", "Mirror: off, X, Z, X and Z"},
        {"undo", "Undo (Ctrl+Z)"},
        {"openandCloseMenu", "Menu: projects, export, help"},
        {"Reset", "Reset the view (R)"},
    };
    auto& ui = world().get<engine::UI>();
    const engine::Rect screen{{0, 0}, {540, 960}};
    for (const auto& [control, text] : cases) {
        SCOPED_TRACE(control);
        const glm::vec2 c = centreOf(control);
        run(hoverAt(c) + "wait 0.4");
        EXPECT_EQ(tooltip(), "\n");
        run("wait 0.15");
        EXPECT_EQ(tooltip(), std::string(text) + "\n");
        // The bubble lies on screen, off the control, and lets presses through to it.
        GameObject* layer = nullptr;
        for (const auto& r : world().roots())
            if (r->getComponent<engine::TooltipLayer>()) layer = r.get();
        ASSERT_TRUE(layer);
        const engine::Rect bubble = layer->getComponent<engine::TooltipLayer>()->bubbleRect();
        EXPECT_EQ(bubble.intersect(screen), bubble);
        EXPECT_TRUE(bubble.intersect(ui.screenRect(*ui.findControl(control))).empty());
        EXPECT_EQ(ui.hitTest(c), ui.findControl(control));
    }
    // The tool's tooltip names the tool chosen now.
    run(hoverAt(centreOf("modeSelection")) + "wait 0.6\nkey 2");
    EXPECT_EQ(tooltip(), "Tool: erase (1, 2, 3)\n");
    // Moving onto another control starts the wait again; the view has none.
    run(hoverAt(centreOf("gridVisibility")));
    EXPECT_EQ(tooltip(), "\n");
    run(hoverAt({270, 480}) + "wait 1");
    EXPECT_EQ(tooltip(), "\n");
}

TEST_F(Tooltips, NeverForAFingerAndNotAgainAfterAClickUntilThePointerLeaves) {
    const glm::vec2 grid = centreOf("gridVisibility");
    // A finger resting on the control: no tooltip.
    run("tap " + std::to_string(grid.x) + " " + std::to_string(grid.y) + "\nwait 1");
    EXPECT_EQ(tooltip(), "\n");
    // A mouse click hides it; the pointer resting on afterwards does not bring it back.
    run(hoverAt(grid) + "wait 0.6");
    ASSERT_EQ(tooltip(), "Grid on/off (G)\n");
    mouseClick(grid);
    EXPECT_EQ(tooltip(), "\n");
    run("wait 1");
    EXPECT_EQ(tooltip(), "\n");
    run(hoverAt({270, 480}) + hoverAt(grid) + "wait 0.6");
    EXPECT_EQ(tooltip(), "Grid on/off (G)\n");
}
