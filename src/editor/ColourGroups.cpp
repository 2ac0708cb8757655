/*
 * Keeps a model's colour groups in step across several places that share one index: the root's
 * children, the colour and centre lists, the block store and the swatch row. Direct edits change
 * these places and, while a change is recorded, append a step holding what playback needs; apply
 * plays such steps and records nothing. Block edits report count changes through touch, and
 * finishTally then turns them into counters, group centres and the model centre, in that order
 * because each result reads the ones before it. Materials for groups that have no block yet wait
 * in the book.
 */
#include "editor/ColourGroups.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "common/GroupMaterial.h"
#include "editor/BlockStore.h"
#include "editor/NeedComponent.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"

namespace cw {

using engine::GameObject;
using K = ModelStep::Kind;

namespace {

// An index equal to size() is accepted because GroupAdded inserts at the end: with 3 entries, 3
// appends, while 4 or -1 throws.
template <class V>
auto listPosition(V& v, int index) {
    if (index < 0 || static_cast<std::size_t>(index) > v.size())
        throw std::out_of_range("a change names list entry " + std::to_string(index));
    return v.begin() + index;
}

}  // namespace

std::size_t changeIndex(int index) {
    if (index < 0) throw std::out_of_range("a change names index " + std::to_string(index));
    return static_cast<std::size_t>(index);
}

// The book is held by reference and the model through pointers, so what they refer to must outlive
// this object. A null record turns recording off.
ColourGroups::ColourGroups(GroupModel model, GroupBook& book, ModelChange* record)
    : m_(std::move(model)), book_(book), record_(record) {}

// The whole name has to parse: "12" and "-4" are read, while "", "+3", "12a" and a number too
// large for int throw.
int ColourGroups::readCounter(const GameObject& obj) {
    const std::string& s = obj.name();
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw std::runtime_error("name counter '" + s + "' is not a decimal integer");
    return v;
}

void ColourGroups::writeCounter(GameObject& obj, int value) { obj.setName(std::to_string(value)); }

void ColourGroups::setCounter(GameObject& obj, int value) {
    if (record_) {
        ModelStep s{};
        s.kind = K::CounterSet;
        // -1 stands for the root, which has no group index; apply reads a negative counterOf the
        // same way.
        s.counterOf = &obj == m_.root ? -1 : indexOf(obj);
        s.oldText = obj.name();
        s.newText = std::to_string(value);
        record(std::move(s));
    }
    writeCounter(obj, value);
}

int ColourGroups::indexOf(const GameObject& g) const { return g.siblingIndex(); }

// The sibling index also selects the list entries, so this must run while the group is under the
// root and its entries are in both lists; at() throws if a list is too short.
GroupState ColourGroups::stateOf(GameObject& group) const {
    GroupState g;
    g.group = indexOf(group);
    const auto i = static_cast<std::size_t>(g.group);
    g.colour = m_.colours->at(i);
    g.centre = m_.centres->at(i);
    g.name = group.name();
    g.pose = LocalPose::of(group);
    // Also for an empty group (a merge empties one before it goes), so that bringing it
    // back brings back the material its blocks come back to.
    g.material = GroupMaterial::of(group);
    return g;
}

// The lists grow before the group is instantiated, so when stateOf looks the new group up by its
// sibling index, its entries are already there.
ColourGroups::Created ColourGroups::create(const engine::Color& c) {
    m_.colours->push_back(c);
    m_.centres->emplace_back(0.0f);  // the next centre computation overwrites it
    auto material = newMaterial(c);
    GameObject& group = m_.world->instantiate(*m_.groupTemplate, m_.root, engine::Pose::KeepLocal);
    GroupMaterial::set(group, material);
    m_.store->insertGroup(m_.store->groupCount(), colorName(c), material);
    writeCounter(group, 0);
    // The colour is already appended, so its index is size() - 1: a fourth group gets its swatch
    // at 3.
    if (m_.swatches.insert) m_.swatches.insert(c, m_.colours->size() - 1);
    if (record_) {
        ModelStep step{};
        step.kind = K::GroupAdded;
        step.groupState = stateOf(group);
        step.groupState.material = material;
        record(std::move(step));
    }
    return {group, std::move(material)};
}

void ColourGroups::remove(GameObject& g) {
    // Recorded first, since stateOf needs the group, its list entries and its material still in
    // place.
    if (record_) {
        ModelStep step{};
        step.kind = K::GroupRemoved;
        step.groupState = stateOf(g);
        record(std::move(step));
    }
    // Taken once, before anything goes: every erase below uses this same index, and the group
    // itself is destroyed last.
    const auto i = static_cast<std::ptrdiff_t>(indexOf(g));
    m_.colours->erase(m_.colours->begin() + i);
    m_.centres->erase(m_.centres->begin() + i);
    if (m_.swatches.remove) m_.swatches.remove(static_cast<std::size_t>(i));
    m_.store->eraseGroup(static_cast<std::size_t>(i));
    m_.world->destroy(g);
}

void ColourGroups::recolour(GameObject& g, const engine::Color& c) {
    const int i = indexOf(g);
    const std::string name = colorName(c);
    if (record_) {
        ModelStep step{};
        step.kind = K::GroupRecoloured;
        step.groupState.group = i;
        step.groupState.colour = c;
        // The old colour and the block names are read here because the code below overwrites them.
        // The names are kept in forEach order, the order in which apply hands them back.
        step.oldColour = m_.colours->at(changeIndex(i));
        step.newText = name;
        const BlockStore& s = *m_.store;
        step.oldNames.reserve(s.blockCount(changeIndex(i)));
        s.forEach(changeIndex(i),
                  [&](BlockId b) { step.oldNames.emplace_back(s.name(b)); });
        record(std::move(step));
    }
    // The group's blocks share one material: its colour is the group's.
    materialOf(g, i)->setColor(c);
    m_.colours->at(changeIndex(i)) = c;
    m_.store->renameGroup(changeIndex(i), name);
    if (m_.swatches.recolour) m_.swatches.recolour(changeIndex(i), c);
}

// The store's mean is in the group's own space and is taken to world space through its transform.
// The group must hold a block for there to be a mean.
void ColourGroups::groupCentre(GameObject& father) {
    const glm::vec3 s =
        father.transform().transformPoint(m_.store->meanPosition(changeIndex(indexOf(father))));
    glm::vec3& stored = m_.centres->at(changeIndex(indexOf(father)));
    if (record_) {
        ModelStep step{};
        step.kind = K::CentreSet;
        step.counterOf = indexOf(father);
        step.oldValue = stored;
        step.newValue = s;
        record(std::move(step));
    }
    stored = s;
}

// Averages the stored group centres weighted by block count: counters 3 and 1 under a root counter
// of 4 give weights 0.75 and 0.25. The counters and centres must therefore be up to date first, as
// finishTally sees to. With no groups the result is the origin.
void ColourGroups::modelCentre() {
    const int n = readCounter(*m_.root);
    ModelStep step{};
    step.kind = K::ModelCentre;
    // Both old values are saved before the code below overwrites them.
    step.oldValue = *m_.modelCentre;
    step.oldCenter = GlobalValues::center;
    glm::vec3 centre(0.0f);
    const auto& groups = m_.root->children();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const float w = static_cast<float>(readCounter(*groups[i])) / static_cast<float>(n);
        centre = centre + m_.centres->at(i) * w;
    }
    *m_.modelCentre = centre;
    GlobalValues::center = centre;
    if (record_) {
        step.newValue = centre;
        step.newCenter = GlobalValues::center;
        record(std::move(step));
    }
}

