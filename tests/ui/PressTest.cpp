#include "UiFixture.h"

using namespace uitest;

namespace {

// An editor-like screen: a panel at the bottom with controls; the rest is the 3D view.
class PressRules : public UiFixture {
protected:
    void SetUp() override {
        GameObject& p = panel(canvas, "coloringPanel", {0, 0}, {540, 300});
        GameObject& ok = button(p, "ok", {20, 20}, {200, 100});
        world.create("label", &ok).addComponent<Text>("OK");  // fills the button
        // The control's mark sticks out of the control's rect.
        box(ok, "mark", {180, 80}, {60, 60}).addComponent<Image>();
        button(p, "cancel", {300, 20}, {200, 100});
        // An informational text over part of Cancel, drawn after it.
        box(p, "hint", {280, 40}, {240, 60}).addComponent<Text>("<size=13>tap to cancel</size>");
        box(p, "icon", {20, 200}, {100, 80}).addComponent<Image>();  // informs, catches nothing
        GameObject& off = button(p, "disabled", {200, 200}, {80, 80});
        off.getComponent<Button>()->setEnabled(false);
        GameObject& inert = button(p, "inert", {400, 200}, {80, 80});
        inert.getComponent<Button>()->isInteractable = false;
        box(canvas, "caption", {0, 800}, {540, 60}).addComponent<Text>("Draw");
    }
};

}  // namespace

TEST_F(PressRules, PressResolvesToControlPanelOrNothing) {
    struct Case {
        const char* what;
        glm::vec2 at;
        const char* selected;  // "-": no selection
    };
    const Case cases[] = {
        {"a control", {60, 30}, "ok"},
        {"the control's text child", {120, 70}, "ok"},
        {"the control's child outside its rect", {250, 150}, "ok"},
        {"an informational text over a control", {400, 70}, "cancel"},
        {"an informational image on a panel", {50, 250}, "coloringPanel"},
        {"the panel's background", {270, 160}, "coloringPanel"},
        {"a disabled control", {240, 240}, "coloringPanel"},
        {"a control that is not interactable", {440, 240}, "inert"},
        {"the 3D view", {270, 600}, "-"},
        {"an informational text on the view", {270, 830}, "-"},
        {"off screen", {-5, 30}, "-"},
    };
    for (const Case& k : cases) {
        tap({350, 250});  // something else is selected before each press
        ASSERT_EQ(selectedName(), "coloringPanel");
        press(k.at);
        EXPECT_EQ(selectedName(), k.selected) << k.what << ", pressed";
        EXPECT_EQ(nameOf(ui.hitTest(k.at)), k.selected) << k.what;
        release(k.at);
        EXPECT_EQ(selectedName(), k.selected) << k.what << ": the selection outlasts the release";
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"ok:hit", "ok:hit", "ok:hit", "cancel:hit"}));
}

TEST_F(PressRules, ClickNeedsPressAndReleaseOverTheSameControl) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> path;  // press, moves, release
        std::vector<std::string> clicks;
    };
    const glm::vec2 ok(60, 30), cancel(350, 30), view(270, 600), inert(440, 240);
    const Case cases[] = {
        {"press and release on it", {ok, ok}, {"ok:hit"}},
        {"moved within it", {ok, {150, 90}}, {"ok:hit"}},
        {"released over the view", {ok, view}, {}},
        {"released over another control", {ok, cancel}, {}},
        {"left and came back", {ok, view, cancel, ok}, {"ok:hit"}},
        {"pressed on the view, released on it", {view, ok}, {}},
        {"pressed on the panel, released on it", {{270, 160}, ok}, {}},
        {"not interactable", {inert, inert}, {}},
    };
    for (const Case& k : cases) {
        journal.clear();
        press(k.path.front());
        for (std::size_t i = 1; i + 1 < k.path.size(); ++i) moveTo(k.path[i]);
        release(k.path.back());
        EXPECT_EQ(journal, k.clicks) << k.what;
    }
}

TEST_F(PressRules, FingerChangeInOneFrameStartsAFreshPress) {
    press({60, 30});
    frame([&] {
        input.touchUp(1, {60, 30});
        input.touchDown(2, {350, 30});
    });
    EXPECT_EQ(selectedName(), "cancel");
    EXPECT_TRUE(journal.empty());  // the old press ended away from ok; the new one is still down
    frame([&] { input.touchUp(2, {350, 30}); });
    EXPECT_EQ(journal, std::vector<std::string>{"cancel:hit"});

    // Down and up inside one frame is a whole tap.
    frame([] {});
    frame([&] {
        input.touchDown(3, {60, 30});
        input.touchUp(3, {60, 30});
    });
    EXPECT_EQ(journal, (std::vector<std::string>{"cancel:hit", "ok:hit"}));
}

