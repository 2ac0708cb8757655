// Session-script commands that know the editor: tap-cell, tap-grid, tap-block, pick,
// print record, print project and print state.
#pragma once

namespace cw {

class ScriptRunner;

void addEditorCommands(ScriptRunner& runner);

}  // namespace cw
