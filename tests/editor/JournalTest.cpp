// The journal's text forms and its life in the store: exact round trips, folding the changes
// into a new base, reading up to a change that does not read, and undos and redos that name
// the change they play.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>

#include "editor/EditHistory.h"
#include "editor/EditJournal.h"
#include "editor/ModelReplacement.h"
#include "platform/store/PrefStore.h"
#include "support/TempDir.h"

using namespace cw;

namespace {

ModelSnapshot sampleSnapshot() {
    ModelSnapshot s;
    s.rootName = "3";
    s.texture = 5;
    s.weightedAverage = {0.1f, -2.5f, 1e-7f};
    s.center = {0.30000001f, 0.0f, -0.0f};
    SnapshotGroup g;
    g.colour = {0.1f, 0.5f, 0.9f, 0.7f};
    g.name = "2";
    g.centre = {1.0f / 3.0f, 0.0f, 0.5f};
    g.pose.rotation = glm::quat(0.9f, 0.1f, 0.3f, -0.2f);
    g.blocks.push_back({{{{0.49999997f, 0.0f, -1.5f}, {1, 0, 0, 0}, {1, 1, 1}}}, "1A80E6"});
    // Names with blanks, "%", a line end, and none at all survive too.
    g.blocks.push_back({{{{2.5f, 1.0f, 0.5f}, {1, 0, 0, 0}, {0.5f, 1, 1}}}, "a b%c\nd"});
    s.groups.push_back(g);
    g.blocks = {{{{{0.5f, 0.0f, 0.5f}, {1, 0, 0, 0}, {1, 1, 1}}}, ""}};
    g.name = "1";
    s.groups.push_back(g);
    return s;
}

// Comparing the texts covers whatever is written, but digits lost on the first write would be
// missing from both sides and go unseen. The positions are therefore also compared as floats:
// 0.49999997 coming back as 0.5 fails here. The size checks are fatal because the loops index both
// sides.
void expectSame(const ModelSnapshot& a, const ModelSnapshot& b) {
    EXPECT_EQ(writeSnapshot(a), writeSnapshot(b));
    ASSERT_EQ(a.groups.size(), b.groups.size());
    for (std::size_t i = 0; i < a.groups.size(); ++i) {
        ASSERT_EQ(a.groups[i].blocks.size(), b.groups[i].blocks.size());
        for (std::size_t j = 0; j < a.groups[i].blocks.size(); ++j) {
            EXPECT_EQ(a.groups[i].blocks[j].name, b.groups[i].blocks[j].name);
            EXPECT_EQ(a.groups[i].blocks[j].pose.position, b.groups[i].blocks[j].pose.position);
        }
    }
}

ModelChange sampleChange(int k) {
    ModelChange c;
    ModelStep add{ModelStep::Kind::BlockAdded};
    add.block = {0, k, {{{k + 0.5f, 0.0f, 0.5f}, {1, 0, 0, 0}, {1, 1, 1}}}, "FF0000", nullptr};
    c.steps.push_back(add);
    ModelStep counter{ModelStep::Kind::CounterSet};
    counter.counterOf = -1;
    counter.oldText = std::to_string(k);
    counter.newText = std::to_string(k + 1);
    c.steps.push_back(counter);
    return c;
}

}  // namespace

