// The editor scene's controller: the voxel model (root `character` -> colour groups, with
// counts kept in the objects' names; the groups' blocks as data in the block store, group g
// of the store standing for the root's child g), the lists that run parallel to the
// groups (colorList, centerofParent, the swatches under gridLayoutParent), the tap handler,
// the alert line, and the handlers of the editor's controls.
// Its members are declared here in groups; each group's definitions live in the file named
// after what it serves:
//   VoxelManager.cpp          engine hooks, start-up, model operations, centres, counters
//   VoxelManagerEditing.cpp   the tap handler (draw, erase, paint), the alert line
//   VoxelManagerPalette.cpp   the colouring panel, the swatches, the pick-colour tool
//   VoxelManagerTools.cpp     tool modes, the menu, the instructions, grid and texture switches
//   VoxelManagerExport.cpp    model export, group material names
//   VoxelManagerFormats.cpp   the export chooser, glTF and .vox export, .vox import
//   VoxelManagerCapture.cpp   the snapshot panel: take, save to the gallery, share
//   VoxelManagerRender.cpp    the snapshot panel's render and turntable
//   VoxelManagerRecord.cpp    the project record: save into it, rebuild from it
//   VoxelManagerProjects.cpp  the project library: save panel, list, open, delete, new
//   VoxelManagerSteps.cpp     edit steps on explicit targets, planning and applying an edit
//   VoxelManagerMirror.cpp    mirror drawing: the controls, a target's images, the cell index
//   VoxelManagerHistory.cpp   the edit history: change scopes, undo, redo, replaying a change
//   VoxelManagerRecovery.cpp  the journal of unsaved work and the recovery offer
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ads/AdsCalling.h"
#include "common/ModelBlocks.h"
#include "editor/BlockStore.h"
#include "editor/ColourGroups.h"
#include "editor/EditHistory.h"
#include "editor/EditJournal.h"
#include "editor/ModelChange.h"
#include "editor/EditPlan.h"
#include "editor/Modes.h"
#include "editor/Symmetry.h"
#include "editor/tools/ShapeEdit.h"
#include "editor/tools/ShapeGeometry.h"
#include "platform/physics/RaycastHit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/render/Color.h"
#include "platform/ui/Rect.h"

namespace engine {
class Image;
class World;
class Text;
class TextInput;
class Renderer;
class Material;
class Texture;
class ColorPicker;
}  // namespace engine

