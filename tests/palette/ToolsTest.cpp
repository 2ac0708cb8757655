// The tool button with its caption and the palette button's pulse, the editor menu, the
// instruction panel, the grid switch and the texture switch, through the real controls.
#include <algorithm>
#include <climits>
#include <utility>

#include "PaletteFixture.h"
#include "editor/EditorOperations.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

using namespace cw;

using engine::GameObject;

namespace {

// The tests press the editor's controls and check what they leave behind: mode, caption, icon,
// scales, textures and the printed state. Several effects run over time, so the tests count frames
// at 60 per second, and a click has already used up two steps of a tween it starts when it
// returns. Waits are therefore chosen to land just before or after a known moment. The small
// helpers read the live scene each time, so their results follow the last command run.
class Tools : public PaletteFixture {
protected:
    // The mode display is addressed by child order: the icon is child 0 and the caption child 1,
    // so reordering those children breaks these helpers.
    GameObject& caption() { return vm().selectedModeObject->child(1); }
    const engine::Image& modeIcon() {
        return *vm().selectedModeObject->child(0).getComponent<engine::Image>();
    }
    float paletteScale() { return vm().paletteButton().transform().localScale().x; }
    GameObject& menu() { return *vm().menuPanel; }
    // A missing material and a material without a texture give different words, so a failed
    // comparison shows which of the two it was.
    std::string textureOf(const std::shared_ptr<engine::Material>& m) {
        if (!m) return "no material";
        return m->mainTexture() ? m->mainTexture()->name() : std::string("none");
    }
};

}  // namespace

