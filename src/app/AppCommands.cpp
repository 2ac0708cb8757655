/*
 * Passes one ScriptRunner through the registration function of each command group and keeps no
 * state, so every new runner needs this call before it runs a script.
 */
#include "app/AppCommands.h"

#include "app/AdCommands.h"
#include "app/CaptureCommands.h"
#include "app/DeskCommands.h"
#include "app/EditorCommands.h"
#include "app/FormatCommands.h"
#include "app/HistoryCommands.h"
#include "app/HomeCommands.h"
#include "app/PhoneCommands.h"
#include "app/RenderCommands.h"
#include "app/ShapeCommands.h"

namespace cw {

// Registration must be complete on return: the script fuzzer adds its bounded wait, frames and
// gesture commands to the same runner straight afterwards.
void addAppCommands(ScriptRunner& runner) {
    addEditorCommands(runner);
    addHomeCommands(runner);
    addPhoneCommands(runner);
    addFormatCommands(runner);
    addAdCommands(runner);
    addDeskCommands(runner);
    addCaptureCommands(runner);
    addHistoryCommands(runner);
    addRenderCommands(runner);
    addShapeCommands(runner);
}

}  // namespace cw
