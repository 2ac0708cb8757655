#include "UiFixture.h"
#include "platform/ui/VerticalList.h"

using namespace uitest;

namespace {

// A menu's project list: a 250 px viewport over five 100 px entries 10 px apart
// (content 540 px, so it scrolls by at most 290).
class ProjectList : public UiFixture {
protected:
    GameObject* listObject = nullptr;
    VerticalList* list = nullptr;
    std::vector<GameObject*> entries;

    void SetUp() override {
        GameObject& menu = panel(canvas, "menuPanel", {0, 200}, {540, 500});
        listObject = &box(menu, "projects", {0, 100}, {540, 250});  // screen y 300 .. 550
        list = &listObject->addComponent<VerticalList>();
        list->spacing = 10;
        for (int i = 0; i < 5; ++i) {
            GameObject& e =
                button(*listObject, "openProject" + std::to_string(i), {0, 0}, {540, 100});
            entries.push_back(&e);
        }
    }
    bool drawn(const GameObject& obj) const {
        for (const DrawItem& d : ui.drawList())
            if (d.object == &obj) return true;
        return false;
    }
};

}  // namespace

TEST_F(ProjectList, EntriesStackTopDownAndClipToTheViewport) {
    EXPECT_EQ(ui.screenRect(*entries[0]), (Rect{{0, 450}, {540, 550}}));
    EXPECT_EQ(ui.screenRect(*entries[2]), (Rect{{0, 230}, {540, 330}}));
    EXPECT_TRUE(drawn(*entries[2]));  // partly inside: drawn, cut at the viewport
    EXPECT_FALSE(drawn(*entries[3]));
    for (const DrawItem& d : ui.drawList()) {
        if (d.object == entries[2]) {
            EXPECT_EQ(d.clip, (Rect{{0, 300}, {540, 550}}));
        }
    }
    // The part below the viewport is not there for presses: the menu's background takes them.
    EXPECT_EQ(nameOf(ui.hitTest({270, 320})), "openProject2");
    EXPECT_EQ(nameOf(ui.hitTest({270, 260})), "menuPanel");
    // Gaps between entries belong to the list itself.
    EXPECT_EQ(nameOf(ui.hitTest({270, 445})), "projects");
}

TEST_F(ProjectList, ScrollIsClampedToTheContent) {
    EXPECT_FLOAT_EQ(list->contentHeight(), 540);
    EXPECT_FLOAT_EQ(list->maxScroll(), 290);
    struct Step {
        float by, expect;
    };
    for (const Step& s : {Step{100, 100}, Step{1000, 290}, Step{-40, 250}, Step{-5000, 0}}) {
        list->scrollBy(s.by);
        EXPECT_FLOAT_EQ(list->scroll(), s.expect) << "after scrolling by " << s.by;
    }
    list->scrollBy(290);
    EXPECT_EQ(ui.screenRect(*entries[4]), (Rect{{0, 300}, {540, 400}}));
    EXPECT_FALSE(drawn(*entries[0]));
    // Fewer entries: the offset shrinks with the content, down to 0 once everything fits.
    world.destroy(*entries[4]);
    EXPECT_FLOAT_EQ(list->scroll(), 180);
    entries[3]->setActive(false);
    entries[2]->setActive(false);
    EXPECT_FLOAT_EQ(list->scroll(), 0);
    EXPECT_EQ(ui.screenRect(*entries[0]), (Rect{{0, 450}, {540, 550}}));
}

TEST_F(ProjectList, DragAndWheelOverTheListScrollIt) {
    // A drag that starts on an entry scrolls the list and does not click the entry, though
    // the entry has come along under the finger.
    press({270, 360});
    for (int i = 1; i <= 5; ++i) moveTo({270, 360.0f + 20.0f * i});
    ASSERT_EQ(nameOf(ui.hitTest({270, 460})), "openProject1");
    release({270, 460});
    EXPECT_FLOAT_EQ(list->scroll(), 100);
    EXPECT_TRUE(journal.empty());

    // A small wobble stays a click.
    press({270, 500});
    moveTo({274, 506});
    release({274, 506});
    EXPECT_FLOAT_EQ(list->scroll(), 100);
    EXPECT_EQ(journal, std::vector<std::string>{"openProject1:hit"});

    frame([&] {
        input.mouseMove({270, 400});
        input.wheel(-1);  // towards the user: later entries come up
    });
    EXPECT_FLOAT_EQ(list->scroll(), 160);
    frame([&] {
        input.mouseMove({270, 800});  // over the view: nothing scrolls
        input.wheel(-1);
    });
    EXPECT_FLOAT_EQ(list->scroll(), 160);

    // A drag on the view that passes over the list leaves it alone.
    press({270, 100});
    moveTo({270, 400});
    moveTo({270, 500});
    release({270, 500});
    EXPECT_FLOAT_EQ(list->scroll(), 160);
}

TEST_F(ProjectList, DragScrollsInReferencePixelsOnALargerScreen) {
    world.screen() = {1080, 1920};  // canvas scale 2
    press({540, 1000});
    moveTo({540, 1040});
    moveTo({540, 1080});
    release({540, 1080});
    EXPECT_FLOAT_EQ(list->scroll(), 40);
}
