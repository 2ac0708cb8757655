/*
 * Turns random draws into lines of the editor's script and runs them through the harness. Each
 * step draws an action from the deck, and the action draws its own details from the same
 * generator, so an added or dropped draw shifts everything that follows for a seed. Taps go
 * through tryRun and may miss, while button clicks and colour picks go through run, where a
 * failing line throws.
 */
#include "support/RandomEdits.h"

#include <string>

#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "support/EditorHarness.h"
#include "support/ModelRead.h"

namespace cw {

RandomEdits::RandomEdits(EditorHarness& editor, unsigned seed, Options options)
    : h_(editor), rng_(seed), options_(std::move(options)) {}

// Gives 0 to n - 1, so n must be above zero: the remainder by zero is undefined.
int RandomEdits::pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

std::string RandomEdits::tenth() { return std::to_string(pick(11) / 10.0); }

bool RandomEdits::tapGrid() {
    // With a reach of 4, pick(9) gives 0 to 8, shifted to -4 to 4. The fraction is joined on as
    // text, so -4 becomes -4.3, not -3.7.
    const int r = options_.gridReach;
    return h_.tryRun("tap-grid " + std::to_string(pick(2 * r + 1) - r) + ".3 " +
                     std::to_string(pick(2 * r + 1) - r) + ".6");
}

bool RandomEdits::tapBlock() {
    const std::vector<test::BlockRead> blocks = test::allBlocks(h_.vm());
    if (blocks.empty()) return options_.tapGridWhenEmpty && tapGrid();
    const glm::vec3 p =
        blocks[static_cast<std::size_t>(pick(static_cast<int>(blocks.size())))].pose.position;
    static const char* const faces[] = {"up", "back", "left", "right"};
    return h_.tryRun("tap-block " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                     std::to_string(p.z) + " " + faces[pick(4)]);
}

void RandomEdits::pickColour() {
    if (h_.blocks() == 0) return;
    h_.run("click colorPickerSelection");
    // A tap that missed or opened no panel can leave the pick tool selected; the second click puts
    // it back, so that later taps edit again.
    if (!tapBlock() || !GlobalValues::isPanelOpen) {
        if (h_.vm().colorPickerObject->tag() == "Selected") h_.run("click colorPickerSelection");
        return;
    }
    const std::size_t groups = h_.root().childCount();
    if (pick(2) && groups > 1) {
        // Merge: the colour of another group.
        const engine::Color c =
            h_.vm().colorList[static_cast<std::size_t>(pick(static_cast<int>(groups)))];
        h_.run("pick " + std::to_string(c.r) + " " + std::to_string(c.g) + " " +
               std::to_string(c.b));
    } else if (options_.seeThroughColours) {
        h_.run("pick " + tenth() + " " + tenth() + " " + tenth() + " " + (pick(3) ? "1" : "0.5"));
    } else {
        h_.run("pick " + tenth() + " " + tenth() + " " + tenth());
    }
    h_.run("click ok");
}

void RandomEdits::step() {
    // The deck must hold at least one action, since pick cannot take zero.
    const auto& deck = options_.deck;
    switch (deck[static_cast<std::size_t>(pick(static_cast<int>(deck.size())))]) {
        case Action::TapGrid:
            tapGrid();
            break;
        case Action::TapBlock:
            tapBlock();
            break;
        case Action::SwitchTool:
            h_.run("click modeSelection");
            break;
        case Action::ChooseColour:
            h_.run("click openColoringPanel\npick " + tenth() + " " + tenth() + " " + tenth() +
                   "\nclick ok");
            break;
        case Action::PickColour:
            pickColour();
            break;
        case Action::ChangeTexture:
            h_.run("click changeTexture");
            break;
        case Action::TurnView:
            // Centres stay stale world positions until the next edit.
            if (pick(3) == 0)
                h_.run("click Reset\nwait 0.7");
            else
                h_.run("drag 200 300 " + std::to_string(100 + pick(200)) + " 300 8");
            break;
        case Action::Undo:
            h_.run("click undo");
            break;
        case Action::Redo:
            h_.run("click redo");
            break;
    }
}

}  // namespace cw
