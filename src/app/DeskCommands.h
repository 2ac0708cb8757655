// Session-script commands for a mouse and keyboard: hover X Y (the pointer moves there with
// no button down, one frame) and key NAME (a key press and release, SDL key names with
// Ctrl+, Shift+, Alt+ in front: "key Escape", "key Ctrl+S").
#pragma once

namespace cw {

class ScriptRunner;

void addDeskCommands(ScriptRunner& runner);

}  // namespace cw
