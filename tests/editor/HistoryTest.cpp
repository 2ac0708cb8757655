// Undo and redo through the real controls: seeded random edits (taps in every tool, palette
// choices, recolours and merges through the pick tool, texture changes, turns of the view),
// then undo all the way back and redo all the way forward, comparing the whole model with
// what it was at every step.
#include <set>

#include <nlohmann/json.hpp>

#include "common/GroupMaterial.h"
#include "support/EditorFixture.h"
#include "support/RandomEdits.h"
#include "editor/EditHistory.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

using namespace cw;

using engine::GameObject;
using Json = nlohmann::ordered_json;

namespace {

class History : public EditorFixture {
protected:
    // Everything undo must bring back, from the scene itself: the state keys of the model,
    // each block's exact local pose and name, each group's material colour and texture.
    Json model() {
        Json m = modelState();
        Json groups = Json::array();
        for (std::size_t g = 0; g < root().childCount(); ++g) {
            Json blocks = Json::array();
            const std::shared_ptr<engine::Material> shared = GroupMaterial::of(root().child(g));
            for (const test::BlockRead& b : test::groupBlocks(vm(), g)) {
                const glm::vec3 p = b.pose.position;
                const glm::quat q = b.pose.rotation;
                const glm::vec3 sc = b.pose.scale;
                blocks.push_back({b.name, p.x, p.y, p.z, q.w, q.x, q.y, q.z, sc.x, sc.y, sc.z});
            }
            const auto& tex = shared->mainTexture();
            groups.push_back(
                {{"blocks", blocks},
                 {"material",
                  {shared->color().r, shared->color().g, shared->color().b, shared->color().a}},
                 {"texture", tex ? tex->name() : std::string()}});
        }
        m["scene"] = groups;
        run("print record");
        m["record"] = output();
        return m;
    }
    // The current group always follows the current colour.
    void expectSelectionConsistent() {
        VoxelManager& v = vm();
        const int i = indexOfColor(v.colorList, v.currentColour());
        EXPECT_EQ(v.isColorFirstTime, i < 0);
        if (i >= 0) {
            EXPECT_EQ(v.currentParent.get(), &root().child(static_cast<std::size_t>(i)));
            EXPECT_EQ(v.currentMaterial,
                      GroupMaterial::of(root().child(static_cast<std::size_t>(i))));
        }
    }
};

}  // namespace

TEST_F(History, RandomEditsUndoAllTheWayAndRedoBack) {
    // Every kind of notice a mirror of the model gets must have come up on the way.
    std::set<cw::BlockNotice::Kind> seen;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        wipe();
        vm().modelChanges.subscribe([&](const cw::ModelChange& c, cw::Direction d, bool) {
            cw::forEachNotice(c, d, [&](const cw::BlockNotice& n) { seen.insert(n.kind); });
        });
        using A = RandomEdits::Action;
        RandomEdits edits(*this, seed,
                          {{A::TapGrid, A::TapGrid, A::TapBlock, A::TapBlock, A::TapBlock,
                            A::SwitchTool, A::ChooseColour, A::ChooseColour, A::PickColour,
                            A::ChangeTexture, A::TurnView, A::Undo}});
        // models[k] is the model after k steps of the history.
        std::vector<Json> models{model()};
        for (int i = 0; i < 70; ++i) {
            edits.step();
            if (::testing::Test::HasFatalFailure()) return;
            run("wait 0.3");  // blocks grown in, alerts and captions gone
            const std::size_t steps = vm().history.undoCount();
            ASSERT_LE(steps, models.size());
            if (steps == models.size()) {
                models.push_back(model());  // a new step
            } else {
                // No step, or an undo: the model is what it was after that many steps; nothing
                // outside the history changed it.
                ASSERT_EQ(model(), models[steps]) << "action " << i;
                models.resize(steps + 1);
            }
        }
        // Redo steps left by a final undo are dropped from the walk back.
        const std::size_t end = vm().history.undoCount();
        ASSERT_GT(end, 10u) << "too few edits to mean anything";
        models.resize(end + 1);
        while (vm().history.redoCount()) {
            run("click redo");
            models.push_back(model());
        }
        const std::size_t last = models.size() - 1;
        for (std::size_t k = last; k-- > 0;) {
            run("click undo");
            ASSERT_EQ(model(), models[k]) << "after undoing to step " << k;
            expectSelectionConsistent();
        }
        run("click undo");  // nothing left: no change
        ASSERT_EQ(model(), models[0]);
        for (std::size_t k = 1; k <= last; ++k) {
            run("click redo");
            ASSERT_EQ(model(), models[k]) << "after redoing to step " << k;
            expectSelectionConsistent();
        }
        EXPECT_EQ(vm().history.redoCount(), 0u);
    }
    EXPECT_EQ(seen.size(), 7u) << "not every kind of change was tried";
}

