/*
 * Exercises the object tree of a World: destruction, sibling order, reparenting, cloning of
 * templates, hook order, scene switches, calls by name, tags and layers. Each test builds its own
 * World, so nothing carries over between tests. Probe components write their hooks and calls into
 * a journal owned by the test, which is then compared with the expected sequence. Starts, updates
 * and timed calls need w.step(), while destroying, reparenting and deactivating take effect at
 * once.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace engine;

namespace {

// Records its hooks and by-name calls into a shared journal.
struct Probe : Cloneable<Probe> {
    // Null records nothing. A clone gets the same pointer, so the copies of a template report to
    // the journal of the test that built it.
    std::vector<std::string>* journal = nullptr;
    ObjectRef buddy;  // a reference that instantiate must move into the copy
    bool update = false;
    Probe() = default;
    // A journal passed here is in place before onAwake runs. One assigned after addComponent
    // misses that hook, which is why the sendMessage test finds nothing but pings.
    Probe(std::vector<std::string>* j, bool u) : journal(j), update(u) {}
    void note(const std::string& s) const {
        if (journal) journal->push_back(gameObject().name() + ":" + s);
    }
    void onAwake() override { note("awake"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    void onDestroy() override { note("destroy"); }
    bool hasUpdate() const override { return update; }
    // The map turns a reference into the cloned subtree into its counterpart in the copy and
    // returns a reference to an outside object unchanged.
    void remap(const CloneMap& m) override { buddy = m.map(buddy); }
    void ping() { note("ping"); }
    void fail() { throw std::runtime_error("bad name counter"); }
    const MethodTableBase* methods() const override {
        // One table serves all Probes. invoke and sendMessage find operations by these strings, so
        // "nosuch" and "absent" in the tests below must stay out of it.
        static const MethodTable<Probe> table{{"ping", &Probe::ping}, {"fail", &Probe::fail}};
        return &table;
    }
};

std::vector<std::string> names(const GameObject& parent) {
    std::vector<std::string> out;
    for (const auto& c : parent.children()) out.push_back(c->name());
    return out;
}

}  // namespace

TEST(Object, DestroyIsImmediateAndShiftsSiblings) {
    struct Case {
        int destroyed;
        std::vector<std::string> left;
    };
    for (const Case& c : {Case{0, {"b", "c"}}, Case{1, {"a", "c"}}, Case{2, {"a", "b"}}}) {
        World w;
        GameObject& root = w.create("root");
        for (const char* n : {"a", "b", "c"}) w.create(n, &root);
        GameObject& doomed = root.child(static_cast<std::size_t>(c.destroyed));
        // Taken before the destroy, since afterwards the plain reference `doomed` must not be used
        // and the handle alone can tell that the object is gone.
        ObjectRef handle = doomed.ref();
        w.destroy(doomed);
        EXPECT_EQ(names(root), c.left) << "destroyed " << c.destroyed;
        EXPECT_FALSE(handle);
        EXPECT_TRUE(handle == nullptr);
        EXPECT_THROW(handle->name(), DestroyedError);
        // The former next sibling now answers to the shifted index at once.
        if (c.destroyed < 2) {
            // With index 0 destroyed, "b" must report 0. Destroying index 2 leaves no child at
            // that index, hence the condition.
            EXPECT_EQ(root.child(static_cast<std::size_t>(c.destroyed)).siblingIndex(),
                      c.destroyed);
        }
    }
}

// Children taken out of a large group in the orders batches use (from the front, from the
// back, near the front, from the middle, by destroy or by moving to another parent), with new
// ones put in and moved between: the order left is always what a plain list would hold, and
// every index answers for its child.
TEST(Object, ALargeGroupKeepsItsOrderWhicheverChildrenGo) {
    using Pick = std::size_t (*)(std::size_t n, int k);
    // Each pick gets the current child count n and the round k and must return an index below n.
    // "a third in" needs the modulo for that: in the last round n is 27 and k is 279, so 9 + 279 =
    // 288 becomes 18.
    const std::pair<const char*, Pick> orders[] = {
        {"front", [](std::size_t, int) -> std::size_t { return 0; }},
        {"back", [](std::size_t n, int) -> std::size_t { return n - 1; }},
        {"second", [](std::size_t n, int) -> std::size_t { return n > 1 ? 1 : 0; }},
        {"middle", [](std::size_t n, int) -> std::size_t { return n / 2; }},
        {"both ends", [](std::size_t n, int k) -> std::size_t { return k % 2 ? n - 1 : 0; }},
        {"a third in", [](std::size_t n, int k) -> std::size_t { return (n / 3 + k) % n; }},
    };
    for (const auto& [order, pick] : orders)
        for (const bool move : {false, true}) {
            World w;
            GameObject& group = w.create("group");
            GameObject& other = w.create("other");
            std::vector<std::string> expected, moved;
            for (int i = 0; i < 300; ++i) {
                expected.push_back("b" + std::to_string(i));
                w.create(expected.back(), &group);
            }
            // Of 300 children 280 go, and six new ones arrive at k = 0, 50, 100, 150, 200 and 250,
            // so 26 are left and the group never runs empty.
            for (int k = 0; k < 280; ++k) {
                const std::size_t i = pick(expected.size(), k);
                GameObject& child = group.child(i);
                // Asked in each round, so a stale index shows up right where it arises and not
                // just in the final order.
                ASSERT_EQ(child.siblingIndex(), static_cast<int>(i)) << order;
                if (move) {
                    child.setParent(&other);
                    // The name has to be read before the erase below shifts `expected`.
                    moved.push_back(expected[i]);
                } else {
                    w.destroy(child);
                }
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(i));
                if (k % 50 == 0) {  // a new block, moved to the front
                    expected.insert(expected.begin(), "n" + std::to_string(k));
                    // A created child starts out last, so moving it to index 0 shifts the index of
                    // each other child.
                    w.create(expected.front(), &group).setSiblingIndex(0);
                }
            }
            EXPECT_EQ(names(group), expected) << order << (move ? ", moved" : ", destroyed");
            // In the destroy runs `moved` stays empty, so this also shows that nothing ended up
            // under `other`.
            EXPECT_EQ(names(other), moved) << order;
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(group.child(i).siblingIndex(), static_cast<int>(i)) << order;
        }
}

TEST(Object, DestroyEndsSubtreeAndItsComponentHandles) {
    std::vector<std::string> journal;  // outlives the world, whose end runs onDestroy
    World w;
    GameObject& group = w.create("group");
    GameObject& block = w.create("block", &group);
    Probe& p = block.addComponent<Probe>();
    p.journal = &journal;
    Ref<Probe> handle(&p);
    p.invoke("ping", 0.1);
    w.destroy(group);
    EXPECT_FALSE(handle);
    EXPECT_THROW(handle->ping(), DestroyedError);
    // The component sat on a child of the destroyed group, and its object could still give its
    // name while onDestroy ran.
    EXPECT_EQ(journal.back(), "block:destroy");
    // Twenty steps of 1/60 s make about 0.33 s, well past the 0.1 s after which ping was due.
    for (int i = 0; i < 20; ++i) w.step();  // the pending timed call died with it
    EXPECT_EQ(journal.back(), "block:destroy");
}

TEST(Object, SiblingIndexAndReparent) {
    World w;
    GameObject& a = w.create("a");
    GameObject& b = w.create("b");
    GameObject& x = w.create("x", &a);
    w.create("y", &a);
    GameObject& z = w.create("z", &a);
    z.setSiblingIndex(0);
    EXPECT_EQ(names(a), (std::vector<std::string>{"z", "x", "y"}));
    x.transform().setLocalPosition({1, 2, 3});
    b.transform().setLocalPosition({10, 0, 0});
    // The old parent sits at the origin, so x is at world 1; under b at 10 that becomes local 1 -
    // 10 = -9.
    x.setParent(&b, true);  // keeps the world pose
    EXPECT_EQ(names(b), std::vector<std::string>{"x"});
    EXPECT_FLOAT_EQ(x.transform().position().x, 1.0f);
    EXPECT_FLOAT_EQ(x.transform().localPosition().x, -9.0f);
    x.setParent(&a, false);  // keeps the local pose
    // A reparented child goes to the end: after z and y, x has index 2 and not its earlier 1.
    EXPECT_EQ(a.child(2).name(), "x");
    EXPECT_FLOAT_EQ(x.transform().localPosition().x, -9.0f);
    // x lies under a, so this move would close a cycle in the tree.
    EXPECT_THROW(a.setParent(&x), std::logic_error);
}

TEST(Object, InstantiatePoseRules) {
    World w;
    GameObject& parent = w.create("parent");
    parent.transform().setLocalPosition({5, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& tpl = w.createTemplate("voxel");
    tpl.transform().setLocalPosition({1, 0, 0});

    GameObject& local = w.instantiate(tpl, &parent, Pose::KeepLocal);
    EXPECT_FLOAT_EQ(local.transform().localPosition().x, 1.0f);
    // The parent's scale applies before its offset: 5 + 2 * 1 = 7.
    EXPECT_FLOAT_EQ(local.transform().position().x, 7.0f);

    // Here the template's local pose is taken as the world pose, so the parent's offset of 5 and
    // scale of 2 must be cancelled out in the copy's local values.
    GameObject& world = w.instantiate(tpl, &parent, Pose::AsWorld);
    EXPECT_FLOAT_EQ(world.transform().position().x, 1.0f);
    EXPECT_FLOAT_EQ(world.transform().lossyScale().x, 1.0f);
    EXPECT_EQ(world.name(), "voxel");
    EXPECT_EQ(parent.childCount(), 2u);
}

TEST(Object, InstantiateCopiesComponentsAndRemapsInnerReferences) {
    std::vector<std::string> journal;  // outlives the world, whose end runs onDestroy
    World w;
    GameObject& outside = w.create("outside");
    GameObject& tpl = w.createTemplate("entry");
    GameObject& label = w.create("label", &tpl);
    Probe& p = tpl.addComponent<Probe>();
    p.journal = &journal;
    p.buddy = label.ref();
    Probe& q = label.addComponent<Probe>();
    q.journal = &journal;
    q.buddy = outside.ref();
    EXPECT_TRUE(journal.empty()) << "templates run no hooks";
    EXPECT_EQ(w.find("entry"), nullptr) << "templates are not found by name";

    GameObject& copy = w.instantiate(tpl, nullptr);
    auto* cp = copy.getComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->buddy.get(), &copy.child(0)) << "inner reference moves to the copy";
    EXPECT_EQ(copy.child(0).getComponent<Probe>()->buddy.get(), &outside)
        << "outer reference stays";
    // The parent wakes before its child, and each copy wakes once.
    EXPECT_EQ(journal, (std::vector<std::string>{"entry:awake", "label:awake"}));
}

TEST(Object, StartBeforeFirstUpdateInCreationOrder) {
    std::vector<std::string> journal;  // outlives the world, whose end runs onDestroy
    World w;
    for (const char* n : {"first", "second"}) {
        w.create(n).addComponent<Probe>(&journal, true);
    }
    GameObject& hidden = w.create("hidden");
    hidden.addComponent<Probe>(&journal, true);
    hidden.setActive(false);
    // Drops the awake lines, so that the comparison covers the step alone.
    journal.clear();
    w.step();
    // Both starts come before the first update, and the inactive object gets neither.
    EXPECT_EQ(journal, (std::vector<std::string>{"first:start", "second:start", "first:update",
                                                 "second:update"}));
    journal.clear();
    hidden.setActive(true);
    w.step();
    // The late start still precedes all updates of its frame, while the update keeps its place in
    // creation order. The other two do not start again.
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden:start", "first:update", "second:update",
                                                 "hidden:update"}));
}

TEST(Object, FindByNameSeesActiveAndPersistentObjects) {
    World w;
    w.registerScene("A", [](World& world) { world.create("sceneThing"); });
    w.registerScene("B", [](World& world) { world.create("other"); });
    w.loadSceneNow("A");
    GameObject& ads = w.create("Ads");
    // Keeps the object alive through the switch to scene B, which ends sceneThing.
    w.makePersistent(ads);
    GameObject& off = w.create("off");
    off.setActive(false);
    EXPECT_EQ(w.find("off"), nullptr);
    EXPECT_NE(w.find("sceneThing"), nullptr);

    w.loadScene("B");
    EXPECT_NE(w.find("sceneThing"), nullptr) << "the switch waits for the end of the frame";
    w.step();
    EXPECT_EQ(w.activeSceneName(), "B");
    EXPECT_EQ(w.find("sceneThing"), nullptr);
    EXPECT_EQ(w.find("Ads"), &ads);
    EXPECT_NE(w.find("other"), nullptr);
    // An unregistered name is refused in the call itself, not when the frame ends.
    EXPECT_THROW(w.loadScene("nowhere"), std::invalid_argument);
}

TEST(Object, HandlerBoundaryLogsOneLineAndTheNextFrameRuns) {
    std::vector<std::string> journal;  // outlives the world, whose end runs onDestroy
    World w;
    GameObject& obj = w.create("VoxelManager");
    Probe& p = obj.addComponent<Probe>(&journal, true);
    p.invoke("fail", 0.0);
    p.invoke("nosuch", 0.0);
    w.step();
    // Two lines mean that the exception from the first call did not keep the second from being
    // tried.
    ASSERT_EQ(w.log().lines().size(), 2u);
    EXPECT_EQ(w.log().lines()[0], "error in fail on 'VoxelManager': bad name counter");
    EXPECT_NE(w.log().lines()[1].find("no operation named 'nosuch'"), std::string::npos);
    journal.clear();
    w.step();
    // Neither failed call is repeated, and the component that threw still gets its update.
    EXPECT_EQ(journal, std::vector<std::string>{"VoxelManager:update"});
}

TEST(Object, SendMessageReachesEveryComponentWithTheName) {
    std::vector<std::string> journal;  // outlives the world, whose end runs onDestroy
    World w;
    GameObject& obj = w.create("cam");
    obj.addComponent<Probe>().journal = &journal;
    obj.addComponent<Probe>().journal = &journal;
    // The result counts the components that had the operation. A name that none of them has gives
    // 0 and throws nothing.
    EXPECT_EQ(obj.sendMessage("ping"), 2);
    EXPECT_EQ(obj.sendMessage("absent"), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"cam:ping", "cam:ping"}));
}

TEST(Object, TagsAndLayers) {
    World w;
    GameObject& o = w.create("tool");
    EXPECT_EQ(o.tag(), "Untagged");
    o.setTag("UnSelected");
    o.setTag("Selected");
    EXPECT_EQ(o.tag(), "Selected");
    o.setLayer(8);
    EXPECT_EQ(o.layer(), 8);
    EXPECT_THROW(o.setLayer(32), std::out_of_range);
}
