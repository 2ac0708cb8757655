// Paste through the real editor: the clipboard's blocks follow the pointer as the preview, a
// tap places them (mirrored as taps are), and the clipboard outlives the project and the run.
#include <string>

#include "SelectFixture.h"
#include "platform/ui/UI.h"

using namespace cw;

TEST_F(Select, ThePasteFollowsThePointerAsAPreviewAndATapPlacesIt) {
    buildScene();
    run("drag-cell 0.5 -0.5 0.5 1.5 12\nkey Ctrl+C\nkey Escape");
    ASSERT_EQ(state()["clipboard"], 3);
    // With the select tool and nothing selected, Paste alone is offered.
    EXPECT_TRUE(world().get<engine::UI>().findControl("pasteClipboard"));
    EXPECT_FALSE(world().get<engine::UI>().findControl("copySelection"));
    run("click pasteClipboard");
    const glm::vec2 over = gridPointOnScreen(world(), -6.5f, -6.5f);
    runner().runText("hover " + std::to_string(over.x) + " " + std::to_string(over.y) +
                         "\nframes 1",
                     "hover");
    EXPECT_EQ(preview().ghostCells(), 3u);
    EXPECT_EQ(blocks(), 8);  // a preview changes nothing
    // Over another cell the preview follows; with the mirror on it shows the images too.
    run("click symmetry");
    const glm::vec2 next = gridPointOnScreen(world(), -5.5f, -6.5f);
    runner().runText("hover " + std::to_string(next.x) + " " + std::to_string(next.y) +
                         "\nframes 1",
                     "hover");
    EXPECT_EQ(preview().ghostCells(), 6u);
    const int steps = undoSteps();
    runner().tap(next);
    run("wait 0.3");
    EXPECT_EQ(blocks(), 14);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(blockAt({-5.5f, 1.0f, -6.5f}), "FF0000");
    EXPECT_EQ(blockAt({5.5f, 1.0f, -6.5f}), "FF0000");  // the image, in the copy's colours
    run("key Escape\nframes 1");
    EXPECT_FALSE(tools().pasting());
}

TEST_F(Select, TheClipboardOutlivesAnotherProjectAndARestart) {
    buildScene();
    run("drag-cell 0.5 -0.5 0.5 1.5 12\nkey Ctrl+C");
    ASSERT_EQ(state()["clipboard"], 3);
    // Saved, a new empty project, the saved one opened again: the clipboard stays.
    run("click openandCloseMenu\nwait 0.3\nclick openSavePanel\ntype inputField first\n"
        "click saveName\nwait 2\nclick cancelSavePanel\nwait 0.5\nclick openandCloseMenu\n"
        "wait 0.3\nclick openNewProjectPanel\nclick startNewProjectOk\nframes 3");
    ASSERT_EQ(blocks(), 0);
    EXPECT_EQ(state()["clipboard"], 3);
    run("click openandCloseMenu\nwait 0.3\nclick openProject#0\nframes 3");
    ASSERT_EQ(blocks(), 8);
    EXPECT_EQ(state()["clipboard"], 3);
    restart();
    run("scene Cubewright\nframes 2");
    EXPECT_EQ(state()["clipboard"], 3);
    run("tool select\nkey Ctrl+V\ntap-cell 2.5 2.5\nwait 0.3");
    EXPECT_EQ(blocks(), 3);
    EXPECT_EQ(blockAt({2.5f, 1.0f, 2.5f}), "FF0000");
    EXPECT_EQ(blockAt({2.5f, 0.0f, 3.5f}), "3399FF");
}
