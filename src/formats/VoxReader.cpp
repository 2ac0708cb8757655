#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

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

// Every refusal travels as this exception inside the reader, so that deep parsers need no
// error plumbing; readVox turns it into the result.
struct Refused {
    std::string reason;
};

[[noreturn]] void refuse(std::string reason) { throw Refused{std::move(reason)}; }

struct Chunk {
    std::string id;    // as in the file
    std::string name;  // for messages
    std::span<const std::uint8_t> content;
    std::span<const std::uint8_t> children;
};

// The chunks laid end to end in `area`.
std::vector<Chunk> chunksIn(std::span<const std::uint8_t> area) {
    std::vector<Chunk> chunks;
    std::size_t at = 0;
    while (at < area.size()) {
        if (area.size() - at < 12) refuse("a chunk header is cut short");
        Chunk c;
        c.id.assign(reinterpret_cast<const char*>(area.data() + at), 4);
        c.name = voxChunkName(area.subspan(at).first<4>());
        const std::uint64_t content = u32(area, at + 4), children = u32(area, at + 8);
        at += 12;
        if (content + children > area.size() - at)
            refuse("the chunk " + c.name + " runs past the end of its parent");
        c.content = area.subspan(at, content);
        c.children = area.subspan(at + content, children);
        at += content + children;
        chunks.push_back(std::move(c));
    }
    return chunks;
}

// Reads the scene graph's data types out of one chunk's content; running past its end is a
// cut-short chunk.
class Fields {
public:
    Fields(const Chunk& c) : c_(c) {}
    std::int32_t i32() { return static_cast<std::int32_t>(u32(need(4), 0)); }
    std::string text() {
        const std::uint32_t n = u32(need(4), 0);
        const auto s = need(n);
        return {reinterpret_cast<const char*>(s.data()), s.size()};
    }
    using Dict = std::vector<std::pair<std::string, std::string>>;
    Dict dict() {
        const std::uint32_t n = u32(need(4), 0);
        // Each pair takes at least 8 bytes: a count beyond what is left is damage, not memory
        // to reserve.
        if (n > (c_.content.size() - at_) / 8) cutShort();
        Dict d;
        d.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            std::string key = text();
            d.emplace_back(std::move(key), text());
        }
        return d;
    }
    // A count of items that take at least `each` bytes.
    std::uint32_t count(std::size_t each) {
        const std::uint32_t n = u32(need(4), 0);
        if (n > (c_.content.size() - at_) / each) cutShort();
        return n;
    }

private:
    std::span<const std::uint8_t> need(std::size_t n) {
        if (n > c_.content.size() - at_) cutShort();
        const auto s = c_.content.subspan(at_, n);
        at_ += n;
        return s;
    }
    [[noreturn]] void cutShort() const { refuse("the chunk " + c_.name + " is cut short"); }
    const Chunk& c_;
    std::size_t at_ = 0;
};

const std::string* lookUp(const Fields::Dict& d, std::string_view key) {
    for (const auto& [k, v] : d)
        if (k == key) return &v;
    return nullptr;
}

bool hidden(const Fields::Dict& d) {
    const std::string* h = lookUp(d, "_hidden");
    return h && *h == "1";
}

long long number(const std::string& s) {
    long long v = 0;
    if (std::sscanf(s.c_str(), "%lld", &v) != 1) return 0;
    return v;
}

// The frame index of a frame's attributes (absent: 0).
long long frameOf(const Fields::Dict& d) {
    const std::string* f = lookUp(d, "_f");
    return f ? number(*f) : 0;
}

// Of keyed frames, the one in effect at frame 0: the last keyed at or before it, else the first.
template <class T>
std::size_t frameZero(const std::vector<T>& frames) {
    std::size_t best = 0;
    long long bestKey = LLONG_MIN;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const long long key = frames[i].frame;
        if (key <= 0 && key > bestKey) {
            best = i;
            bestKey = key;
        }
    }
    return best;
}

