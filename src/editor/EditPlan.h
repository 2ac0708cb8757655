// An edit of the voxel model as a tool asks for it, and as it would run.
//
// A tool (a tap, a shape, a selection) says what it wants as an EditRequest: one kind of step
// and its target cells. VoxelManager::planEdit expands each target through the mirror and
// decides, without changing anything, which cells the steps would act on: the EditPlan, which
// the tool's preview shows. VoxelManager::applyEdit runs a plan as one change: one undo step,
// one journal entry, one notice. Colour groups, counters and centres end as if the targets had
// been tapped one by one, in the plan's order.
//
// Cells are block positions in the model root's frame: x and z on k + 0.5, y whole.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "editor/BlockId.h"
#include "platform/render/Color.h"

namespace cw {

enum class EditKind {
    Add,    // a block of the current colour into each free cell
    Erase,  // the block in each cell
    Paint,  // the block in each cell takes the current colour
};

// The grow-in times of new blocks: against a face, and on the grid (and for tools).
inline constexpr float kFaceGrowSeconds = 0.15f;
inline constexpr float kGridGrowSeconds = 0.12f;

struct EditRequest {
    EditRequest() = default;
    EditRequest(EditKind k, std::vector<glm::vec3> targets) : kind(k), cells(std::move(targets)) {}

    EditKind kind = EditKind::Add;
    // In the order the steps are to run. A target acts as a tap there would: an add into a
    // taken cell, or an erase or paint where no block is, does nothing, and neither do that
    // target's mirror images; a cell named twice is acted on once.
    std::vector<glm::vec3> cells;
    // Erase and paint: the block of cells[0] when the tool knows it (a tap knows the block its
    // ray hit, which settles a cell that an old record fills twice). Others are looked up.
    BlockId firstBlock;
    float growSeconds = kGridGrowSeconds;
    // Each target's mirror images join it (the setting of VoxelManager::mirror); an image off
    // the grid gets no block, as a tap there would not.
    bool mirrored = true;
    // Add: the colour of each target's block (its images take it too); empty for the current
    // colour.
    std::vector<engine::Color> colours;
};

struct EditPlan {
    EditKind kind = EditKind::Add;
    // The cells the steps act on, mirror images included, each once, in the order they run:
    // for Add the cells that get a block, for Erase and Paint the cells of `blocks`.
    std::vector<glm::vec3> cells;
    std::vector<BlockId> blocks;  // Erase, Paint: the block in each cell
    float growSeconds = kGridGrowSeconds;
    std::vector<engine::Color> colours;  // Add: one a cell, or empty for the current colour

    bool empty() const { return cells.empty(); }
    std::size_t size() const { return cells.size(); }
};

}  // namespace cw