// Each row gives the mode after one press, the icon number left for the next press, and whether
// the palette button pulses. The last row repeats the first to show that the cycle closes.
TEST_F(Tools, ModeCycleCaptionIconAndPulse) {
    struct Step {
        Modes mode;
        int next;
        bool pulse;
    };
    const Step steps[] = {{Modes::Erase, 2, false},
                          {Modes::singleBlockColor, 0, true},
                          {Modes::Draw, 1, false},
                          {Modes::Erase, 2, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(modeName(s.mode));
        // The number is read before the press because the press shows the entry it names and then
        // moves on: the Erase press leaves 2, the paint press shows entry 2 and leaves 0.
        const int k = vm().iconIdentifer;
        run("click modeSelection");
        EXPECT_EQ(vm().currentMode, s.mode);
        EXPECT_EQ(vm().iconIdentifer, s.next);
        EXPECT_TRUE(caption().activeSelf());
        EXPECT_EQ(caption().getComponent<engine::Text>()->text(),
                  vm().messages.at(static_cast<std::size_t>(k)));
        ASSERT_TRUE(vm().iconArray.at(static_cast<std::size_t>(k)));
        EXPECT_EQ(modeIcon().sprite, vm().iconArray[static_cast<std::size_t>(k)]);
        // Half a second is just past the pulse's lowest point at 0.45 s, so a running pulse is
        // clearly below full size.
        run("wait 0.5");
        if (s.pulse) {
            EXPECT_LT(paletteScale(), 1.0f);
        } else {
            // Exact equality is meant: outside paint mode the scale must be put back to 1, not
            // left wherever the pulse stopped.
            EXPECT_EQ(paletteScale(), 1.0f);
        }
        // This makes 1.5 s since the press, past the 1.2 s after which the caption hides.
        run("wait 1");
        EXPECT_FALSE(caption().activeSelf());
        EXPECT_EQ(modeIcon().sprite,
                  vm().iconArray[static_cast<std::size_t>(k)]);  // the icon stays
    }
}

TEST_F(Tools, CaptionHidesExactlyOnePointTwoSecondsAfterTheLastPress) {
    // The handler runs in the release frame; the click command returns one frame later.
    run("click modeSelection\nframes 70");
    EXPECT_TRUE(caption().activeSelf());
    run("frames 1");
    EXPECT_FALSE(caption().activeSelf());

    // A second press 0.5 s after the first moves the hiding to 1.2 s after the second.
    run("click modeSelection\nwait 0.5\nclick modeSelection\nframes 70");
    EXPECT_TRUE(caption().activeSelf());
    EXPECT_EQ(caption().getComponent<engine::Text>()->text(), vm().messages.at(0));
    run("frames 1");
    EXPECT_FALSE(caption().activeSelf());
}

TEST_F(Tools, PaintPulseIsLinearBetweenOneAndPointNineFiveUntilDrawStopsIt) {
    // Two presses from Draw lead through Erase to paint, where the pulse starts.
    run("click modeSelection\nclick modeSelection");
    // A tween made in the input phase steps in that frame: the release frame and the frame
    // after it have run when the click returns. Sample 1.5 s frame by frame.
    float lowest = 1.0f, highest = 0.0f;
    // Counting starts at 3 because two steps are already done, so the frame number divided by 60
    // is the pulse's age: 27 is 0.45 s, 54 is 0.9 s and 91 is just over 1.5 s.
    for (int frame = 3; frame <= 91; ++frame) {
        run("frames 1");
        const float s = paletteScale();
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
        if (frame == 14) {
            // At frame 14 the age is 0.2333 s, about 0.52 of the way down, so the scale is close
            // to 0.9741.
            EXPECT_NEAR(s, 1.0f - 0.05f * (14.0f / 60.0f) / 0.45f, 1e-4f);  // linear, not eased
        } else if (frame == 27) {
            EXPECT_NEAR(s, 0.95f, 1e-4f);  // the turn at 0.45 s
        } else if (frame == 54) {
            EXPECT_NEAR(s, 1.0f, 1e-4f);  // back at 0.9 s
        }
    }
    // The limits are checked over the whole sampling as well, so a swing beyond either end between
    // the three sampled frames would show.
    EXPECT_NEAR(lowest, 0.95f, 1e-4f);
    EXPECT_LE(highest, 1.0f + 1e-6f);
    run("click modeSelection");
    EXPECT_EQ(vm().currentMode, Modes::Draw);
    EXPECT_EQ(paletteScale(), 1.0f);
    // A scale of 1 could also be a pulse caught at its top, so the tween itself must be gone.
    EXPECT_FALSE(world().get<engine::Tweens>().isTweening(vm().paletteButton()));
}

// The menu must be active before it grows and stay active until it has finished shrinking,
// otherwise one of the two movements would not be seen.
TEST_F(Tools, MenuGrowsOpenAndShrinksShutThenTurnsInactive) {
    ASSERT_FALSE(menu().activeSelf());
    run("click openandCloseMenu");
    EXPECT_TRUE(menu().activeSelf());
    run("frames 4");  // 6 steps, 0.1 s of 0.25: ease-out exponential is nearly there
    // At 0.1 of 0.25 s the curve gives 1 - 2^-4 = 0.9375, between these bounds; a linear growth
    // would only be at 0.4.
    EXPECT_GT(menu().transform().localScale().y, 0.9f);
    EXPECT_LT(menu().transform().localScale().y, 1.0f);
    run("wait 0.2");
    EXPECT_EQ(menu().transform().localScale(), glm::vec3(1.0f));

    // The click's two steps and these 12 make 14, one short of the end; the single frame below
    // completes the shrinking and turns the menu off.
    run("click closeMenu\nframes 12");  // 14 steps of the 15 the 0.25 s take
    EXPECT_TRUE(menu().activeSelf());
    EXPECT_GT(menu().transform().localScale().y, 0.0f);
    EXPECT_EQ(menu().transform().localScale().x, 1.0f);
    run("frames 1");
    EXPECT_FALSE(menu().activeSelf());
    // Closed means x at 1 with y and z at 0, so the shut menu is not simply scaled to nothing.
    EXPECT_EQ(menu().transform().localScale(), glm::vec3(1.0f, 0.0f, 0.0f));

    // The menu button closes an open menu the same way.
    run("click openandCloseMenu\nwait 0.3\nclick openandCloseMenu\nwait 0.3");
    EXPECT_FALSE(menu().activeSelf());
    EXPECT_EQ(menu().transform().localScale(), glm::vec3(1.0f, 0.0f, 0.0f));
}

// The camera's Reset lies under the open menu and the open colouring panel: a press there
// belongs to the panel, and Reset is pressable again once they are shut.
TEST_F(Tools, OpenPanelsCoverTheResetControl) {
    auto& ui = world().get<engine::UI>();
    GameObject* reset = ui.findControl("Reset");
    ASSERT_TRUE(reset);
    // The point is taken once, with nothing open, so the same spot is tested before, under and
    // after each panel.
    const glm::vec2 at = ui.screenRect(*reset).center();
    EXPECT_TRUE(ui.isHittableAt(*reset, at));
    // Each pair opens and shuts one panel. The menu needs 0.3 s because its movement takes 0.25 s;
    // the colouring panel is given two frames.
    const std::pair<const char*, const char*> panels[] = {
        {"click openandCloseMenu\nwait 0.3", "click closeMenu\nwait 0.3"},
        {"click openColoringPanel\nframes 2", "click cancel\nframes 2"},
    };
    for (const auto& [open, shut] : panels) {
        SCOPED_TRACE(open);
        run(open);
        GameObject* hit = ui.hitTest(at);
        // Something has to be hit: an empty result would mean the press falls through, not that
        // the panel takes it.
        ASSERT_TRUE(hit);
        EXPECT_NE(hit, reset);
        run(shut);
        EXPECT_TRUE(ui.isHittableAt(*reset, at));
    }
}

TEST_F(Tools, OperationsReachedByNameAreInTheTable) {
    // The menu is switched on directly, without its opening movement, so only the call by name can
    // turn it off again.
    menu().setActive(true);
    EXPECT_TRUE(vm().callByName("oncompleteCloseMenu"));
    EXPECT_FALSE(menu().activeSelf());
    run("click modeSelection");
    // The call comes long before the 1.2 s are over, so the caption's disappearance is due to it
    // and not to the timer.
    EXPECT_TRUE(vm().callByName("hideText"));
    EXPECT_FALSE(caption().activeSelf());
}

// Opening the instructions starts the menu's normal closing, so for a short while both are active;
// the menu goes by itself when its 0.25 s are over.
TEST_F(Tools, InstructionsCloseTheMenuWhileTheyShow) {
    run("click openandCloseMenu\nwait 0.3\nclick openInstructionPanel");
    EXPECT_TRUE(vm().instructionPanel->activeSelf());
    EXPECT_TRUE(menu().activeSelf());  // still shrinking
    run("wait 0.3");
    EXPECT_FALSE(menu().activeSelf());
    EXPECT_TRUE(vm().instructionPanel->activeSelf());
    run("click closeInstructionPanel");
    EXPECT_FALSE(vm().instructionPanel->activeSelf());
}

TEST_F(Tools, GridSwitchHidesTheGridAndShowsItsMark) {
    run("click gridVisibility");
    // The clicked control is the selected one, which gives the switch without a search; the name
    // check below guards against having got another object.
    GameObject& gridSwitch = *world().get<engine::UI>().selected();
    ASSERT_EQ(gridSwitch.name(), "gridVisibility");
    EXPECT_FALSE(vm().grid->enabled());
    // Child 0 is the mark, and it is shown while the grid is hidden, so the two states are always
    // opposite.
    EXPECT_TRUE(gridSwitch.child(0).activeSelf());
    run("click gridVisibility");
    EXPECT_TRUE(vm().grid->enabled());
    EXPECT_FALSE(gridSwitch.child(0).activeSelf());
}

// Two groups, one with two blocks, show that a press reaches all groups and not just the current
// one. Textures are named by their number, so the eighth press must give "0" again.
TEST_F(Tools, TextureSwitchCyclesEightTexturesOnEveryGroup) {
    drawIn("1 0 0", 0, 0);
    drawIn("0 1 0", 1, 0);
    run("tap-cell 2.5 0.5\nwait 0.2");
    for (int press = 1; press <= 8; ++press) {
        run("click changeTexture");
        const std::string want = std::to_string(press % 8);
        SCOPED_TRACE(want);
        EXPECT_EQ(vm().textureIdentifier, press % 8);
        for (const test::BlockRead& b : test::allBlocks(vm()))
            EXPECT_EQ(textureOf(materialOf(b.at.group, b.at.index)), want);
        // The shared colour material has to follow too, since groups made later must start with
        // the current texture.
        EXPECT_EQ(textureOf(vm().colorMaterial), want);
    }
    // A group made after a press carries the texture of the moment.
    run("click changeTexture");
    drawIn("0 0 1", 3, 0);
    EXPECT_EQ(textureOf(materialOf(2, 0)), "1");
}

TEST_F(Tools, TextureNumberAtTheTopOfTheRangeWrapsToZero) {
    // A number restored from a record is not checked; the switch still lands on a texture.
    vm().textureIdentifier = INT_MAX;
    run("click changeTexture");
    EXPECT_EQ(vm().textureIdentifier, 0);
    EXPECT_EQ(textureOf(vm().colorMaterial), "0");
}

// The report is read once at rest and once with everything in motion. A hidden caption is reported
// as null and not as an empty text, and a shut menu keeps its flattened scale.
TEST_F(Tools, PrintStateReportsCaptionToolPulseAndMenu) {
    auto s = state();
    EXPECT_TRUE(s["modeCaption"].is_null());
    EXPECT_EQ(s["pickTool"], "UnSelected");
    EXPECT_EQ(s["paletteButtonScale"], nlohmann::ordered_json::parse("[1.0,1.0,1.0]"));
    EXPECT_EQ(s["menu"],
              nlohmann::ordered_json::parse(R"({"active":false,"scale":[1.0,0.0,0.0]})"));
    // The keys sit between currentMode and textureIdentifier.
    std::vector<std::string> keys;
    for (const auto& item : s.items()) keys.push_back(item.key());
    const auto at = std::find(keys.begin(), keys.end(), "currentMode");
    ASSERT_NE(at, keys.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 6),
              (std::vector<std::string>{"currentMode", "modeCaption", "pickTool",
                                        "paletteButtonScale", "menu", "textureIdentifier"}));

    // Two presses reach paint, so the pulse runs and caption 2 shows. The 0.3 s let the menu
    // finish growing but end before the caption's 1.2 s do.
    run("click modeSelection\nclick modeSelection\nclick colorPickerSelection\nclick "
        "openandCloseMenu\nwait 0.3");
    s = state();
    EXPECT_EQ(s["modeCaption"], vm().messages.at(2));
    EXPECT_EQ(s["pickTool"], "Selected");
    EXPECT_LT(s["paletteButtonScale"][0].get<double>(), 1.0);
    EXPECT_EQ(s["menu"], nlohmann::ordered_json::parse(R"({"active":true,"scale":[1.0,1.0,1.0]})"));
}