namespace cw {
class CameraPan;
class ModelExporter;
class ModelRender;
struct ModelReplacement;
struct ProjectData;
class ProjectLibrary;

// The block a ray meets first (VoxelManager::castBlocks): found by a walk through the model's
// cells, so a block is met as the whole cell its position snaps to.
struct BlockHit {
    BlockId block;                        // the first block entered in that cell
    glm::ivec3 cell{0};                   // in the model root's frame (cellOfBlock)
    int face = -1;                        // the face the ray came in through (0..5, as the cube's)
    // In world terms, with triangleIndex the face's first triangle and no collider.
    engine::RaycastHit hit;
};

// What a tap at a screen point would do, found by the tap's own ray casts without changing
// anything: the tap handler acts on it and the placement preview shows it, so they agree.
struct TapAim {
    enum class Kind {
        Nothing,      // erase or paint on nothing: no change, no message
        OutsideGrid,  // draw on nothing: the alert
        PickBlock,    // pick point A
        PickNothing,  // pick point B
        AddOnFace,
        AddOnGrid,
        Erase,
        Paint,
        Idle,   // a block hit in a mode that does nothing (multipleColor)
        Taken,  // an add aimed at a cell that already holds a block: no change, no message
    };
    Kind kind = Kind::Nothing;
    engine::RaycastHit hit;   // the ray last cast that hit (block or grid)
    BlockId block;            // the hit block, when the first ray hit one
    glm::vec3 cell{0.0f};     // adds: the new block's cell in the model root's frame
    // AddOnFace, AddOnGrid, Erase, Paint: the edit the tap asks for (VoxelManager::planEdit).
    EditRequest edit;
    bool edits() const {
        return kind == Kind::AddOnFace || kind == Kind::AddOnGrid || kind == Kind::Erase ||
               kind == Kind::Paint;
    }
};

class VoxelManager : public engine::Cloneable<VoxelManager, AdsCalling> {
public:
    // Fields, in the order the editor documents them. "scene" fields are set by the scene
    // builder and never assigned by the code.
    engine::Ref<ModelExporter> modelExporter;         // scene
    engine::ObjectRef voxel;                          // scene: block template
    engine::ObjectRef character;                      // scene: model root
    engine::Ref<engine::ColorPicker> colorPicker;     // scene
    engine::ObjectRef coloringPanel;                  // scene
    engine::Ref<engine::Image> currentImage;          // scene: its colour is the current colour
    engine::Ref<engine::Image> perviousImage;         // scene
    engine::Ref<engine::Image> colorPalleteColor;     // scene: its parent is the palette button
    std::shared_ptr<engine::Material> colorMaterial;  // scene: template of every group material
    engine::ObjectRef parent;                         // scene: colour group template
    engine::ObjectRef listofIcons;                    // scene (unused)
    engine::ObjectRef colorButton;                    // scene: swatch template
    engine::ObjectRef gridLayoutParent;               // scene: swatch container
    engine::Ref<engine::Renderer> grid;      // scene: its enabled flag is the grid's visibility
    engine::ObjectRef currentModeObject;     // scene (unused)
    engine::ObjectRef selectedModeObject;    // scene: child 0 icon, child 1 caption
    engine::Ref<engine::Text> alertMessage;  // scene
    // The alert line's colours (scene): a warning or a failure, and a plain note (where an
    // export was written), which must not read as an error.
    engine::Color alertColour{0.75f, 0.1f, 0.1f, 1.0f};
    engine::Color noteColour{0.13f, 0.15f, 0.2f, 1.0f};
    engine::ObjectRef menuPanel;             // scene
    Modes currentMode = Modes::Draw;
    std::vector<engine::Color> colorList;
    std::vector<glm::vec3> centerofParent;  // world positions
    glm::vec3 weightedAverage{0.0f};        // model centre: group centres weighted by block counts
    engine::RaycastHit hitInfo;             // the last tap's hit on a block
    bool isColorFirstTime = true;
    engine::ObjectRef currentParent;
    std::shared_ptr<engine::Material> currentMaterial;
    std::shared_ptr<engine::Texture> texture;   // start-up: the snapshot texture
    engine::Ref<engine::Image> eye;             // scene
    engine::ObjectRef canvasOne;                // scene
    engine::ObjectRef screenshotPanel;          // scene
    engine::ObjectRef newProjectPanel;          // scene
    engine::ObjectRef saveProjectPanel;         // scene
    engine::ObjectRef instructionPanel;         // scene
    engine::Ref<engine::TextInput> inputField;  // scene
    engine::ObjectRef project;                  // scene: project list entry template
    engine::ObjectRef colorPickerObject;        // scene: the pick-colour tool
    engine::ObjectRef projects;                 // scene: project list container
    std::vector<std::string> projectNames;
    std::vector<std::string> messages;                        // scene: mode captions by mode index
    std::vector<std::shared_ptr<engine::Texture>> iconArray;  // scene: mode icons by mode index
    int iconIdentifer = 1;
    int textureIdentifier = 0;
    bool colorPalleteSelectedThroughPicker = false;
    BlockId child;               // the block the last tap hit
    engine::ObjectRef p_parent;  // that block's colour group

    // The editor of `world` (its scene loaded), or null.
    static VoxelManager* in(engine::World& world);

    // Engine hooks.
    void onStart() override;
    void onUpdate() override;
    bool hasUpdate() const override { return true; }
    // Its operations by name: the Editor rows of the operation table (EditorOperations.h).
    const engine::MethodTableBase* methods() const override;

