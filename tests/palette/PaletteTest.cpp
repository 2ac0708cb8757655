// The colouring panel, the swatches and the pick-colour tool, driven through the real
// controls: clicks on the panel's buttons and swatches, picks reported by the widget, taps.
#include "PaletteFixture.h"
#include "editor/AlertTexts.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

using namespace cw;

using engine::Color;
using engine::GameObject;

namespace {

// The tests drive the editor through scripted clicks, picks and taps, then read the outcome from
// the view model, the scene tree and the swatches. A picked colour becomes current at once, but
// groups are touched only by OK or a later tap. OK takes one of two paths: after a plain opening
// it selects a matching group or leaves a new one to the next tap, and after a pick from a block
// it recolours or merges that block's group. Cancel falls back to the colour the panel opened
// with. Groups, colour list and swatches share one order, so an index means the same in all three.
const Color kStart{0.2f, 0.6f, 1.0f, 1.0f};  // the scene's starting colour
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// The verdict is sameColor's; the channels are printed as raw floats because a six-digit colour
// name would hide alpha and small rounding differences.
void expectColour(const Color& got, const Color& want) {
    EXPECT_TRUE(sameColor(got, want))
        << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << ") want ("
        << want.r << ", " << want.g << ", " << want.b << ", " << want.a << ")";
}

class Palette : public PaletteFixture {
protected:
    GameObject& tool() { return *vm().colorPickerObject; }
    bool outlineOn() { return tool().getComponent<engine::Outline>()->enabled(); }
    std::string alert() { return vm().alertMessage->text(); }
    // Gives the current group's index under the root, or -1 when there is no current group or it
    // hangs somewhere other than directly under the root. The parent is compared by address, so a
    // detached group cannot pass for group 0.
    int currentGroup() {
        const auto& p = vm().currentParent;
        return p && p->parent() == &root() ? p->siblingIndex() : -1;
    }
};

}  // namespace

// The panel stays open through the loop because the pick command fails while the picker is hidden.
// Both the current colour and the palette button must hold the rounded value, not the reported
// one.
TEST_F(Palette, PicksAreRoundedToTenthsHalvesToEvenAlphaKept) {
    struct Case {
        const char* reported;
        Color want;
    };
    // The expected values follow the float product, not the decimal text: 0.25 gives exactly 2.5
    // tenths and goes to 2, 0.75 gives 7.5 and goes to 8.
    const Case cases[] = {
        {"0.25 0.75 0.5 1", {0.2f, 0.8f, 0.5f, 1.0f}},  // exact halves go to the even tenth
        {"0.349 0.651 0.049 1", {0.3f, 0.7f, 0.0f, 1.0f}},
        {"0.35 0.45 0.65 1", {0.3f, 0.4f, 0.6f, 1.0f}},  // as floats just below the half
        {"0.95 0.15 0.55 1", {0.9f, 0.2f, 0.6f, 1.0f}},  // 0.95 below, 0.15 and 0.55 above
        {"0.85 0 1 0.33", {0.9f, 0.0f, 1.0f, 0.33f}},    // alpha passes unrounded
    };
    run("click openColoringPanel");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        run(std::string("pick ") + c.reported);
        expectColour(vm().currentColour(), c.want);
        expectColour(paletteColour(), c.want);
    }
    // With alpha left out the pick is still accepted. The rounded colour is 0.2, 0.8, 0.5, and
    // times 255 that is 51, 204 and 127.5, the last going up to 128, hence 33, CC and 80.
    run("pick 0.25 0.75 0.5");
    EXPECT_EQ(colorName(vm().currentColour()), "33CC80");
}

// Opening copies the current colour into two places: the picker, which later picks change, and the
// image that keeps the colour for Cancel, which they must not change.
TEST_F(Palette, OpeningShowsTheCurrentColourInThePicker) {
    run("click openColoringPanel");
    EXPECT_TRUE(vm().coloringPanel->activeSelf());
    EXPECT_TRUE(GlobalValues::isPanelOpen);
    expectColour(vm().perviousImage->color, kStart);
    expectColour(vm().colorPicker->color(), kStart);
    EXPECT_TRUE(vm().colorPicker->gameObject().activeInHierarchy());
    run("pick 1 0 0");
    // The colour Cancel returns to is still the one the panel opened with.
    expectColour(vm().perviousImage->color, kStart);
}