TEST(JournalText, SnapshotRoundTripsExactly) {
    const ModelSnapshot s = sampleSnapshot();
    auto back = readSnapshot(writeSnapshot(s));
    ASSERT_TRUE(back);
    expectSame(s, *back);
    EXPECT_EQ(back->groups[0].colour.a, 0.7f);
    EXPECT_EQ(back->groups[0].pose.rotation, s.groups[0].pose.rotation);
    // Plain blocks take the short form; a -0 in a turn is not plain and comes back as -0.
    ModelSnapshot signs = s;
    signs.groups[1].blocks[0].pose.rotation.y = -0.0f;
    const std::string text = writeSnapshot(signs);
    EXPECT_NE(text.find(" 0.49999997 0 -1.5 I 1A80E6\n"), std::string::npos) << text;
    back = readSnapshot(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(std::signbit(back->groups[1].blocks[0].pose.rotation.y));
    EXPECT_EQ(writeSnapshot(*back), text);
    // A base written by older builds, every pose in ten numbers, still reads.
    auto old = readSnapshot("S 3 0 0 0 0 0 0 0\nG 1 0 0 1 2 0 0 0 0 0 0 1 0 0 0 1 1 1\n"
                            "K 0.5 0 -1.5 1 0 0 0 1 1 1 FF0000\nK 1.5 0 -1.5 1 0 0 0 2 1 1 I\n");
    ASSERT_TRUE(old);
    ASSERT_EQ(old->groups[0].blocks.size(), 2u);
    EXPECT_EQ(old->groups[0].blocks[0].name, "FF0000");
    EXPECT_EQ(old->groups[0].blocks[1].pose.scale.x, 2.0f);
    EXPECT_EQ(old->groups[0].blocks[1].name, "I");
    // Plain blocks a cell apart along x with one name take one line; a gap, another name, a
    // turn or a -0 ends the run, and every block reads back bit for bit.
    ModelSnapshot rows;
    rows.groups.push_back({{1, 0, 0, 1}, "1", {}, {}, {}});
    auto& row = rows.groups[0].blocks;
    for (float x : {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 3.5f, 4.5f})
        row.push_back({{{{x, 0.5f, 0.5f}, {1, 0, 0, 0}, {1, 1, 1}}}, "FF0000"});
    row.push_back({{{{5.5f, 0.5f, 0.5f}, {1, 0, 0, 0}, {1, 1, 1}}}, "00FF00"});
    row.push_back({{{{6.5f, 0.5f, -0.0f}, {1, 0, 0, 0}, {1, 1, 1}}}, "00FF00"});
    row.push_back({{{{7.5f, 0.5f, -0.0f}, {1, 0, 0, 0}, {1, 1, 2}}}, "00FF00"});
    const std::string rowText = writeSnapshot(rows);
    EXPECT_NE(rowText.find("\nR -2.5 0.5 0.5 5 FF0000\nR 3.5 0.5 0.5 2 FF0000\nK 5.5"),
              std::string::npos)
        << rowText;
    back = readSnapshot(rowText);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->groups[0].blocks.size(), row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->groups[0].blocks[i].pose.position.z),
                  std::bit_cast<std::uint32_t>(row[i].pose.position.z));
        EXPECT_EQ(back->groups[0].blocks[i].pose.position.x, row[i].pose.position.x);
    }
    EXPECT_EQ(writeSnapshot(*back), rowText);
    EXPECT_FALSE(readSnapshot("S 0 0 0 0 0 0 0 0\nG 1 0 0 1 1 0 0 0 0 0 0 I\nR 0.5 0 0 1 F\n"));
    // An empty model, too.
    auto empty = readSnapshot(writeSnapshot(ModelSnapshot{}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->groups.empty());
}

