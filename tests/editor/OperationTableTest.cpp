// The operation table against what uses it: every handler the scenes wire, every key binding
// and every tooltip resolves to a row, and the README's key table lists the table's keys.
#include <fstream>
#include <set>
#include <sstream>

#include "camera/CameraPan.h"
#include "editor/EditorKeys.h"
#include "editor/EditorOperations.h"
#include "platform/core/CompilerQuirks.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Tooltip.h"
#include "support/EditorFixture.h"

using namespace cw;
using engine::GameObject;

namespace {

// The row kind of a handler's target, none for a component outside the table (the home
// screen's, the share sheet's).
std::optional<OperationTarget> tableTarget(const engine::Component& c) {
    // The casts are tried in turn and the first match decides the row kind. A component of another
    // type yields nullopt, which the home test tolerates and the editor test treats as a failure.
    if (dynamic_cast<const VoxelManager*>(&c)) return OperationTarget::Editor;
    if (dynamic_cast<const EditorKeys*>(&c)) return OperationTarget::Keys;
    if (dynamic_cast<const CameraPan*>(&c)) return OperationTarget::Camera;
    return std::nullopt;
}

// Gathers from the whole tree under each root. One vector is passed to every call, so the result
// relies on each call appending to it.
template <class T>
std::vector<T*> everywhere(engine::World& w) {
    std::vector<T*> out;
    for (const auto& root : w.roots()) root->getComponentsInChildren(out, true);
    return out;
}

// Every handler of every button, text field and colour picker, templates included.
std::vector<const engine::HandlerList::Entry*> handlers(engine::World& w) {
    // The result points into the handler lists held by the components, so use it before anything
    // changes those lists or unloads the scene.
    std::vector<const engine::HandlerList::Entry*> out;
    auto add = [&out](const engine::HandlerList& list) {
        for (const auto& e : list.entries()) out.push_back(&e);
    };
    for (auto* b : everywhere<engine::Button>(w)) add(b->clickHandlers());
    for (auto* t : everywhere<engine::TextInput>(w)) add(t->changeHandlers());
    for (auto* p : everywhere<engine::ColorPicker>(w)) add(p->changeHandlers());
    return out;
}

class Operations : public EditorFixture {};

class HomeOperations : public EditorFixture {
protected:
    Options options() override {
        Options o;
        o.scene = "Home";
        return o;
    }
};

}  // namespace

// A handler whose target has no row kind only has to name a method its target has. One that does
// land on a table component must also have a row of that kind.
TEST_F(HomeOperations, EveryHandlerResolves) {
    const auto entries = handlers(world());
    ASSERT_FALSE(entries.empty());
    for (const auto* e : entries) {
        // Stops the test here, since the lines below dereference the target.
        ASSERT_TRUE(e->target) << e->name;
        EXPECT_TRUE(e->target->hasMethod(e->name)) << e->name;
        if (auto target = tableTarget(*e->target)) {
            EXPECT_TRUE(findOperation(e->name, *target)) << e->name;
        }
    }
}