TEST_F(Ui, SelectionOutlivesItsDestroyedControl) {
    // A project entry whose delete button destroys the entry in its click.
    GameObject& entry = panel(canvas, "entry", {0, 500}, {540, 100});
    GameObject& del = box(entry, "delete", {440, 10}, {80, 80});
    del.addComponent<Image>();
    del.addComponent<Button>().addClickHandler(del.addComponent<Recorder>(), "destroyParent");
    const ObjectRef entryRef = entry.ref();

    press({480, 550});
    EXPECT_EQ(selectedName(), "delete");
    frame([&] { input.touchUp(1, {480, 550}); });
    EXPECT_FALSE(entryRef);
    EXPECT_TRUE(ui.hasSelection());  // the release must not reach the model
    EXPECT_EQ(ui.selected(), nullptr);
    frame([] {});
    EXPECT_TRUE(ui.hasSelection());

    tap({270, 300});
    EXPECT_FALSE(ui.hasSelection());
    EXPECT_TRUE(world.log().lines().empty());
}

TEST_F(Ui, TopmostElementTakesThePress) {
    GameObject& under = button(canvas, "under", {100, 100}, {200, 200});
    button(canvas, "over", {150, 150}, {200, 200});  // later sibling: drawn on top
    EXPECT_EQ(nameOf(ui.hitTest({170, 170})), "over");
    EXPECT_EQ(nameOf(ui.hitTest({120, 120})), "under");
    under.setSiblingIndex(1);
    EXPECT_EQ(nameOf(ui.hitTest({170, 170})), "under");

    // Canvases: the higher sort order is on top whatever the creation order.
    GameObject& high = makeCanvas("high", 5);
    GameObject& low = makeCanvas("low", -1);
    button(high, "onHigh", {0, 0}, {540, 960});
    button(low, "onLow", {0, 0}, {540, 960});
    EXPECT_EQ(nameOf(ui.hitTest({170, 170})), "onHigh");
    high.getComponent<Canvas>()->sortOrder = -2;
    EXPECT_EQ(nameOf(ui.hitTest({170, 170})), "under");
    high.setActive(false);  // a hidden canvas catches nothing
    low.getComponent<Canvas>()->sortOrder = 9;
    EXPECT_EQ(nameOf(ui.hitTest({170, 170})), "onLow");

    // The draw list follows the same order: the last item is what a press hits.
    const std::vector<DrawItem> items = ui.drawList();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().object->name(), "onLow");
    EXPECT_EQ(items.front().object->name(), "over");
}

TEST_F(Ui, FindControlCountsActiveControlsInHierarchyOrder) {
    GameObject& list = box(canvas, "projects", {0, 0}, {540, 960});
    std::vector<GameObject*> entries;
    for (int i = 0; i < 4; ++i)
        entries.push_back(&button(list, "delete", {0, 100.0f * i}, {100, 100}));
    entries[1]->setActive(false);
    box(canvas, "delete", {0, 800}, {10, 10}).addComponent<Text>("not a control");
    // A later root canvas with a lower sort order still comes later in hierarchy order.
    GameObject& other = makeCanvas("other", -3);
    GameObject& last = button(other, "delete", {300, 800}, {100, 100});

    EXPECT_EQ(ui.findControl("delete", 0), entries[0]);
    EXPECT_EQ(ui.findControl("delete", 1), entries[2]);
    EXPECT_EQ(ui.findControl("delete", 2), entries[3]);
    EXPECT_EQ(ui.findControl("delete", 3), &last);
    EXPECT_EQ(ui.findControl("delete", 4), nullptr);
    EXPECT_EQ(ui.findControl("delete", -1), nullptr);
    EXPECT_EQ(ui.findControl("nothing"), nullptr);

    // Covered: the hit at its centre resolves to the cover, so the script must refuse it.
    const glm::vec2 centre = ui.screenRect(*entries[0]).center();
    EXPECT_TRUE(ui.isHittableAt(*entries[0], centre));
    panel(canvas, "cover", {0, 0}, {540, 200});
    EXPECT_FALSE(ui.isHittableAt(*entries[0], centre));
}
