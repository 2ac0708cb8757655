// The system's Back key in the editor, in each state: every open panel closes by its own close
// or cancel control, the topmost first, without touching the model; with none open it does
// what the editor's back control does, and on the home screen it leaves the app. A desk's
// Escape closes the same panels in the same order from the same table, and stays put.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/services/AdService.h"
#include "support/EditorFixture.h"
#include "scenes/EditorBackKey.h"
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
        for (const PanelClose& p : editorPanelCloses())
            if (const engine::ObjectRef& panel = v.*p.panel; panel && panel->activeSelf())
                names.push_back(panel->name());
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
        // The chooser opens over the menu, which stays open behind it.
        {"export chooser",
         "click openandCloseMenu\nwait 0.3\nclick openExportChooser",
         {"menuPanel"}},
        {"import chooser",
         "click openandCloseMenu\nwait 0.3\nclick openImportChooser",
         {"menuPanel"}},
        {"snapshot panel", "click takeScreenshot\nframes 2", {}},
        // The menu lies over the colouring panel: Back closes the menu, then the panel.
        {"menu over the colouring panel",
         "click openColoringPanel\nclick openandCloseMenu\nwait 0.3",
         {"coloringPanel"}},
    };
    std::vector<std::string> opened;
    for (const char* closeKey : {"back", "key Escape"})
        for (const PanelCase& c : cases) {
            SCOPED_TRACE(std::string(c.label) + " by " + closeKey);
            run(c.open);
            const std::vector<std::string> open = openPanels();
            ASSERT_FALSE(open.empty());
            opened.insert(opened.end(), open.begin(), open.end());
            const std::string close = std::string(closeKey) + "\nwait 0.3";
            run(close);
            EXPECT_EQ(openPanels(), c.openAfterFirstBack);
            for (std::size_t i = 0; i < c.openAfterFirstBack.size(); ++i) run(close);
            EXPECT_TRUE(openPanels().empty());
            EXPECT_FALSE(GlobalValues::isPanelOpen);
            expectModelUntouched();
            EXPECT_EQ(world().activeSceneName(), "Cubewright");
        }
    // Every panel of the table was opened by some case.
    for (const PanelClose& p : editorPanelCloses())
        EXPECT_NE(std::find(opened.begin(), opened.end(), (vm().*p.panel)->name()), opened.end())
            << p.control;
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

// Escape with no panel open does nothing: it never leaves the editor.
TEST_F(BackKey, EscapeWithNoPanelOpenStays) {
    run("key Escape\nframes 2\nprint quit");
    EXPECT_EQ(world().activeSceneName(), "Cubewright");
    EXPECT_EQ(output(), "false\n");
    expectModelUntouched();
}

// While a full-screen ad shows, only its close control and Back act: each key of the table
// is ignored (nothing under the ad changes, the ad stays), and Back closes the ad as its close
// control does, in the editor and on the home screen, without reaching the screen below.
TEST_F(BackKey, AFullScreenAdTakesBackAndNoKeyReachesTheScreenUnder) {
    engine::AdNetwork& network = world().get<engine::AdService>().network();
    auto showAd = [&] {
        auto ad = network.createInterstitial("unit");
        ad->loadAd(engine::AdRequest::Builder().build());
        run("wait 1");
        EXPECT_TRUE(ad->show());
        run("frames 1");
        return ad;
    };
    auto ad = showAd();
    const auto before = state();
    for (const char* key : {"G", "2", "E", "C", "Ctrl+S", "Ctrl+Z", "Ctrl+E", "R", "Escape"}) {
        SCOPED_TRACE(key);
        run(std::string("key ") + key + "\nwait 0.3");
        EXPECT_EQ(network.fullScreen(), ad.get());
        const auto now = state();
        for (const char* k : {"grid", "currentMode", "panels", "alert", "root", "camera"})
            EXPECT_EQ(now[k], before[k]) << k;
    }
    run("back\nframes 1");
    EXPECT_EQ(network.fullScreen(), nullptr);
    EXPECT_EQ(ad->state(), engine::AdState::Closed);
    EXPECT_EQ(world().activeSceneName(), "Cubewright");
    expectModelUntouched();
    // With the ad gone, keys and Back act again.
    run("key G\nframes 1");
    EXPECT_NE(state()["grid"], before["grid"]);

    run("back\nframes 2");
    ASSERT_EQ(world().activeSceneName(), "Home");
    ad = showAd();
    run("back\nframes 1");
    EXPECT_EQ(network.fullScreen(), nullptr);
    EXPECT_FALSE(world().quitRequested());  // the first screen's Back closed the ad only
    EXPECT_EQ(world().activeSceneName(), "Home");
}

}  // namespace
}  // namespace cw
