#include "editor/EditJournal.h"

#include <charconv>
#include <cstdint>
#include <type_traits>
#include <algorithm>
#include <bit>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/store/PrefStore.h"
#include "platform/core/FloatText.h"

namespace cw {

namespace {

// ---- writing ----

class Writer {
public:
    Writer& tag(const char* t) {
        out_ += t;
        return *this;
    }
    Writer& num(float v) {
        char buf[32];
        auto r = engine::shortestChars(buf, buf + sizeof buf, v);
        out_ += ' ';
        out_.append(buf, r.ptr);
        return *this;
    }
    Writer& num(long long v) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_ += ' ';
        out_.append(buf, r.ptr);
        return *this;
    }
    Writer& num(int v) { return num(static_cast<long long>(v)); }
    Writer& vec(const glm::vec3& v) { return num(v.x).num(v.y).num(v.z); }
    Writer& colour(const engine::Color& c) { return num(c.r).num(c.g).num(c.b).num(c.a); }
    // A block that is neither turned nor scaled (nearly all) writes its position and "I": ten
    // numbers a block were most of a large model's base and of a large change's entry. Only
    // the exact values (bit for bit, no -0) take the short form, so every pose reads back as
    // it was written.
    Writer& pose(const LocalPose& p) {
        vec(p.position);
        if (plain(p)) {
            out_ += " I";
            return *this;
        }
        num(p.rotation.w).num(p.rotation.x).num(p.rotation.y).num(p.rotation.z);
        return vec(p.scale);
    }
    static bool plain(const LocalPose& p) {
        const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
        const std::uint32_t one = bits(1.0f), zero = bits(0.0f);
        return bits(p.rotation.w) == one && bits(p.rotation.x) == zero &&
               bits(p.rotation.y) == zero && bits(p.rotation.z) == zero &&
               bits(p.scale.x) == one && bits(p.scale.y) == one && bits(p.scale.z) == one;
    }
    // Names may hold any byte: blanks, "%" and line ends are escaped, an empty one is "%".
    Writer& text(std::string_view s) {
        out_ += ' ';
        if (s.empty()) out_ += '%';
        static const char* hex = "0123456789ABCDEF";
        const auto escaped = [](unsigned char c) { return c <= ' ' || c == '%' || c == 127; };
        // Nearly every name is a colour's: nothing to escape, one append.
        if (std::none_of(s.begin(), s.end(), [&](char c) { return escaped(c); })) {
            out_ += s;
            return *this;
        }
        for (unsigned char c : s) {
            if (escaped(c)) {
                out_ += '%';
                out_ += hex[c >> 4];
                out_ += hex[c & 15];
            } else {
                out_ += static_cast<char>(c);
            }
        }
        return *this;
    }
    Writer& end() {
        out_ += '\n';
        return *this;
    }
    void reserve(std::size_t bytes) { out_.reserve(bytes); }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// ---- reading ----

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    bool nextLine() {
        if (pos_ >= text_.size()) return false;
        auto e = text_.find('\n', pos_);
        if (e == std::string_view::npos) return false;  // every line ends with one
        line_ = text_.substr(pos_, e - pos_);
        pos_ = e + 1;
        return true;
    }
    // Takes the next word if it is `w`.
    bool take(std::string_view w) {
        std::string_view rest = line_;
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (rest.substr(0, w.size()) != w || (rest.size() > w.size() && rest[w.size()] != ' '))
            return false;
        line_ = rest.substr(w.size());
        return true;
    }
    std::string_view word() {
        while (!line_.empty() && line_.front() == ' ') line_.remove_prefix(1);
        auto e = line_.find(' ');
        std::string_view w = line_.substr(0, e);
        line_.remove_prefix(e == std::string_view::npos ? line_.size() : e);
        if (w.empty()) ok_ = false;
        return w;
    }
    template <class T>
    T num() {
        std::string_view w = word();
        T v{};
        std::from_chars_result r;
        if constexpr (std::is_floating_point_v<T>)
            r = engine::floatFromChars(w.data(), w.data() + w.size(), v);
        else
            r = std::from_chars(w.data(), w.data() + w.size(), v);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size()) ok_ = false;
        return v;
    }
    float f() { return num<float>(); }
    int i() { return num<int>(); }
    glm::vec3 vec() {
        float x = f(), y = f(), z = f();
        return {x, y, z};
    }
    engine::Color colour() {
        float r = f(), g = f(), b = f(), a = f();
        return {r, g, b, a};
    }
    LocalPose pose() {
        LocalPose p;
        p.position = vec();
        if (take("I")) return p;  // not turned, not scaled (journals of older builds write all ten)
        float w = f(), x = f(), y = f(), z = f();
        p.rotation = glm::quat(w, x, y, z);
        p.scale = vec();
        return p;
    }
    std::string text() {
        std::string_view w = word();
        std::string s;
        if (w == "%") return s;
        for (std::size_t k = 0; k < w.size(); ++k) {
            if (w[k] != '%') {
                s += w[k];
                continue;
            }
            unsigned v = 0;
            if (k + 2 >= w.size()) {
                ok_ = false;
                return s;
            }
            auto r = std::from_chars(w.data() + k + 1, w.data() + k + 3, v, 16);
            if (r.ec != std::errc() || r.ptr != w.data() + k + 3) ok_ = false;
            s += static_cast<char>(v);
            k += 2;
        }
        return s;
    }
    bool lineDone() {
        while (!line_.empty() && line_.front() == ' ') line_.remove_prefix(1);
        return line_.empty();
    }
    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ >= text_.size(); }

