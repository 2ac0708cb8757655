// The editor scene with helpers for building coloured groups the way a user does: open the
// colouring panel, let the picker report a colour, confirm, tap a cell.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EditorFixture.h"
#include "common/ColorNames.h"
#include "common/GroupMaterial.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"

namespace cw {

class PaletteFixture : public EditorFixture {
protected:
    // "R G B" confirmed in the panel, then a block in the cell (x, z).
    void drawIn(const std::string& rgb, int x, int z) {
        run("click openColoringPanel\npick " + rgb + "\nclick ok");
        run("tap-cell " + std::to_string(x) + ".5 " + std::to_string(z) + ".5\nwait 0.2");
    }
    // Block `index` of group `group`'s material: its group's, which the group's blocks share
    // (null, with a failure, when there is no such block).
    std::shared_ptr<engine::Material> materialOf(std::size_t group, std::size_t index) {
        if (group >= root().childCount() || index >= test::blockCount(vm(), group)) {
            ADD_FAILURE() << "no block " << index << " in group " << group;
            return nullptr;
        }
        auto m = GroupMaterial::of(root().child(group));
        EXPECT_EQ(m.get(), test::blockMaterial(vm(), group, index));
        return m;
    }
    // Group by group: "counter:blockname,blockname,..."
    std::vector<std::string> groups() {
        std::vector<std::string> out;
        for (std::size_t g = 0; g < root().childCount(); ++g) {
            std::string s = root().child(g).name() + ":";
            for (const test::BlockRead& b : test::groupBlocks(vm(), g)) s += b.name + ",";
            out.push_back(s);
        }
        return out;
    }
    std::vector<std::string> swatches() {
        std::vector<std::string> out;
        for (const auto& s : vm().gridLayoutParent->children())
            out.push_back(colorName(s->getComponent<engine::Image>()->color));
        return out;
    }
    std::vector<std::string> listNames() {
        std::vector<std::string> out;
        for (const auto& c : vm().colorList) out.push_back(colorName(c));
        return out;
    }
    const engine::Color& paletteColour() { return vm().colorPalleteColor->color; }
};

}  // namespace cw
