// The select tool's fixture: the real editor with a small scene of two colours to select from.
#pragma once

#include <array>
#include <map>
#include <string>

#include "app/EditorCommands.h"
#include "editor/tools/ShapePreview.h"
#include "editor/tools/ShapeTools.h"
#include "support/EditorFixture.h"
#include "support/ModelState.h"

namespace cw {

inline const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

class Select : public EditorFixture {
protected:
    ShapeTools& tools() { return *vm().gameObject().getComponent<ShapeTools>(); }
    const ShapePreview& preview() {
        return *world().find("shapePreview")->getComponent<ShapePreview>();
    }
    std::string record() {
        output();
        run("print record");
        return output();
    }
    int selected() { return state()["selection"].get<int>(); }
    int undoSteps() { return static_cast<int>(vm().history.undoCount()); }
    std::string alert() { return state()["alert"].get<std::string>(); }
    // The colour name of the block in `cell`, or "" for none.
    std::string blockAt(glm::vec3 cell) { return test::nameAt(vm(), cell); }
    // Every block's cell and colour name, whatever the order of the groups' children.
    std::map<std::array<float, 3>, std::string> cellColours() {
        std::map<std::array<float, 3>, std::string> out;
        for (const test::BlockRead& b : test::allBlocks(vm()))
            out[{b.pose.position.x, b.pose.position.y, b.pose.position.z}] = b.name;
        return out;
    }
    // A 3 x 2 floor (x 0.5..2.5, z 0.5..1.5), a red block on its corner, and a red one apart
    // at (-3.5, 0, -3.5).
    void buildScene() {
        run("tool box\ndrag-cell 0.5 0.5 2.5 1.5 12\nwait 0.3\ntool single");
        useColour(kRed);
        run("tap-cell -3.5 -3.5\nwait 0.3");
        runner().tap(faceCentreOnScreen(world(), {0.5f, 0.0f, 0.5f}, "up"));
        run("wait 0.3");
        ASSERT_EQ(blocks(), 8);
        run("tool select");
    }
    // A tap with the select tool on the top of the block in `cell`.
    void tapTop(glm::vec3 cell) {
        runner().tap(faceCentreOnScreen(world(), cell, "up"));
        run("frames 1");
    }
};

}  // namespace cw
