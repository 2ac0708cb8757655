// .vox import and framing the model. An import reads and checks the file on a worker thread,
// then builds the blocks a slice per frame behind a panel that shows its progress, so the
// window keeps drawing; the old model goes only once the new one is complete, and the whole
// replacement is one undo step.
#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <chrono>
#include <limits>
#include <climits>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "camera/CameraPan.h"
#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "editor/ModelReplacement.h"
#include "editor/VoxelManager.h"
#include "export/ModelExporter.h"
#include "formats/VoxFile.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Storage.h"
#include "platform/store/UserFolders.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

namespace cw {

using engine::GameObject;
using Clock = std::chrono::steady_clock;

namespace {

// The part of a frame an import's building takes, so the window keeps drawing at about 60 Hz.
constexpr auto kSliceBudget = std::chrono::milliseconds(10);

std::string fileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Reads and checks the file; off the main thread. The model comes back centred on the grid
// (x and z about the origin, its lowest layer on the grid).
VoxReadResult readAndCentre(const std::string& path) {
    VoxReadResult r = readVoxFile(path);
    if (r.ok()) centreOnGrid(r.model);
    return r;
}

}  // namespace

// One import: the reading (a worker thread's answer), then the building, group by group.
struct VoxelManager::ImportJob {
    std::string path;
    std::future<VoxReadResult> reading;
    VoxReadResult read;
    bool building = false;
    std::size_t oldGroups = 0;  // the groups of the model before, taken out at the end
    std::size_t group = 0;      // the next group to build, and its next cell
    std::size_t cell = 0;
    std::size_t built = 0;
    std::size_t total = 0;
    int shownPercent = -1;
};

bool VoxelManager::importing() const { return importJob_ != nullptr; }

bool VoxelManager::importModelFile(const std::string& path) {
    auto refuse = [&](const std::string& why) {
        world().log().write("importModelFile on '" + gameObject().name() + "': " + path + ": " +
                            why);
        showAertMessage("<size=12> Cannot import " + fileNameOf(path) + ": " + why + ".</size>");
        return false;
    };
    if (importJob_) return refuse("another import is running");
    // The colouring panel edits a group in place; it must not lose it underneath.
    if (GlobalValues::isPanelOpen) return refuse("close the colouring panel first");
    importJob_ = std::make_shared<ImportJob>();
    importJob_->path = path;
    importJob_->reading = std::async(std::launch::async, readAndCentre, path);
    // The panel holds the editor still (taps, the camera, keys, undo) until the model is in.
    GlobalValues::isPanelOpen = true;
    if (importPanel) importPanel->setActive(true);
    showImportProgress("Reading " + fileNameOf(path) + " ...");
    return true;
}

void VoxelManager::finishImportNow() {
    while (importJob_) advanceImport(false);
}

void VoxelManager::showImportProgress(const std::string& text) {
    if (importProgress) importProgress->setText(text);
}

void VoxelManager::advanceImport(bool sliced) {
    ImportJob& job = *importJob_;
    const auto deadline = Clock::now() + kSliceBudget;
    if (!job.building) {
        if (sliced && job.reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        job.read = job.reading.get();
        if (!job.read.ok()) {
            const std::string path = job.path, why = job.read.error;
            endImport();
            world().log().write("importModelFile on '" + gameObject().name() + "': " + path + ": " +
                                why);
            showAertMessage("<size=12> Cannot import " + fileNameOf(path) + ": " + why +
                            ".</size>");
            return;
        }
        job.building = true;
        job.oldGroups = character->childCount();
        job.total = job.read.model.blockCount();
    }
    const VoxelModel& model = job.read.model;
    BlockStore& st = store();
    if (job.group == 0 && job.cell == 0) st.reserve(job.total);
    while (job.group < model.groups.size()) {
        const VoxelGroup& g = model.groups[job.group];
        if (job.cell == 0) createColourGroup(g.colour);
        GameObject& group = *currentParent;
        const auto gi = static_cast<std::size_t>(groupIndex(group));
        const std::string name = colorName(g.colour);
        BlockPose pose;
        const std::size_t n = g.cells.size();
        while (job.cell < n) {
            // The cell slot a few blocks ahead asked for now: a million cells are far more
            // than the caches hold.
            if (job.cell + BlockStore::kPrefetchAhead < n)
                st.prefetch(blockPosition(g.cells[job.cell + BlockStore::kPrefetchAhead]));
            pose.position = blockPosition(g.cells[job.cell]);
            st.append(gi, pose, name);
            ++job.cell;
            ++job.built;
            if (sliced && (job.built & 255) == 0 && Clock::now() > deadline) {
                const int percent = static_cast<int>(100 * job.built / job.total);
                if (percent != job.shownPercent) {
                    job.shownPercent = percent;
                    showImportProgress("Importing " + fileNameOf(job.path) + " ... " +
                                       std::to_string(percent) + "%");
                }
                return;
            }
        }
        // Written once per group rather than counted up per block, as a project load does.
        writeCounter(group, static_cast<int>(g.cells.size()));
        centerCalculationOfParent(group);
        ++job.group;
        job.cell = 0;
    }

    // Complete: the old model goes, and the change is one step of the history.
    auto replacement = std::make_shared<ModelReplacement>();
    // The old groups are first; snapshot them before they go.
    for (std::size_t i = 0; i < job.oldGroups; ++i)
        replacement->before.groups.push_back(snapshotGroup(i));
    replacement->before.rootName = character->name();
    replacement->before.texture = textureIdentifier;
    replacement->before.weightedAverage = weightedAverage;
    replacement->before.center = GlobalValues::center;
    for (std::size_t i = 0; i < job.oldGroups; ++i) removeColourGroup(character->child(0));
    writeCounter(*character, static_cast<int>(job.total));
    finishModelLoad();  // centres, the cell index, the current colour's group
    replacement->after = std::move(job.read.model);
    replacement->afterTexture = textureIdentifier;
    const std::string file = fileNameOf(job.path);
    endImport();

    ModelChange change;
    change.replacement = std::move(replacement);
    change.serial = ModelChange::newSerial();
    journalChange(change, Direction::Forward, EditJournal::Kind::New);
    modelChanges.publish(change, Direction::Forward, true);
    history.push(std::move(change));
    frameModel();
    showNote("<size=12> Imported " + file + ".</size>");
}

void VoxelManager::endImport() {
    importJob_.reset();
    if (importPanel) importPanel->setActive(false);
    GlobalValues::isPanelOpen = false;
}

void VoxelManager::playReplacement(const ModelReplacement& r, Direction direction) {
    while (character->childCount() > 0)
        removeColourGroup(character->child(character->childCount() - 1));
    if (direction == Direction::Backward) {
        buildSnapshot(r.before);
        if (auto* physics = world().subsystem<engine::Physics>()) physics->sync();
        return;
    }
    int total = 0;
    BlockStore& st = store();
    st.reserve(r.after.blockCount());
    for (const VoxelGroup& g : r.after.groups) {
        createColourGroup(g.colour);
        GameObject& group = *currentParent;
        const auto gi = static_cast<std::size_t>(groupIndex(group));
        const std::string name = colorName(g.colour);
        BlockPose pose;
        const std::size_t n = g.cells.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + BlockStore::kPrefetchAhead < n)
                st.prefetch(blockPosition(g.cells[i + BlockStore::kPrefetchAhead]));
            pose.position = blockPosition(g.cells[i]);
            st.append(gi, pose, name);
        }
        writeCounter(group, static_cast<int>(g.cells.size()));
        total += static_cast<int>(g.cells.size());
        centerCalculationOfParent(group);
    }
    writeCounter(*character, total);
    finishModelLoad();
}

