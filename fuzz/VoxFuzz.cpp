// libFuzzer target of the .vox reader. Whatever the bytes, the reader either refuses them with
// a reason and no model, or gives a model that keeps the editor's rules (no empty group, no two
// groups of one colour, colours on tenths, cells inside the scene's box, no cell twice) and that the
// writer turns back into a file reading as the same voxels. Anything else aborts.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <set>
#include <tuple>

#include "common/ColorNames.h"
#include "formats/VoxFile.h"

namespace {

void fail(const char* why) {
    std::fprintf(stderr, "vox fuzz: %s\n", why);
    std::abort();
}

glm::ivec3 lowest(const cw::VoxelModel& m) {
    glm::ivec3 lo(1 << 30);
    for (const auto& g : m.groups)
        for (const auto& c : g.cells) lo = glm::min(lo, c);
    return lo;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const cw::VoxReadResult r = cw::readVox({data, size});
    if (!r.ok()) {
        if (r.model.blockCount() != 0) fail("a refused file gave blocks");
        return 0;
    }
    if (r.model.groups.empty()) fail("an accepted file with no voxels");
    const glm::ivec3 lo = lowest(r.model);
    std::set<std::tuple<int, int, int>> cells;
    for (std::size_t i = 0; i < r.model.groups.size(); ++i) {
        const cw::VoxelGroup& g = r.model.groups[i];
        if (g.cells.empty()) fail("an empty group");
        if (!(cw::round1(g.colour) == g.colour) || g.colour.a != 1.0f) fail("colour off tenths");
        for (std::size_t j = 0; j < i; ++j)
            if (r.model.groups[j].colour == g.colour) fail("two groups of one colour");
        for (const auto& c : g.cells) {
            if (glm::any(glm::greaterThanEqual(c - lo, glm::ivec3(cw::kVoxMaxSceneSide))))
                fail("a cell outside the scene's box");
            if (!cells.emplace(c.x, c.y, c.z).second) fail("a cell twice");
        }
    }
    const cw::VoxWriteResult w = cw::writeVox(r.model);
    // A scene of several models may be wider than one model can be.
    if (!w.ok() && w.error.find("256 cells") != std::string::npos) return 0;
    if (!w.ok()) fail("a read model cannot be written");
    const cw::VoxReadResult again =
        cw::readVox({reinterpret_cast<const std::uint8_t*>(w.bytes.data()), w.bytes.size()});
    if (!again.ok() || again.model.groups.size() != r.model.groups.size())
        fail("the written file does not read back");
    const glm::ivec3 shift = lowest(r.model) - lowest(again.model);
    for (std::size_t i = 0; i < r.model.groups.size(); ++i) {
        const auto& a = r.model.groups[i];
        const auto& b = again.model.groups[i];
        if (!(a.colour == b.colour) || a.cells.size() != b.cells.size()) fail("groups differ");
        for (std::size_t k = 0; k < a.cells.size(); ++k)
            if (a.cells[k] != b.cells[k] + shift) fail("voxels differ");
    }
    return 0;
}
