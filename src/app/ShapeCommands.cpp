/*
 * Adds the script commands that pick a drawing tool or brush size and drag across the model. The
 * picking commands tap the chooser's own controls instead of setting the tool, so they fail where
 * a user could not reach the option. The drag commands turn cells or a block's face into screen
 * points under the current view and hand them to the runner's drag.
 */
#include "app/ShapeCommands.h"

#include <cmath>
#include <string>

#include "app/EditorCommands.h"
#include "app/ScriptRunner.h"
#include "editor/VoxelManager.h"
#include "editor/tools/ShapeTools.h"
#include "platform/core/World.h"
#include "platform/ui/UI.h"

namespace cw {

namespace {

// Goes from the scene's VoxelManager to the ShapeTools on the same object, and throws if either is
// absent.
ShapeTools& shapeTools(engine::World& world) {
    if (auto* vm = VoxelManager::in(world))
        if (auto* tools = vm->gameObject().getComponent<ShapeTools>()) return *tools;
    throw ScriptError("the editor scene with its shape tools is not loaded");
}

// Opens the chooser from its control (unless it is open) and taps the option.
void choose(ScriptRunner& runner, const std::string& option) {
    // Looked up even before the chooser is touched, so outside the editor the error names the
    // scene and not an unknown control.
    ShapeTools& tools = shapeTools(runner.world());
    auto& ui = runner.world().get<engine::UI>();
    if (!tools.chooser || !tools.chooser->activeInHierarchy())
        runner.tap(ui.screenRect(runner.control("openShapeChooser")).center());
    // The opening tap has run its frames by now, so control() checks the option as it shows in the
    // open chooser.
    runner.tap(ui.screenRect(runner.control(option)).center());
}

// Any position within a cell gives that cell's middle: 3.7 gives 3.5, and -0.2 gives -0.5 because
// floor() rounds downwards, not towards zero.
float cellCentre(const std::string& text) { return std::floor(ScriptRunner::number(text)) + 0.5f; }

}  // namespace

void addShapeCommands(ScriptRunner& runner) {
    engine::World& world = runner.world();
    runner.addCommand("tool", [&runner](const ScriptRunner::Line& l) {
        const auto shape = l.args.size() == 1 ? toolShapeNamed(l.args[0]) : std::nullopt;
        if (!shape) throw ScriptError("usage: tool single|box|line|fill|extrude");
        std::string name = toolShapeName(*shape);
        // Builds the control's name by raising the first letter, which must be a lower-case one:
        // "box" becomes "Box", and the control is "chooseBox".
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        choose(runner, "choose" + name);
    });
    runner.addCommand("brush", [&runner](const ScriptRunner::Line& l) {
        // A wrong number of arguments becomes 0, which the next test refuses with the usage text.
        const int n = l.args.size() == 1 ? ScriptRunner::integer(l.args[0]) : 0;
        if (n != 1 && n != 2 && n != 3 && n != 5) throw ScriptError("usage: brush 1|2|3|5");
        choose(runner, "brush" + std::to_string(n));
    });
    runner.addCommand("drag-cell", [&runner, &world](const ScriptRunner::Line& l) {
        // Both ends are projected before the finger goes down, so a view that changes during the
        // drag does not shift the target.
        if (l.args.size() != 5) throw ScriptError("usage: drag-cell X1 Z1 X2 Z2 FRAMES");
        const glm::vec2 from =
            gridPointOnScreen(world, cellCentre(l.args[0]), cellCentre(l.args[1]));
        const glm::vec2 to = gridPointOnScreen(world, cellCentre(l.args[2]), cellCentre(l.args[3]));
        runner.drag(from, to, ScriptRunner::integer(l.args[4]));
    });
    runner.addCommand("drag-block", [&runner, &world](const ScriptRunner::Line& l) {
        if (l.args.size() != 7) throw ScriptError("usage: drag-block X Y Z FACE X2 Y2 FRAMES");
        const glm::vec3 block(ScriptRunner::number(l.args[0]), ScriptRunner::number(l.args[1]),
                              ScriptRunner::number(l.args[2]));
        const glm::vec2 from = faceCentreOnScreen(world, block, l.args[3]);
        const glm::vec2 to(ScriptRunner::number(l.args[4]), ScriptRunner::number(l.args[5]));
        runner.drag(from, to, ScriptRunner::integer(l.args[6]));
    });
}

}  // namespace cw