TEST_F(History, ANewChangeClearsRedoAndChoosingAColourIsNoStep) {
    run("tap-grid 0.5 0.5\ntap-grid 1.5 0.5\nclick undo");
    EXPECT_EQ(vm().history.undoCount(), 1u);
    EXPECT_EQ(vm().history.redoCount(), 1u);
    run("click openColoringPanel\npick 1 0 0\nclick ok");
    EXPECT_EQ(vm().history.undoCount(), 1u);
    EXPECT_EQ(vm().history.redoCount(), 1u);
    run("tap-grid 2.5 0.5");
    EXPECT_EQ(vm().history.undoCount(), 2u);
    EXPECT_EQ(vm().history.redoCount(), 0u);
    // A tap that changes nothing (beside the grid, or paint with the block's own colour) is no step.
    run("click modeSelection\nclick modeSelection\ntap-block 2.5 0 0.5 up");
    EXPECT_EQ(vm().history.undoCount(), 2u);
}

TEST_F(History, NothingHappensWhilePanelOpenOrGestureRuns) {
    run("tap-grid 0.5 0.5");
    run("click openColoringPanel");
    vm().undo();  // the control is covered by the panel; the operation itself refuses too
    EXPECT_EQ(root().name(), "1");
    run("click cancel");
    GlobalValues::isUserUsingGesture = true;
    vm().undo();
    EXPECT_EQ(root().name(), "1");
    GlobalValues::isUserUsingGesture = false;
    run("click undo");
    EXPECT_EQ(root().name(), "0");
}

TEST_F(History, UndoOfAnEraseOrMergePutsGroupsBackInPlace) {
    // Three groups: red, green (two blocks), blue.
    run("click openColoringPanel\npick 1 0 0\nclick ok\ntap-grid 0.5 0.5");
    run("click openColoringPanel\npick 0 1 0\nclick ok\ntap-grid 1.5 0.5\ntap-grid 2.5 0.5");
    run("click openColoringPanel\npick 0 0 1\nclick ok\ntap-grid 3.5 0.5\nwait 0.3");
    const Json before = model();
    // Erase red: the first group goes, the others move down.
    run("click modeSelection\ntap-block 0.5 0 0.5 up");
    ASSERT_EQ(root().childCount(), 2u);
    run("click undo");
    EXPECT_EQ(model(), before);
    // Merge green into blue through the pick tool.
    run("click colorPickerSelection\ntap-block 1.5 0 0.5 up\npick 0 0 1\nclick ok");
    ASSERT_EQ(root().childCount(), 2u);
    EXPECT_EQ(root().child(1).name(), "3");
    run("click undo");
    EXPECT_EQ(model(), before);
    run("click redo");
    EXPECT_EQ(root().child(1).name(), "3");
}

TEST(EditHistoryBudget, OldestStepsGoBeyondTheBudget) {
    auto change = [](int n) {
        cw::ModelChange c;
        c.steps.resize(static_cast<std::size_t>(n), cw::ModelStep{cw::ModelStep::Kind::CounterSet});
        return c;
    };
    const std::size_t one = change(10).bytes();
    cw::EditHistory h(one * 3);
    for (int i = 0; i < 5; ++i) h.push(change(10));
    EXPECT_EQ(h.undoCount(), 3u);
    EXPECT_LE(h.bytes(), h.budget());
    // One change larger than the whole budget still stays undoable.
    h.push(change(100));
    EXPECT_EQ(h.undoCount(), 1u);
    ASSERT_TRUE(h.undo());
    EXPECT_FALSE(h.undo());
    EXPECT_EQ(h.redoCount(), 1u);
}

TEST_F(History, TheEditorKeepsSixtyFourMegabytesOfSteps) {
    // The budget the README promises, held by the editor's own history, not only the default.
    EXPECT_EQ(cw::EditHistory::defaultBudgetBytes, std::size_t{64} * 1024 * 1024);
    EXPECT_EQ(vm().history.budget(), std::size_t{64} * 1024 * 1024);
}