std::shared_ptr<engine::Material> ColourGroups::newMaterial(const engine::Color& c) {
    std::shared_ptr<engine::Material> m = m_.materialTemplate->copy();
    m->setColor(c);
    // The serial is raised before use, so a fresh book's first material is "Group_1".
    m->setName("Group_" + std::to_string(++book_.materialSerial));
    return m;
}

std::shared_ptr<engine::Material> ColourGroups::materialOf(GameObject& group, int index) {
    // A material the group already has wins, then one waiting in the book; only when both fail is
    // a new one made.
    if (auto own = GroupMaterial::of(group)) return own;
    for (const auto& [ref, material] : book_.pendingMaterials)
        if (ref.get() == &group) return material;
    // A group is never left empty by a change, so this is a group made earlier in this pass.
    auto material = newMaterial(m_.colours->at(changeIndex(index)));
    // Noted in the book so that the next call for this still empty group returns the same material
    // instead of a second one.
    book_.pendingMaterials.emplace_back(group.ref(), material);
    return material;
}

// count may be negative. Even a count of 0 marks the group as touched, so its centre is computed
// again.
void ColourGroups::touch(GameObject& group, int count) {
    GroupBook::Tally& t = book_.tally;
    t.any = true;
    if (&group == m_.root) {
        t.root += count;
        return;
    }
    // The slot offered is the next free position in groups; an address seen before keeps the slot
    // it has.
    auto [it, fresh] = t.slot.try_emplace(&group, t.groups.size());
    // A slot left by a destroyed group whose memory a new group took is not that group's.
    if (!fresh && t.groups[it->second].get() != &group) {
        // The destroyed group's entry stays in the list with its own count, and finishTally passes
        // over it because its reference is no longer live.
        it->second = t.groups.size();
        fresh = true;
    }
    if (fresh) {
        // groups and counts grow together, so one slot number serves both.
        t.groups.emplace_back(&group);
        t.counts.push_back(0);
    }
    t.counts[it->second] += count;
}