TEST(JournalText, EveryStepKindRoundTrips) {
    ModelChange c;
    using K = ModelStep::Kind;
    for (K kind :
         {K::GroupAdded, K::GroupRemoved, K::BlockAdded, K::BlockRemoved, K::BlockMoved,
          K::GroupRecoloured, K::CounterSet, K::CentreSet, K::ModelCentre, K::TextureSet}) {
        ModelStep s{kind};
        s.block = {1, 2, {{{0.5f, 1, -2.5f}, {1, 0, 0, 0}, {1, 1, 1}}}, "33CC80", nullptr};
        s.to = {0, 7, {{{0.49999997f, 1, -2.5f}, {1, 0, 0, 0}, {1, 1, 1}}}, "FF0000", nullptr};
        s.groupState.group = 3;
        s.groupState.colour = {0.2f, 0.8f, 0.5f, 1.0f};
        s.groupState.name = "12";
        s.oldColour = {0.1f, 0.1f, 0.1f, 1.0f};
        s.oldNames = {"1A1A1A", "odd name"};
        s.counterOf = 4;
        s.oldText = "9";
        s.newText = "10";
        s.oldValue = {1.0f / 3.0f, 0, 0};
        s.newValue = {0, 2.5f, 0};
        s.oldCenter = {7, 8, 9};
        s.newCenter = {-1, -2, -3};
        s.oldTexture = 7;
        s.newTexture = 0;
        s.backwards = kind == K::GroupRecoloured;
        c.steps.push_back(s);
    }
    const std::string text = writeChange(c);
    auto back = readChange(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(writeChange(*back), text);
    EXPECT_EQ(back->steps[5].oldNames, c.steps[5].oldNames);
    EXPECT_TRUE(back->steps[5].backwards);
    // Cut short, or with a line of another kind: not a change.
    EXPECT_FALSE(readChange(text.substr(0, text.size() / 2)));
    EXPECT_FALSE(readChange("XX 1 2\n"));
    EXPECT_FALSE(readChange("CS -1 1\n"));
}

TEST(JournalStore, AppendsFoldsAndReadsBackInOrder) {
    auto store = engine::PrefStore::openInMemory();
    ASSERT_TRUE(store);
    EditJournal journal(*store);
    EXPECT_FALSE(journal.pending());
    ModelSnapshot model;  // stands in for the editor's model: the root counter counts changes
    ASSERT_TRUE(journal.start(model, false, "chair"));
    EXPECT_FALSE(journal.pending());
    EXPECT_EQ(journal.projectName(), "chair");
    int folds = 0;
    const int total = EditJournal::foldEntries + 150;
    for (int k = 0; k < total; ++k) {
        model.rootName = std::to_string(k + 1);
        const int before = journal.entryCount();
        ASSERT_TRUE(journal.append(sampleChange(k), [&] {
            ++folds;
            return model;
        }));
        if (journal.entryCount() < before) {
            EXPECT_EQ(journal.entryCount(), 0);
        }
    }
    EXPECT_EQ(folds, 1);
    EXPECT_TRUE(journal.pending());
    auto contents = journal.read();
    ASSERT_TRUE(contents);
    const int base = std::stoi(contents->base.rootName);
    ASSERT_EQ(base + static_cast<int>(contents->changes.size()), total);
    // The changes after the base are the later ones, in order.
    for (std::size_t i = 0; i < contents->changes.size(); ++i)
        EXPECT_EQ(contents->changes[i].steps[1].newText,
                  std::to_string(base + 1 + static_cast<int>(i)));
    // The folded changes stay before the base, in order, for the edit history.
    ASSERT_EQ(static_cast<int>(contents->history.size()), base);
    for (std::size_t i = 0; i < contents->history.size(); ++i)
        EXPECT_EQ(contents->history[i].change.steps[1].newText, std::to_string(i + 1));
    ASSERT_TRUE(journal.markSaved("chair"));
    EXPECT_FALSE(journal.pending());
    // Starting over (a new project, a discarded offer) leaves no key of them behind.
    ASSERT_TRUE(journal.start(ModelSnapshot{}, false, ""));
    EXPECT_FALSE(store->hasKey("journal:change:1"));
    EXPECT_TRUE(journal.read()->history.empty());
}

// Each entry keeps what it was to the edit history (a new change, an undo, a redo), before
// and after the base; a start that keeps the history keeps at most historyEntries of them.
TEST(JournalStore, EntriesKeepTheirKindThroughFoldsAndRestarts) {
    auto store = engine::PrefStore::openInMemory();
    EditJournal journal(*store);
    ASSERT_TRUE(journal.start(ModelSnapshot{}, false, ""));
    using Kind = EditJournal::Kind;
    const Kind kinds[] = {Kind::New, Kind::New, Kind::Undo, Kind::Redo, Kind::Undo, Kind::New};
    auto same = [] { return ModelSnapshot{}; };
    for (int k = 0; k < 6; ++k) ASSERT_TRUE(journal.append(sampleChange(k), same, kinds[k]));
    auto contents = journal.read();
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->kinds, std::vector<Kind>(std::begin(kinds), std::end(kinds)));
    // A restore's start: the six become history before the new base.
    ASSERT_TRUE(journal.start(ModelSnapshot{}, true, "", true));
    contents = journal.read();
    ASSERT_EQ(contents->history.size(), 6u);
    EXPECT_TRUE(contents->changes.empty());
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(contents->history[k].kind, kinds[k]);
        EXPECT_EQ(contents->history[k].change.steps[1].newText, std::to_string(k + 1));
    }
    ASSERT_TRUE(journal.append(sampleChange(6), same, Kind::Undo));
    contents = journal.read();
    EXPECT_EQ(contents->history.size(), 6u);
    EXPECT_EQ(contents->kinds, std::vector<Kind>{Kind::Undo});
    // Bounded: a long history keeps only its newest entries.
    for (int k = 0; k < EditJournal::historyEntries; ++k)
        ASSERT_TRUE(journal.append(sampleChange(7 + k), same, Kind::New));
    ASSERT_TRUE(journal.start(ModelSnapshot{}, true, "", true));
    contents = journal.read();
    ASSERT_EQ(static_cast<int>(contents->history.size()), EditJournal::historyEntries);
    EXPECT_EQ(contents->history.back().change.steps[1].newText,
              std::to_string(7 + EditJournal::historyEntries));
}

