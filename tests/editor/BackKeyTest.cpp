// The system's Back key in the editor, in each state: every open panel closes by its own close
// or cancel control, the topmost first, without touching the model; with none open it does
// what the editor's back control does, and on the home screen it leaves the app.
#include <string>
#include <vector>

#include "support/EditorFixture.h"
#include "scenes/SceneRegistry.h"

namespace cw {
namespace {

class BackKey : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        if (IsSkipped()) return;
        run("tap-cell 0.5 0.5\nwait 0.3");  // one block, so a stray edit would show
    }
    std::vector<std::string> openPanels() {
        std::vector<std::string> names;
        VoxelManager& v = vm();
        for (const engine::ObjectRef* p : {&v.coloringPanel, &v.menuPanel, &v.instructionPanel,
                                           &v.saveProjectPanel, &v.newProjectPanel})
            if (p->get() && (*p)->activeSelf()) names.push_back((*p)->name());
        return names;
    }
    void expectModelUntouched() {
        EXPECT_EQ(root().name(), "1");
        EXPECT_FALSE(world().quitRequested());
    }
};

struct PanelCase {
    const char* label;
    const char* open;  // script lines that open it
    std::vector<std::string> openAfterFirstBack;
};

TEST_F(BackKey, EachOpenPanelClosesTopmostFirstThenTheAppLeaves) {
    const PanelCase cases[] = {
        {"colouring panel", "click openColoringPanel", {}},
        {"menu", "click openandCloseMenu\nwait 0.3", {}},
        {"instructions",
         "click openandCloseMenu\nwait 0.3\nclick openInstructionPanel\nwait 0.3",
         {}},
        {"save panel", "click openandCloseMenu\nwait 0.3\nclick openSavePanel", {}},
        {"new project panel", "click openandCloseMenu\nwait 0.3\nclick openNewProjectPanel", {}},
        // The menu lies over the colouring panel: Back closes the menu, then the panel.
        {"menu over the colouring panel",
         "click openColoringPanel\nclick openandCloseMenu\nwait 0.3",
         {"coloringPanel"}},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.label);
        run(c.open);
        ASSERT_FALSE(openPanels().empty());
        run("back\nwait 0.3");
        EXPECT_EQ(openPanels(), c.openAfterFirstBack);
        for (std::size_t i = 0; i < c.openAfterFirstBack.size(); ++i) run("back\nwait 0.3");
        EXPECT_TRUE(openPanels().empty());
        EXPECT_FALSE(GlobalValues::isPanelOpen);
        expectModelUntouched();
        EXPECT_EQ(world().activeSceneName(), "Cubewright");
    }
}

// With no panel open Back is the top bar's back control: the editor goes home; on the home
// screen, the app's first, Back leaves the app.
TEST_F(BackKey, WithNoPanelOpenTheEditorGoesHomeAndHomeLeaves) {
    ASSERT_EQ(std::string(kFirstScene), "Home");
    run("back\nframes 2\nprint quit");
    EXPECT_EQ(world().activeSceneName(), "Home");
    EXPECT_EQ(output(), "false\n");
    run("back\nprint quit");
    EXPECT_EQ(output(), "true\n");
    EXPECT_EQ(world().activeSceneName(), "Home");
}

}  // namespace
}  // namespace cw