TEST_F(Tools, HowToTextNamesEveryControlAndItsKey) {
    // Each control a user meets, with the word the How-to text names it by. A control with a
    // tooltip (one on the editor's bars) that is missing here fails below: add it to the text.
    const std::pair<const char*, const char*> words[] = {
        {"openColoringPanel", "Palette (C)"}, {"modeSelection", "Tool (1, 2, 3)"},
        {"colorPickerSelection", "Pick"},     {"gridVisibility", "Grid (G)"},
        {"changeTexture", "Texture"},         {"symmetry", "Mirror"},
        {"symmetryCentre", "Centre"},         {"Reset", "Reset (R)"},
        {"back", "Back"},                     {"undo", "Ctrl+Z"},
        {"redo", "Ctrl+Y"},                   {"openandCloseMenu", "Menu"},
        {"openShapeChooser", "Shape"},        {"chooseSingle", "single (N)"},
        {"chooseBox", "box (B)"},             {"chooseLine", "line (L)"},
        {"chooseFill", "fill (K)"},           {"chooseExtrude", "extrude (U)"},
        {"chooseSelect", "select (S)"},       {"paintSelection", "paints"},
        {"deleteSelection", "deletes (Delete)"}, {"clearSelection", "deselects (Escape)"},
        {"copySelection", "copies (Ctrl+C)"}, {"cutSelection", "cuts (Ctrl+X)"},
        {"pasteClipboard", "Paste (Ctrl+V)"}, {"rotateSelection", "Turn, T"},
        {"flipSelectionX", "Flip X, X"},      {"flipSelectionZ", "Flip Z, Z"},
        {"selectAdd", "Add (Shift)"},         {"selectSubtract", "Minus (Ctrl)"},
        {"brush1", "brush size"},             {"brush2", "brush size"},
        {"brush3", "brush size"},             {"brush5", "brush size"},
        {"takeScreenshot", "camera button"},  {"render", "Render"},
        {"turntable", "Turntable"},           {"downloadToGallery", "gallery"},
        {"renderOutline", "block outlines"},
        {"sharing", "Share"},                 {"openSavePanel", "Save (Ctrl+S)"},
        {"saveName", "Enter"},                {"openProject", "Tap a project"},
        {"delete", "Delete"},                 {"undoDelete", "Undo brings it back"},
        {"openNewProjectPanel", "New"},       {"openExportChooser", "Export (Ctrl+E)"},
        {"exportModel", "OBJ + MTL"},         {"exportGltf", "glTF (.glb)"},
        {"exportVox", "MagicaVoxel (.vox)"},  {"closeTopmost", "Escape"},
        {"frameModel", "Frame (F)"},          {"exportObjSurface", "OBJ surface only"},
        {"openImportChooser", "Import"},
    };
    std::string text;
    // The lambda is handed to itself because it cannot name itself while being defined, and the
    // recursion needs the return type written out. It also visits inactive children, so the text
    // is found without opening the panel. The newline keeps a phrase from matching across two
    // separate texts.
    const auto gather = [&text](const engine::GameObject& o, const auto& self) -> void {
        if (const auto* t = o.getComponent<engine::Text>()) text += t->text() + "\n";
        for (const auto& c : o.children()) self(*c, self);
    };
    gather(*vm().instructionPanel, gather);
    for (const auto& [control, word] : words)
        EXPECT_NE(text.find(word), std::string::npos) << control << ": '" << word << "'";
    // This is the check in the other direction: operations with a tooltip must appear in the
    // table, while those without one are passed over. Together the loops tie the operations to the
    // table and the table to the text.
    for (const Operation& op : editorOperations()) {
        if (op.tooltip.empty()) continue;
        const bool listed = std::any_of(std::begin(words), std::end(words), [&](const auto& w) {
            return op.name == w.first;
        });
        EXPECT_TRUE(listed) << op.name << " is a control the How-to text does not name";
    }
}