// An undo is stored as it was played: each step inverted, last to first.
TEST(JournalStore, AnUndoIsStoredAsPlayedBackwards) {
    ModelChange c = sampleChange(3);
    ModelStep move{ModelStep::Kind::BlockMoved};
    move.block = {0, 3, {{{3.5f, 0, 0.5f}, {1, 0, 0, 0}, {1, 1, 1}}}, "FF0000", nullptr};
    move.to = {1, 0, {{{3.5f, 0, 0.5f}, {1, 0, 0, 0}, {1, 1, 1}}}, "00FF00", nullptr};
    c.steps.push_back(move);
    ModelChange played;
    for (auto it = c.steps.rbegin(); it != c.steps.rend(); ++it)
        played.steps.push_back(it->inverted());
    EXPECT_EQ(writeChange(c, Direction::Backward), writeChange(played));

    auto store = engine::PrefStore::openInMemory();
    EditJournal journal(*store);
    ASSERT_TRUE(journal.start(ModelSnapshot{}, false, ""));
    ASSERT_TRUE(journal.append(c, [] { return ModelSnapshot{}; }, EditJournal::Kind::Undo,
                               Direction::Backward));
    const auto contents = journal.read();
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->changes.size(), 1u);
    EXPECT_EQ(contents->kinds[0], EditJournal::Kind::Undo);
    EXPECT_EQ(writeChange(contents->changes[0]), writeChange(played));
    EXPECT_EQ(contents->changes[0].steps[0].block.group, 1);  // the move, back from group 1
    EXPECT_EQ(contents->changes[0].steps[2].kind, ModelStep::Kind::BlockRemoved);
}

TEST(JournalStore, ReadStopsAtAChangeThatDoesNotRead) {
    auto store = engine::PrefStore::openInMemory();
    EditJournal journal(*store);
    ASSERT_TRUE(journal.start(ModelSnapshot{}, false, ""));
    auto same = [] { return ModelSnapshot{}; };
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(journal.append(sampleChange(k), same));
    // Keys count from 1, so this spoils the second of three changes. The third is intact but
    // follows the bad one, so only the first is returned.
    ASSERT_TRUE(store->setString("journal:change:2", "not a change"));
    bool damaged = false;
    auto contents = journal.read(&damaged);
    ASSERT_TRUE(contents);
    EXPECT_TRUE(damaged);
    EXPECT_EQ(contents->changes.size(), 1u);
    // A base that does not read gives nothing.
    ASSERT_TRUE(store->setString("journal:base", "S"));
    EXPECT_FALSE(journal.read());
}

// A change that could not be written is not dropped: it waits in memory and lands, in order
// with the ones after it, at the next write (the next change, or a catch-up with nothing
// new). Entries that were lost (the store's file went away) are covered by the whole model.
TEST(JournalStore, AChangeThatCouldNotBeWrittenLandsWithTheNextWrite) {
    for (const bool byCatchUp : {false, true}) {
        SCOPED_TRACE(byCatchUp ? "catch-up" : "next change");
        auto store = engine::PrefStore::openInMemory();
        EditJournal journal(*store);
        ASSERT_TRUE(journal.start(ModelSnapshot{}, false, ""));
        auto same = [] { return ModelSnapshot{}; };
        ASSERT_TRUE(journal.append(sampleChange(0), same));
        store->failWritesForTesting(true);
        EXPECT_FALSE(journal.append(sampleChange(1), same, EditJournal::Kind::New));
        EXPECT_FALSE(journal.append(sampleChange(2), same, EditJournal::Kind::Undo));
        EXPECT_TRUE(journal.behind());
        EXPECT_FALSE(journal.catchUp(same));  // still failing: still behind
        EXPECT_TRUE(journal.behind());
        store->failWritesForTesting(false);
        if (byCatchUp)
            ASSERT_TRUE(journal.catchUp(same));
        else
            ASSERT_TRUE(journal.append(sampleChange(3), same));
        EXPECT_FALSE(journal.behind());
        auto contents = journal.read();
        ASSERT_TRUE(contents);
        ASSERT_EQ(contents->changes.size(), byCatchUp ? 3u : 4u);
        for (std::size_t i = 0; i < contents->changes.size(); ++i)
            EXPECT_EQ(contents->changes[i].steps[1].newText, std::to_string(i + 1));
        EXPECT_EQ(contents->kinds[2], EditJournal::Kind::Undo);
        EXPECT_TRUE(journal.pending());
    }
    // A start that could not be written waits too, and its base goes first.
    {
        auto store = engine::PrefStore::openInMemory();
        EditJournal journal(*store);
        store->failWritesForTesting(true);
        EXPECT_FALSE(journal.start(sampleSnapshot(), false, "chair"));
        EXPECT_FALSE(journal.append(sampleChange(0), [] { return ModelSnapshot{}; }));
        EXPECT_TRUE(journal.behind());
        store->failWritesForTesting(false);
        ASSERT_TRUE(journal.catchUp([] { return ModelSnapshot{}; }));
        auto contents = journal.read();
        ASSERT_TRUE(contents);
        expectSame(contents->base, sampleSnapshot());
        ASSERT_EQ(contents->changes.size(), 1u);
        EXPECT_EQ(journal.projectName(), "chair");
        EXPECT_TRUE(journal.pending());
    }
    // Lost entries: the next write is the whole model, and the history starts over there.
    auto store = engine::PrefStore::openInMemory();
    EditJournal journal(*store);
    ASSERT_TRUE(journal.start(ModelSnapshot{}, false, ""));
    ASSERT_TRUE(journal.append(sampleChange(0), [] { return ModelSnapshot{}; }));
    journal.fallBehind();
    EXPECT_TRUE(journal.behind());
    ASSERT_TRUE(journal.append(sampleChange(1), [] { return sampleSnapshot(); }));
    auto contents = journal.read();
    ASSERT_TRUE(contents);
    EXPECT_TRUE(contents->changes.empty());
    EXPECT_TRUE(contents->history.empty());
    expectSame(contents->base, sampleSnapshot());
}