// A rotation as the format packs it: row k has its one non-zero entry in column index[k],
// negative when sign[k] is set.
struct Rotation {
    std::array<int, 3> column{0, 1, 2};
    std::array<int, 3> sign{1, 1, 1};
    glm::ivec3 operator*(const glm::ivec3& v) const {
        return {sign[0] * v[column[0]], sign[1] * v[column[1]], sign[2] * v[column[2]]};
    }
    Rotation operator*(const Rotation& o) const {  // (this * o) * v == this * (o * v)
        Rotation r;
        for (int k = 0; k < 3; ++k) {
            r.column[k] = o.column[column[k]];
            r.sign[k] = sign[k] * o.sign[column[k]];
        }
        return r;
    }
};

Rotation rotationOf(long long bits) {
    if (bits < 0 || bits > 127) refuse("a rotation in the scene graph is not valid");
    Rotation r;
    r.column[0] = static_cast<int>(bits & 3);
    r.column[1] = static_cast<int>((bits >> 2) & 3);
    if (r.column[0] > 2 || r.column[1] > 2 || r.column[0] == r.column[1])
        refuse("a rotation in the scene graph is not valid");
    r.column[2] = 3 - r.column[0] - r.column[1];
    for (int k = 0; k < 3; ++k) r.sign[k] = bits >> (4 + k) & 1 ? -1 : 1;
    return r;
}

struct Placement {
    Rotation rotation;
    glm::ivec3 translation{0};
    Placement then(const Placement& child) const {  // the child's frame inside this one
        return {rotation * child.rotation, rotation * child.translation + translation};
    }
};

struct TransformFrame {
    long long frame = 0;
    Placement placement;
};
struct ShapeModel {
    long long frame = 0;
    std::int32_t model = 0;
};
struct Node {
    enum class Kind { Transform, Group, Shape } kind;
    bool hidden = false;
    std::int32_t layer = -1;
    std::vector<std::int32_t> children;  // transform: one; group: any
    std::vector<TransformFrame> frames;
    std::vector<ShapeModel> models;
};

struct Model {
    glm::ivec3 size{0};
    std::span<const std::uint8_t> voxels;  // 4 bytes each
    std::uint32_t count = 0;
};

Placement transformOf(const Fields::Dict& d) {
    Placement p;
    if (const std::string* r = lookUp(d, "_r")) p.rotation = rotationOf(number(*r));
    if (const std::string* t = lookUp(d, "_t")) {
        long long x = 0, y = 0, z = 0;
        if (std::sscanf(t->c_str(), "%lld %lld %lld", &x, &y, &z) != 3)
            refuse("a translation in the scene graph is not three numbers");
        for (long long v : {x, y, z})
            if (v < -(1 << 24) || v > (1 << 24))
                refuse("a translation in the scene graph is too far");
        p.translation = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(z)};
    }
    return p;
}

void readNode(const Chunk& c, std::unordered_map<std::int32_t, Node>& nodes) {
    Fields f(c);
    const std::int32_t id = f.i32();
    Node n;
    n.hidden = hidden(f.dict());
    if (c.id == "nTRN") {
        n.kind = Node::Kind::Transform;
        n.children.push_back(f.i32());
        f.i32();  // reserved
        n.layer = f.i32();
        const std::uint32_t frames = f.count(4);
        if (frames == 0) refuse("a transform in the scene graph has no frame");
        for (std::uint32_t i = 0; i < frames; ++i) {
            const Fields::Dict d = f.dict();
            n.frames.push_back({frameOf(d), transformOf(d)});
        }
    } else if (c.id == "nGRP") {
        n.kind = Node::Kind::Group;
        const std::uint32_t count = f.count(4);
        for (std::uint32_t i = 0; i < count; ++i) n.children.push_back(f.i32());
    } else {
        n.kind = Node::Kind::Shape;
        const std::uint32_t count = f.count(8);
        if (count == 0) refuse("a shape in the scene graph has no model");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::int32_t model = f.i32();
            n.models.push_back({frameOf(f.dict()), model});
        }
    }
    if (!nodes.emplace(id, std::move(n)).second)
        refuse("the scene graph holds node " + std::to_string(id) + " twice");
}