// Works in both directions: handlers, bindings and tooltips are each looked up in the table, then
// the rows are checked against the tooltips found.
TEST_F(Operations, EveryHandlerKeyAndTooltipOfTheEditorIsARow) {
    std::set<std::string> handled;
    for (const auto* e : handlers(world())) {
        SCOPED_TRACE(e->name);
        ASSERT_TRUE(e->target);
        EXPECT_TRUE(e->target->hasMethod(e->name));
        const auto target = tableTarget(*e->target);
        ASSERT_TRUE(target);
        EXPECT_TRUE(findOperation(e->name, *target));
        // Kept so that the check after the loop fails if the walk missed these well-known
        // controls.
        handled.insert(e->name);
    }
    // The controls the table gives tooltips.
    EXPECT_TRUE(handled.count("undo") && handled.count("Reset") && handled.count("symmetry"));

    auto* keys = vm().gameObject().getComponent<EditorKeys>();
    ASSERT_TRUE(keys && keys->camera);
    ASSERT_FALSE(keys->bindings.empty());
    for (const EditorKeys::Binding& b : keys->bindings) {
        SCOPED_TRACE(b.key.text());
        const Operation* op = findOperation(b.operation, b.target);
        ASSERT_TRUE(op);
        // Maps the binding's row kind to the live component, with Keys as the remaining case. The
        // camera was asserted above, so its pointer is not null here.
        engine::Component* target = b.target == OperationTarget::Editor   ? &vm()
                                    : b.target == OperationTarget::Camera ? keys->camera.get()
                                                                          : keys;
        EXPECT_TRUE(target->hasMethod(op->name));
    }

    std::set<std::string> tipped;
    for (auto* tip : everywhere<engine::Tooltip>(world())) {
        const std::string& control = tip->gameObject().name();
        SCOPED_TRACE(control);
        const Operation* op = findOperation(control);
        ASSERT_TRUE(op);
        EXPECT_FALSE(op->tooltip.empty());
        // A tooltip with its own describe function is exempt from matching the row's plain text,
        // but its control still needs a row with a tooltip.
        if (!tip->describe) {
            EXPECT_EQ(tip->currentText(), tooltipText(*op));
        }
        tipped.insert(control);
    }
    // Each row's tooltip is on a control, and a key shown on a control is shown on one that is.
    for (const Operation& op : editorOperations()) {
        SCOPED_TRACE(std::string(op.name));
        if (!op.tooltip.empty()) {
            EXPECT_TRUE(tipped.count(std::string(op.name)));
        }
        // A row shown on another control must have a chord, or there would be no key to show
        // there.
        if (!op.shownOn.empty()) {
            EXPECT_TRUE(tipped.count(std::string(op.shownOn)));
            EXPECT_FALSE(op.chords.empty());
        }
    }
}

// Chords are compared by their text over the whole table, so a key repeated within one row fails
// just as one shared by two rows does.
TEST(OperationTable, NamesAndChordsAreEachUsedOnce) {
    std::set<std::string_view> names;
    std::set<std::string> chords;
    for (const Operation& op : editorOperations()) {
        EXPECT_TRUE(names.insert(op.name).second) << op.name;
        for (const engine::KeyChord& k : op.chords) EXPECT_TRUE(chords.insert(k.text()).second);
    }
    EXPECT_EQ(tooltipText(*findOperation("redo")), "Redo (Ctrl+Y)");
    EXPECT_EQ(tooltipText(*findOperation("gridVisibility")), "Grid on/off (G)");
    EXPECT_EQ(tooltipText(*findOperation("modeSelection"), "paint"), "Tool: paint (1, 2, 3)");
    EXPECT_EQ(tooltipText(*findOperation("symmetry")), "Mirror: off, X, Z, X and Z");
}

// The first column of the README's key table ("1 or D, 2 or E", "Ctrl+Z; Ctrl+Y or ...")
// names exactly the table's chords.
TEST(OperationTable, ReadmeKeyTableListsEveryKey) {
    std::ifstream readme(CW_README);
    ASSERT_TRUE(readme) << CW_README;
    std::set<std::string> listed;
    std::string line;
    bool inTable = false;
    while (std::getline(readme, line)) {
        if (line == "| key | what it does |") {
            inTable = true;
            continue;
        }
        // Skips everything before the header and the dashed line under it. The next line then ends
        // the table at the first line not starting with a bar.
        if (!inTable || line.rfind("|---", 0) == 0) continue;
        if (line.empty() || line[0] != '|') break;
        // Cuts out the first cell: for "| G | grid |" the closing " |" is found at 3, so one
        // character is taken from index 2, giving "G".
        std::string keys = line.substr(2, line.find(" |", 1) - 2);
        // Turns each separator into a newline, so "1 or D, 2 or E" becomes four lines, read one by
        // one below.
        for (const char* sep : {" or ", ", ", "; "})
            for (std::size_t at; (at = keys.find(sep)) != std::string::npos;)
                CW_GCC12_FALSE_STRING_WARNINGS_BEGIN
        keys.replace(at, std::string_view(sep).size(), "\n");
        CW_GCC12_FALSE_STRING_WARNINGS_END
        std::istringstream parts(keys);
        for (std::string part; std::getline(parts, part);) {
            auto chord = engine::KeyChord::parse(part);
            ASSERT_TRUE(chord) << part;
            // Stores the parsed chord's own text rather than the README's spelling, so both sets
            // hold the same form.
            listed.insert(chord->text());
        }
    }
    std::set<std::string> bound;
    for (const Operation& op : editorOperations())
        for (const engine::KeyChord& k : op.chords) bound.insert(k.text());
    // Set equality catches a key missing from the README as well as one listed there but not
    // bound.
    EXPECT_EQ(listed, bound);
}