    // The model's blocks, read-only: groups in order, each with its blocks in order (the
    // record, the exports, the snapshot and the renders read the model through it).
    StoreBlocks blocks() const { return StoreBlocks(store(), character.get()); }
    // Where the blocks are kept: per colour group (group g stands for character's child g,
    // always in step) an ordered list of blocks as data, and the cells they take.
    const BlockStore& store() const;
    BlockStore& store();
    // A block growing in: in the store at its final pose at once, drawn meanwhile as a
    // short-lived object of its own (under its group's object, scaled from 0 to 1), which
    // goes when it settles.
    struct Growing {
        BlockId block;
        engine::ObjectRef object;
    };
    const std::vector<Growing>& growing() const { return growing_; }
    // Ends the growths that settled or whose block went; changes growthVersion() when any did.
    void settleGrowth();
    std::uint64_t growthVersion() const { return growthVersion_; }

    // Model operations and centres.
    void centerCalculationOfParent(engine::GameObject& father);
    void centerCalculation();

    // Block editing and the alert line.
    bool tapGateOpen() const;
    void mouseDetection();
    glm::vec3 calculateVoxelPosition(BlockId clickedVoxel, int index) const;
    void showAertMessage(const std::string& message);
    // showAertMessage in the note colour: news that is no warning.
    void showNote(const std::string& message);
    void hideAlertMessage();

    // The tap's placement step: the ray casts of mouseDetection and what they would do, for a
    // pointer at `pixel` (screen pixels). Changes nothing, not even hitInfo.
    TapAim aimAt(glm::vec2 pixel);
    // The first block a world ray meets, walking the cells of the model (CellCast.h); the
    // grid and anything else in the scene are not looked at.
    std::optional<BlockHit> castBlocks(const engine::Ray& ray);
    // An add's kind, or Taken when its cell holds a block; fills the add's request.
    TapAim::Kind addKind(TapAim::Kind add, TapAim& aim);

    // ---- Edit steps (VoxelManagerSteps.cpp) ----
    // Every change of blocks is made of three steps, each on an explicit target; none reads
    // or writes `child`/`p_parent`, which stay the record of the last tap. A step records
    // itself while a change is open. Within applyEdit the counters and centres of the groups
    // it touched are brought up to date once at its end (so a batch of n targets costs O(n));
    // a step called on its own brings them up to date at once.
    // A new block of the current colour at `cell` (no check that the cell is free).
    void addBlock(glm::vec3 cell, float growSeconds = kGridGrowSeconds);
    void eraseBlock(BlockId block);
    // False (and nothing changed) when the block already has the current colour.
    bool paintBlock(BlockId block);
    // What `request` would do now, mirror images included (EditPlan.h); changes nothing.
    EditPlan planEdit(const EditRequest& request);
    // Runs `plan` as one change (one undo step, one journal entry), skipping what no longer
    // applies (a cell taken or a block gone since it was planned). A paint that changed no
    // block shows the same-colour alert. Returns the number of blocks added, erased or painted.
    std::size_t applyEdit(const EditPlan& plan);
    std::size_t edit(const EditRequest& request) { return applyEdit(planEdit(request)); }
    // The block whose cell (position in the model root's frame) is `cell`, or none.
    BlockId blockAtCell(glm::vec3 cell) const;
    // The cell of a block: its position in the model root's frame.
    glm::vec3 cellOf(BlockId block) const;
    // The colour group object of a block in the store.
    engine::GameObject& groupOf(BlockId block) const;
    // True when a tap straight down on `cell`'s column would meet the grid.
    bool onGrid(glm::vec3 cell);

    // ---- Mirror drawing (VoxelManagerMirror.cpp) ----
    // While a mirror is on, every edit target brings its images (Symmetry.h) in the model
    // root's frame; planEdit decides which of them are acted on.
    cw::Symmetry mirror = cw::Symmetry::Off;
    bool mirrorCentred = false;  // planes through the middle of a column (x = 0.5, z = 0.5)
    void symmetry();             // the control: off, x, z, xz, off
    void symmetryCentre();       // the control: between columns <-> through a column
    std::vector<glm::vec3> mirrorCells(glm::vec3 cell) const;
    // ---- end of the mirror block ----

