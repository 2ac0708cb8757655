/*
 * Turns a model into .vox bytes. It first refuses what the format cannot hold and finds the
 * bounds, then maps each occupied cell to one voxel relative to the lower corner. The child chunks
 * are built in a buffer of their own because MAIN's header, which comes before them, states their
 * total length.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "formats/VoxFile.h"
#include "platform/render/LatticeFaces.h"

namespace cw {

namespace {

void putU32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putId(std::vector<char>& out, const char id[4]) { out.insert(out.end(), id, id + 4); }

// Clamped first, so 1.2 gives 255 rather than wrapping; 0.5 gives 127.5, rounded to 128.
std::uint8_t toByte(float c) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

VoxWriteResult writeVox(const VoxelModel& model) {
    VoxWriteResult result;
    // Also ensures that the bounds below are set by at least one cell.
    if (model.blockCount() == 0) {
        result.error = "the model is empty";
        return result;
    }
    // Group g is written as colour index g + 1, which must fit in a byte; readVox() refuses index
    // 0.
    if (model.groups.size() > kVoxMaxColours) {
        result.error = "the format holds at most 255 colours";
        return result;
    }
    glm::ivec3 lo(INT_MAX), hi(INT_MIN);
    for (const auto& g : model.groups)
        for (const glm::ivec3& c : g.cells) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
    // 64-bit: cells far apart must not wrap around into a small-looking extent.
    for (int a = 0; a < 3; ++a)
        if (static_cast<long long>(hi[a]) - lo[a] + 1 > kVoxMaxSide) {
            result.error = "the format holds at most 256 cells along each axis";
            return result;
        }
    // Each side is now known to be 1 to 256, so the int arithmetic cannot overflow and offsets
    // from lo fit in a byte.
    const glm::ivec3 extent = hi - lo + glm::ivec3(1);

    // One voxel per cell, the later block winning, in first-seen cell order.
    std::unordered_map<glm::ivec3, std::size_t, engine::CellHash> slot;
    std::vector<std::array<std::uint8_t, 4>> voxels;
    for (std::size_t g = 0; g < model.groups.size(); ++g)
        for (const glm::ivec3& c : model.groups[g].cells) {
            // With x running from -3 to 2, -3 becomes 0, 2 becomes 5 and the side is 6.
            const glm::ivec3 r = c - lo;
            // Our y is up; .vox's z is.
            const std::array<std::uint8_t, 4> v{
                static_cast<std::uint8_t>(r.x), static_cast<std::uint8_t>(r.z),
                static_cast<std::uint8_t>(r.y), static_cast<std::uint8_t>(g + 1)};
            // A repeated cell keeps its place in the list but takes the later group's colour.
            auto [it, fresh] = slot.try_emplace(c, voxels.size());
            if (fresh)
                voxels.push_back(v);
            else
                voxels[it->second] = v;
        }

    std::vector<char> children;
    putId(children, "SIZE");
    // Every chunk header is an id, the content length and the length of the children, here 12 and
    // 0.
    putU32(children, 12);
    putU32(children, 0);
    putU32(children, static_cast<std::uint32_t>(extent.x));
    putU32(children, static_cast<std::uint32_t>(extent.z));
    putU32(children, static_cast<std::uint32_t>(extent.y));
    putId(children, "XYZI");
    // The count plus four bytes per voxel: three voxels give 16.
    putU32(children, static_cast<std::uint32_t>(4 + 4 * voxels.size()));
    putU32(children, 0);
    putU32(children, static_cast<std::uint32_t>(voxels.size()));
    for (const auto& v : voxels)
        for (std::uint8_t b : v) children.push_back(static_cast<char>(b));
    putId(children, "RGBA");
    putU32(children, 256 * 4);
    putU32(children, 0);
    // Entry i holds group i's colour, matching the index i + 1 in the voxels. Unused entries are
    // zero, as the palette has a fixed size.
    for (std::size_t i = 0; i < 256; ++i) {
        if (i < model.groups.size()) {
            const engine::Color& c = model.groups[i].colour;
            for (float ch : {c.r, c.g, c.b, c.a}) children.push_back(static_cast<char>(toByte(ch)));
        } else {
            putU32(children, 0);
        }
    }

    std::vector<char>& out = result.bytes;
    // 8 bytes of file header plus MAIN's 12-byte chunk header.
    out.reserve(20 + children.size());
    putId(out, "VOX ");
    putU32(out, 150);
    putId(out, "MAIN");
    putU32(out, 0);
    putU32(out, static_cast<std::uint32_t>(children.size()));
    out.insert(out.end(), children.begin(), children.end());
    return result;
}

}  // namespace cw
