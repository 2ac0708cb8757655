// Every session-script command of the app beyond the driver's own, in one call: what main()
// registers for a script run and what the test harness registers, so both speak one language.
// A subsystem with commands of its own adds its add...Commands call in AppCommands.cpp.
#pragma once

namespace cw {

class ScriptRunner;

void addAppCommands(ScriptRunner& runner);

}  // namespace cw