private:
    std::string_view text_;
    std::string_view line_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

void writeBlock(Writer& w, const BlockState& b) {
    w.num(b.group).num(b.index).pose(b.pose).text(b.name);
}
BlockState readBlock(Reader& r) {
    BlockState b;
    b.group = r.i();
    b.index = r.i();
    b.pose = r.pose();
    b.name = r.text();
    return b;
}
void writeGroup(Writer& w, const GroupState& g) {
    w.num(g.group).colour(g.colour).vec(g.centre).text(g.name).pose(g.pose);
}
GroupState readGroup(Reader& r) {
    GroupState g;
    g.group = r.i();
    g.colour = r.colour();
    g.centre = r.vec();
    g.name = r.text();
    g.pose = r.pose();
    return g;
}

// Indexed by the number of ModelStep::Kind in writing and reading, so the order must follow that
// enum, and readChange counts on exactly ten entries. Stored journals hold these tags, so renaming
// one makes changes that use it unreadable.
const char* const kStepTags[] = {"GA", "GR", "BA", "BR", "BM", "RC", "CS", "CE", "MC", "TX"};

}  // namespace

// Plain blocks one after the other along x (the next one cell further, the same name), as
// a box or a layer's rows hold them, are written as one line "R x y z n name": a model of
// a million blocks in rows of a hundred takes ten thousand lines. Read back, block i of the
// run is at x + i exactly as computed here, so only positions that come out bit for bit
// the same join a run.
class SnapshotWriter::Impl : public Writer {
public:
    glm::vec3 start{0.0f};
    std::string name;
    int count = 0;

    static std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }
    bool extends(const LocalPose& p, std::string_view n) const {
        return count > 0 && plain(p) && n == name && bits(p.position.y) == bits(start.y) &&
               bits(p.position.z) == bits(start.z) &&
               bits(p.position.x) == bits(start.x + static_cast<float>(count));
    }
    void flush() {
        if (count == 1) {
            LocalPose p;
            p.position = start;
            tag("K").pose(p).text(name).end();
        } else if (count > 1) {
            tag("R").vec(start).num(count).text(name).end();
        }
        count = 0;
    }
};

SnapshotWriter::SnapshotWriter(std::size_t blocks, std::size_t groups)
    : w_(std::make_unique<Impl>()) {
    // Room for every line (a block not in a run takes about 24 bytes), so the text of a
    // million blocks is not copied again and again as it grows.
    w_->reserve(256 + 96 * groups + 26 * blocks);
}
SnapshotWriter::~SnapshotWriter() = default;

void SnapshotWriter::root(std::string_view rootName, int texture,
                          const glm::vec3& weightedAverage, const glm::vec3& center) {
    w_->tag("S").text(rootName).num(texture).vec(weightedAverage).vec(center).end();
}

void SnapshotWriter::group(const engine::Color& colour, std::string_view name,
                           const glm::vec3& centre, const LocalPose& pose) {
    w_->flush();
    w_->tag("G").colour(colour).text(name).vec(centre).pose(pose).end();
}

void SnapshotWriter::block(const LocalPose& pose, std::string_view name) {
    Impl& w = *w_;
    if (w.extends(pose, name)) {
        ++w.count;
        return;
    }
    w.flush();
    if (Writer::plain(pose)) {
        w.start = pose.position;
        w.name.assign(name);
        w.count = 1;
        return;
    }
    w.tag("K").pose(pose).text(name).end();
}

std::string SnapshotWriter::take() {
    w_->flush();
    return w_->take();
}

std::string writeSnapshot(const ModelSnapshot& s) {
    std::size_t blocks = 0;
    for (const auto& g : s.groups) blocks += g.blocks.size();
    SnapshotWriter w(blocks, s.groups.size());
    w.root(s.rootName, s.texture, s.weightedAverage, s.center);
    for (const auto& g : s.groups) {
        w.group(g.colour, g.name, g.centre, g.pose);
        for (const auto& b : g.blocks) w.block(b.pose, b.name);
    }
    return w.take();
}