// One model placed: the model and how it sits in the file's world.
struct Instance {
    const Model* model;
    Placement placement;
};

class SceneWalk {
public:
    SceneWalk(const std::unordered_map<std::int32_t, Node>& nodes,
              const std::unordered_set<std::int32_t>& hiddenLayers,
              const std::vector<Model>& models)
        : nodes_(nodes), hiddenLayers_(hiddenLayers), models_(models) {}

    std::vector<Instance> from(std::int32_t root) {
        visit(root, Placement{}, 0);
        return std::move(out_);
    }

private:
    // Depth bounds both a loop in the graph and a stack that a deep file could exhaust.
    static constexpr int kMaxDepth = 256;

    void visit(std::int32_t id, const Placement& parent, int depth) {
        if (depth > kMaxDepth) refuse("the scene graph loops or nests too deep");
        const auto it = nodes_.find(id);
        if (it == nodes_.end())
            refuse("the scene graph names node " + std::to_string(id) +
                   ", which the file does not hold");
        const Node& n = it->second;
        if (n.hidden) return;
        switch (n.kind) {
            case Node::Kind::Transform: {
                if (hiddenLayers_.contains(n.layer)) return;
                const Placement here = parent.then(n.frames[frameZero(n.frames)].placement);
                visit(n.children.front(), here, depth + 1);
                return;
            }
            case Node::Kind::Group:
                for (std::int32_t child : n.children) visit(child, parent, depth + 1);
                return;
            case Node::Kind::Shape: {
                const std::int32_t m = n.models[frameZero(n.models)].model;
                if (m < 0 || static_cast<std::size_t>(m) >= models_.size())
                    refuse("the scene graph names model " + std::to_string(m) +
                           ", which the file does not hold");
                out_.push_back({&models_[static_cast<std::size_t>(m)], parent});
                return;
            }
        }
    }

    const std::unordered_map<std::int32_t, Node>& nodes_;
    const std::unordered_set<std::int32_t>& hiddenLayers_;
    const std::vector<Model>& models_;
    std::vector<Instance> out_;
};