// The same OK click has two outcomes, told apart by isColorFirstTime: false means the next tap
// joins the current group, true means it starts a group of its own.
TEST_F(Palette, OkWithAGroupsColourMakesItCurrentWithANewColourDefersTheGroup) {
    drawIn("0.2 0.6 1", 0, 0);
    drawIn("1 0 0", 1, 0);
    drawIn("0 1 0", 2, 0);
    // Drawing leaves the newest group current, so the OK below has to move the choice from group 2
    // back to group 1 to pass.
    ASSERT_EQ(currentGroup(), 2);

    run("click openColoringPanel\npick 1 0 0\nclick ok");
    EXPECT_FALSE(vm().coloringPanel->activeSelf());
    EXPECT_FALSE(GlobalValues::isPanelOpen);
    EXPECT_EQ(currentGroup(), 1);
    EXPECT_FALSE(vm().isColorFirstTime);
    EXPECT_EQ(vm().currentMaterial, materialOf(1, 0));
    EXPECT_EQ(root().childCount(), 3u);
    EXPECT_EQ(swatches().size(), 3u);

    // Blue belongs to no group yet. OK must not add an empty group or a list entry for it; both
    // counts stay at three until the tap supplies a block.
    run("click openColoringPanel\npick 0 0 1\nclick ok");
    EXPECT_TRUE(vm().isColorFirstTime);
    EXPECT_EQ(root().childCount(), 3u);
    EXPECT_EQ(listNames(), (std::vector<std::string>{"3399FF", "FF0000", "00FF00"}));
    run("tap-cell 3.5 0.5");
    EXPECT_EQ(groups().back(), "1:0000FF,");
    EXPECT_EQ(swatches().back(), "0000FF");
    EXPECT_EQ(currentGroup(), 3);
}

// Reset and Cancel go back to the same colour, but Reset leaves the panel open and Cancel closes
// it.
TEST_F(Palette, CancelAndResetReturnToTheOpeningColour) {
    drawIn("1 0 0", 0, 0);
    run("click openColoringPanel\npick 0 0 1");
    run("click showDefaultColor");
    // Reset shows the opening colour again, and the current colour follows it.
    EXPECT_TRUE(vm().coloringPanel->activeSelf());
    expectColour(vm().colorPicker->color(), kRed);
    expectColour(vm().currentColour(), kRed);

    // Blue is picked again so that Cancel has a change of its own to undo; Reset has already put
    // red back.
    run("pick 0 0 1\nclick cancel");
    EXPECT_FALSE(vm().coloringPanel->activeSelf());
    EXPECT_FALSE(GlobalValues::isPanelOpen);
    expectColour(vm().currentColour(), kRed);
    expectColour(paletteColour(), kRed);
    // The red group is current again with the flag down, so a tap after Cancel would extend it and
    // not start a second red group.
    EXPECT_EQ(currentGroup(), 0);
    EXPECT_FALSE(vm().isColorFirstTime);
}

// With no group to return to, Cancel must leave the flag raised. The tap then creates the first
// group in the starting colour, 3399FF, and not in the abandoned red.
TEST_F(Palette, CancelOnAnEmptyModelKeepsTheNextTapCreatingAGroup) {
    run("click openColoringPanel\npick 1 0 0\nclick cancel");
    EXPECT_TRUE(vm().isColorFirstTime);
    run("tap-cell 0.5 0.5");
    EXPECT_EQ(groups(), std::vector<std::string>{"1:3399FF,"});
}

TEST_F(Palette, SwatchShowsItsColourAndOkMakesItsGroupCurrent) {
    drawIn("0.2 0.6 1", 0, 0);
    drawIn("1 0 0", 1, 0);
    drawIn("0 1 0", 2, 0);
    // Swatches are numbered from zero in group order, so #1 is the red of the second group drawn.
    // The click acts like a pick: it changes the current colour but not yet the current group.
    run("click openColoringPanel\nclick selectColorButton#1");
    expectColour(vm().colorPicker->color(), kRed);
    expectColour(vm().currentColour(), kRed);
    expectColour(paletteColour(), kRed);
    run("click ok");
    EXPECT_EQ(currentGroup(), 1);
    // A tap proves the group really is current: the block lands in group 1, whose count goes from
    // 1 to 2, and no fourth group appears.
    run("tap-cell 1.5 2.5");
    EXPECT_EQ(groups()[1], "2:FF0000,FF0000,");
}