    // ---- Shape tools (VoxelManagerShapes.cpp) ----
    // One shape gesture as one change through the edit steps: its cells (the shape's own, in
    // order; the mirror adds their images) as an EditRequest, planned and applied; an edit's
    // colour is current while it adds. Large edits appear without growing in. Returns the
    // blocks changed.
    EditRequest shapeRequest(const ShapeEdit& edit) const;
    std::size_t applyShapeEdit(const ShapeEdit& edit);
    // The shape chooser's controls and the shape keys, for the ShapeTools on this object: open
    // or shut the chooser, choose a shape, choose a brush size or step through them.
    void openShapeChooser();
    void chooseSingle();
    void chooseBox();
    void chooseLine();
    void chooseFill();
    void chooseExtrude();
    void brush1();
    void brush2();
    void brush3();
    void brush5();
    void nextBrush();
    void previousBrush();
    // The select tool (a shape of the chooser) and what acts on its selection: each action is
    // one change, on the selected blocks only (no mirror images: the selection names them).
    void chooseSelect();
    void clearSelection();
    void deleteSelection();  // erases the selected blocks; the selection goes with them
    void paintSelection();   // the selected blocks take the current colour
    std::size_t selectionCount();
    // The clipboard: the blocks of the selection copied (cell and colour, lowest corner at 0),
    // kept as the setting "clipboard" so it outlives the project and the run. After
    // pasteClipboard, each tap on a grid cell or a face places them, their lowest layer on that
    // cell (their lowest x and z corner there), one change a tap, mirrored as taps are, until
    // Escape or another tool.
    void copySelection();
    void cutSelection();
    void pasteClipboard();
    std::size_t clipboardCount() const;
    std::size_t pasteAt(glm::vec3 cell);
    // The colour of the block in `cell` (model root's frame), if one is there: what the
    // selection's actions read of a block.
    std::optional<engine::Color> blockColourAt(glm::vec3 cell);
    // The clipboard's cells for a paste at `cell` and their colours, as pasteAt would ask
    // for them (before the mirror).
    EditRequest pasteRequest(glm::vec3 cell) const;
    // Carrying the selection: moved one cell (left, right, away from and towards the view,
    // along the model's axis nearest to it; up, down), turned a quarter about the vertical
    // axis, flipped across x or z within its box (shapes::carried). Each is one change: the
    // blocks leave their cells and land in the new ones in their own colours, and the
    // selection follows them. With a mirror on, the blocks at the selected cells' mirror
    // images go along, mirrored, as taps would; an image that cannot land stays. Refused
    // with an alert, nothing changed, when a selected block would land off the grid (or
    // below it) or in the cell of a block that stays. Returns the blocks carried.
    void moveSelectionLeft();
    void moveSelectionRight();
    void moveSelectionAway();
    void moveSelectionNear();
    void moveSelectionUp();
    void moveSelectionDown();
    void rotateSelection();
    void flipSelectionX();
    void flipSelectionZ();
    std::size_t carrySelection(shapes::Carry how, shapes::Cell by = shapes::Cell{0});
    // What carrySelection would do, changing nothing: each block that goes (the selection's
    // own first, `selected` of them, then mirror images) from its cell to another in its
    // colour; or, with nothing in it, the alert of a refusal.
    struct CarryPlan {
        std::vector<shapes::Cell> from, to;
        std::vector<engine::Color> colours;
        std::size_t selected = 0;
        const char* refusal = nullptr;
    };
    CarryPlan planCarry(shapes::Carry how, shapes::Cell by = shapes::Cell{0});
    // The next box or tap selection adds to (or takes from) the selection instead of
    // replacing it; each control switches its way on and the other off, or itself off.
    void selectAdd();
    void selectSubtract();
    // ---- end of the shape block ----