std::string writeSnapshot(const SnapshotSource& s) {
    std::size_t blocks = 0;
    for (std::size_t g = 0; g < s.blocks->groupCount(); ++g) blocks += s.blocks->blockCount(g);
    SnapshotWriter w(blocks, s.blocks->groupCount());
    w.root(s.rootName, s.texture, s.weightedAverage, s.center);
    for (std::size_t g = 0; g < s.blocks->groupCount(); ++g) {
        w.group(s.colours->at(g), s.groupNames.at(g), s.centres->at(g),
                LocalPose::from(s.blocks->groupPose(g)));
        s.blocks->forEach(g, [&w](const BlockItem& b) { w.block(LocalPose::from(b.pose), b.name); });
    }
    return w.take();
}

std::optional<ModelSnapshot> readSnapshot(std::string_view text) {
    Reader r(text);
    ModelSnapshot s;
    if (!r.nextLine() || r.word() != "S") return std::nullopt;
    s.rootName = r.text();
    s.texture = r.i();
    s.weightedAverage = r.vec();
    s.center = r.vec();
    if (!r.ok() || !r.lineDone()) return std::nullopt;
    while (r.nextLine()) {
        const std::string_view tag = r.word();
        if (tag == "G") {
            SnapshotGroup g;
            g.colour = r.colour();
            g.name = r.text();
            g.centre = r.vec();
            g.pose = r.pose();
            s.groups.push_back(std::move(g));
        } else if (tag == "K" && !s.groups.empty()) {
            SnapshotBlock b;
            b.pose = r.pose();
            b.name = r.text();
            s.groups.back().blocks.push_back(std::move(b));
        } else if (tag == "R" && !s.groups.empty()) {
            SnapshotBlock b;
            b.pose.position = r.vec();
            const int n = r.i();
            b.name = r.text();
            // At most a cell of the grid's span each: a damaged count is no run.
            if (!r.ok() || n < 2 || n > (1 << 20)) return std::nullopt;
            auto& blocks = s.groups.back().blocks;
            blocks.reserve(blocks.size() + static_cast<std::size_t>(n));
            const float x = b.pose.position.x;
            for (int i = 0; i < n; ++i) {
                b.pose.position.x = x + static_cast<float>(i);
                blocks.push_back(b);
            }
        } else {
            return std::nullopt;
        }
        if (!r.ok() || !r.lineDone()) return std::nullopt;
    }
    if (!r.atEnd()) return std::nullopt;
    return s;
}

namespace {

void writeStep(Writer& w, const ModelStep& s) {
    using K = ModelStep::Kind;
    w.tag(kStepTags[static_cast<int>(s.kind)]);
    switch (s.kind) {
        case K::GroupAdded:
        case K::GroupRemoved:
            writeGroup(w, s.groupState);
            break;
        case K::BlockAdded:
        case K::BlockRemoved:
            writeBlock(w, s.block);
            break;
        case K::BlockMoved:
            writeBlock(w, s.block);
            writeBlock(w, s.to);
            break;
        case K::GroupRecoloured:
            writeGroup(w, s.groupState);
            w.colour(s.oldColour).text(s.newText).num(s.backwards ? 1 : 0);
            w.num(static_cast<int>(s.oldNames.size()));
            for (const auto& n : s.oldNames) w.text(n);
            break;
        case K::CounterSet:
            w.num(s.counterOf).text(s.oldText).text(s.newText);
            break;
        case K::CentreSet:
            w.num(s.counterOf).vec(s.oldValue).vec(s.newValue);
            break;
        case K::ModelCentre:
            w.vec(s.oldValue).vec(s.newValue).vec(s.oldCenter).vec(s.newCenter);
            break;
        case K::TextureSet:
            w.num(s.oldTexture).num(s.newTexture).num(s.backwards ? 1 : 0);
            break;
    }
    w.end();
}

// Played backwards each step is inverted where it is written, one at a time: an undo of a
// change of 100,000 blocks makes no inverted copy of the whole change (tens of megabytes,
// fresh pages each time) only to write it out.
void writeSteps(Writer& w, const ModelChange& change, Direction direction) {
    if (direction == Direction::Forward) {
        for (const ModelStep& s : change.steps) writeStep(w, s);
        return;
    }
    for (auto it = change.steps.rbegin(); it != change.steps.rend(); ++it)
        writeStep(w, it->inverted());
}

}  // namespace

std::string writeChange(const ModelChange& change, Direction direction) {
    Writer w;
    writeSteps(w, change, direction);
    return w.take();
}

