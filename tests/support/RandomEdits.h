// Seeded random user actions through the editor's real controls and taps, for tests that walk
// a long edit (undo and redo against saved models, a mirror of the model against a fresh
// build). Each test gives the actions it wants and how often: a deck of actions, one drawn
// at each step, so a kind listed twice comes twice as often.
#pragma once

#include <random>
#include <vector>

namespace cw {

class EditorHarness;

class RandomEdits {
public:
    enum class Action {
        TapGrid,        // a tap on a random cell of the grid (may lie beside the model)
        TapBlock,       // a tap on a face of a random block
        SwitchTool,     // the tool button: draw -> erase -> paint -> draw
        ChooseColour,   // a colour from the colouring panel (no step of the history by itself)
        PickColour,     // the pick tool on a block, then a new colour or another group's: a
                        // recolour or a merge of its group
        ChangeTexture,  // the block texture switch
        TurnView,       // Reset, or a drag about the up axis (the grid stays in view)
        Undo,
        Redo,
    };
    struct Options {
        std::vector<Action> deck;
        int gridReach = 4;               // grid taps land within this many cells of the middle
        bool tapGridWhenEmpty = true;    // a block tap with no block taps the grid instead
        bool seeThroughColours = false;  // picked colours may be half see-through
    };

    RandomEdits(EditorHarness& editor, unsigned seed, Options options);

    // One action drawn from the deck. A tap that cannot land (a face turned away) is let go.
    void step();

private:
    int pick(int n);
    bool tapGrid();
    bool tapBlock();
    void pickColour();
    std::string tenth();

    EditorHarness& h_;
    std::mt19937 rng_;
    Options options_;
};

}  // namespace cw