    // Helpers that several handlers share.
    engine::Color currentColour() const;
    int groupIndex(const engine::GameObject& group) const;  // index among the model root's children
    // Name counters (ColourGroups): reading throws when the name is not a number.
    static int readCounter(const engine::GameObject& obj) {
        return ColourGroups::readCounter(obj);
    }
    static void writeCounter(engine::GameObject& obj, int value) {
        ColourGroups::writeCounter(obj, value);
    }
    // Counter changes of an edit, recorded for undo while a change is open.
    void setCounter(engine::GameObject& obj, int value) { colourGroups().setCounter(obj, value); }
    void countUp(engine::GameObject& obj) { setCounter(obj, readCounter(obj) + 1); }
    void countDown(engine::GameObject& obj) { setCounter(obj, readCounter(obj) - 1); }

    // Model operations: add a group of colour c (with its list entries and swatch) at the end
    // and make it current; take group g with its list entries and swatch out.
    void createColourGroup(const engine::Color& c);
    void removeColourGroup(engine::GameObject& g) { colourGroups().remove(g); }
    // The colour groups of this model as their own unit (ColourGroups.h), over the members
    // above, recording while a change is open.
    ColourGroups colourGroups();

    // Colour palette and picker.
    // Handlers of the colouring panel, the swatches and the pick-colour tool. A scene field
    // they need that is missing stops the handler (the handler boundary logs it).
    void openColoringPanel();  // does nothing while the panel is open
    void changeColor();        // the picker's change notification: its colour, rounded to tenths
    void ok();
    void cancel();
    void showDefaultColor();
    void selectColorButton();  // reads the pressed swatch from the UI's selection
    void colorPickerSelection();
    void selectColorPicker();
    void unSelectColorPicker();
    void changeColorofMultipleBlocks();         // recolours or merges p_parent; after a pick only
    bool pickToolActive() const;                // the tool's tag is "Selected"
    engine::GameObject& paletteButton() const;  // the parent of colorPalleteColor
    // The colouring panel goes with its scene: isPanelOpen is lowered with it, or the next
    // editor would start with its taps and camera held.
    void onDestroy() override;
    // Tool modes and editor menus.
    // Durations in seconds; hideText and oncompleteCloseMenu are also reached by name.
    void modeSelection();
    void hideText();
    void openandCloseMenu();
    void closeMenu();
    void oncompleteCloseMenu();
    void openInstructionPanel();
    void closeInstructionPanel();
    void gridVisibility();  // reads the pressed switch from the UI's selection
    void changeTexture();
    // Model export.
    // Every block's renderer (groups, then blocks, in sibling order) to modelExporter as
    // "Model_" + local "yyyy-MM-dd_HH-mm-ss"; the alert shows the OBJ path, or why nothing
    // was written.
    void exportModel();
    // The surface OBJ (ModelExporter::ExportSurface) of the model, named and reported as
    // exportModel does.
    void exportObjSurface();
    // A copy of colorMaterial in colour c, named "Group_" + a serial that no other material
    // of this editor has had: a group keeps its name when recoloured, a new group never
    // shares one, so every group has its own MTL entry.
    std::shared_ptr<engine::Material> newGroupMaterial(const engine::Color& c) {
        return colourGroups().newMaterial(c);
    }
    // Other model formats.
    // The export chooser (OBJ + MTL, glTF, .vox) in the menu; each of its choices calls the
    // export and then closeExportChooser, so the exports never touch it.
    engine::ObjectRef exportChooser;  // scene
    void openExportChooser();
    void closeExportChooser();
    // "Model_" + local "yyyy-MM-dd_HH-mm-ss" + ".glb" or ".vox" in the export folder; the alert
    // shows its path, or why nothing was written.
    void exportGltf();
    void exportVox();
    // Starts replacing the model with the .vox file at `path` (one colour group per colour,
    // centred on the grid, current texture kept): the file is read and checked on a worker
    // thread, the blocks are built a slice per frame behind importPanel (which shows the
    // progress in importProgress and holds the editor still), then the old model goes, the
    // replacement becomes one step of the history and the view frames the model. A file that
    // cannot be read or checked leaves the model as it was; the alert line says why either
    // way. False when refused at once (another import running, the colouring panel open).
    bool importModelFile(const std::string& path);
    bool importing() const;
    // Completes a running import at once (the script's `import` returns only when it is in).
    void finishImportNow();
    engine::ObjectRef importPanel;             // scene: modal, hidden at start
    engine::Ref<engine::Text> importProgress;  // scene: the panel's text
    // The control `frameModel` (key F): the camera moves along its view direction (and across
    // it) so that the whole model sits in the 3D view between the bars, filling most of it;
    // the view's turn and field of view stay. Nothing happens for an empty model.
    void frameModel();
    engine::Ref<CameraPan> cameraPan;  // scene
    // The import chooser in the menu: the .vox files of the data folder's Models/ and of the
    // user's Downloads and Documents (engine::UserFolders), newest first, an entry each
    // (controls `importFile`, #0 the newest); pressing one closes the chooser and imports it.
    engine::ObjectRef importChooser;          // scene
    engine::ObjectRef importList;             // scene: where the entries go
    engine::ObjectRef importEntry;            // scene: an entry's template, its text "name"
    engine::ObjectRef importEmpty;            // scene: shown when nothing is listed
    std::vector<std::string> importChoices;  // the listed files, in list order
    void openImportChooser();
    void closeImportChooser();
    void importFile();  // reads the pressed entry from the UI's selection
    // The .vox files (any case of the extension) directly in `folders`, newest first, each once
    // however the folders overlap, at most kMaxImportChoices.
    static constexpr std::size_t kMaxImportChoices = 200;
    static std::vector<std::filesystem::path> voxFilesIn(
        const std::vector<std::filesystem::path>& folders);
    // The screen rect of the 3D view between the bars, in pixels.
    engine::Rect viewRect() const;
    // Snapshot panel.
    // takeScreenshot hides canvasOne and starts saveCustomizeScreenshot, which at the end of
    // the frame reads the screen into `texture` (remade first when the screen's size has
    // changed), shows it on `eye` and shows screenshotPanel and canvasOne again. The panel
    // does not raise isPanelOpen. downloadToGallery stores `texture` as
    // "Voxel_" + local "yyyy-MM-dd_HH-mm-ss" + ".png" in the album "Cubewright": a granted save
    // that stored the file says "Saved to Gallery ", one that failed "Could not save the
    // image", a refusal nothing. sharing hands eye's sprite to Sharing::sharing.
    void takeScreenshot();
    void cancelScreenshotPanel();
    void sharing();
    void downloadToGallery();
    static std::string galleryFileName();
    // "Model_" + the capture clock's "yyyy-MM-dd_HH-mm-ss": the name every export starts from
    // (a suffix follows where that name is taken).
    static std::string exportStem();