// A change without steps is written as empty text and comes back as one, there being no line to
// refuse; otherwise a single bad line rejects the whole change.
std::optional<ModelChange> readChange(std::string_view text) {
    Reader r(text);
    ModelChange change;
    while (r.nextLine()) {
        const std::string_view tag = r.word();
        int k = 0;
        while (k < 10 && tag != kStepTags[k]) ++k;
        if (k == 10) return std::nullopt;
        ModelStep s{};
        s.kind = static_cast<ModelStep::Kind>(k);
        using K = ModelStep::Kind;
        switch (s.kind) {
            case K::GroupAdded:
            case K::GroupRemoved:
                s.groupState = readGroup(r);
                break;
            case K::BlockAdded:
            case K::BlockRemoved:
                s.block = readBlock(r);
                break;
            case K::BlockMoved:
                s.block = readBlock(r);
                s.to = readBlock(r);
                break;
            case K::GroupRecoloured: {
                s.groupState = readGroup(r);
                s.oldColour = r.colour();
                s.newText = r.text();
                s.backwards = r.i() != 0;
                const int n = r.i();
                // Checked before the count drives the loop. The loop itself stops at the first
                // missing name, so a count of 1000 on a line with two names ends after the third
                // read.
                if (!r.ok() || n < 0) return std::nullopt;
                for (int j = 0; j < n && r.ok(); ++j) s.oldNames.push_back(r.text());
                break;
            }
            case K::CounterSet:
                s.counterOf = r.i();
                s.oldText = r.text();
                s.newText = r.text();
                break;
            case K::CentreSet:
                s.counterOf = r.i();
                s.oldValue = r.vec();
                s.newValue = r.vec();
                break;
            case K::ModelCentre:
                s.oldValue = r.vec();
                s.newValue = r.vec();
                s.oldCenter = r.vec();
                s.newCenter = r.vec();
                break;
            case K::TextureSet:
                s.oldTexture = r.i();
                s.newTexture = r.i();
                s.backwards = r.i() != 0;
                break;
        }
        if (!r.ok() || !r.lineDone()) return std::nullopt;
        change.steps.push_back(std::move(s));
    }
    if (!r.atEnd()) return std::nullopt;
    return change;
}

// ---- the store side ----

namespace {

std::string k(std::string_view name) {
    std::string s(EditJournal::prefix);
    s += name;
    return s;
}

}  // namespace

std::string EditJournal::key(int seq) const { return k("change:" + std::to_string(seq)); }

bool EditJournal::pending() const {
    waitForBase();
    return store_.getInt(k("pending"), 0) != 0;
}

std::string EditJournal::projectName() const {
    waitForBase();
    return store_.getString(k("project"));
}

namespace {

// An entry's text: a first line "U" or "R" for an undo or a redo, then the change as played
// (a new change has no such line, as journals of older builds). Written in one buffer.
std::string entryText(EditJournal::Kind kind, const ModelChange& change, Direction direction) {
    Writer w;
    if (kind == EditJournal::Kind::Undo) w.tag("U").end();
    if (kind == EditJournal::Kind::Redo) w.tag("R").end();
    writeSteps(w, change, direction);
    return w.take();
}

// An undo or a redo of a new change held in entry `seq`: "U seq steps" or "R seq steps", the
// only line. The step count is checked against the entry when it is read.
std::string referenceText(EditJournal::Kind kind, int seq, std::size_t steps) {
    Writer w;
    w.tag(kind == EditJournal::Kind::Undo ? "U" : "R")
        .num(seq)
        .num(static_cast<long long>(steps))
        .end();
    return w.take();
}

struct StoredEntry {
    EditJournal::Kind kind = EditJournal::Kind::New;
    int target = -1;  // >= 0: names the entry of the new change it undoes or redoes
    std::size_t steps = 0;
    ModelChange change;  // the steps, when written out
};

std::optional<StoredEntry> readEntry(std::string_view text) {
    if (text.empty()) return std::nullopt;  // a missing key: every entry has a step
    StoredEntry e;
    if (text.starts_with("U ") || text.starts_with("R ")) {
        e.kind = text[0] == 'U' ? EditJournal::Kind::Undo : EditJournal::Kind::Redo;
        Reader r(text);
        r.nextLine();
        r.word();
        e.target = r.i();
        const long long steps = r.num<long long>();
        if (!r.ok() || !r.lineDone() || !r.atEnd() || e.target < 0 || steps <= 0)
            return std::nullopt;
        e.steps = static_cast<std::size_t>(steps);
        return e;
    }
    if (text.starts_with("U\n") || text.starts_with("R\n")) {
        e.kind = text[0] == 'U' ? EditJournal::Kind::Undo : EditJournal::Kind::Redo;
        text.remove_prefix(2);
    }
    auto change = readChange(text);
    if (!change) return std::nullopt;
    e.change = std::move(*change);
    return e;
}

// What a base costs a restore, in the bytes of entries that cost as much: its text, and a
// block line for every block a run stands for.
std::size_t restoreWeight(std::string_view base) {
    std::size_t weight = base.size();
    for (std::size_t at = base.find("\nR "); at != std::string_view::npos;
         at = base.find("\nR ", at + 1)) {
        // "R x y z n name": the count is the fifth word.
        std::size_t word = at + 3;
        for (int skip = 0; skip < 3 && word != std::string_view::npos; ++skip)
            word = base.find(' ', word) == std::string_view::npos ? std::string_view::npos
                                                                   : base.find(' ', word) + 1;
        if (word == std::string_view::npos) break;
        unsigned n = 0;
        std::from_chars(base.data() + word, base.data() + base.size(), n);
        weight += 24 * static_cast<std::size_t>(n);
    }
    return weight;
}

ModelChange invertedChange(const ModelChange& change) {
    ModelChange c;
    c.steps.reserve(change.steps.size());
    for (auto it = change.steps.rbegin(); it != change.steps.rend(); ++it)
        c.steps.push_back(it->inverted());
    return c;
}

}  // namespace