namespace {

// A model of one counter (the root's name) that changes set, through the real EditHistory,
// so that the journal sees the very calls the editor makes: a new change appended and then
// pushed, an undo or a redo appended with the history's own change, a whole model put in
// place (an import, its undo and redo) starting the journal over.
struct CounterEditor {
    explicit CounterEditor(engine::PrefStore& store) : journal(std::make_unique<EditJournal>(store)) {}
    std::unique_ptr<EditJournal> journal;
    EditHistory history;
    std::string model = "0";
    int made = 0;

    std::vector<SnapshotGroup> blocks;  // the rest of the model, as large as a test needs
    ModelSnapshot snapshot() const {
        ModelSnapshot s;
        s.rootName = model;
        s.groups = blocks;
        return s;
    }
    bool append(const ModelChange& c, EditJournal::Kind kind, Direction d) {
        return journal->append(c, [this] { return snapshot(); }, kind, d);
    }
    // With `blocks` added blocks besides the counter, named with `nameBytes` each (a
    // journal line of about 20 bytes more).
    void edit(int blocks = 0, std::size_t nameBytes = 6, bool replacement = false) {
        ModelChange c;
        if (replacement) c.replacement = std::make_shared<ModelReplacement>();
        for (int i = 0; i < blocks; ++i) {
                ModelStep add{ModelStep::Kind::BlockAdded};
            add.block = {0, i, {{{i + 0.5f, 0.5f, 0.5f}, {1, 0, 0, 0}, {1, 1, 1}}},
                         std::string(nameBytes, 'F'), nullptr};
            c.steps.push_back(add);
        }
        ModelStep counter{ModelStep::Kind::CounterSet};
        counter.oldText = model;
        counter.newText = model = std::to_string(++made * 10);
        c.steps.push_back(counter);
        c.serial = ModelChange::newSerial();
        play(c, EditJournal::Kind::New, Direction::Forward);
        history.push(std::move(c));
    }
    void play(const ModelChange& c, EditJournal::Kind kind, Direction d) {
        if (!c.replacement) {
            append(c, kind, d);
            return;
        }
        journal->start(snapshot(), true, "");
        historyKept = false;  // the journal's entries went with the old model
    }
    void undo() {
        if (const ModelChange* c = history.undo()) {
            model = c->steps.back().oldText;
            play(*c, EditJournal::Kind::Undo, Direction::Backward);
        }
    }
    void redo() {
        if (const ModelChange* c = history.redo()) {
            model = c->steps.back().newText;
            play(*c, EditJournal::Kind::Redo, Direction::Forward);
        }
    }
    bool historyKept = true;
};

// What the editor's restore does with the journal: the base, each change played forwards
// (every counter step must find the value it changes), the history replayed by kind.
struct Restored {
    std::string model;
    EditHistory history;
    bool damaged = false;
};

std::optional<Restored> restoreFrom(const EditJournal& journal) {
    Restored r;
    auto contents = journal.read(&r.damaged);
    if (!contents) return std::nullopt;
    r.model = contents->base.rootName;
    for (const ModelChange& c : contents->changes)
        for (const ModelStep& s : c.steps)
            if (s.kind == ModelStep::Kind::CounterSet) {
                if (s.oldText != r.model) return std::nullopt;  // played on another model
                r.model = s.newText;
            }
    auto replay = [&r](EditJournal::Kind kind, const ModelChange& c) {
        if (kind == EditJournal::Kind::New) r.history.push(c);
        if (kind == EditJournal::Kind::Undo && !r.history.undo()) r.history.clear();
        if (kind == EditJournal::Kind::Redo && !r.history.redo()) r.history.clear();
    };
    for (const auto& e : contents->history) replay(e.kind, e.change);
    for (std::size_t i = 0; i < contents->changes.size(); ++i)
        replay(contents->kinds[i], contents->changes[i]);
    return r;
}

// The counter values the history's undo steps lead through, newest first, then its redo
// steps' in order (on a copy).
std::vector<std::string> stepsOf(EditHistory h) {
    std::vector<std::string> out;
    const std::size_t redos = h.redoCount();
    for (std::size_t i = 0; i < redos; ++i) h.redo();
    while (const ModelChange* c = h.undo()) out.push_back(c->steps.back().oldText);
    out.push_back("|" + std::to_string(redos));
    return out;
}

}  // namespace