    // The snapshot panel's pictures (VoxelManagerRender.cpp): a path-traced render of the view
    // and the turntable animation, made by the scene's ModelRender.
    engine::Ref<ModelRender> modelRender;  // scene
    void render();
    void turntable();
    void cancelRender();
    void renderOutline();

protected:
    // The swatch of a new group: a copy of colorButton under gridLayoutParent.
    void addSwatch(const engine::Color& c);
    std::shared_ptr<engine::Texture> loadBlockTexture(int number) const;

private:
    engine::Routine saveCustomizeScreenshot();
    // An edit pass: while one runs, the steps note the groups they touch and how their
    // counters move, and the pass's end writes the counters and centres once. Passes nest;
    // a counter that does not read stops the handler there, as counting one by one would.
    template <class Steps>
    void inPass(Steps&& steps);
    // The steps themselves, inside a pass.
    void addStep(glm::vec3 cell, float growSeconds);
    void eraseStep(BlockId block);
    bool paintStep(BlockId block);
    int passDepth_ = 0;
    // Shared, as `character` is: a copy of the component works on the same model.
    std::shared_ptr<BlockStore> store_ = std::make_shared<BlockStore>();
    std::vector<Growing> growing_;
    std::uint64_t growthVersion_ = 0;
    // A block grows in from nothing over `seconds`.
    void startGrowth(BlockId block, engine::GameObject& group, float seconds);
    // The growth of a block that goes (erased, undone) ends with it.
    void endGrowth(BlockId block);
    // The block out of the store, its growth with it.
    void dropBlock(BlockId block);
    // A block into group `to` at `index`, keeping its pose in the world when the groups
    // stand apart (they stand at the same place as a rule).
    void moveBlock(BlockId block, std::size_t to, std::size_t index);
    // Pick points A and B of the pick-colour tool: true when the tool took the tap.
    bool pickPointA();
    bool pickPointB();

