// Session-script commands of the shape tools: `tool single|box|line|fill|extrude` and
// `brush N` (through the chooser's controls, as a user taps them), `drag-cell X1 Z1 X2 Z2
// FRAMES` (one finger between the grid's surface under two cells) and `drag-block X Y Z FACE
// X2 Y2 FRAMES` (from the centre of a block's face to a screen point).
#pragma once

namespace cw {

class ScriptRunner;

void addShapeCommands(ScriptRunner& runner);

}  // namespace cw
