// Hand-built .vox files for tests: chunks written byte by byte, so a test can make exactly
// the damaged or unusual file it needs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/CompilerQuirks.h"

namespace cw::test {

// Holds one chunk before it is serialised. `children` takes chunks already turned into bytes, not
// Chunk objects, so nesting means appending the result of bytesOf(). The id goes out without a
// length or padding, so it has to be exactly four characters.
struct Chunk {
    std::string id;
    std::vector<std::uint8_t> content;
    std::vector<std::uint8_t> children;
};

// Writes the low byte first whatever the host's byte order: 150 becomes 96 00 00 00 in hex.
inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Both lengths come before both bodies, which makes a header of 12 bytes. The lengths are taken
// from the vectors, so a test that wants a false length has to patch the finished bytes.
inline std::vector<std::uint8_t> bytesOf(const Chunk& c) {
    std::vector<std::uint8_t> out(c.id.begin(), c.id.end());
    putU32(out, static_cast<std::uint32_t>(c.content.size()));
    putU32(out, static_cast<std::uint32_t>(c.children.size()));
    out.insert(out.end(), c.content.begin(), c.content.end());
    out.insert(out.end(), c.children.begin(), c.children.end());
    return out;
}

// The sides are in the file's axes, z up, and are not checked, so a test can also ask for a side
// of 257.
inline Chunk sizeChunk(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    Chunk c{"SIZE", {}, {}};
    putU32(c.content, x);
    putU32(c.content, y);
    putU32(c.content, z);
    return c;
}

struct Voxel {
    std::uint8_t x, y, z, index;
};

// The voxel count fills the first four content bytes, with four bytes per voxel after it.
// Overwriting content[0] therefore changes how many voxels the chunk claims to hold.
inline Chunk xyziChunk(std::initializer_list<Voxel> voxels) {
    Chunk c{"XYZI", {}, {}};
    putU32(c.content, static_cast<std::uint32_t>(voxels.size()));
    CW_GCC12_FALSE_STRING_WARNINGS_BEGIN
    for (const Voxel& v : voxels) c.content.insert(c.content.end(), {v.x, v.y, v.z, v.index});
    CW_GCC12_FALSE_STRING_WARNINGS_END
    return c;
}

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Palette entries 0.. (colour indices 1..); the rest black.
inline Chunk rgbaChunk(std::initializer_list<Rgba> entries) {
    // The palette has a fixed size of 256 entries of four bytes, 1024 in all, so at most 256
    // entries may be passed.
    Chunk c{"RGBA", std::vector<std::uint8_t>(1024, 0), {}};
    std::size_t i = 0;
    for (const Rgba& e : entries) {
        c.content[4 * i] = e.r;
        c.content[4 * i + 1] = e.g;
        c.content[4 * i + 2] = e.b;
        c.content[4 * i + 3] = e.a;
        ++i;
    }
    return c;
}

// The scene graph's data types and chunks.
using Dict = std::vector<std::pair<std::string, std::string>>;

// The length stands in front and no terminating zero follows.
inline void putText(std::vector<std::uint8_t>& out, const std::string& s) {
    putU32(out, static_cast<std::uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// The pairs keep the order they are given in. An empty dict still takes four bytes, its count of
// 0.
inline void putDict(std::vector<std::uint8_t>& out, const Dict& d) {
    putU32(out, static_cast<std::uint32_t>(d.size()));
    for (const auto& [k, v] : d) {
        putText(out, k);
        putText(out, v);
    }
}

// A transform node with one frame per entry of `frames` (each a dict with _r, _t, _f).
inline Chunk transformChunk(std::uint32_t id, std::uint32_t child, const std::vector<Dict>& frames,
                            const Dict& attributes = {}, std::int32_t layer = 0) {
    Chunk c{"nTRN", {}, {}};
    putU32(c.content, id);
    putDict(c.content, attributes);
    putU32(c.content, child);
    putU32(c.content, 0xFFFFFFFFu);
    // The cast keeps the bits, so a layer of -1 is written as FF FF FF FF.
    putU32(c.content, static_cast<std::uint32_t>(layer));
    putU32(c.content, static_cast<std::uint32_t>(frames.size()));
    for (const Dict& f : frames) putDict(c.content, f);
    return c;
}

// Children are named by node id only. The nodes themselves stay separate chunks beside this one,
// so a test can name a node that does not exist or one further up the tree.
inline Chunk groupChunk(std::uint32_t id, const std::vector<std::uint32_t>& children) {
    Chunk c{"nGRP", {}, {}};
    putU32(c.content, id);
    putDict(c.content, {});
    putU32(c.content, static_cast<std::uint32_t>(children.size()));
    for (std::uint32_t child : children) putU32(c.content, child);
    return c;
}

// A shape node showing `models` (model id, frame) in turn.
inline Chunk shapeChunk(std::uint32_t id,
                        const std::vector<std::pair<std::uint32_t, int>>& models) {
    Chunk c{"nSHP", {}, {}};
    putU32(c.content, id);
    putDict(c.content, {});
    putU32(c.content, static_cast<std::uint32_t>(models.size()));
    for (const auto& [model, frame] : models) {
        putU32(c.content, model);
        // Dict values are text, so the frame number is written as decimal digits.
        putDict(c.content, {{"_f", std::to_string(frame)}});
    }
    return c;
}

inline Chunk layerChunk(std::uint32_t id, bool hidden) {
    Chunk c{"LAYR", {}, {}};
    putU32(c.content, id);
    putDict(c.content, {{"_name", "layer"}, {"_hidden", hidden ? "1" : "0"}});
    putU32(c.content, 0xFFFFFFFFu);
    return c;
}

inline Chunk packChunk(std::uint32_t models) {
    Chunk c{"PACK", {}, {}};
    putU32(c.content, models);
    return c;
}

inline Chunk materialChunk(std::uint32_t id) {
    Chunk c{"MATL", {}, {}};
    putU32(c.content, id);
    putDict(c.content, {{"_type", "_glass"}, {"_weight", "0.5"}, {"_rough", "0.1"}});
    return c;
}

// Puts the chunks into MAIN in the order given, so a SIZE has to be passed just before its XYZI.
// The first one starts at byte 20, after the magic, the version and MAIN's own header.
inline std::vector<std::uint8_t> voxFile(const std::vector<Chunk>& children) {
    Chunk main{"MAIN", {}, {}};
    for (const Chunk& c : children) {
        auto b = bytesOf(c);
        main.children.insert(main.children.end(), b.begin(), b.end());
    }
    std::vector<std::uint8_t> out{'V', 'O', 'X', ' '};
    putU32(out, 150);
    auto b = bytesOf(main);
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

}  // namespace cw::test