    // Projects.
    // The record: saveProgress writes the model's record under the project's key (and returns
    // it) and never commits by itself (saveName and replaceProject wrap it in one transaction
    // with the name list);
    // loadSelectedProject rebuilds the model from GlobalValues::values, and on a record that
    // does not parse leaves the model empty and shows "Project could not be opened".
    // The library's handlers read the pressed entry from the UI's selection; "delete" reaches
    // delete_. Failed store writes change nothing and show a toast.
public:
    std::string saveProgress(const std::string& name);
    void loadSelectedProject();
    void loadProjects();
    void openSavePanel();
    void cancelSavePanel();
    void saveName();
    void openProject();
    void delete_();
    // A delete can be taken back for a few seconds: the record and its place in the list come
    // back as they were (a name taken meanwhile is refused). hideDeletedToast ends that time.
    void undoDelete();
    void hideDeletedToast();
    engine::ObjectRef deletedToast;  // scene: "Project deleted" and its undoDelete control
    void openNewProjectPanel();
    void startNewProjectOk();
    void startNewProjectCancel();
    void back();
    // Start-up step 2: projectNames from the store.
    void readProjectNames();
    // Rebuilds `data` into the (empty) model as loadSelectedProject does after the parse.
    // The parsed positions are let go group by group as they go in.
    void buildProject(ProjectData data);
    // After a whole model was put in place (an open, an import): the centres, the ray-cast
    // tree in one build, and the current group as the current colour decides it.
    void finishModelLoad();

private:
    ProjectLibrary library() const;
    void showProjectToast(const std::string& message);
    engine::GameObject& pressedControl() const;  // throws when the selection is gone
    engine::GameObject& addProjectEntry(const std::string& name);
    struct DeletedProject {
        std::string name;
        std::string record;
        std::size_t place = 0;  // index in the stored list, oldest first
    };
    std::optional<DeletedProject> deleted_;  // what undoDelete would bring back
    // projectNames read again from the store, and the list entries rebuilt if they differ.
    void refreshProjectList();
    // true (and logged) when the store on disk cannot be used, so a save or delete must not
    // pretend.
    bool storeRefuses(const char* operation);
    // After a commit: the store's file is still the one at its path (else logged; the notice
    // says why).
    bool storeStillThere(const char* operation);
    // Save and replace: the record, the name last in the stored list and the journal marked
    // saved, in one transaction; a new save (replacing false) leaves a name already stored
    // alone. Shows the outcome's toast; the record stored, or nothing.
    std::optional<std::string> storeProject(const char* operation, const std::string& name,
                                            bool replacing);
    // ---- end of the projects block ----

    // ---- Edit history (VoxelManagerHistory.cpp) ----
    // Every edit of the model (add, erase, paint, a recolour or merge, a texture change) is
    // recorded as a cw::ModelChange while a ChangeScope is open; scopes nest, and the outermost
    // one, when it closes, pushes what was recorded onto `history`, appends it to the journal
    // and tells `modelChanges`. An edit that changed nothing records nothing.
public:
    class ChangeScope {
    public:
        explicit ChangeScope(VoxelManager& vm);
        ~ChangeScope();
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;