// Bits by index, set one at a time.
class Bits {
public:
    explicit Bits(std::uint64_t n = 0) : words_((n + 63) / 64, 0) {}
    bool test(std::uint64_t i) const { return words_[i >> 6] >> (i & 63) & 1; }
    // Sets bit i; whether it was clear.
    bool set(std::uint64_t i) {
        std::uint64_t& w = words_[i >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (i & 63);
        const bool was = (w & bit) == 0;
        w |= bit;
        return was;
    }

private:
    std::vector<std::uint64_t> words_;
};

// Whether a cell was met before: a bit per cell of the box while that stays small (a 256^3
// model is 2 MB), else a set.
class CellsMet {
public:
    CellsMet(glm::ivec3 lo, glm::ivec3 hi)
        : lo_(lo), extent_(glm::i64vec3(hi) - glm::i64vec3(lo) + glm::i64vec3(1)) {
        const auto volume = static_cast<std::uint64_t>(extent_.x * extent_.y * extent_.z);
        useSet_ = volume > (std::uint64_t{1} << 29);
        if (!useSet_) bits_ = Bits(volume);
    }
    // True the first time `cell` is met.
    bool first(glm::ivec3 cell) {
        if (useSet_) return set_.insert(cell).second;
        const glm::i64vec3 r = glm::i64vec3(cell) - glm::i64vec3(lo_);
        return bits_.set(static_cast<std::uint64_t>((r.z * extent_.y + r.y) * extent_.x + r.x));
    }

private:
    glm::ivec3 lo_;
    glm::i64vec3 extent_;
    bool useSet_ = false;
    Bits bits_;
    std::unordered_set<glm::ivec3, engine::CellHash> set_;
};

VoxelModel read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8 || std::string(reinterpret_cast<const char*>(bytes.data()), 4) != "VOX ")
        refuse("it is not a MagicaVoxel file");
    const std::vector<Chunk> top = chunksIn(bytes.subspan(8));
    if (top.empty() || top[0].id != "MAIN") refuse("the file has no MAIN chunk");
    const std::vector<Chunk> inner = chunksIn(top[0].children);

    std::vector<Model> models;
    // The size of the model whose voxels come next (a flag beside it, not a std::optional: GCC 12
    // warns falsely that an optional's value may be used uninitialised when a Model is copied).
    glm::ivec3 pendingSize(0);
    bool sizePending = false;
    const Chunk* rgba = nullptr;
    std::unordered_map<std::int32_t, Node> nodes;
    std::unordered_set<std::int32_t> hiddenLayers;
    for (const Chunk& c : inner) {
        if (c.id == "SIZE") {
            if (c.content.size() < 12) refuse("the chunk SIZE is cut short");
            glm::ivec3 s;
            for (int a = 0; a < 3; ++a) {
                const std::uint32_t v = u32(c.content, 4 * static_cast<std::size_t>(a));
                if (v == 0 || v > kVoxMaxSide) refuse("a side of the model is not 1 to 256 cells");
                s[a] = static_cast<int>(v);
            }
            pendingSize = s;
            sizePending = true;
        } else if (c.id == "XYZI") {
            if (!sizePending) refuse("the file has no SIZE chunk before its voxels");
            if (c.content.size() < 4) refuse("the chunk XYZI is cut short");
            Model m;
            m.size = pendingSize;
            sizePending = false;
            const std::uint64_t count = u32(c.content, 0);
            if (count > static_cast<std::uint64_t>(m.size.x) * m.size.y * m.size.z)
                refuse("the file holds more voxels than its size allows");
            if (count > kVoxMaxVoxels) refuse("the model has more than 1,000,000 voxels");
            if ((c.content.size() - 4) / 4 < count) refuse("the voxel list is cut short");
            m.count = static_cast<std::uint32_t>(count);
            m.voxels = c.content.subspan(4, 4 * count);
            models.push_back(m);
        } else if (c.id == "RGBA") {
            if (c.content.size() < 256 * 4) refuse("the chunk RGBA is cut short");
            rgba = &c;
        } else if (c.id == "nTRN" || c.id == "nGRP" || c.id == "nSHP") {
            readNode(c, nodes);
        } else if (c.id == "LAYR") {
            Fields f(c);
            const std::int32_t id = f.i32();
            if (hidden(f.dict())) hiddenLayers.insert(id);
        }  // PACK (a count we need not trust), materials, cameras, notes: nothing we use
    }
    if (models.empty())
        refuse(sizePending ? "the file has no XYZI chunk" : "the file has no SIZE chunk");

    // Without a scene graph the first model is the file's (the rest animate it); with one,
    // what node 0 places at frame 0.
    std::vector<Instance> instances;
    if (nodes.empty())
        instances.push_back({&models.front(), {}});
    else
        instances = SceneWalk(nodes, hiddenLayers, models).from(0);
    const bool placed = !nodes.empty();

    std::uint64_t total = 0;
    for (const Instance& in : instances) total += in.model->count;
    if (total > kVoxMaxVoxels) refuse("the model has more than 1,000,000 voxels");

    // A voxel's cell in our axes (the file's z is up, our y is).
    const auto cellOf = [placed](const Instance& in, const std::uint8_t* v) {
        glm::ivec3 w{v[0], v[1], v[2]};
        if (placed) w = in.placement.rotation * (w - in.model->size / 2) + in.placement.translation;
        return glm::ivec3{w.x, w.z, w.y};
    };
    // The voxels are read where they lie in the file, three times over, rather than copied
    // into lists of their own first: a million of them would be 13 MB more to write.
    // First: every voxel checked, the box they fill, and the colour indices in the order they
    // first appear.
    glm::ivec3 lo(INT_MAX), hi(INT_MIN);
    std::array<bool, 256> indexMet{};
    std::vector<std::uint8_t> indexOrder;
    for (const Instance& in : instances) {
        const Model& m = *in.model;
        const std::uint8_t* v = m.voxels.data();
        for (std::uint32_t i = 0; i < m.count; ++i, v += 4) {
            if (v[0] >= m.size.x || v[1] >= m.size.y || v[2] >= m.size.z)
                refuse("a voxel lies outside the model's size");
            if (v[3] == 0) refuse("a voxel has colour index 0");
            const glm::ivec3 cell = cellOf(in, v);
            lo = glm::min(lo, cell);
            hi = glm::max(hi, cell);
            if (!indexMet[v[3]]) {
                indexMet[v[3]] = true;
                indexOrder.push_back(v[3]);
            }
        }
    }
    // Nothing to show is refused rather than imported: it would only empty the editor.
    if (instances.empty()) refuse("everything in the file is hidden");
    if (total == 0) refuse("the model is empty");
    for (int a = 0; a < 3; ++a)
        if (static_cast<long long>(hi[a]) - lo[a] + 1 > kVoxMaxSceneSide)
            refuse("the scene is wider than 4,096 cells");

    // Colours that round alike share a group; groups in the order their colours first appear.
    std::array<engine::Color, 256> colourOf{};
    for (int i = 1; i < 256; ++i) {
        std::uint8_t p[4];
        if (rgba) {
            for (int k = 0; k < 4; ++k)
                p[k] = rgba->content[4 * static_cast<std::size_t>(i - 1) + k];
        } else {
            const std::uint32_t e = voxDefaultPalette()[static_cast<std::size_t>(i)];
            for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(e >> (8 * k));
        }
        colourOf[static_cast<std::size_t>(i)] =
            round1(engine::Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f});
    }
    VoxelModel model;
    std::array<int, 256> groupOfIndex;
    groupOfIndex.fill(-1);
    for (std::uint8_t index : indexOrder) {
        const engine::Color& c = colourOf[index];
        int g = 0;
        while (g < static_cast<int>(model.groups.size()) && !(model.groups[g].colour == c)) ++g;
        if (g == static_cast<int>(model.groups.size())) model.groups.push_back({"", c, {}});
        groupOfIndex[index] = g;
    }
    // Second, last voxel first: of two voxels in one cell the later is kept; each group's list
    // then made at its final size.
    Bits live(total);
    std::vector<std::size_t> sizes(model.groups.size(), 0);
    {
        CellsMet met(lo, hi);
        std::size_t k = total;
        for (auto in = instances.rbegin(); in != instances.rend(); ++in) {
            const Model& m = *in->model;
            for (std::uint32_t i = m.count; i-- > 0;) {
                const std::uint8_t* v = m.voxels.data() + 4 * static_cast<std::size_t>(i);
                --k;
                if (met.first(cellOf(*in, v))) {
                    live.set(k);
                    ++sizes[static_cast<std::size_t>(groupOfIndex[v[3]])];
                }
            }
        }
    }
    for (std::size_t g = 0; g < sizes.size(); ++g) model.groups[g].cells.reserve(sizes[g]);
    // Third, in file order: the cells kept, into their groups.
    std::size_t k = 0;
    for (const Instance& in : instances) {
        const Model& m = *in.model;
        const std::uint8_t* v = m.voxels.data();
        for (std::uint32_t i = 0; i < m.count; ++i, v += 4, ++k)
            if (live.test(k))
                model.groups[static_cast<std::size_t>(groupOfIndex[v[3]])].cells.push_back(
                    cellOf(in, v));
    }
    std::erase_if(model.groups, [](const VoxelGroup& g) { return g.cells.empty(); });
    return model;
}

}  // namespace

std::string voxChunkName(std::span<const std::uint8_t, 4> id) {
    if (std::all_of(id.begin(), id.end(), [](std::uint8_t c) { return c >= 0x20 && c < 0x7F; }))
        return {reinterpret_cast<const char*>(id.data()), 4};
    char hex[11];
    std::snprintf(hex, sizeof hex, "0x%02X%02X%02X%02X", id[0], id[1], id[2], id[3]);
    return hex;
}

VoxReadResult readVox(std::span<const std::uint8_t> bytes) {
    VoxReadResult result;
    try {
        result.model = read(bytes);
    } catch (const Refused& r) {
        result.model = {};
        result.error = r.reason;
    }
    return result;
}

}  // namespace cw
