/*
 * Drives buttons and text inputs with simulated taps, then reads the results from three places.
 * Handlers write to the fixture's journal, failed handler calls go to the world's log, and the
 * draw list shows what would be rendered. The journal and log fill up during the frames that a tap
 * runs, so they are read after it.
 */
#include "UiFixture.h"
#include "platform/ui/Outline.h"
#include "platform/ui/TextInput.h"

using namespace uitest;

namespace {
class ButtonClick : public UiFixture {};
class TextField : public UiFixture {};
class DrawList : public UiFixture {};
}  // namespace

TEST_F(ButtonClick, HandlerFailuresAreLoggedAndTheRestRun) {
    GameObject& b = button(canvas, "saveName", {0, 0}, {100, 100});
    Button& btn = *b.getComponent<Button>();
    GameObject& gone = world.create("gone");
    btn.addClickHandler(gone.addComponent<Recorder>(&journal), "hit");
    btn.addClickHandler(*b.getComponent<Recorder>(), "noSuchOperation");
    btn.addClickHandler(*b.getComponent<Recorder>(), "hit");
    // Destroyed after registration, so the button still holds a handler whose target is gone when
    // the click comes.
    world.destroy(gone);

    tap({50, 50});
    // Of the four handlers the first and the last succeed; the two failures between them must not
    // stop the last one.
    EXPECT_EQ(journal, (std::vector<std::string>{"saveName:hit", "saveName:hit"}));
    const std::vector<std::string> log = world.log().takeNew();
    ASSERT_EQ(log.size(), 2u);
    // Log lines follow handler order. The first must name the button, since the handler's own
    // target no longer exists.
    EXPECT_NE(log[0].find("hit"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("saveName"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("noSuchOperation"), std::string::npos) << log[1];
}

// A template's button that targets a component inside the template must call the copy's.
TEST_F(ButtonClick, InstantiatedCopyCallsItsOwnComponents) {
    GameObject& tpl = world.createTemplate("project");
    tpl.addComponent<RectLayout>(glm::vec2(0), glm::vec2(0), glm::vec2(0), glm::vec2(540, 100),
                                 glm::vec2(0));
    tpl.addComponent<Image>();
    Recorder& inside = tpl.addComponent<Recorder>(&journal);
    GameObject& outsider = world.create("outsider");
    Button& b = tpl.addComponent<Button>();
    // This target lies inside the template, so each copy must call its own Recorder; the outsider
    // below is not copied and stays shared by both copies.
    b.addClickHandler(inside, "hit");
    b.addClickHandler(outsider.addComponent<Recorder>(&journal), "hit");

    GameObject& list = box(canvas, "projects", {0, 0}, {540, 960});
    GameObject& first = world.instantiate(tpl, &list);
    GameObject& second = world.instantiate(tpl, &list);
    // Moves the second copy to y 200 to 300 while the first stays at 0 to 100, so the tap at y 250
    // reaches only the second.
    second.getComponent<RectLayout>()->offset.y = 200;
    first.setName("a");
    second.setName("b");
    tap({270, 250});
    EXPECT_EQ(journal, (std::vector<std::string>{"b:hit", "outsider:hit"}));
}

TEST_F(TextField, CatchesPressesAndReportsChanges) {
    // The box gets no Image and its Text is disabled, so the TextInput itself has to catch the
    // press.
    GameObject& field = box(canvas, "inputField", {20, 400}, {500, 80});
    TextInput& in = field.addComponent<TextInput>();
    in.addChangeHandler(field.addComponent<Recorder>(&journal), "hit");
    field.addComponent<Text>("label under the field").setEnabled(false);

    tap({100, 440});
    EXPECT_EQ(selectedName(), "inputField");
    EXPECT_TRUE(journal.empty());  // a press is not a change

    in.setText("Chair");
    in.setText("Chair");  // unchanged: no second call
    in.append("é");
    EXPECT_EQ(in.text(), "Chairé");
    // Removes the whole é, which takes two bytes in UTF-8, and not just its last byte.
    in.backspace();
    EXPECT_EQ(in.text(), "Chair");
    in.setText("");
    in.backspace();
    // Four real changes: setting Chair, appending, the first backspace and clearing. Repeating the
    // same text and a backspace on empty text report nothing.
    EXPECT_EQ(journal.size(), 4u);

    const std::vector<DrawItem> items = ui.drawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].input, &in);
    EXPECT_EQ(items[0].text, nullptr);  // disabled components are not drawn
}

TEST_F(DrawList, ItemsCarryWhatTheRendererNeeds) {
    world.screen() = {1080, 1920};  // canvas scale 2
    GameObject& tool = button(canvas, "colorPickerSelection", {100, 100}, {100, 100});
    tool.transform().setLocalScale({0.8f, 0.8f, 0.8f});
    Outline& outline = tool.addComponent<Outline>();
    outline.setEnabled(false);
    GameObject& caption = world.create("caption", &tool);
    caption.addComponent<Text>("<size=13>Erase</size>").color = Color{1, 0, 0, 1};

    std::vector<DrawItem> items = ui.drawList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].object, &tool);
    EXPECT_EQ(items[0].outline, nullptr);
    // Canvas scale 2 times the local scale 0.8.
    EXPECT_FLOAT_EQ(items[0].scale, 1.6f);
    // A 200 px box at (200, 200) on screen, scaled 0.8 about its pivot, the bottom-left corner.
    EXPECT_EQ(items[0].rect, (Rect{{200, 200}, {360, 360}}));
    EXPECT_EQ(items[0].clip, (Rect{{0, 0}, {1080, 1920}}));
    // The run keeps its markup size of 13; the caption inherits the tool's scale through the item,
    // which gives 20.8 pixels.
    EXPECT_EQ(items[1].text->runs().front().size * items[1].scale, 13 * 1.6f);
    EXPECT_EQ(items[1].text->color, (Color{1, 0, 0, 1}));

    outline.setEnabled(true);
    // The list is a snapshot, so it has to be fetched again to see the enabled outline.
    items = ui.drawList();
    EXPECT_EQ(items[0].outline, &outline);
}
