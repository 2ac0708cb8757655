// Who has the keyboard: the save panel's name field takes it when the panel opens, and while
// a field or any panel has it no editor key acts but Escape, which closes the panel on top.
#include <nlohmann/json.hpp>

#include "support/EditorFixture.h"
#include "platform/input/Key.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UI.h"

using namespace cw;
using Json = nlohmann::json;

namespace {

class Keyboard : public EditorFixture {
protected:
    Json state() {
        run("print state");
        return Json::parse(output());
    }
    Json panels() { return state()["panels"]; }
    std::string field() { return vm().inputField->text(); }
    std::string toasts() { return state()["toasts"].dump(); }
    void keys(std::initializer_list<const char*> names) {
        for (const char* k : names) run(std::string("key ") + k);
    }
};

}  // namespace

TEST_F(Keyboard, SavePanelTakesTheKeyboardAndEnterSavesWhereverItEnds) {
    run("tap-cell 0.5 0.5\nkey Ctrl+S");
    // Typed at once, without a click on the field: the letters name the project, and "c" does
    // not open the colouring panel over the save panel.
    keys({"A", "B", "C", "Shift+D", "Space", "2"});
    EXPECT_EQ(field(), "abcD 2");
    EXPECT_EQ(panels(), Json::array({"saveProjectPanel"}));
    EXPECT_FALSE(GlobalValues::isPanelOpen);
    EXPECT_EQ(vm().currentMode, Modes::Draw);

    // Enter is the Save control, and the panel stays open after each outcome.
    run("key Return");
    EXPECT_EQ(state()["projectList"], Json::array({"abcd 2"}));
    EXPECT_EQ(toasts(), R"(["Project Saved"])");
    EXPECT_EQ(panels(), Json::array({"saveProjectPanel"}));
    run("wait 2\nkey Return");
    EXPECT_EQ(toasts(), R"(["Already name exist"])");
    EXPECT_EQ(panels(), Json::array({"saveProjectPanel"}));
    // Ctrl+A selects the name: a key replaces it, Backspace clears it.
    run("wait 2\nkey Ctrl+A\nkey Backspace\nkey Keypad Enter");
    EXPECT_EQ(field(), "");
    EXPECT_EQ(toasts(), R"(["Enter Proper Name "])");
    EXPECT_EQ(panels(), Json::array({"saveProjectPanel"}));
    run("wait 2\ntype inputField chair\nkey Ctrl+A\nkey T\nkey Return");
    EXPECT_EQ(state()["projectList"], Json::array({"t", "abcd 2"}));
    // Cancel closes it; opened again, the old name is selected and typing replaces it.
    run("click cancelSavePanel");
    EXPECT_EQ(panels(), Json::array());
    run("key Ctrl+S\nkey X\nkey Backspace\nkey Y");
    EXPECT_EQ(field(), "y");
    run("key Escape");
    EXPECT_EQ(panels(), Json::array());
}

TEST_F(Keyboard, NoEditorKeyActsUnderAnyPanelButEscapeClosesTheTopOne) {
    run("tap-cell 0.5 0.5");
    const struct {
        const char* open;
        Json panels;  // open afterwards, bottom first; Escape closes them from the top
    } rows[] = {
        {"key Ctrl+S", {"saveProjectPanel"}},
        {"key C", {"coloringPanel"}},
        {"click openandCloseMenu\nwait 0.3", {"menuPanel"}},
        {"click openandCloseMenu\nwait 0.3\nclick openNewProjectPanel", {"newProjectPanel"}},
        {"click openandCloseMenu\nwait 0.3\nclick openInstructionPanel\nwait 0.3",
         {"instructionPanel"}},
        {"click openandCloseMenu\nwait 0.3\nclick openExportChooser",
         {"menuPanel", "exportChooser"}},
        {"click takeScreenshot\nframes 2", {"screenshotPanel"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.open);
        run(row.open);
        ASSERT_EQ(panels(), row.panels);
        // Tools, grid, undo, the panels' own keys and export: none of them acts.
        keys({"2", "G", "R", "C", "Ctrl+S", "Ctrl+E", "Ctrl+Z"});
        EXPECT_EQ(vm().currentMode, Modes::Draw);
        EXPECT_TRUE(vm().grid->enabled());
        EXPECT_EQ(vm().character->name(), "1");
        EXPECT_EQ(vm().alertMessage->text(), "");
        EXPECT_EQ(panels(), row.panels);
        for (std::size_t i = 0; i < row.panels.size(); ++i) run("key Escape\nwait 0.3");
        EXPECT_EQ(panels(), Json::array());
        // With nothing open the keys act again.
        run("key G");
        EXPECT_FALSE(vm().grid->enabled());
        run("key G");
    }
}

TEST(KeyChordTyped, TypesWhatAUsKeyboardTypes) {
    const std::pair<const char*, const char*> rows[] = {
        {"A", "a"},       {"Shift+A", "A"}, {"z", "z"},    {"1", "1"},       {"Shift+1", "!"},
        {"Shift+/", "?"}, {"-", "-"},       {"Space", " "}, {"Shift+Space", " "},
        {"Ctrl+A", ""},   {"Alt+X", ""},    {"Escape", ""}, {"F1", ""},       {"Backspace", ""},
        {"Return", ""},
    };
    for (const auto& [chord, typed] : rows)
        EXPECT_EQ(engine::KeyChord::parse(chord)->typed(), typed) << chord;
}