std::optional<EditJournal::Contents> EditJournal::read(bool* damaged) const {
    waitForBase();
    if (damaged) *damaged = false;
    auto base = readSnapshot(store_.getString(k("base")));
    if (!base) return std::nullopt;
    Contents c{std::move(*base), {}, {}, {}};
    const int first = store_.getInt(k("first"), 1);
    const int next = store_.getInt(k("next"), 1);
    const int kept = std::min(store_.getInt(k("history"), first), first);
    for (int seq = kept; seq < first; ++seq) {
        auto entry = readEntry(store_.getString(key(seq)));
        if (!entry || entry->target >= seq) {
            // Steps the history cannot trust: it starts after them.
            c.history.clear();
            continue;
        }
        c.history.push_back({entry->kind, std::move(entry->change)});
    }
    // A named change is read once however often it is undone and redone.
    std::optional<ModelChange> named;
    int namedSeq = -1;
    auto resolve = [&](const StoredEntry& e, int seq) -> const ModelChange* {
        if (e.target < kept || e.target >= seq) return nullptr;
        if (namedSeq != e.target) {
            named.reset();
            namedSeq = e.target;
            auto target = readEntry(store_.getString(key(e.target)));
            if (target && target->kind == Kind::New && target->target < 0)
                named = std::move(target->change);
        }
        return named && named->steps.size() == e.steps ? &*named : nullptr;
    };
    std::vector<int> targets;  // per change: the entry it names, or -1
    for (int seq = first; seq < next; ++seq) {
        auto entry = readEntry(store_.getString(key(seq)));
        if (entry && entry->target >= 0) {
            const ModelChange* change = resolve(*entry, seq);
            if (!change) {
                entry.reset();
            } else {
                entry->change =
                    entry->kind == Kind::Undo ? invertedChange(*change) : ModelChange(*change);
            }
        }
        if (!entry) {
            if (damaged) *damaged = true;
            break;
        }
        targets.push_back(entry->target);
        c.changes.push_back(std::move(entry->change));
        c.kinds.push_back(entry->kind);
    }
    // An undo and the redo right after it of the same change (or a redo and its undo, also
    // around such pairs) play nothing: both are left empty, their kinds stay for the history.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i] < 0) {
            open.clear();
        } else if (!open.empty() && targets[open.back()] == targets[i] &&
                   c.kinds[open.back()] != c.kinds[i]) {
            c.changes[open.back()] = {};
            c.changes[i] = {};
            open.pop_back();
        } else {
            open.push_back(i);
        }
    }
    return c;
}

struct EditJournal::BaseJob {
    BasePlan plan;
    // Made on the worker when null at the start; let go once committed (tens of megabytes
    // at a million blocks), kept for another try when not.
    std::shared_ptr<const std::string> text;
    std::size_t bytes = 0;  // its restoreWeight, once committed
    BaseMaker make;
    bool pending = false;
    std::optional<std::string> projectName;
    std::thread thread;
    std::atomic<bool> done{false};
    bool ok = false;  // read once done
};

EditJournal::EditJournal(engine::PrefStore& store) : store_(store) {}

EditJournal::~EditJournal() { waitForBase(); }

EditJournal::BasePlan EditJournal::planBase(engine::PrefStore& store, bool keepHistory) {
    // The old changes go with the old base: a base is only ever followed by its own changes.
    // Kept for the edit history, they stay as entries before it (the newest historyEntries),
    // only read to rebuild the undo and redo steps.
    const int oldFirst = store.getInt(k("first"), 1);
    const int oldNext = store.getInt(k("next"), 1);
    const int oldKept = std::min(store.getInt(k("history"), oldFirst), oldFirst);
    BasePlan p;
    p.dropFrom = oldKept;
    p.dropTo = keepHistory ? std::max(oldKept, oldNext - historyEntries) : oldNext;
    // Sequence numbers keep rising across bases, so a stale key can never pass for a new one.
    p.start = std::max(oldNext, next_);
    p.historyFrom = keepHistory && p.start == oldNext ? p.dropTo : p.start;
    // Each base is this instance's: another instance on the same folder that starts a journal
    // of its own takes it over, and this one then folds anew instead of appending to theirs.
    p.token = std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ":" +
              std::to_string(++bases_) + ":" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    return p;
}

bool EditJournal::writePlanned(engine::PrefStore& store, const BasePlan& p,
                               std::string_view base) {
    bool ok = true;
    for (int seq = p.dropFrom; seq < p.dropTo; ++seq)
        ok = ok && store.deleteKey(k("change:" + std::to_string(seq)));
    return ok && store.setString(k("base"), base) && store.setInt(k("first"), p.start) &&
           store.setInt(k("next"), p.start) && store.setString(k("owner"), p.token) &&
           store.setInt(k("history"), p.historyFrom);
}

