// The key map: keys choose tools and run their controls' operations, Escape closes panels
// topmost first, keys wait while a text field has the keyboard; key chords as text.
#include "DeskFixture.h"
#include "editor/EditorKeys.h"
#include "platform/input/Key.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"

using namespace cw;
using engine::GameObject;

// One desk runs through the whole test, so each step starts from the state the last one left: both
// rounds of mode keys end on Draw, and each panel is closed before the next keys are tried.
TEST_F(Desk, KeysChooseToolsAndRunTheControlsOperations) {
    // Draw comes last in each round, so its key has to switch back from singleBlockColor and can't
    // pass by leaving the mode as it was.
    const std::pair<const char*, Modes> modes[] = {
        {"2", Modes::Erase}, {"3", Modes::singleBlockColor}, {"1", Modes::Draw},
        {"E", Modes::Erase}, {"P", Modes::singleBlockColor}, {"D", Modes::Draw},
    };
    for (const auto& [key, mode] : modes) {
        run(std::string("key ") + key);
        EXPECT_EQ(vm().currentMode, mode) << key;
        // The icon runs one step ahead of the mode and wraps: Draw (0) gives 1, Erase (1) gives 2,
        // singleBlockColor (2) gives 0.
        EXPECT_EQ(vm().iconIdentifer, (static_cast<int>(mode == Modes::Draw    ? 0
                                                        : mode == Modes::Erase ? 1
                                                                               : 2) +
                                       1) %
                                          3);
    }
    run("key G");
    EXPECT_FALSE(vm().grid->enabled());
    // The lower-case name reaches the same toggle, so this second press turns the grid back on.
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
    // The mode is still the Draw that the loop ended on; a key 2 that got through would have made
    // it Erase.
    EXPECT_EQ(vm().currentMode, Modes::Draw);
    EXPECT_EQ(state()["panels"], nlohmann::json::array({"coloringPanel"}));
    run("key Escape");
    EXPECT_FALSE(GlobalValues::isPanelOpen);
    EXPECT_EQ(state()["panels"], nlohmann::json::array());
}

TEST_F(Desk, EscapeClosesPanelsTopmostFirst) {
    // The save panel is drawn over the colouring panel; the menu too.
    run("key Ctrl+S\nclick openColoringPanel");
    // The list runs from bottom to top in drawing order, not opening order: coloringPanel was
    // opened second but stands first.
    EXPECT_EQ(state()["panels"], nlohmann::json::array({"coloringPanel", "saveProjectPanel"}));
    run("key Escape");
    EXPECT_EQ(state()["panels"], nlohmann::json::array({"coloringPanel"}));
    run("key Escape");
    EXPECT_EQ(state()["panels"], nlohmann::json::array());
    run("click openandCloseMenu\nwait 0.3\nclick openColoringPanel");
    EXPECT_EQ(state()["panels"], nlohmann::json::array({"coloringPanel", "menuPanel"}));
    run("key Escape\nwait 0.3");
    EXPECT_EQ(state()["panels"], nlohmann::json::array({"coloringPanel"}));
    run("key Escape\nkey Escape");  // the second finds nothing open
    EXPECT_EQ(state()["panels"], nlohmann::json::array());
}

TEST_F(Desk, KeysTypeIntoTheProjectNameNotIntoTheEditor) {
    run("tap-cell 0.5 0.5\nkey Ctrl+S\nclick inputField");
    for (const char* key : {"2", "G", "C", "Ctrl+E", "R"}) run(std::string("key ") + key);
    // Letters without Shift type in lower case and Ctrl+E types nothing, so five keys leave four
    // characters.
    EXPECT_EQ(vm().inputField->text(), "2gcr");
    // Had the keys reached the editor too, 2 would have chosen Erase, G hidden the grid and C set
    // isPanelOpen.
    EXPECT_EQ(vm().currentMode, Modes::Draw);
    EXPECT_TRUE(vm().grid->enabled());
    EXPECT_FALSE(GlobalValues::isPanelOpen);
    EXPECT_EQ(vm().alertMessage->text(), "");
    EXPECT_EQ(state()["panels"], nlohmann::json::array({"saveProjectPanel"}));
    // Escape closes the panel around the field.
    run("key Escape");
    EXPECT_EQ(state()["panels"], nlohmann::json::array());
}

TEST(KeyChord, ParsesChords) {
    // Columns are the text, then the expected name, ctrl, shift and alt. Modifiers are read in
    // either case, while the key name keeps its spelling. In "Ctrl++" the first plus separates and
    // the second is the key.
    const std::tuple<const char*, const char*, bool, bool, bool> ok[] = {
        {"Escape", "Escape", false, false, false}, {"Ctrl+S", "S", true, false, false},
        {"ctrl+shift+z", "z", true, true, false},  {"Alt+F4", "F4", false, false, true},
        {"Ctrl++", "+", true, false, false},       {"+", "+", false, false, false},
    };
    for (const auto& [text, name, ctrl, shift, alt] : ok) {
        auto k = engine::KeyChord::parse(text);
        // The loop must stop here on a failed parse, since the lines below dereference the result.
        ASSERT_TRUE(k) << text;
        EXPECT_EQ(k->name, name);
        EXPECT_EQ(std::tie(k->ctrl, k->shift, k->alt), std::tie(ctrl, shift, alt)) << text;
    }
    // A chord needs a key after its modifiers, and an unknown modifier fails the whole text.
    for (const char* bad : {"", "Ctrl+", "Hyper+S", "Ctrl+Shift+"})
        EXPECT_FALSE(engine::KeyChord::parse(bad)) << bad;
    // Matching ignores the case that parsing kept in the name, but the modifiers must agree.
    EXPECT_TRUE(engine::KeyChord::parse("Ctrl+S")->matches(*engine::KeyChord::parse("ctrl+s")));
    EXPECT_FALSE(engine::KeyChord::parse("Ctrl+S")->matches(*engine::KeyChord::parse("S")));
}
