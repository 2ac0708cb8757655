// What an import changes: the model before it, exactly, and the model it put in place, as
// plain cells (a million blocks cost 12 MB here, a snapshot of them six times that), so that
// one undo step brings the old model back and a redo builds the imported one again.
#pragma once

#include <cstddef>

#include "editor/EditJournal.h"
#include "editor/ModelChange.h"
#include "formats/VoxelModel.h"

namespace cw {

struct ModelReplacement {
    ModelSnapshot before;
    VoxelModel after;  // cells in the model root's frame, colours on tenths
    int afterTexture = 0;

    std::size_t bytes() const {
        std::size_t n = sizeof(*this);
        for (const auto& g : before.groups)
            n += sizeof(g) + g.blocks.size() * (sizeof(SnapshotBlock) + 8);
        for (const auto& g : after.groups) n += sizeof(g) + g.cells.size() * sizeof(g.cells[0]);
        return n;
    }
};

}  // namespace cw