// An undo or a redo of a change the journal holds names that entry in a line of its own; read
// back it is that change as played, before the base (undone past a fold) or after it, and
// nothing where an undo and the redo right after it cancel.
TEST(JournalStore, AnUndoOrRedoNamesTheChangeItPlays) {
    auto store = engine::PrefStore::openInMemory();
    CounterEditor ed(*store);
    ASSERT_TRUE(ed.journal->start(ed.snapshot(), false, ""));
    ed.edit();
    ed.edit(1000);
    ed.edit(3000);  // larger than the base and foldBytes: folds, the three go before the base
    ASSERT_EQ(ed.journal->entryCount(), 0);
    ed.undo();  // a restore would play it all again: it folds too
    ASSERT_EQ(ed.journal->entryCount(), 0);
    ed.undo();  // names the entry before the base
    ed.undo();
    ed.redo();
    const int next = store->getInt("journal:next");
    for (int seq = next - 4; seq < next; ++seq) {
        const std::string text = store->getString("journal:change:" + std::to_string(seq));
        EXPECT_LT(text.size(), 16u) << text;
        EXPECT_TRUE(text.starts_with("U ") || text.starts_with("R ")) << text;
    }
    auto contents = ed.journal->read();
    ASSERT_TRUE(contents);
    using Kind = EditJournal::Kind;
    ASSERT_EQ(contents->changes.size(), 3u);
    EXPECT_EQ(contents->kinds, (std::vector<Kind>{Kind::Undo, Kind::Undo, Kind::Redo}));
    // The undo of the middle change: its steps inverted, last to first.
    ASSERT_EQ(contents->changes[0].steps.size(), 1001u);
    EXPECT_EQ(contents->changes[0].steps[0].newText, "10");
    EXPECT_EQ(contents->changes[0].steps[1].kind, ModelStep::Kind::BlockRemoved);
    EXPECT_EQ(contents->changes[0].steps[1].block.index, 999);
    // The undo of the first change and its redo right after play nothing; their kinds stay.
    EXPECT_TRUE(contents->changes[1].steps.empty());
    EXPECT_TRUE(contents->changes[2].steps.empty());
    auto r = restoreFrom(*ed.journal);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->model, "10");
    EXPECT_EQ(stepsOf(r->history), stepsOf(ed.history));

    // A named entry that does not read, or is not the change named (its steps differ): the
    // changes end before the undo that names it. Entries 1-3 are the three changes, 5 and 6
    // the undos naming 2 and 1.
    ASSERT_TRUE(store->setString("journal:change:" + std::to_string(next - 2), "U 1 999\n"));
    bool damaged = false;
    contents = ed.journal->read(&damaged);
    ASSERT_TRUE(contents);
    EXPECT_TRUE(damaged);
    EXPECT_EQ(contents->changes.size(), 1u);
    ASSERT_TRUE(store->deleteKey("journal:change:2"));
    contents = ed.journal->read(&damaged);
    EXPECT_TRUE(damaged);
    EXPECT_EQ(contents->changes.size(), 0u);

    // A change that only looks the same (another change, not the history's) is written out in
    // full.
    ed.redo();  // the middle change again
    ModelChange copy = *ed.history.undo();
    copy.serial = ModelChange::newSerial();
    const int before = store->getInt("journal:next");
    ASSERT_TRUE(ed.append(copy, EditJournal::Kind::Undo, Direction::Backward));
    EXPECT_GT(store->getString("journal:change:" + std::to_string(before)).size(), 100u);
}

// Journals written by older builds (an undo and a redo written out as played) read as before,
// and a journal that goes on from one names only the changes it wrote itself.
TEST(JournalStore, AJournalOfAnOlderBuildStillReads) {
    auto store = engine::PrefStore::openInMemory();
    ASSERT_TRUE(store->setInt("journal:first", 3));
    ASSERT_TRUE(store->setInt("journal:next", 6));
    ASSERT_TRUE(store->setInt("journal:history", 1));
    const char* entries[] = {"CS -1 0 1\n", "CS -1 1 2\n", "U\nCS -1 2 1\n", "R\nCS -1 1 2\n",
                             "CS -1 2 3\n"};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(store->setString("journal:change:" + std::to_string(i + 1), entries[i]));
    ASSERT_TRUE(store->setString("journal:base", "S 2 0 0 0 0 0 0 0\n"));
    CounterEditor ed(*store);
    auto r = restoreFrom(*ed.journal);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->damaged);
    EXPECT_EQ(r->model, "3");
    EXPECT_EQ(stepsOf(r->history), (std::vector<std::string>{"2", "1", "0", "|0"}));
    // Restored and gone on: an undo of a change read back is written out in full.
    ed.history = std::move(r->history);
    ed.model = "3";
    ASSERT_TRUE(ed.journal->start(ed.snapshot(), true, "", true));
    ed.undo();
    EXPECT_EQ(store->getString("journal:change:6"), "U\nCS -1 3 2\n");
    r = restoreFrom(*ed.journal);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->model, "2");
    EXPECT_EQ(stepsOf(r->history), stepsOf(ed.history));
}

