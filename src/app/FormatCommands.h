// Session-script commands of the model formats: import FILE.
#pragma once

namespace cw {

class ScriptRunner;

void addFormatCommands(ScriptRunner& runner);

}  // namespace cw
