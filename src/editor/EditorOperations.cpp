/*
 * Keeps one table that ties an operation's name to the member function it calls, its key chords
 * and its tooltip, and derives the rest from it: lookups by name, tooltip texts with their keys,
 * and the by-name method tables of the editor and the key map. The key map copies the chords out
 * as bindings and later calls by name, so the name is the link between a key and its method. The
 * tables are built on first use and never change afterwards, so pointers and references to them
 * can be kept.
 */
#include "editor/EditorOperations.h"

#include <stdexcept>

#include "camera/CameraPan.h"
#include "editor/EditorKeys.h"
#include "editor/VoxelManager.h"

namespace cw {

// The class of the member pointer selects the constructor, and with it both the target and the
// field that is filled: &VM::undo gives an Editor row with editorCall set, &Keys::chooseDraw a
// Keys row with keysCall set. A row therefore cannot name one target and call into another. The
// chords are parsed in the body, after name is set, because the error message quotes it.
Operation::Operation(std::string_view n, void (VoxelManager::*call)(), Chords c,
                     std::string_view tip, std::string_view on)
    : name(n), target(OperationTarget::Editor), editorCall(call), tooltip(tip), shownOn(on) {
    parseChords(c);
}

Operation::Operation(std::string_view n, void (EditorKeys::*call)(), Chords c, std::string_view tip,
                     std::string_view on)
    : name(n), target(OperationTarget::Keys), keysCall(call), tooltip(tip), shownOn(on) {
    parseChords(c);
}

Operation::Operation(std::string_view n, void (CameraPan::*call)(), Chords c, std::string_view tip,
                     std::string_view on)
    : name(n), target(OperationTarget::Camera), cameraCall(call), tooltip(tip), shownOn(on) {
    parseChords(c);
}

// Keeps the chords in the order written, which matters later: tooltipText() shows just the first
// one, while the key map binds them all.
void Operation::parseChords(Chords texts) {
    for (const char* text : texts) {
        auto chord = engine::KeyChord::parse(text);
        // This throws while the table is still being built, so the first call of
        // editorOperations() fails as a whole and no table with a row short of a key is ever
        // handed out. The static stays uninitialised, and the next call tries again.
        if (!chord)
            throw std::logic_error("operation '" + std::string(name) + "': no key chord '" + text +
                                   "'");
        chords.push_back(*chord);
    }
}

// Names must be unique, since findOperation() stops at the first row with a name. Chords should be
// too, because the key map runs the first binding that matches and goes no further. A row with a
// last item lends its key to another control's tooltip: chooseDraw names modeSelection there, and
// that text must equal the other row's name exactly, or the key is silently left out.
const std::vector<Operation>& editorOperations() {
    using VM = VoxelManager;
    using Keys = EditorKeys;
    // name, what it calls, key chords, tooltip, the control whose tooltip names the key.
    static const std::vector<Operation> table{
        {"mouseDetection", &VM::mouseDetection},
        {"hideAlertMessage", &VM::hideAlertMessage},
        {"googleInterstitialAds", &VM::googleInterstitialAds},
        // Colour palette and picker.
        {"openColoringPanel", &VM::openColoringPanel, {"C"}, "Colour"},
        {"changeColor", &VM::changeColor},
        {"ok", &VM::ok},
        {"cancel", &VM::cancel},
        {"showDefaultColor", &VM::showDefaultColor},
        {"selectColorButton", &VM::selectColorButton},
        {"colorPickerSelection", &VM::colorPickerSelection, {}, "Pick a colour from a block"},
        {"selectColorPicker", &VM::selectColorPicker},
        {"unSelectColorPicker", &VM::unSelectColorPicker},
        {"changeColorofMultipleBlocks", &VM::changeColorofMultipleBlocks},
        // Tool modes and editor menus.
        {"modeSelection", &VM::modeSelection, {}, "Tool:"},  // the tool's name follows
        {"chooseDraw", &Keys::chooseDraw, {"1", "D"}, {}, "modeSelection"},
        {"chooseErase", &Keys::chooseErase, {"2", "E"}, {}, "modeSelection"},
        {"choosePaint", &Keys::choosePaint, {"3", "P"}, {}, "modeSelection"},
        {"hideText", &VM::hideText},
        {"openandCloseMenu", &VM::openandCloseMenu, {}, "Menu: projects, export, help"},
        {"closeMenu", &VM::closeMenu},
        {"oncompleteCloseMenu", &VM::oncompleteCloseMenu},
        {"closeTopmost", &Keys::closeTopmost, {"Escape"}},
        {"openInstructionPanel", &VM::openInstructionPanel},
        {"closeInstructionPanel", &VM::closeInstructionPanel},
        {"gridVisibility", &VM::gridVisibility, {}, "Grid on/off"},
        {"switchGrid", &Keys::switchGrid, {"G"}, {}, "gridVisibility"},
        {"changeTexture", &VM::changeTexture, {}, "Block texture"},
        {"Reset", &CameraPan::Reset, {"R"}, "Reset the view"},
        {"frameModel", &VM::frameModel, {"F"}, "Frame the whole model"},
        // Project library.
        {"openSavePanel", &VM::openSavePanel, {"Ctrl+S"}},
        {"cancelSavePanel", &VM::cancelSavePanel},
        {"saveName", &VM::saveName},
        {"openProject", &VM::openProject},
        {"delete", &VM::delete_},
        {"undoDelete", &VM::undoDelete},
        {"hideDeletedToast", &VM::hideDeletedToast},
        {"openNewProjectPanel", &VM::openNewProjectPanel},
        {"startNewProjectOk", &VM::startNewProjectOk},
        {"startNewProjectCancel", &VM::startNewProjectCancel},
        {"back", &VM::back, {}, "Back to the home screen"},
        // Model export.
        {"exportModel", &VM::exportModel, {"Ctrl+E"}},
        {"openExportChooser", &VM::openExportChooser},
        {"closeExportChooser", &VM::closeExportChooser},
        {"exportGltf", &VM::exportGltf},
        {"exportVox", &VM::exportVox},
        {"exportObjSurface", &VM::exportObjSurface},
        {"openImportChooser", &VM::openImportChooser},
        {"closeImportChooser", &VM::closeImportChooser},
        {"importFile", &VM::importFile},
        // Mirror drawing.
        {"symmetry", &VM::symmetry, {}, "Mirror: off, X, Z, X and Z"},
        {"symmetryCentre", &VM::symmetryCentre, {}, "Mirror through the middle of a column"},
        // Shape tools and brushes (F is frameModel's).
        {"openShapeChooser", &VM::openShapeChooser, {}, "Shape and brush"},
        {"chooseSingle", &VM::chooseSingle, {"N"}, "Single: one block a tap"},
        {"chooseBox", &VM::chooseBox, {"B"}, "Box: drag from a cell or a face"},
        {"chooseLine", &VM::chooseLine, {"L"}, "Line: drag from a cell or a face"},
        {"chooseFill", &VM::chooseFill, {"K"}, "Fill: tap a block or a face"},
        {"chooseExtrude", &VM::chooseExtrude, {"U"}, "Extrude: drag a face in or out"},
        {"chooseSelect", &VM::chooseSelect, {"S"}, "Select: drag a box, or tap a block"},
        {"clearSelection", &VM::clearSelection, {}, "Select nothing"},
        {"deleteSelection", &VM::deleteSelection, {"Delete"}, "Delete the selected blocks"},
        {"paintSelection", &VM::paintSelection, {}, "Paint the selected blocks"},
        {"copySelection", &VM::copySelection, {"Ctrl+C"}, "Copy the selected blocks"},
        {"cutSelection", &VM::cutSelection, {"Ctrl+X"}, "Cut the selected blocks"},
        {"pasteClipboard", &VM::pasteClipboard, {"Ctrl+V"}, "Paste: tap a cell or a face"},
        // Carrying the selection: arrows along the ground as the view faces, Page Up/Down.
        {"moveSelectionLeft", &VM::moveSelectionLeft, {"Left"}},
        {"moveSelectionRight", &VM::moveSelectionRight, {"Right"}},
        {"moveSelectionAway", &VM::moveSelectionAway, {"Up"}},
        {"moveSelectionNear", &VM::moveSelectionNear, {"Down"}},
        {"moveSelectionUp", &VM::moveSelectionUp, {"PageUp"}},
        {"moveSelectionDown", &VM::moveSelectionDown, {"PageDown"}},
        {"rotateSelection", &VM::rotateSelection, {"T"}, "Turn the selection a quarter"},
        {"flipSelectionX", &VM::flipSelectionX, {"X"}, "Flip the selection across X"},
        {"flipSelectionZ", &VM::flipSelectionZ, {"Z"}, "Flip the selection across Z"},
        {"selectAdd", &VM::selectAdd, {}, "Add: the next selection joins this one (or hold Shift)"},
        {"selectSubtract", &VM::selectSubtract, {},
         "Minus: the next selection comes out of this one (or hold Ctrl)"},
        {"brush1", &VM::brush1, {}, "Brush 1 x 1 for single taps"},
        {"brush2", &VM::brush2, {}, "Brush 2 x 2 for single taps"},
        {"brush3", &VM::brush3, {}, "Brush 3 x 3 for single taps"},
        {"brush5", &VM::brush5, {}, "Brush 5 x 5 for single taps"},
        {"previousBrush", &VM::previousBrush, {"["}, {}, "openShapeChooser"},
        {"nextBrush", &VM::nextBrush, {"]"}, {}, "openShapeChooser"},
        // Snapshot panel.
        {"takeScreenshot", &VM::takeScreenshot, {}, "Snapshot of the view"},
        {"cancelScreenshotPanel", &VM::cancelScreenshotPanel},
        {"sharing", &VM::sharing},
        {"downloadToGallery", &VM::downloadToGallery},
        {"render", &VM::render, {}, "Render the view with sunlight and soft shadows"},
        {"turntable", &VM::turntable, {}, "Animation of the model turning, saved to the gallery"},
        {"cancelRender", &VM::cancelRender},
        {"renderOutline", &VM::renderOutline, {}, "Block outlines in renders on or off"},
        // Edit history, recovery and replacing the open project.
        {"undo", &VM::undo, {"Ctrl+Z"}, "Undo"},
        {"redo", &VM::redo, {"Ctrl+Y", "Ctrl+Shift+Z"}, "Redo"},
        {"restoreWork", &VM::restoreWork},
        {"discardWork", &VM::discardWork},
        {"replaceProject", &VM::replaceProject},
    };
    return table;
}

// Compares the names exactly, case included, so "reset" does not find Reset. The result points
// into the static table and stays valid; an unknown name gives null.
const Operation* findOperation(std::string_view name) {
    for (const Operation& op : editorOperations())
        if (op.name == name) return &op;
    return nullptr;
}

// The name is looked up first and the target checked afterwards, so this confirms whose operation
// it is: "undo" with OperationTarget::Keys gives null, as its row belongs to the editor.
const Operation* findOperation(std::string_view name, OperationTarget target) {
    const Operation* op = findOperation(name);
    return op && op->target == target ? op : nullptr;
}

// Builds the row's tooltip, the detail after a space, then the keys in brackets. For modeSelection
// with the detail "Draw" the text is "Tool: Draw", followed by the keys of chooseDraw, chooseErase
// and choosePaint, which are 1, 2 and 3; their second chords D, E and P are not shown.
std::string tooltipText(const Operation& op, std::string_view detail) {
    std::string text(op.tooltip);
    if (!detail.empty()) text.append(" ").append(detail);
    std::string keys;
    // Adds one key for a row, or nothing when it has no chord; that check must come before
    // front(), which needs a chord to be there.
    auto name = [&keys](const Operation& row) {
        if (row.chords.empty()) return;
        if (!keys.empty()) keys += ", ";
        keys += row.chords.front().text();
    };
    // The row's own key leads, then those of the rows shown on it in table order.
    name(op);
    for (const Operation& row : editorOperations())
        if (row.shownOn == op.name) name(row);
    // Without any key the brackets are left off too.
    return keys.empty() ? text : text + " (" + keys + ")";
}

namespace {

// The rows of one class as its by-name table.
template <class T>
engine::MethodTable<T> methodsOf(void (T::*Operation::*call)()) {
    std::vector<typename engine::MethodTable<T>::Entry> entries;
    // The argument picks which of the pointer fields to read, and a row enters the table only
    // where that field is set. So undo lands in the VoxelManager table and closeTopmost in the
    // EditorKeys one, while Reset, a CameraPan row, lands in neither.
    for (const Operation& op : editorOperations())
        if (op.*call) entries.emplace_back(op.name, op.*call);
    return engine::MethodTable<T>(std::move(entries));
}

}  // namespace

// The first call also builds the operation table if nothing has asked for it yet, so a bad chord
// can surface here as well.
const engine::MethodTableBase& editorMethodTable() {
    static const auto table = methodsOf<VoxelManager>(&Operation::editorCall);
    return table;
}

// This is what EditorKeys::methods() returns, so an operation aimed at the key map itself needs a
// row with an EditorKeys pointer to be callable by name.
const engine::MethodTableBase& keysMethodTable() {
    static const auto table = methodsOf<EditorKeys>(&Operation::keysCall);
    return table;
}

}  // namespace cw
