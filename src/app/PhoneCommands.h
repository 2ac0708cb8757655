// Session-script commands for what a phone's system does to the app: `back` presses the
// system's Back key (the topmost panel closes, else the screen's back control, and on the
// first screen the app leaves; the runner then goes on, and `print quit` says so).
#pragma once

namespace cw {

class ScriptRunner;

void addPhoneCommands(ScriptRunner& runner);

}  // namespace cw