void ColourGroups::finishTally() {
    // The tally is moved out and reset first, so the book starts the next pass empty even if
    // something below throws.
    GroupBook::Tally t = std::move(book_.tally);
    book_.tally = {};
    if (!t.any) return;
    // The order one add has always written them in: the group, the root, the centres.
    auto live = [this](const engine::ObjectRef& r) {
        // A group destroyed or taken from under the root during the pass gets neither a counter
        // nor a centre.
        GameObject* g = r.get();
        return g && g->parent() == m_.root ? g : nullptr;
    };
    // Changes that cancel out, such as +1 and -1, write no counter and record no step, but the
    // centre is still computed below because the blocks may have moved.
    for (std::size_t i = 0; i < t.groups.size(); ++i)
        if (GameObject* g = live(t.groups[i]); g && t.counts[i] != 0)
            setCounter(*g, readCounter(*g) + t.counts[i]);
    if (t.root != 0) setCounter(*m_.root, readCounter(*m_.root) + t.root);
    // All counters are written by now. A group without blocks is passed over, as it has no mean
    // position.
    for (const engine::ObjectRef& r : t.groups)
        if (GameObject* g = live(r); g && m_.store->blockCount(changeIndex(indexOf(*g))) > 0)
            groupCentre(*g);
    modelCentre();
}

bool ColourGroups::apply(const ModelStep& s) {
    switch (s.kind) {
        case K::GroupAdded: {
            const GroupState& g = s.groupState;
            // An index that does not fit throws here, before anything has been changed.
            m_.colours->insert(listPosition(*m_.colours, g.group), g.colour);
            m_.centres->insert(listPosition(*m_.centres, g.group), g.centre);
            GameObject& group =
                m_.world->instantiate(*m_.groupTemplate, m_.root, engine::Pose::KeepLocal);
            g.pose.applyTo(group);
            group.setName(g.name);
            // The new group is placed at its recorded index among the root's children, to line up
            // with the entries inserted in the lists.
            group.setSiblingIndex(g.group);
            m_.store->insertGroup(changeIndex(g.group), colorName(g.colour));
            if (m_.swatches.insert) m_.swatches.insert(g.colour, changeIndex(g.group));
            // A step read back from the journal carries no material, so one is made from the
            // colour.
            auto material = g.material ? g.material : newMaterial(g.colour);
            GroupMaterial::set(group, material);
            // Kept in the book so that materialOf can still find it while the group has no blocks.
            book_.pendingMaterials.emplace_back(group.ref(), std::move(material));
            return true;
        }
        case K::GroupRemoved: {
            const int i = s.groupState.group;
            // The group is looked up before the lists and the store shrink, and destroyed last.
            GameObject& group = m_.root->child(changeIndex(i));
            m_.colours->erase(listPosition(*m_.colours, i));
            m_.centres->erase(listPosition(*m_.centres, i));
            if (m_.swatches.remove) m_.swatches.remove(changeIndex(i));
            m_.store->eraseGroup(changeIndex(i));
            m_.world->destroy(group);
            return true;
        }
        case K::GroupRecoloured: {
            const GroupState& g = s.groupState;
            GameObject& group = m_.root->child(changeIndex(g.group));
            materialOf(group, g.group)->setColor(g.colour);
            m_.colours->at(changeIndex(g.group)) = g.colour;
            if (m_.swatches.recolour) m_.swatches.recolour(changeIndex(g.group), g.colour);
            BlockStore& store = *m_.store;
            const std::size_t gi = changeIndex(g.group);
            // Backwards the names they had come back (as a rule all the group's old name).
            const bool back = s.backwards && !s.oldNames.empty();
            // The whole group takes the first old name, then only blocks that differ are set one
            // by one: for "Red", "Red", "Blue" the group becomes "Red" and just the third block is
            // renamed.
            const std::string& name = back ? s.oldNames.front() : s.newText;
            store.renameGroup(gi, name);
            if (back) {
                std::size_t j = 0;
                store.forEach(gi, [&](BlockId b) {
                    // Blocks beyond the recorded names fall back to the step's newText.
                    const std::string& want = j < s.oldNames.size() ? s.oldNames[j] : s.newText;
                    if (want != name) store.setName(b, want);
                    ++j;
                });
            }
            return true;
        }
        case K::CounterSet:
            (s.counterOf < 0 ? *m_.root : m_.root->child(changeIndex(s.counterOf)))
                .setName(s.newText);
            return true;
        case K::CentreSet:
            m_.centres->at(changeIndex(s.counterOf)) = s.newValue;
            return true;
        case K::ModelCentre:
            *m_.modelCentre = s.newValue;
            GlobalValues::center = s.newCenter;
            return true;
        // Block and texture steps end up here; false tells the caller that the step was not
        // played.
        default:
            return false;
    }
}

}  // namespace cw