void EditJournal::adopt(const BasePlan& p, std::size_t baseBytes) {
    historyFrom_ = p.historyFrom;
    token_ = p.token;
    first_ = next_ = p.start;
    entryBytes_ = 0;
    named_.clear();
    baseBytes_ = baseBytes;
}

bool EditJournal::writeBase(std::string_view base, bool keepHistory) {
    const BasePlan p = planBase(store_, keepHistory);
    if (!writePlanned(store_, p, base)) return false;
    adopt(p, restoreWeight(base));
    return true;
}

bool EditJournal::start(const ModelSnapshot& base, bool pending, const std::string& projectName,
                        bool keepHistory) {
    return start(writeSnapshot(base), pending, projectName, keepHistory);
}

bool EditJournal::start(std::string baseText, bool pending, const std::string& projectName,
                        bool keepHistory) {
    return begin(std::make_shared<const std::string>(std::move(baseText)), nullptr, pending,
                 projectName, keepHistory, false);
}

bool EditJournal::startBehind(std::string baseText, bool pending, const std::string& projectName,
                              bool keepHistory) {
    return begin(std::make_shared<const std::string>(std::move(baseText)), nullptr, pending,
                 projectName, keepHistory, true);
}

bool EditJournal::startFrom(BaseMaker make, bool pending, const std::string& projectName,
                            bool keepHistory) {
    return begin(nullptr, std::move(make), pending, projectName, keepHistory, true);
}

bool EditJournal::begin(std::shared_ptr<const std::string> text, BaseMaker make, bool pending,
                        const std::string& projectName, bool keepHistory, bool behind) {
    finishBase();  // one base after the other
    // Not written, it waits with the changes after it for the next write (see
    // writeQueued), so no change and no step of the history is lost.
    queued_.clear();
    queuedBytes_ = queuedCost_ = 0;
    named_.clear();
    lostTrack_ = false;
    // The editor's history may go on (a restore, an import), but not as entries this
    // journal can name.
    forgetKnown();
    pendingStart_ = PendingStart{std::move(text), pending, projectName, keepHistory};
    if (behind && startInBackground(make)) return true;
    if (!pendingStart_->base) {
        try {
            pendingStart_->base = std::make_shared<const std::string>(make());
        } catch (const std::exception&) {
            fallBehind();  // the model as it is then covers it
            return false;
        }
    }
    {
        engine::PrefStore::Transaction tx = store_.begin();
        if (!tx.active()) return false;
        if (!writePendingStart() || !tx.commit()) {
            first_ = store_.getInt(k("first"), 1);
            next_ = store_.getInt(k("next"), 1);
            return false;
        }
        pendingStart_.reset();
    }
    settle(store_, baseBytes_);
    return true;
}

bool EditJournal::startInBackground(const BaseMaker& make) {
    const PendingStart& p = *pendingStart_;
    if (!make && p.base->size() < backgroundBytes) return false;
    // Inside someone's transaction the lock is theirs: written here (or not) as before.
    if (store_.inTransaction() || !canWorkBehind()) return false;
    // The lock is the worker's before start() returns.
    engine::PrefStore::Transaction tx = sibling_->begin(lockWaitMs);
    if (!tx.active()) return false;
    auto job = std::make_unique<BaseJob>();
    job->plan = planBase(*sibling_, p.keepHistory);
    job->text = std::move(pendingStart_->base);  // the worker's alone
    job->make = make;
    job->pending = p.pending;
    job->projectName = p.projectName;
    BaseJob* j = job.get();
    engine::PrefStore* store = sibling_.get();
    job->thread = std::thread([j, store, tx = std::move(tx)]() mutable {
        try {
            if (!j->text) j->text = std::make_shared<const std::string>(j->make());
            j->ok = writePlanned(*store, j->plan, *j->text) &&
                    store->setInt(k("pending"), j->pending ? 1 : 0) &&
                    (!j->projectName || store->setString(k("project"), *j->projectName)) &&
                    tx.commit();
        } catch (const std::exception&) {
            j->ok = false;
        }
        tx.rollback();  // when not committed
        if (j->ok) {
            j->bytes = restoreWeight(*j->text);
            const std::size_t size = j->text->size();
            j->text.reset();
            settle(*store, size);
        }
        j->done.store(true, std::memory_order_release);
    });
    job_ = std::move(job);
    return true;
}

bool EditJournal::canWorkBehind() {
    // A store started over at the path (its file went away) is a new file: so is the worker's.
    if (sibling_ && !sibling_->stillAtPath()) sibling_.reset();
    if (!sibling_) sibling_ = store_.openSibling();
    return sibling_ != nullptr;  // not in memory
}

void EditJournal::waitForBase() const {
    if (job_ && job_->thread.joinable()) job_->thread.join();
}