// Whatever the order of edits, undos and redos, large changes folding the journal, writes
// failing for a while and crashes with a restore that goes on: what the journal reads back
// rebuilds the same model and the same undo and redo steps as the editor holds.
TEST(JournalStore, ARestoreRebuildsTheModelAndTheHistoryAfterAnyOrderOfSteps) {
    auto store = engine::PrefStore::openInMemory();
    CounterEditor ed(*store);
    ASSERT_TRUE(ed.journal->start(ed.snapshot(), false, ""));
    std::mt19937 random(7);
    int named = 0, checks = 0;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int roll = static_cast<int>(random() % 100);
        if (roll < 30)
            ed.edit(roll < 6 ? 20 : 0, roll < 2 ? 4000 : 6, roll >= 27);  // the largest fold
        else if (roll < 60)
            ed.undo();
        else if (roll < 88)
            ed.redo();
        else if (roll < 92)
            store->failWritesForTesting(random() % 2 == 0);
        else if (roll < 95) {
            // A crash: a new editor restores and goes on from the journal.
            store->failWritesForTesting(false);
            ASSERT_TRUE(ed.journal->catchUp([&] { return ed.snapshot(); }));
            auto r = restoreFrom(*ed.journal);
            ASSERT_TRUE(r);
            ed.journal = std::make_unique<EditJournal>(*store);
            ed.model = r->model;
            ed.history = std::move(r->history);
            ed.historyKept = true;
            ASSERT_TRUE(ed.journal->start(ed.snapshot(), true, "", true));
        }
        if (ed.journal->behind()) continue;
        auto r = restoreFrom(*ed.journal);
        ASSERT_TRUE(r);
        ASSERT_FALSE(r->damaged);
        ASSERT_EQ(r->model, ed.model);
        if (ed.historyKept) {
            ASSERT_EQ(stepsOf(r->history), stepsOf(ed.history));
        }
        ++checks;
        const int last = store->getInt("journal:next") - 1;
        if (store->getString("journal:change:" + std::to_string(last)).starts_with("U ") ||
            store->getString("journal:change:" + std::to_string(last)).starts_with("R "))
            ++named;
    }
    EXPECT_GT(checks, 70);
    EXPECT_GT(named, 15);
}

namespace {

// A model whose base text passes backgroundBytes: blocks named by colour, a cell apart (not in
// runs, which take a line each).
ModelSnapshot largeModel(const std::string& root) {
    ModelSnapshot s;
    s.rootName = root;
    SnapshotGroup g;
    g.name = "1";
    g.colour = {1, 0, 0, 1};
    for (int i = 0; i < 60000; ++i)
        g.blocks.push_back({{{{i % 100 * 2 + 0.5f, i / 10000 + 0.5f, i / 100 % 100 + 0.5f},
                              {1, 0, 0, 0},
                              {1, 1, 1}}},
                            "FF0000"});
    s.groups.push_back(g);
    return s;
}

}  // namespace

