/*
 * Parses a .vox file into colour groups in three stages. chunksIn() splits the top level and then
 * MAIN's children into spans over the input, with no copying of their contents. readVox() picks
 * the chunks it needs and checks their sizes before reading numbers from them. One pass over the
 * voxels then builds the groups and marks overwritten entries, and a last pass drops those. Every
 * refusal returns a fresh result, so a half-built model does not get out.
 */
#include <optional>
#include <unordered_map>

#include "common/ColorNames.h"
#include "formats/VoxFile.h"
#include "platform/render/LatticeFaces.h"

namespace cw {

namespace {

// The caller makes sure that four bytes exist at `at`. Each byte is widened before its shift,
// since shifting a promoted int by 24 could reach the sign bit.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The spans point into the caller's bytes, so a Chunk must not outlive them.
struct Chunk {
    std::string id;
    std::span<const std::uint8_t> content;
    std::span<const std::uint8_t> children;
};

// The chunks laid end to end in `area`; nullopt with *error when one runs past it.
std::optional<std::vector<Chunk>> chunksIn(std::span<const std::uint8_t> area, std::string* error) {
    std::vector<Chunk> chunks;
    std::size_t at = 0;
    while (at < area.size()) {
        // `at` never passes area.size(), so the subtraction cannot wrap.
        if (area.size() - at < 12) {
            *error = "a chunk header is cut short";
            return std::nullopt;
        }
        Chunk c;
        c.id.assign(reinterpret_cast<const char*>(area.data() + at), 4);
        // Held in 64 bits because the sum of two 32-bit lengths can wrap: 0xFFFFFFFF + 1 would
        // look like 0 and pass the check below.
        const std::uint64_t content = u32(area, at + 4), children = u32(area, at + 8);
        at += 12;
        if (content + children > area.size() - at) {
            *error = "the chunk " + c.id + " runs past the end of the file";
            return std::nullopt;
        }
        c.content = area.subspan(at, content);
        c.children = area.subspan(at + content, children);
        at += content + children;
        chunks.push_back(std::move(c));
    }
    return chunks;
}

VoxReadResult refuse(std::string reason) {
    VoxReadResult r;
    r.error = std::move(reason);
    return r;
}

}  // namespace

VoxReadResult readVox(std::span<const std::uint8_t> bytes) {
    // The length comes first, so that neither the magic nor subspan(8) reaches past the end. The
    // version bytes are skipped unread.
    if (bytes.size() < 8 || std::string(reinterpret_cast<const char*>(bytes.data()), 4) != "VOX ")
        return refuse("it is not a MagicaVoxel file");
    std::string error;
    auto top = chunksIn(bytes.subspan(8), &error);
    if (!top) return refuse(error);
    if (top->empty() || (*top)[0].id != "MAIN") return refuse("the file has no MAIN chunk");
    auto inner = chunksIn((*top)[0].children, &error);
    if (!inner) return refuse(error);

    // These point into *inner, which is not changed after this.
    const Chunk* size = nullptr;
    const Chunk* xyzi = nullptr;
    const Chunk* rgba = nullptr;
    for (const Chunk& c : *inner) {
        if (c.id == "SIZE" || c.id == "XYZI") {
            // A reference to the pointer itself, so one test catches a second SIZE as well as a
            // second XYZI.
            const Chunk*& slot = c.id == "SIZE" ? size : xyzi;
            if (slot) return refuse("the file holds more than one model");
            slot = &c;
        } else if (c.id == "RGBA") {
            // A later palette replaces an earlier one.
            rgba = &c;
        } else if (c.id == "PACK") {
            if (c.content.size() >= 4 && u32(c.content, 0) > 1)
                return refuse("the file holds more than one model");
        }  // other chunks (materials, scene graph, layers) carry nothing we use
    }
    if (!size || size->content.size() < 12) return refuse("the file has no SIZE chunk");
    if (!xyzi || xyzi->content.size() < 4) return refuse("the file has no XYZI chunk");
    // Without its own palette a file means the format's default one, which we do not ship;
    // better refuse than guess colours.
    if (!rgba || rgba->content.size() < 256 * 4) return refuse("the file has no colour palette");

    // Each side is limited to 256 before the sides are multiplied, so the product is at most
    // 16,777,216.
    const std::uint32_t sx = u32(size->content, 0), sy = u32(size->content, 4),
                        sz = u32(size->content, 8);
    for (std::uint32_t s : {sx, sy, sz})
        if (s == 0 || s > kVoxMaxSide) return refuse("a side of the model is not 1 to 256 cells");
    const std::uint64_t count = u32(xyzi->content, 0);
    if (count > static_cast<std::uint64_t>(sx) * sy * sz)
        return refuse("the file holds more voxels than its size allows");
    if (count > kVoxMaxVoxels) return refuse("the model has more than 1,000,000 voxels");
    // The subtraction cannot wrap, as at least 4 bytes were required above. After this check the
    // loop can read 4 bytes per voxel freely.
    if (xyzi->content.size() - 4 < count * 4) return refuse("the voxel list is cut short");

    // Colours that round alike share a group; groups in the order their colours first appear.
    VoxReadResult result;
    // From palette index to group, so a colour is rounded and searched for only once per index.
    // Several indices may lead to one group.
    std::unordered_map<std::uint8_t, std::size_t> groupOfIndex;
    // For each cell, the group and the position in its list of the voxel that currently wins.
    std::unordered_map<glm::ivec3, std::pair<std::size_t, std::size_t>, engine::CellHash> cellAt;
    std::vector<std::vector<bool>> live;  // per group, per cell: not overwritten later
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* v = xyzi->content.data() + 4 + 4 * i;
        if (v[0] >= sx || v[1] >= sy || v[2] >= sz)
            return refuse("a voxel lies outside the model's size");
        if (v[3] == 0) return refuse("a voxel has colour index 0");
        auto g = groupOfIndex.find(v[3]);
        if (g == groupOfIndex.end()) {
            // Index 1 reads the first four palette bytes, index 255 those from 1016. The stored
            // alpha is ignored.
            const std::uint8_t* p = rgba->content.data() + 4 * (v[3] - 1);
            const engine::Color c =
                round1(engine::Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f});
            std::size_t index = result.model.groups.size();
            for (std::size_t k = 0; k < result.model.groups.size(); ++k)
                if (result.model.groups[k].colour == c) {
                    index = k;
                    break;
                }
            if (index == result.model.groups.size()) {
                result.model.groups.push_back({"", c, {}});
                live.emplace_back();
            }
            g = groupOfIndex.emplace(v[3], index).first;
        }
        // The file's z is up, ours is y: voxel (1, 2, 3) becomes cell (1, 3, 2).
        const glm::ivec3 cell{v[0], v[2], v[1]};
        // Taken only after a new group may have been added, since that push_back can move the
        // groups.
        VoxelGroup& group = result.model.groups[g->second];
        auto [at, fresh] = cellAt.try_emplace(cell, g->second, group.cells.size());
        // The older entry is only marked, because erasing it would shift the positions held in
        // cellAt. If the cell was entry 3 of group 0 and now comes in group 1, live[0][3] turns
        // false and the new entry wins.
        if (!fresh) live[at->second.first][at->second.second] = false;
        at->second = {g->second, group.cells.size()};
        group.cells.push_back(cell);
        // Pushed together with the cell, so live[k] and group k's cells keep the same length.
        live[g->second].push_back(true);
    }
    // Drop the voxels a later one replaced, then groups left with none.
    std::vector<VoxelGroup> kept;
    for (std::size_t k = 0; k < result.model.groups.size(); ++k) {
        VoxelGroup& group = result.model.groups[k];
        std::vector<glm::ivec3> cells;
        for (std::size_t j = 0; j < group.cells.size(); ++j)
            if (live[k][j]) cells.push_back(group.cells[j]);
        // All voxels of this colour were overwritten by later ones.
        if (cells.empty()) continue;
        group.cells = std::move(cells);
        kept.push_back(std::move(group));
    }
    result.model.groups = std::move(kept);
    return result;
}

}  // namespace cw
