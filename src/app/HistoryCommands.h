// Session-script commands of the edit history and the recovery offer:
//   answer-recovery CONTROL   while the recovery panel is shown, press CONTROL (restoreWork or
//                             discardWork) through the real input path; otherwise nothing.
#pragma once

namespace cw {

class ScriptRunner;

void addHistoryCommands(ScriptRunner& runner);

}  // namespace cw
