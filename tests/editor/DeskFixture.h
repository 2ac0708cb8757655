// The editor at a desk, the fixture of its tests: the model's blocks (with the counters
// checked on the way), the mirror setting through its controls, `print state` and
// `print record`.
#pragma once

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EditorFixture.h"

namespace cw {

using Cells = std::vector<std::tuple<float, float, float>>;

class Desk : public EditorFixture {
protected:
    // Every block's position, sorted, with the root's and groups' counters checked on the way.
    Cells blocks() {
        Cells out;
        int total = 0;
        for (std::size_t g = 0; g < root().childCount(); ++g) {
            const int count = static_cast<int>(test::blockCount(vm(), g));
            EXPECT_EQ(VoxelManager::readCounter(root().child(g)), count);
            total += count;
        }
        EXPECT_EQ(root().childCount(), test::groupCount(vm()));
        for (const test::BlockRead& b : test::allBlocks(vm()))
            out.emplace_back(b.pose.position.x, b.pose.position.y, b.pose.position.z);
        EXPECT_EQ(VoxelManager::readCounter(root()), total);
        std::sort(out.begin(), out.end());
        return out;
    }
    static Cells sorted(Cells c) {
        std::sort(c.begin(), c.end());
        return c;
    }
    void setMirror(cw::Symmetry s, bool centred) {
        while (vm().mirror != s) run("click symmetry");
        if (vm().mirrorCentred != centred) run("click symmetryCentre");
    }
    nlohmann::json state() {
        run("print state");
        return nlohmann::json::parse(output());
    }
    std::string record() {
        run("print record");
        return output();
    }
};

}  // namespace cw