void EditJournal::finishBase() {
    if (!job_) return;
    waitForBase();
    const std::unique_ptr<BaseJob> job = std::move(job_);
    if (job->ok) {
        adopt(job->plan, job->bytes);
        forgetBefore(historyFrom_);  // a fold's: the entries it let go
        pendingStart_.reset();
        return;
    }
    // Not written: it waits like any start that could not be written, and goes first with
    // the next write; a text that could not be made leaves the whole model to that write.
    if (!job->text) return fallBehind();
    pendingStart_->base = job->text;
}

bool EditJournal::behind() const {
    // A base on its way is not behind until it failed.
    const bool writing = job_ && !(job_->done.load(std::memory_order_acquire) && !job_->ok);
    return lostTrack_ || !queued_.empty() || (pendingStart_ && !writing);
}

int EditJournal::entryCount() const { return job_ ? 0 : next_ - first_; }

void EditJournal::settle(engine::PrefStore& store, std::size_t baseBytes) {
    // The base of a large model fills most of the store's write-ahead log at once (3.6 MB at
    // 100,000 blocks, the log checkpoints itself at about 4 MB). Moved into the database file
    // now, inside the open or the fold that wrote it, the log's next checkpoint does not land
    // on one of the taps after it. Not inside someone else's transaction, which holds the log.
    // The first commit after a checkpoint starts the log over, which SQLite flushes on its
    // own; one small commit takes that here too, so that the next change costs what any
    // other does. It must change a value: a page whose bytes stay as they were is not
    // written, and the log would start over at the next tap. Never waits for a lock: the
    // worker must not wait for a save that waits for it.
    if (baseBytes < settleBytes || store.inTransaction() || !store.checkpoint(true)) return;
    engine::PrefStore::Transaction tx = store.begin(0);
    if (tx.active() && store.setInt(k("settled"), store.getInt(k("settled"), 0) + 1)) tx.commit();
}

bool EditJournal::writeBaseNow(const BaseText& base) {
    engine::PrefStore::Transaction tx = store_.begin(lockWaitMs);
    // Without the lock nothing is tried: each write on its own would wait the store's full
    // timeout.
    if (!tx.active()) return false;
    // Entries are missing: the history they would rebuild is not the one the editor holds, so
    // it starts over at the new base.
    const bool ok = writeBase(base(), false) && store_.setInt(k("pending"), 1);
    if (!ok || !tx.commit()) {
        first_ = store_.getInt(k("first"), 1);
        next_ = store_.getInt(k("next"), 1);
        return false;
    }
    lostTrack_ = false;
    queued_.clear();
    queuedBytes_ = queuedCost_ = 0;
    forgetKnown();
    pendingStart_.reset();
    settle(store_, baseBytes_);
    return true;
}

bool EditJournal::writePendingStart() {
    if (!pendingStart_) return true;
    const PendingStart& p = *pendingStart_;
    return writeBase(*p.base, p.keepHistory) && store_.setInt(k("pending"), p.pending ? 1 : 0) &&
           (!p.projectName || store_.setString(k("project"), *p.projectName));
}

bool EditJournal::writeQueued(const BaseText& base) {
    engine::PrefStore::Transaction tx = store_.begin(lockWaitMs);
    if (!tx.active()) return false;
    // A start that could not be written comes first: the changes follow its base.
    const bool started = pendingStart_.has_value();
    bool ok = writePendingStart();
    const int n = static_cast<int>(queued_.size());
    const int at = next_;  // the first queued entry's sequence number
    const bool ours = store_.getString(k("owner")) == token_;
    const bool fold = entryCount() + n >= foldEntries ||
                      entryBytes_ + queuedCost_ >
                          static_cast<long long>(std::max(baseBytes_, foldBytes)) ||
                      !ours;
    if (ours) {
        for (int i = 0; i < n && ok; ++i) ok = store_.setString(key(at + i), queued_[i].text);
        ok = ok && store_.setInt(k("next"), at + n);
    }
    // Folding, the changes are written as entries too (ours only), then the new base follows
    // them: the entries before the base stay for the edit history. Another instance's entries
    // are not this editor's history: it starts over at the base. A large base follows in a
    // transaction of its own, the worker's: until it is in, the entries after the old base
    // hold every change (ours; another instance's journal lacks them until then).
    std::shared_ptr<const std::string> folded;
    if (fold && ok) {
        folded = std::make_shared<const std::string>(base());
        if (folded->size() < backgroundBytes || !canWorkBehind()) {
            ok = writeBase(*folded, ours);
            folded.reset();
        }
    }
    ok = ok && store_.setInt(k("pending"), 1);
    if (!ok || !tx.commit()) {
        // The store is as it was; read our place in it again. The changes stay queued.
        first_ = store_.getInt(k("first"), 1);
        next_ = store_.getInt(k("next"), 1);
        return false;
    }
    // The new changes written can be named from now on (by the newest first: they are the
    // top of the list).
    if (ours) {
        for (int i = n - 1; i >= 0; --i) {
            if (queued_[i].id == 0) continue;
            for (auto it = known_.rbegin(); it != known_.rend(); ++it)
                if (it->id == queued_[i].id) {
                    it->seq = at + i;
                    it->id = 0;
                    break;
                }
        }
    }
    if (started) forgetBefore(historyFrom_);  // the entries that start let go
    if (!fold || (folded && ours)) {
        next_ += n;
        entryBytes_ += queuedCost_;
    } else if (folded) {
        forgetKnown();
    } else {
        if (ours)
            forgetBefore(historyFrom_);
        else
            forgetKnown();
        settle(store_, baseBytes_);
    }
    queued_.clear();
    queuedBytes_ = queuedCost_ = 0;
    pendingStart_.reset();
    if (folded) {
        // Should the worker not have the lock, it waits as a start that could not be written.
        pendingStart_ = PendingStart{std::move(folded), true, std::nullopt, ours};
        if (!startInBackground(nullptr) && !ours) return false;  // the changes are in it only
    }
    return true;
}