    private:
        VoxelManager& vm_;
    };
    // Undo and redo controls; they do nothing while the colouring panel is open, a gesture
    // runs or the recovery panel waits for an answer.
    void undo();
    void redo();
    bool historyGateOpen() const;
    bool recording() const { return changeDepth_ > 0; }
    cw::EditHistory history;
    cw::ModelChangeNotices modelChanges;
    // Plays one change in the scene (steps forwards, or inverted backwards), then makes the
    // group of the current colour current. Throws when the scene does not match the change.
    void playChange(const cw::ModelChange& change, cw::Direction direction);

private:
    void record(cw::ModelStep step);
    void finishChange();
    cw::GroupState groupStateOf(engine::GameObject& group) { return colourGroups().stateOf(group); }
    cw::BlockState blockStateOf(BlockId block);
    // The same where its group and index are known.
    cw::BlockState blockState(BlockId block, std::size_t group, std::size_t index);
    void applyStep(const cw::ModelStep& step);
    std::shared_ptr<engine::Material> groupMaterial(engine::GameObject& group, int index) {
        return colourGroups().materialOf(group, index);
    }
    void selectGroupOfCurrentColour();
    int changeDepth_ = 0;
    cw::ModelChange recorded_;
    // What the colour groups keep between uses: the material serial, pending materials, the
    // tally of an edit pass.
    cw::GroupBook groupBook_;

    // ---- Journal and recovery (VoxelManagerRecovery.cpp) ----
    // Each completed change is appended to the journal in the preference store; an editor
    // entered without opening a project offers the work no save covers (recoveryPanel).
public:
    engine::ObjectRef recoveryPanel;          // scene: the modal offer, hidden at start
    engine::ObjectRef replaceProjectControl;  // scene: beside "Already name exist"
    void restoreWork();
    void discardWork();
    // Writes the model over the open project's record (the name typed in the save panel).
    void replaceProject();
    bool recoveryShown() const;
    cw::ModelSnapshot snapshot() const;
    // writeSnapshot(snapshot()), written straight from the blocks (what the journal stores).
    std::string snapshotText() const;
    // Group i of the model as the snapshot holds it (its blocks from blocks()).
    cw::SnapshotGroup snapshotGroup(std::size_t i) const;
    // Rebuilds `s` into the empty model, exactly (names, counters, centres, poses).
    void buildSnapshot(const cw::ModelSnapshot& s);
    cw::EditJournal& journal();

private:
    // Start-up: offer the journal's work, or start a journal that follows this model.
    void startJournal();
    // `kind`: what the change is to the edit history (a new change, an undo, a redo), so that
    // a restore rebuilds the undo and redo steps.
    void journalChange(const cw::ModelChange& change, cw::Direction direction,
                       cw::EditJournal::Kind kind);
    // A journal write failed: logged, and the store notice says so until it catches up.
    void journalFailed(const char* operation);
    // Each frame: a journal that fell behind (a lock, failing writes) tries again now and then
    // to store the whole model, so the changes land once the store takes writes again.
    void catchUpJournal();
    // The store's file is still there to write to; else the journal falls behind.
    bool journalStore();
    std::shared_ptr<cw::EditJournal> journal_;  // shared: components are copyable
    double nextJournalTry_ = 0.0;
    int journalGeneration_ = 0;  // Storage::generation() the journal writes into

    // ---- Import (VoxelManagerImport.cpp) ----
    struct ImportJob;
    std::shared_ptr<ImportJob> importJob_;  // shared: components are copyable
    // One frame's slice of the running import (sliced: within the frame's budget, and only
    // once the reading is done; else all of it, waiting for the reading).
    void advanceImport(bool sliced);
    void endImport();
    void showImportProgress(const std::string& text);
    // An import played back: the model before it (backwards) or the imported one again.
    void playReplacement(const cw::ModelReplacement& r, cw::Direction direction);
    // The journal's base of the model `r` has just put in place (an import, its redo), made
    // on the journal's worker from r's cells and what the editor's fields are now: the same
    // text as snapshotText().
    cw::EditJournal::BaseMaker replacementBase(std::shared_ptr<const cw::ModelReplacement> r) const;
};

}  // namespace cw