cw::EditJournal::BaseMaker
VoxelManager::replacementBase(std::shared_ptr<const cw::ModelReplacement> r) const {
    // Everything the text holds besides the blocks, copied now (a few values a group); the
    // blocks are r's cells, which nothing changes, as the store holds them: plain, named as
    // their group.
    struct Group {
        engine::Color colour;
        std::string counter, blockName;
        glm::vec3 centre;
        LocalPose pose;
    };
    std::vector<Group> groups;
    const auto model = blocks();
    const BlockStore& st = store();
    for (std::size_t g = 0; g < model.groupCount(); ++g)
        groups.push_back({colorList.at(g), character->child(g).name(), st.groupName(g),
                          centerofParent.at(g), LocalPose::from(model.groupPose(g))});
    return [r = std::move(r), groups = std::move(groups), rootName = character->name(),
            texture = textureIdentifier, average = weightedAverage,
            centre = GlobalValues::center]() {
        if (groups.size() != r->after.groups.size())
            throw std::logic_error("the imported groups are not the editor's");
        SnapshotWriter w(r->after.blockCount(), groups.size());
        w.root(rootName, texture, average, centre);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const Group& gr = groups[g];
            w.group(gr.colour, gr.counter, gr.centre, gr.pose);
            LocalPose pose;
            for (const glm::ivec3& cell : r->after.groups[g].cells) {
                pose.position = blockPosition(cell);
                w.block(pose, gr.blockName);
            }
        }
        return w.take();
    };
}