TEST_F(Palette, PaletteButtonUnderTheOpenPanelDoesNotReopenIt) {
    // Reopening would take the unconfirmed pick as the colour Cancel returns to.
    run("click openColoringPanel\npick 1 0 0\nclick openColoringPanel");
    expectColour(vm().colorPicker->color(), kRed);
    // Cancel tells the two cases apart: a reopened panel would have stored red as its opening
    // colour and returned that instead of the starting one.
    run("click cancel");
    expectColour(vm().currentColour(), kStart);
}

TEST_F(Palette, ToolButtonTogglesTheToolsLook) {
    EXPECT_EQ(tool().tag(), "UnSelected");
    EXPECT_FALSE(outlineOn());
    run("click colorPickerSelection");
    EXPECT_EQ(tool().tag(), "Selected");
    EXPECT_EQ(tool().transform().localScale(), glm::vec3(0.8f));
    EXPECT_TRUE(outlineOn());
    run("click colorPickerSelection");
    EXPECT_EQ(tool().tag(), "UnSelected");
    EXPECT_EQ(tool().transform().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(outlineOn());
}

// Green is current when the tool is used, so taking red from the tapped block is a visible change.
// The tap must serve the tool alone: in no mode may it add, erase or paint a block.
TEST_F(Palette, PickOnABlockTakesItsColourAndOpensThePanelInEveryMode) {
    drawIn("1 0 0", 0, 0);
    drawIn("0 1 0", 1, 0);
    // Draw, then (a press each) Erase and paint; paint starts the palette button's pulse.
    for (const Modes mode : {Modes::Draw, Modes::Erase, Modes::singleBlockColor}) {
        SCOPED_TRACE(modeName(mode));
        // The mode is advanced by the click that ends each pass, so the list above must keep the
        // button's cycling order.
        ASSERT_EQ(vm().currentMode, mode);
        if (mode == Modes::singleBlockColor) {
            run("wait 0.2");
            // The pulse has to be seen running first, or the check for full scale after the pick
            // would prove nothing.
            ASSERT_LT(vm().paletteButton().transform().localScale().x, 1.0f);
        }
        run("click colorPickerSelection\ntap-block 0.5 0 0.5 up");
        EXPECT_EQ(tool().tag(), "UnSelected");
        EXPECT_TRUE(vm().colorPalleteSelectedThroughPicker);
        EXPECT_TRUE(vm().coloringPanel->activeSelf());
        expectColour(vm().currentColour(), kRed);
        expectColour(vm().perviousImage->color, kRed);
        expectColour(paletteColour(), kRed);
        EXPECT_EQ(groups(), (std::vector<std::string>{"1:FF0000,", "1:00FF00,"}));
        // Opening the panel ends the pulse for good.
        run("wait 0.5");
        EXPECT_EQ(vm().paletteButton().transform().localScale(), glm::vec3(1.0f));
        // Cancel leaves red current, so green is confirmed again before the next mode; otherwise
        // the next pick would find its colour already set.
        run("click cancel\nclick openColoringPanel\npick 0 1 0\nclick ok\nclick modeSelection");
    }
}

// A miss also uses up the tool: it returns to unselected, and the user has to press it again for
// another try.
TEST_F(Palette, PickOnNothingShowsTheAlertAndChangesNothingInEveryMode) {
    for (const Modes mode : {Modes::Draw, Modes::Erase, Modes::singleBlockColor}) {
        SCOPED_TRACE(modeName(mode));
        ASSERT_EQ(vm().currentMode, mode);
        run("click colorPickerSelection\ntap-cell 2.5 2.5");
        EXPECT_EQ(tool().tag(), "UnSelected");
        EXPECT_EQ(alert(), alerts::kClickAtVoxel);
        EXPECT_FALSE(vm().coloringPanel->activeSelf());
        EXPECT_EQ(root().childCount(), 0u);  // no second ray, so no block even in Draw
        run("click modeSelection");
    }
}

// Yellow has no group, so OK after a pick recolours the picked block's whole group. Its place in
// the order, its blocks and its centres must stay as they were.
TEST_F(Palette, PickThenANewColourRecoloursTheGroupInPlace) {
    drawIn("1 0 0", 0, 0);
    run("tap-cell 1.5 0.5\ntap-cell 2.5 0.5\nwait 0.2");
    drawIn("0 1 0", 0, 3);
    // These are copies taken before the recolouring, so the comparisons below are against the old
    // centres and not against the live values.
    const std::vector<glm::vec3> centres = vm().centerofParent;
    const glm::vec3 centre = GlobalValues::center;
    const auto material = materialOf(0, 0);

    run("click colorPickerSelection\ntap-block 1.5 0 0.5 up\npick 1 1 0\nclick ok");
    EXPECT_EQ(groups(), (std::vector<std::string>{"3:FFFF00,FFFF00,FFFF00,", "1:00FF00,"}));
    EXPECT_EQ(listNames(), (std::vector<std::string>{"FFFF00", "00FF00"}));
    EXPECT_EQ(swatches(), (std::vector<std::string>{"FFFF00", "00FF00"}));
    // The root's name is the total number of blocks, here 3 + 1; a recolouring must not change it.
    EXPECT_EQ(root().name(), "4");
    // The group keeps its one material, now yellow, and becomes current.
    EXPECT_EQ(materialOf(0, 2), material);
    expectColour(material->color(), {1, 1, 0, 1});
    EXPECT_EQ(vm().currentMaterial, material);
    EXPECT_EQ(currentGroup(), 0);
    EXPECT_FALSE(vm().isColorFirstTime);
    EXPECT_FALSE(vm().colorPalleteSelectedThroughPicker);
    // This stops the test on a wrong size, since the lines below index both entries.
    ASSERT_EQ(vm().centerofParent.size(), 2u);
    expectNear(vm().centerofParent[0], centres[0]);
    expectNear(vm().centerofParent[1], centres[1]);
    expectNear(GlobalValues::center, centre);

    run("tap-cell 3.5 0.5");
    EXPECT_EQ(groups()[0], "4:FFFF00,FFFF00,FFFF00,FFFF00,");
}

// When the new colour already has a group, the picked group's blocks move into that one and the
// emptied group goes. Its list entry, swatch and centre must go with it, or the shared index would
// drift.
TEST_F(Palette, PickThenAnotherGroupsColourMergesIntoItReversed) {
    drawIn("1 0 0", 0, 0);
    run("tap-cell 1.5 0.5\nwait 0.2");
    drawIn("0 1 0", 0, 3);
    run("tap-cell 1.5 3.5\nwait 0.2");
    // The blue group sits behind the two being merged, so it shows that later groups move down,
    // here from index 2 to 1.
    drawIn("0 0 1", 4, 4);
    // Held from before the merge because green is group 1 now and group 0 afterwards; the moved
    // red blocks must end up on this same material.
    const auto green = materialOf(1, 0);
    // The blocks by their cells, which all differ, so the merged order shows where each went.
    const glm::vec3 a0 = test::cellOf(vm(), 0, 0);
    const glm::vec3 a1 = test::cellOf(vm(), 0, 1);
    const glm::vec3 b0 = test::cellOf(vm(), 1, 0);
    const glm::vec3 b1 = test::cellOf(vm(), 1, 1);

    run("click colorPickerSelection\ntap-block 0.5 0 0.5 up\nclick selectColorButton#1\nclick ok");
    ASSERT_EQ(root().childCount(), 2u);
    ASSERT_EQ(test::blockCount(vm(), 0), 4u);
    // The chosen group's own blocks first, then the picked group's from last to first.
    EXPECT_EQ(test::cellOf(vm(), 0, 0), b0);
    EXPECT_EQ(test::cellOf(vm(), 0, 1), b1);
    EXPECT_EQ(test::cellOf(vm(), 0, 2), a1);
    EXPECT_EQ(test::cellOf(vm(), 0, 3), a0);
    EXPECT_EQ(groups(), (std::vector<std::string>{"4:00FF00,00FF00,00FF00,00FF00,", "1:0000FF,"}));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(materialOf(0, i), green);
    EXPECT_EQ(root().name(), "5");
    EXPECT_EQ(listNames(), (std::vector<std::string>{"00FF00", "0000FF"}));
    EXPECT_EQ(swatches(), (std::vector<std::string>{"00FF00", "0000FF"}));
    ASSERT_EQ(vm().centerofParent.size(), 2u);
    glm::vec3 sum(0.0f);
    for (std::size_t i = 0; i < 4; ++i) sum += test::worldPosition(vm(), 0, i);
    expectNear(vm().centerofParent[0], sum / 4.0f);
    // The overall centre is the mean over blocks, not over groups: four merged blocks and the blue
    // one, divided by 5.
    expectNear(GlobalValues::center, (sum + test::worldPosition(vm(), 1, 0)) / 5.0f);
    EXPECT_EQ(currentGroup(), 0);
    EXPECT_FALSE(vm().colorPalleteSelectedThroughPicker);
}

// OK without a new colour must still end the pick: the flag is cleared and the picked group
// becomes current, although green was drawn last.
TEST_F(Palette, OkAfterAPickWithTheSameColourOnlyShowsTheAlert) {
    drawIn("1 0 0", 0, 0);
    drawIn("0 1 0", 1, 0);
    run("click colorPickerSelection\ntap-block 0.5 0 0.5 up\nclick ok");
    EXPECT_EQ(alert(), alerts::kSameColour);
    EXPECT_EQ(groups(), (std::vector<std::string>{"1:FF0000,", "1:00FF00,"}));
    EXPECT_EQ(swatches(), (std::vector<std::string>{"FF0000", "00FF00"}));
    EXPECT_EQ(currentGroup(), 0);
    EXPECT_FALSE(vm().colorPalleteSelectedThroughPicker);
    run("wait 1.2");
    EXPECT_EQ(alert(), "");
}

// The pick itself has set the colour Cancel returns to, so the result is the block's red and not
// the green that was current before the tool was used.
TEST_F(Palette, CancelAfterAPickMakesThePickedGroupCurrent) {
    drawIn("1 0 0", 0, 0);
    drawIn("0 1 0", 1, 0);
    run("click colorPickerSelection\ntap-block 0.5 0 0.5 up\npick 0 0 1\nclick cancel");
    expectColour(vm().currentColour(), kRed);
    expectColour(paletteColour(), kRed);
    EXPECT_EQ(currentGroup(), 0);
    EXPECT_EQ(vm().currentMaterial, materialOf(0, 0));
    EXPECT_FALSE(vm().isColorFirstTime);
    EXPECT_FALSE(vm().colorPalleteSelectedThroughPicker);
    // A later plain OK recolours nothing.
    run("click openColoringPanel\npick 0 1 0\nclick ok");
    EXPECT_EQ(groups(), (std::vector<std::string>{"1:FF0000,", "1:00FF00,"}));
    expectColour(vm().currentColour(), kGreen);
}

// Both failures are reported by a false return and a message, so they go through runText. The
// first needs the panel shut, the second needs it open to get as far as the channel count.
TEST_F(Palette, ScriptPickNeedsTheShownPickerAndThreeOrFourChannels) {
    EXPECT_FALSE(runner().runText("pick 1 0 0\n", "test"));
    EXPECT_NE(runner().error().find("the colour picker is not shown"), std::string::npos)
        << runner().error();
    run("click openColoringPanel");
    EXPECT_FALSE(runner().runText("pick 1 0\n", "test"));
    EXPECT_NE(runner().error().find("usage: pick R G B [A]"), std::string::npos)
        << runner().error();
    expectColour(vm().currentColour(), kStart);
}

TEST_F(Palette, LeavingTheEditorWithThePanelOpenDoesNotHoldTheNextEditor) {
    // The flag outlives scene loads; the panel does not, so it must not stay raised.
    run("click openColoringPanel\nscene Cubewright\nframes 1\ntap-cell 0.5 0.5");
    EXPECT_FALSE(GlobalValues::isPanelOpen);
    // The root's name counts blocks, so "1" shows that the tap in the newly loaded scene was
    // accepted.
    EXPECT_EQ(root().name(), "1");
}

TEST_F(Palette, SwatchesBeyondTheTwoRowsInViewScrollIntoReach) {
    // 16 colours: seven swatches a row, two rows in view, the 15th and 16th below them.
    for (int i = 0; i < 16; ++i)
        drawIn(std::to_string((i % 8) / 10.0) + " " + std::to_string(0.1 + (i / 8) / 10.0) + " 0.5",
               i % 8 - 4, i / 8);
    ASSERT_EQ(swatches().size(), 16u);
    run("click openColoringPanel\nframes 1");
    EXPECT_FALSE(runner().runText("click selectColorButton#15\n", "test"))
        << "the last swatch is in view";

    // The grid's parent is the area the swatches scroll in. The drag starts 10 above its lower
    // edge and goes up by 120, which brings the lower rows into view.
    const engine::Rect row = world().get<engine::UI>().screenRect(*vm().gridLayoutParent->parent());
    const glm::vec2 from{row.center().x, row.min.y + 10.0f};
    runner().drag(from, from + glm::vec2(0.0f, 120.0f), 12);
    run("click selectColorButton#15");
    expectColour(vm().colorPicker->color(), vm().colorList[15]);
    run("click ok");
    EXPECT_EQ(currentGroup(), 15);
}