bool EditJournal::catchUp(const BaseText& base) {
    // A base on its way is not waited for here (a frame's catch-up): it is no failure.
    if (job_ && !job_->done.load(std::memory_order_acquire)) return true;
    finishBase();
    if (lostTrack_) return writeBaseNow(base);
    return !behind() || writeQueued(base);
}

bool EditJournal::append(const ModelChange& change, const BaseText& base, Kind kind,
                         Direction direction) {
    finishBase();  // the change follows the base
    // Entries were lost: the model as it now is covers them and this change.
    if (lostTrack_) return writeBaseNow(base);
    // Queued behind the ones that could not be written yet, and written with them in order.
    queued_.push_back(entryFor(change, kind, direction));
    queuedBytes_ += queued_.back().text.size();
    queuedCost_ += queued_.back().cost;
    if (writeQueued(base)) return true;
    // Held in memory up to a bound; past it the next write is the whole model instead.
    if (queuedBytes_ > maxQueuedBytes) fallBehind();
    return false;
}

void EditJournal::fallBehind() {
    finishBase();
    sibling_.reset();  // its file may be the one that went away
    lostTrack_ = true;
    queued_.clear();
    queuedBytes_ = queuedCost_ = 0;
    named_.clear();
    forgetKnown();
    pendingStart_.reset();  // the whole model covers it
}

EditJournal::Queued EditJournal::entryFor(const ModelChange& change, Kind kind,
                                          Direction direction) {
    const auto same = [&change](const Known& known) {
        return known.seq >= 0 && change.serial != 0 && known.serial == change.serial &&
               known.count == change.steps.size();
    };
    // An undo plays the newest change before the undo point backwards, a redo the one after
    // it forwards: the same change as that entry's, so a few bytes name it.
    const auto name = [this, kind](const Known& known) {
        Queued q{referenceText(kind, known.seq, known.count),
                 static_cast<long long>(known.bytes), 0};
        if (!named_.empty() && named_.back().target == known.seq && named_.back().kind != kind) {
            q.cost = -named_.back().cost;  // the pair plays nothing
            named_.pop_back();
        } else {
            named_.push_back({known.seq, kind, q.cost});
        }
        return q;
    };
    if (kind == Kind::Undo && top_ > 0 && same(known_[top_ - 1])) return name(known_[--top_]);
    if (kind == Kind::Redo && top_ < known_.size() && same(known_[top_]))
        return name(known_[top_++]);
    named_.clear();  // nothing before this entry cancels with one after it
    Queued q;
    q.text = entryText(kind, change, direction);
    q.cost = static_cast<long long>(q.text.size());
    if (kind == Kind::New && direction == Direction::Forward && !change.steps.empty()) {
        // As the history does: the changes after the undo point go, this one is the newest.
        known_.resize(top_);
        q.id = nextId_++;
        known_.push_back({q.id, -1, q.text.size(), change.serial, change.steps.size()});
        top_ = known_.size();
    } else {
        // An undo or a redo of a change the journal cannot name: written out in full, and
        // what it knew of the history's order no longer holds.
        forgetKnown();
    }
    return q;
}

void EditJournal::forgetKnown() {
    known_.clear();
    top_ = 0;
}

void EditJournal::forgetBefore(int from) {
    // Sequence numbers rise along the list (a change not yet written has none: it is newer).
    std::size_t gone = 0;
    while (gone < known_.size() && known_[gone].seq >= 0 && known_[gone].seq < from) ++gone;
    if (gone > top_) return forgetKnown();  // undone past what remains
    known_.erase(known_.begin(), known_.begin() + static_cast<std::ptrdiff_t>(gone));
    top_ -= gone;
}

bool EditJournal::markSaved(const std::string& name) {
    finishBase();  // the base its work goes with is in the store first
    return store_.setInt(k("pending"), 0) && store_.setString(k("project"), name);
}

}  // namespace cw