// A large base of a store in a file started behind is committed by a worker thread: the
// changes after it, a save's mark and a reader (another connection, as after a crash) all
// find it there first.
TEST(JournalStore, ALargeBaseIsWrittenByAWorkerAndComesFirst) {
    engine::test::TempDir dir("cw-test-journal-");
    const auto file = dir.path() / "prefs.sqlite3";
    auto store = engine::PrefStore::open(file);
    ASSERT_TRUE(store);
    const ModelSnapshot model = largeModel("60000");
    ASSERT_GE(writeSnapshot(model).size(), EditJournal::backgroundBytes);
    auto same = [] { return ModelSnapshot{}; };
    {
        EditJournal journal(*store);
        ASSERT_TRUE(journal.startBehind(writeSnapshot(model), true, "chair"));
        EXPECT_FALSE(journal.behind());
        ASSERT_TRUE(journal.append(sampleChange(0), same));  // waits for the base, then lands
        EXPECT_FALSE(journal.behind());
        auto contents = journal.read();
        ASSERT_TRUE(contents);
        expectSame(contents->base, model);
        ASSERT_EQ(contents->changes.size(), 1u);

        // Made on the worker too, from data of its own; a save right after it marks the
        // work of that base as covered.
        std::thread::id madeOn;
        ASSERT_TRUE(journal.startFrom(
            [&madeOn, copy = largeModel("7")] {
                madeOn = std::this_thread::get_id();
                return writeSnapshot(copy);
            },
            true, ""));
        {
            engine::PrefStore::Transaction tx = store->begin();
            ASSERT_TRUE(tx.active());
            ASSERT_TRUE(journal.markSaved("stool"));
            ASSERT_TRUE(tx.commit());
        }
        EXPECT_NE(madeOn, std::this_thread::get_id());
        EXPECT_FALSE(journal.pending());
        ASSERT_TRUE(journal.append(sampleChange(1), same));
        // Another base at once after: the first is in before it.
        ASSERT_TRUE(journal.startBehind(writeSnapshot(largeModel("8")), false, "stool"));
    }  // gone (a crash or a quit) with the last base just started: it is waited for
    auto again = engine::PrefStore::open(file);
    ASSERT_TRUE(again);
    EditJournal reader(*again);
    auto contents = reader.read();
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->base.rootName, "8");
    EXPECT_TRUE(contents->changes.empty());
    EXPECT_FALSE(reader.pending());
    EXPECT_EQ(reader.projectName(), "stool");

    // A text that cannot be made: the next write stores the whole model instead.
    ASSERT_TRUE(reader.startFrom([]() -> std::string { throw std::runtime_error("no"); }, true,
                                 ""));
    ASSERT_TRUE(reader.append(sampleChange(2), [] { return sampleSnapshot(); }));
    EXPECT_FALSE(reader.behind());
    contents = reader.read();
    ASSERT_TRUE(contents);
    expectSame(contents->base, sampleSnapshot());

    // The file goes away and the store starts over at its path: the worker writes there too.
    ASSERT_TRUE(reader.startBehind(writeSnapshot(largeModel("9")), true, ""));
    ASSERT_TRUE(reader.append(sampleChange(3), same));
    dir.clear();  // the store's file, its log and its index
    ASSERT_TRUE(again->reopen());
    ASSERT_TRUE(reader.startBehind(writeSnapshot(largeModel("10")), true, ""));
    ASSERT_TRUE(reader.append(sampleChange(4), same));
    auto fresh = engine::PrefStore::open(file);
    ASSERT_TRUE(fresh);
    contents = EditJournal(*fresh).read();
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->base.rootName, "10");
    EXPECT_EQ(contents->changes.size(), 1u);
}

// A fold of a large model writes its entries at once and its base behind them on the worker:
// a restore finds the same model and steps before the base is in and after; another
// instance's journal is taken back with a base of its own.
TEST(JournalStore, AFoldOfALargeModelWritesItsBaseAfterItsEntries) {
    engine::test::TempDir dir("cw-test-journal-");
    const auto file = dir.path() / "prefs.sqlite3";
    auto store = engine::PrefStore::open(file);
    ASSERT_TRUE(store);
    CounterEditor ed(*store);
    ed.blocks = largeModel("").groups;
    ASSERT_TRUE(ed.journal->start(ed.snapshot(), false, "chair"));
    ed.edit();
    ed.edit(30, 60000);  // larger than the base: folds
    ed.undo();           // names it, and as large to a restore: folds too
    auto r = restoreFrom(*ed.journal);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->damaged);
    EXPECT_EQ(r->model, ed.model);
    EXPECT_EQ(stepsOf(r->history), stepsOf(ed.history));
    auto contents = ed.journal->read();
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->base.rootName, "10");  // the undo's fold
    EXPECT_EQ(contents->history.size(), 3u);
    EXPECT_EQ(ed.journal->projectName(), "chair");
    ed.edit(30, 60000);  // folds again, the base still on its way when the next reader comes
    {
        auto other = engine::PrefStore::open(file);
        ASSERT_TRUE(other);
        EditJournal reader(*other);
        auto again = restoreFrom(reader);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->model, ed.model);
        EXPECT_EQ(stepsOf(again->history), stepsOf(ed.history));
        // Another instance takes the journal over; the next change takes it back.
        ASSERT_TRUE(reader.start(ModelSnapshot{"other"}, true, ""));
    }
    ed.edit(30, 60000);
    r = restoreFrom(*ed.journal);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->model, ed.model);
    contents = ed.journal->read();
    EXPECT_EQ(contents->base.rootName, ed.model);
    EXPECT_TRUE(contents->history.empty());
}
