/*
 * Builds the editor's tool controls from UiKit pieces and gives VoxelManager references to the
 * ones it has to reach later. The entry point at the bottom checks for the canvas and the menu,
 * then fills the toolbar, the top bar, the menu and the instruction panel in that order. A button
 * is tied to VoxelManager by the name of an operation, passed as a string, so those strings must
 * match what the manager answers to. Icons are optional throughout: each place that loads one has
 * its own fallback for an empty result.
 */
#include "scenes/EditorToolsUi.h"

#include <stdexcept>
#include <vector>

#include "editor/VoxelManager.h"
#include "platform/render/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalList.h"
#include "scenes/UiKit.h"

namespace cw {

using engine::GameObject;
using engine::World;

namespace {

const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Tints the slash over the grid switch, and is the veil's own colour when that icon is missing.
const engine::Color kMark{0.9f, 0.2f, 0.2f, 1.0f};
constexpr float kSlotStep = 107.0f;  // five 64 px buttons spread over the toolbar

// Every control of the editor, with its key where it has one (a test holds the list).
const char* const kInstructions =
    "<size=20>Building</size>\n"
    "Tap the grid to add a block of the current colour; tap a block's face to add one beside it. "
    "Undo and Redo (top bar; Ctrl+Z, Ctrl+Y) step back and forth through every change.\n"
    "<size=20>Moving the view</size>\n"
    "One finger (left mouse button): turn. Pinch (mouse wheel): zoom. Two fingers (right "
    "button): pan. Reset (R) brings the view back; Frame (F) brings the whole model into view.\n"
    "<size=20>The bottom bar</size>\n"
    "Palette (C): the colour, or the swatch of a colour in the model. Tool (1, 2, 3): draw, erase, "
    "paint. Pick: tap a block, choose a colour, and OK recolours all of its colour. Grid (G): hide "
    "or show. Texture: the blocks' texture. Mirror: off, X, Z, X and Z; a tap also acts at its "
    "mirror images, and Centre puts the mirror through the middle of a column.\n"
    "<size=20>The top bar</size>\n"
    "Back: the home screen. Shape and brush: single (N), box (B), line (L), fill (K), extrude "
    "(U), select (S), and the brush size ([ and ]). Select: drag from the grid for every block "
    "over the box, or tap a block for the blocks of its colour joined to it; Add (Shift) and "
    "Minus (Ctrl) make the next selection join or leave it. The bar above the toolbar then "
    "paints, deletes (Delete), copies (Ctrl+C), cuts (Ctrl+X) or deselects (Escape); the bar "
    "under the top bar turns it (Turn, T) or flips it (Flip X, X; Flip Z, Z). Drag a selected block, or "
    "press the arrow keys and Page Up/Down, to move the selection. Paste (Ctrl+V): the copy "
    "follows your finger, and each tap on a cell or a face places it there.\n"
    "<size=20>Snapshot (the camera button)</size>\n"
    "A picture of the view: Save puts it in the gallery, Share sends it, Render makes a sunlit "
    "picture, Turntable an animation of the model turning; the switch on the picture's corner "
    "turns the block outlines in them off and on.\n"
    "<size=20>Menu</size>\n"
    "Save (Ctrl+S): type a name, then Enter or Save. Tap a project to open it; Delete removes it "
    "(Undo brings it back for a few seconds). New starts an empty model. Export (Ctrl+E): OBJ + "
    "MTL, OBJ surface only, glTF (.glb) or MagicaVoxel (.vox), into the folder Models. Import: a "
    ".vox from Models, Downloads or Documents.\n"
    "<size=20>Keys</size>\n"
    "Escape closes the panel on top; while a panel or a name field is open, the other keys wait.";

// Callers treat an empty pointer as a missing icon, so test the result before relying on it.
std::shared_ptr<engine::Texture> icon(World& w, const std::string& name) {
    return w.get<engine::Resources>().loadTexture("icons/" + name);
}

// An icon image filling `parent` inside a margin; nothing when the icon is missing, so the
// button keeps its plain face.
void addIcon(World& w, GameObject& parent, const std::string& name, float margin,
             engine::Color tint = kWhite) {
    // Tested before the element is created, so a missing icon leaves no empty child behind.
    auto sprite = icon(w, name);
    if (!sprite) return;
    // The last pair is added to the parent's size: a margin of 8 gives -16 on each axis, which
    // leaves 8 free at every edge.
    GameObject& o = ui::element(w, parent, "icon",
                                ui::stretch({0, 0}, {1, 1}, {0, 0}, {-2 * margin, -2 * margin}));
    auto& image = o.addComponent<engine::Image>(tint);
    image.sprite = std::move(sprite);
}

// The caption is passed empty because the icon takes its place; the button's object is returned so
// that a caller can add its own state to it, as the pick button does.
GameObject& iconButton(World& w, GameObject& parent, const engine::RectLayout& layout,
                       VoxelManager& vm, const std::string& operation,
                       const std::string& iconName) {
    GameObject& o = ui::button(w, parent, layout, vm, operation, "").gameObject();
    addIcon(w, o, iconName, 8.0f);
    return o;
}

// Slots are anchored to the bar's left middle and counted from 0: slot 1 starts at 16 + 107 = 123
// and slot 4 at 16 + 428 = 444.
engine::RectLayout toolbarSlot(int i) {
    return ui::at({0, 0.5f}, {16.0f + kSlotStep * static_cast<float>(i), 0},
                  {ui::kTouch, ui::kTouch});
}

// Throws instead of returning null, and names both child and parent, so a renamed bar stops the
// build with a message that tells which one is missing.
GameObject& child(const GameObject& parent, std::string_view name) {
    if (GameObject* c = parent.findChild(name)) return *c;
    throw std::logic_error("buildEditorToolsUi: no '" + std::string(name) + "' under '" +
                           parent.name() + "'");
}

// Fills slots 1 to 4 and leaves slot 0 empty.
void buildToolbar(World& w, VoxelManager& vm, GameObject& bar) {
    iconButton(w, bar, toolbarSlot(1), vm, "modeSelection", "tools");

    GameObject& pick = iconButton(w, bar, toolbarSlot(2), vm, "colorPickerSelection", "pick");
    // The tag and the disabled outline describe the same starting state, not picking, so change
    // them together.
    pick.setTag("UnSelected");
    auto& outline = pick.addComponent<engine::Outline>();
    outline.color = ui::kInk;
    outline.width = 3.0f;
    outline.setEnabled(false);
    vm.colorPickerObject = pick.ref();

    // The switch's own image is the grid icon, so that its first child, the mark shown while
    // the grid is hidden, draws over the icon. It fills the accent face below it.
    GameObject& face = ui::box(w, bar, "gridSwitch", toolbarSlot(3), ui::kAccent, false, 14.0f);
    GameObject& gridSwitch = ui::element(w, face, "gridVisibility", ui::stretch({0, 0}, {1, 1}));
    // Without the icon the switch gets no image at all, and the accent face behind it shows
    // through.
    if (auto sprite = icon(w, "grid"))
        gridSwitch.addComponent<engine::Image>(kWhite).sprite = std::move(sprite);
    // The button component is added directly, not through ui::button, whose label would become the
    // first child ahead of the mark.
    gridSwitch.addComponent<engine::Button>().addClickHandler(vm, "gridVisibility");
    // Must stay the first child created under the switch; anything added before it would take its
    // place.
    GameObject& mark = ui::element(w, gridSwitch, "gridHidden", ui::stretch({0, 0}, {1, 1}));
    auto& markImage = mark.addComponent<engine::Image>(kMark);
    markImage.sprite = icon(w, "slash");
    if (!markImage.sprite) markImage.color.a = 0.5f;  // a red veil stands in for the slash
    // Hidden at first, which matches a grid that starts visible.
    mark.setActive(false);

    iconButton(w, bar, toolbarSlot(4), vm, "changeTexture", "texture");
}

void buildTopBar(World& w, VoxelManager& vm, GameObject& bar) {
    // The messages and the icons below run in the same order, draw, erase, paint; keep the two
    // lists in step when a tool is added or moved.
    vm.messages = {"Draw: tap to add blocks", "Erase: tap a block to remove it",
                   "Paint: tap a block to recolour it"};
    vm.iconArray = {icon(w, "draw"), icon(w, "erase"), icon(w, "paint")};

    // Child 0 the mode icon, child 1 the caption: a pill under the top bar that the tool
    // button shows for a moment. Neither catches presses.
    GameObject& indicator =
        ui::element(w, bar, "selectedModeObject", ui::at({0.5f, 0.5f}, {0, 0}, {56, 56}));
    // Created before the caption because the two are told apart by child index.
    GameObject& modeIcon = ui::element(w, indicator, "modeIcon", ui::stretch({0, 0}, {1, 1}));
    auto& iconImage = modeIcon.addComponent<engine::Image>(ui::kAccent);
    iconImage.sprite = vm.iconArray[0];
    // An image without a sprite would show as a plain accent square, so it is made transparent
    // instead.
    if (!iconImage.sprite) iconImage.color.a = 0.0f;
    // Anchored to the indicator's bottom edge and hung from its own top: the indicator reaches 28
    // below the bar's middle, so the pill starts 28 + 24 = 52 below it. The radius of 24 is half
    // the height of 48, which rounds the ends fully.
    GameObject& caption =
        ui::box(w, indicator, "modeCaption",
                engine::RectLayout({0.5f, 0}, {0.5f, 0}, {0, -24}, {400, 48}, {0.5f, 1}),
                engine::Color{0.13f, 0.15f, 0.2f, 0.85f}, false, 24.0f);
    // The text sits on the pill itself, not on a child of it, so child 1 is both the shape to show
    // and the text to set.
    auto& text = caption.addComponent<engine::Text>("", 20.0f);
    text.color = kWhite;
    caption.setActive(false);
    vm.selectedModeObject = indicator.ref();

    // Undo and redo stand left of it (EditorHistoryUi); the bar spreads them all
    // (EditorDeskLayout).
    engine::RectLayout menuPlace = ui::at({1, 0.5f}, {-8, 0}, {60, 60});
    menuPlace.offsetGrows = true;
    iconButton(w, bar, menuPlace, vm, "openandCloseMenu", "menu");
}

void buildMenuItems(World& w, VoxelManager& vm) {
    // Dereferenced without a test because the entry point has already refused a missing menu.
    GameObject& menu = *vm.menuPanel;
    ui::button(w, menu, ui::at({0, 1}, {16, -16}, {308, ui::kTouch}), vm, "openInstructionPanel",
               "How to use");
    iconButton(w, menu, ui::at({1, 1}, {-16, -16}, {ui::kTouch, ui::kTouch}), vm, "closeMenu",
               "close");
}

// The panel is 48 narrower and 220 shorter than the canvas, so 24 stays free at each side and 110
// above and below.
void buildInstructionPanel(World& w, VoxelManager& vm, GameObject& canvas) {
    GameObject& panel =
        ui::box(w, canvas, "instructionPanel", ui::stretch({0, 0}, {1, 1}, {0, 0}, {-48, -220}),
                ui::kPanel, true, 20.0f);
    ui::label(w, panel, "title", ui::stretch({0, 1}, {1, 1}, {0, -44}, {-40, 56}),
              "How to use Cubewright", 28.0f);
    // The text fills its frame; where it is longer than the frame (a phone held sideways, its
    // text grown to the least size), the frame scrolls it (EditorDeskLayout).
    GameObject& frame = ui::element(w, panel, "instructionScroll",
                                    ui::stretch({0, 0}, {1, 1}, {0, 24}, {-40, -208}));
    // Added switched off, so the text keeps its stretched place in the frame until scrolling is
    // needed.
    frame.addComponent<engine::VerticalList>().setEnabled(false);
    engine::Text& body =
        ui::label(w, frame, "text", ui::stretch({0, 0}, {1, 1}), kInstructions, 15.0f);
    body.alignment = engine::TextAlign::TopLeft;
    ui::button(w, panel, ui::at({0.5f, 0}, {0, 20}, {200, ui::kTouch}), vm, "closeInstructionPanel",
               "Got it");
    panel.setActive(false);
    // The reference is stored although the panel starts hidden, so the manager can reach it
    // without a search by name.
    vm.instructionPanel = panel.ref();
}

}  // namespace

// Call once per scene: nothing here looks for controls from an earlier call, so a second one would
// add another set.
void buildEditorToolsUi(World& w, VoxelManager& vm) {
    // Tested before anything is created; the two bars are looked up later, each just before it is
    // filled.
    if (!vm.canvasOne || !vm.menuPanel)
        throw std::logic_error("buildEditorToolsUi: no canvas or menu");
    GameObject& canvas = *vm.canvasOne;
    buildToolbar(w, vm, child(canvas, "toolbar"));
    buildTopBar(w, vm, child(canvas, "topBar"));
    buildMenuItems(w, vm);
    buildInstructionPanel(w, vm, canvas);
}

}  // namespace cw