void VoxelManager::frameModel() {
    if (!character || !cameraPan) return;
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // The store's own walk, inlined: a million blocks through the view's std::function took
    // several milliseconds.
    const BlockStore& st = store();
    for (std::size_t g = 0; g < st.groupCount(); ++g)
        st.forEach(g, [&](BlockId b) {
            const glm::vec3& p = st.positionAt(b);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        });
    if (lo.x > hi.x) return;  // nothing to frame
    // Blocks are unit cubes about their positions; the box's corners in the world.
    lo -= glm::vec3(0.5f);
    hi += glm::vec3(0.5f);
    const glm::mat4 toWorld = character->transform().localToWorld();
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[static_cast<std::size_t>(i)] = glm::vec3(
            toWorld * glm::vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1));
    cameraPan->frameBox(corners, viewRect());
}

std::vector<std::filesystem::path>
VoxelManager::voxFilesIn(const std::vector<std::filesystem::path>& folders) {
    namespace fs = std::filesystem;
    struct Found {
        fs::path path;
        fs::file_time_type time;
    };
    std::vector<Found> found;
    std::set<fs::path> seen;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string extension = it->path().extension().string();
            for (char& c : extension)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::error_code fileError;
            if (extension != ".vox" || !it->is_regular_file(fileError)) continue;
            // Downloads may be Documents, or a link to Models: each file once.
            const fs::path same = fs::weakly_canonical(it->path(), fileError);
            if (!seen.insert(fileError ? it->path() : same).second) continue;
            found.push_back({it->path(), it->last_write_time(fileError)});
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.time > b.time; });
    std::vector<fs::path> paths;
    for (std::size_t i = 0; i < found.size() && i < kMaxImportChoices; ++i)
        paths.push_back(std::move(found[i].path));
    return paths;
}

void VoxelManager::openImportChooser() {
    if (!importChooser || !importList || !importEntry) return;
    std::vector<std::filesystem::path> folders;
    const std::string models = ModelExporter::modelSavePath(world());
    if (!models.empty()) folders.emplace_back(models);
    if (const auto* user = world().subsystem<engine::UserFolders>()) {
        folders.push_back(user->downloads());
        folders.push_back(user->documents());
    }
    const std::vector<std::filesystem::path> files = voxFilesIn(folders);
    while (importList->childCount() > 0)
        world().destroy(importList->child(importList->childCount() - 1));
    importChoices.clear();
    for (const std::filesystem::path& file : files) {
        GameObject& entry =
            world().instantiate(*importEntry, importList.get(), engine::Pose::KeepLocal);
        // Where it lies, by the folder's own name (Models, Downloads, Documents).
        const std::string where = file.parent_path().filename().string();
        if (GameObject* name = entry.findChild("name"))
            if (auto* text = name->getComponent<engine::Text>())
                text->setText(file.filename().string() + "   <size=16>" + where + "</size>");
        importChoices.push_back(file.string());
    }
    if (importEmpty) importEmpty->setActive(files.empty());
    importChooser->setActive(true);
}

void VoxelManager::closeImportChooser() {
    if (importChooser) importChooser->setActive(false);
}

void VoxelManager::importFile() {
    const GameObject& entry = pressedControl();
    const int i = entry.siblingIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= importChoices.size()) return;
    const std::string path = importChoices[static_cast<std::size_t>(i)];
    closeImportChooser();
    importModelFile(path);
}

engine::Rect VoxelManager::viewRect() const {
    const engine::ScreenSize screen = world().screen();
    engine::Rect view{{0.0f, 0.0f},
                      {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
    if (!canvasOne) return view;
    const auto& ui = world().get<engine::UI>();
    // The bars hold the view between them: rows above and below it in portrait, columns
    // beside it at a desk.
    for (const char* bar : {"topBar", "toolbar"}) {
        const GameObject* b = nullptr;
        for (const auto& c : canvasOne->children())
            if (c->name() == bar && c->activeSelf()) b = c.get();
        if (!b) continue;
        const engine::Rect r = ui.screenRect(*b);
        if (r.empty()) continue;
        const glm::vec2 mid = view.center();
        if (r.size().x >= r.size().y) {
            if (r.center().y > mid.y)
                view.max.y = std::min(view.max.y, r.min.y);
            else
                view.min.y = std::max(view.min.y, r.max.y);
        } else {
            if (r.center().x > mid.x)
                view.max.x = std::min(view.max.x, r.min.x);
            else
                view.min.x = std::max(view.min.x, r.max.x);
        }
    }
    return view;
}

}  // namespace cw
