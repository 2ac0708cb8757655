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
    std::shared_ptr<engine::Material> materialOf(const engine::GameObject& block) {
        return GroupMaterial::of(*block.parent());
    }
    // Group by group: "counter:blockname,blockname,..."
    std::vector<std::string> groups() {
        std::vector<std::string> out;
        for (const auto& g : root().children()) {
            std::string s = g->name() + ":";
            for (const auto& b : g->children()) s += b->name() + ",";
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
