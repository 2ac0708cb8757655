// Session-script commands that know the editor: tap-cell, tap-grid, tap-block,
// print record and print state.
#pragma once

class ScriptRunner;

void addEditorCommands(ScriptRunner& runner);
