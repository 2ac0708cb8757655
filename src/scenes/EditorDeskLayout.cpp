#include "scenes/EditorDeskLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/BarLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LandscapeLayouts.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalList.h"
#include "scenes/UiKit.h"

namespace cw {

using engine::GameObject;
using Place = engine::LandscapeLayouts::Place;

namespace {

const glm::vec2 kLandscapeReference{960.0f, 720.0f};
constexpr float kColumn = 96.0f;  // a side column's width: a 64 px control with its margins
constexpr float kMargin = 8.0f;   // between a column and the screen's edge, as the bars have

Place place(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 offset,
            glm::vec2 size) {
    return Place{anchorMin, anchorMax, pivot, offset, size};
}

// A phone held sideways is short (some 360 dp): its controls, grown to the least touch size,
// are larger against the 720 reference pixels than the 64 the layout was drawn for, and the
// panels lay their rows out for that size instead ("crowded"). `least` is the least control
// size in reference pixels (LandscapeLayouts), 0 at a desk.
bool crowded(float least) { return least > ui::kTouch; }
// A control's side along its row: as drawn, or grown.
float side(float least) { return std::max(ui::kTouch, least); }
// A side column keeps a margin around its grown controls.
float column(float least) { return std::max(kColumn, least + 16.0f); }
// From the edge to what sits beside a column.
float beside(float least) { return kMargin + column(least) + 16.0f; }

// The place of the child `name` of `parent`, as drawn at a desk and crowded on a phone held
// sideways; upright as drawn, or crowded by `crowdedUpright` where one is given.
// `grownFrom` is the size of its controls as drawn, when smaller than a toolbar button's.
void placeChild(engine::LandscapeLayouts& layouts, GameObject& parent, std::string_view name,
                std::function<Place(float least)> crowdedPlace,
                std::function<Place(float least)> crowdedUpright = {},
                float grownFrom = ui::kTouch) {
    GameObject* o = parent.findChild(name);
    auto* r = o ? o->getComponent<engine::RectLayout>() : nullptr;
    if (!r) return;  // a control this build does not have
    const Place desk = Place::of(*r);
    engine::LandscapeLayouts::Placer upright;
    if (crowdedUpright)
        upright = [=, crowdedUpright = std::move(crowdedUpright)](float least, glm::vec2) {
            return least > grownFrom ? crowdedUpright(least) : desk;
        };
    layouts.add(
        *o,
        [=, crowdedPlace = std::move(crowdedPlace)](float least, glm::vec2) {
            return least > grownFrom ? crowdedPlace(least) : desk;
        },
        std::move(upright));
}

// Frame, Reset and the snapshot control in one container over the view's lower right corner, which
// the layouts move as one; their places inside it are those they had on the canvas.
GameObject& viewCorner(engine::World& w, GameObject& canvas) {
    GameObject& corner =
        ui::element(w, canvas, "viewCorner", ui::at({1, 0}, {-16, 172}, {308, 56}));
    // Under the menu and the panels, which draw and catch presses over it.
    corner.setSiblingIndex(0);
    const struct {
        const char* name;
        engine::RectLayout inside;
    } members[] = {
        {"frameModel", ui::at({0, 0}, {0, 0}, {96, 56})},
        {"Reset", ui::at({0, 0}, {108, 0}, {96, 56})},
        {"takeScreenshot", ui::at({1, 0}, {0, 0}, {72, 56})},
    };
    for (const auto& m : members) {
        GameObject* o = canvas.findChild(m.name);
        if (!o) continue;  // a control this build does not have
        o->setParent(&corner, false);
        if (auto* r = o->getComponent<engine::RectLayout>()) Place::of(m.inside).applyTo(*r);
    }
    return corner;
}

// The top bar's children in the order its bar lays them out. In portrait a row: back, the
// shape chooser, the mode indicator, undo, redo, the menu, spread along the bar, so controls
// grown to a phone's touch size keep clear of the indicator (it is no control). In landscape
// a column: back first, the mode indicator last (its caption shows beside it, over the view).
void barOrder(GameObject& topBar, bool landscape) {
    static const char* const kRow[] = {"back", "openShapeChooser", "selectedModeObject",
                                       "undo", "redo", "openandCloseMenu"};
    static const char* const kDown[] = {"back", "openandCloseMenu", "undo", "redo",
                                          "openShapeChooser", "selectedModeObject"};
    int at = 0;
    for (const char* name : landscape ? kDown : kRow)
        if (GameObject* o = topBar.findChild(name)) o->setSiblingIndex(at++);
}

// The shown snapshot keeps its proportions inside its frame (as the snapshot panel fits it).
void fitSnapshot(engine::Image& eye) {
    auto* layout = eye.gameObject().getComponent<engine::RectLayout>();
    const GameObject* frame = eye.gameObject().parent();
    const auto* box = frame ? frame->getComponent<engine::RectLayout>() : nullptr;
    const auto& shot = *eye.sprite;
    if (!layout || !box || shot.width() <= 0 || shot.height() <= 0) return;
    const float scale = std::min(box->size.x / static_cast<float>(shot.width()),
                                 box->size.y / static_cast<float>(shot.height()));
    layout->size = {static_cast<float>(shot.width()) * scale,
                    static_cast<float>(shot.height()) * scale};
}

// Frame, Reset and the snapshot control side by side, grown.
void crowdedCorner(engine::LandscapeLayouts& layouts, GameObject& corner) {
    const char* const members[] = {"frameModel", "Reset"};
    for (int i = 0; i < 2; ++i)
        placeChild(layouts, corner, members[i], [i](float least) {
            return place({0, 0}, {0, 0}, {0, 0}, {static_cast<float>(i) * (side(least) + 12), 0},
                         {side(least), side(least)});
        });
    placeChild(layouts, corner, "takeScreenshot", [](float least) {
        return place({1, 0}, {1, 0}, {1, 0}, {0, 0}, {side(least), side(least)});
    });
}

// The menu, crowded: a little wider, so Import joins "How to use" and the close control in
// the first row and the project list keeps room for a few entries.
constexpr float kCrowdedMenuWidth = 480.0f;

void crowdedMenu(engine::LandscapeLayouts& layouts, GameObject& menu) {
    auto at = [](glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
        return place(anchor, anchor, anchor, offset, size);
    };
    constexpr float kEdge = 16.0f;
    constexpr float kGap = 8.0f;
    constexpr float kImport = 120.0f;
    placeChild(layouts, menu, "openInstructionPanel", [=](float least) {
        const float width = kCrowdedMenuWidth - 2 * kEdge - side(least) - kImport - 2 * kGap;
        return at({0, 1}, {kEdge, -kEdge}, {width, side(least)});
    });
    placeChild(layouts, menu, "openImportChooser", [=](float least) {
        return at({1, 1}, {-kEdge - side(least) - kGap, -kEdge}, {kImport, side(least)});
    });
    placeChild(layouts, menu, "closeMenu", [=](float least) {
        return at({1, 1}, {-kEdge, -kEdge}, {side(least), side(least)});
    });
    // The second row: Save, New and Export spread across the menu.
    const char* const row[] = {"openSavePanel", "openNewProjectPanel", "openExportChooser"};
    for (int i = 0; i < 3; ++i)
        placeChild(layouts, menu, row[i], [=](float least) {
            const float width = (kCrowdedMenuWidth - 2 * kEdge - 2 * kGap) / 3;
            return at({0, 1}, {kEdge + static_cast<float>(i) * (width + kGap),
                               -kEdge - side(least) - kGap},
                      {width, side(least)});
        });
    const auto below = [=](float least) { return kEdge + 2 * (side(least) + kGap) + 4; };
    placeChild(layouts, menu, "projectsHeading", [=](float least) {
        return at({0, 1}, {kEdge, -below(least)}, {kCrowdedMenuWidth - 2 * kEdge, 32});
    });
    placeChild(layouts, menu, "projects", [=](float least) {
        const float top = below(least) + 36;
        return at({0, 1}, {kEdge, -top}, {kCrowdedMenuWidth - 2 * kEdge, 704 - top - kEdge});
    });
}

// The export choices, crowded: two by two on a wider card, which then fits a short screen.
void crowdedExportChooser(engine::LandscapeLayouts& layouts, const engine::ObjectRef& chooser) {
    GameObject* card = chooser ? chooser->findChild("card") : nullptr;
    GameObject* choices = card ? card->findChild("choices") : nullptr;
    if (!choices) return;
    constexpr float kChoice = 272.0f;
    constexpr float kGap = 12.0f;
    constexpr float kEdge = 22.0f;
    const auto grid = [=](float least) { return 2 * side(least) + kGap; };
    placeChild(layouts, *chooser, "card", [=](float least) {
        return place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                     {2 * kChoice + kGap + 2 * kEdge, 88 + grid(least) + 16 + side(least) + 20});
    });
    placeChild(layouts, *card, "choices", [=](float least) {
        return place({0, 1}, {1, 1}, {0.5f, 1}, {0, -88}, {-2 * kEdge, grid(least)});
    });
    int i = 0;
    for (const auto& c : choices->children()) {
        const float col = static_cast<float>(i % 2);
        const float row = static_cast<float>(i / 2);
        ++i;
        placeChild(layouts, *choices, c->name(), [=](float least) {
            return place({col, 1}, {col, 1}, {col, 1}, {0, -row * (side(least) + kGap)},
                         {kChoice, side(least)});
        });
    }
    // The column spreads the choices at a desk; crowded, they take the places above.
    if (auto* column = choices->getComponent<engine::BarLayout>())
        layouts.onLayout(
            [column = engine::Ref<engine::BarLayout>(*column)](bool landscape, float least) {
                if (column) column->setEnabled(!(landscape && crowded(least)));
            });
}

// The import chooser's list, crowded: it ends above the grown Cancel, so no entry lies half
// under it.
void crowdedImportChooser(engine::LandscapeLayouts& layouts, const engine::ObjectRef& chooser) {
    GameObject* card = chooser ? chooser->findChild("card") : nullptr;
    auto* r = card ? card->getComponent<engine::RectLayout>() : nullptr;
    if (!r) return;
    const float height = r->size.y;
    placeChild(layouts, *card, "importList", [height](float least) {
        return place({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -76},
                     {408, height - 76 - (20 + side(least) + 12)});
    });
}

// The save panel, crowded: as tall as its grown field and buttons need, at the top of the
// screen, where the keyboard leaves it in sight.
// A row between the field and the buttons stays for "Replace the saved project", which shows
// while the name typed is the open project's.
// Upright too, where its grown controls outgrow it: already past the 46 reference px of the
// replace control.
void crowdedSavePanel(engine::LandscapeLayouts& layouts, GameObject& canvas,
                      const engine::ObjectRef& panel) {
    if (!panel) return;
    constexpr float kReplace = 46.0f;
    placeChild(
        layouts, canvas, panel->name(),
        [](float least) {
            return place({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -8}, {460, 120 + 3 * side(least)});
        },
        [](float least) {
            return place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80},
                         {460, 120 + 3 * side(least)});
        },
        kReplace);
    const auto replaceRow = [](float least) {
        return place({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20 + side(least) + 12},
                     {420, side(least)});
    };
    placeChild(layouts, *panel, "replaceProject", replaceRow, replaceRow, kReplace);
}

// The recovery offer's card, crowded: its question keeps clear of the grown buttons.
void crowdedRecoveryCard(engine::LandscapeLayouts& layouts, const engine::ObjectRef& veil) {
    if (!veil) return;
    placeChild(layouts, *veil, "card", [](float least) {
        return place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                     {460, std::max(300.0f, 182 + 16 + side(least) + 20)});
    });
}

// The colouring panel, crowded: a row of grown swatches between the picker and the buttons.
float colouringHeight(float least) {
    return crowded(least) ? std::max(620.0f, 88 + 292 + 12 + 2 * side(least) + 12 + 16) : 620.0f;
}

void crowdedColouringPanel(engine::LandscapeLayouts& layouts, GameObject& panel) {
    placeChild(layouts, panel, "swatchRow", [](float least) {
        const float bottom = 16 + side(least) + 12;
        const float top = colouringHeight(least) - 88 - 292 - 12;
        return place({0, 0}, {1, 0}, {0.5f, 0}, {0, bottom}, {-32, top - bottom});
    });
}

// The new project panel, crowded: its question keeps clear of the grown buttons under it.
void crowdedNewProjectPanel(engine::LandscapeLayouts& layouts, GameObject& canvas,
                            const engine::ObjectRef& panel) {
    if (!panel || !panel->getComponent<engine::RectLayout>()) return;
    const glm::vec2 desk = panel->getComponent<engine::RectLayout>()->size;
    placeChild(layouts, canvas, panel->name(), [desk](float least) {
        return place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                     {desk.x, std::max(desk.y, 20 + 120 + 16 + side(least) + 20)});
    });
}

// The snapshot's frame: 16:9, and on a phone held sideways the screen's own shape (wider
// still), so the picture fills it and the panel keeps room for its grown buttons.
float eyeFrameHeight(float least, glm::vec2 room) {
    return crowded(least) && room.x > room.y ? std::min(270.0f, 480 * room.y / room.x) : 270.0f;
}

// The snapshot panel, crowded: tall enough for its two rows of grown buttons under the picture.
void crowdedSnapshotPanel(engine::LandscapeLayouts& layouts, GameObject& panel) {
    const auto rowY = [](float least) { return 24 + side(least) + 12; };
    placeChild(layouts, panel, "renderControls", [=](float least) {
        return place({0, 0}, {1, 0}, {0.5f, 0.5f}, {0, rowY(least) + side(least) * 0.5f},
                     {-32, side(least)});
    });
    placeChild(layouts, panel, "cancelRender", [=](float least) {
        return place({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, rowY(least)}, {180, side(least)});
    });
}

// The shape chooser, crowded: its rows of shapes and brushes as wide and tall as they grow.
void crowdedShapeChooser(engine::LandscapeLayouts& layouts, GameObject& chooser) {
    constexpr float kOption = 78.0f;
    constexpr float kGap = 6.0f;
    int i = 0;
    for (const char* name : {"chooseSingle", "chooseBox", "chooseLine", "chooseFill",
                             "chooseExtrude", "chooseSelect"}) {
        const float at = static_cast<float>(i++);
        placeChild(layouts, chooser, name, [=](float least) {
            const float width = std::max(kOption, side(least));
            return place({0, 1}, {0, 1}, {0, 1}, {12 + at * (width + kGap), -12},
                         {width, side(least)});
        });
    }
    placeChild(layouts, chooser, "brushLabel", [](float least) {
        return place({0, 0}, {0, 0}, {0, 0}, {12, 12}, {120, side(least)});
    });
    i = 0;
    for (const char* name : {"brush1", "brush2", "brush3", "brush5"}) {
        const float at = static_cast<float>(i++);
        placeChild(layouts, chooser, name, [=](float least) {
            return place({0, 0}, {0, 0}, {0, 0}, {140 + at * (side(least) + 26), 12},
                         {side(least), side(least)});
        });
    }
}
// How tall `text` wraps into `width` with its sizes raised to `leastText`, estimated from the
// UI font's (DejaVu Sans) mean advance over prose and its line height, a little generously: a
// frame that scrolls it then never cuts its end off, at worst it scrolls a little past.
float wrappedHeight(const engine::Text& text, float width, float leastText) {
    constexpr float kAdvancePerEm = 0.5f;   // English prose in it, spaces and all
    constexpr float kLinePerEm = 1.17f;
    constexpr float kSlack = 1.06f;  // the room lost at the ends of wrapped lines
    float height = 0.0f;
    float x = 0.0f;
    float line = 0.0f;  // the largest size on the line
    const auto endLine = [&] {
        const float lines = std::max(1.0f, std::ceil(x * kSlack / std::max(1.0f, width)));
        height += lines * line * kLinePerEm;
        x = 0.0f;
        line = 0.0f;
    };
    for (const engine::TextRun& run : text.runs()) {
        const float px = std::max(run.size, leastText);
        for (const char c : run.text) {
            line = std::max(line, px);
            if (c == '\n') {
                endLine();
            } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                x += px * kAdvancePerEm;  // one per character, not per byte
            }
        }
    }
    if (line > 0.0f) endLine();
    return height;
}

// The instructions, crowded: their frame scrolls the text, which is taller than it.
void crowdedInstructions(engine::LandscapeLayouts& layouts, GameObject& panel,
                         std::function<float(float, glm::vec2)> panelWidth) {
    GameObject* frame = panel.findChild("instructionScroll");
    GameObject* body = frame ? frame->findChild("text") : nullptr;
    auto* text = body ? body->getComponent<engine::Text>() : nullptr;
    auto* list = frame ? frame->getComponent<engine::VerticalList>() : nullptr;
    if (!text || !list || !body->getComponent<engine::RectLayout>()) return;
    layouts.add(*body, [desk = Place::of(*body->getComponent<engine::RectLayout>()),
                        text = engine::Ref<engine::Text>(*text),
                        panelWidth = std::move(panelWidth)](float least, glm::vec2 room) {
        if (!crowded(least) || !text) return desk;
        // The least text size keeps to the least control size: 12 dp against 48.
        const float height = wrappedHeight(*text, panelWidth(least, room) - 40, least / 4);
        return place({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, height});
    });
    layouts.onLayout([list = engine::Ref<engine::VerticalList>(*list)](bool landscape, float least) {
        if (list) list->setEnabled(landscape && crowded(least));
    });
}

float chooserWidth(float least) {
    return crowded(least) ? 12 + 6 * std::max(78.0f, side(least)) + 5 * 6 + 12 : 524.0f;
}
float chooserHeight(float least) {
    return crowded(least) ? 12 + side(least) + 16 + side(least) + 12 : 176.0f;
}

}  // namespace

void addEditorDeskLayout(engine::World& w, VoxelManager& vm) {
    if (!vm.canvasOne) throw std::logic_error("addEditorDeskLayout: no canvas");
    GameObject& canvas = *vm.canvasOne;
    for (const auto& root : w.roots())
        if (auto* c = root->getComponent<engine::Canvas>();
            c && (root.get() == &canvas || root->name() == "toastCanvas" ||
                  root->name() == "recoveryCanvas" || root->name() == "tooltips"))
            c->landscapeReferenceSize = kLandscapeReference;

    // The view keeps the model as large against the controls as in portrait.
    if (engine::Camera* camera = engine::Camera::main(w))
        camera->landscapeFovScale =
            kLandscapeReference.y / canvas.getComponent<engine::Canvas>()->referenceSize.y;

    auto& layouts = canvas.addComponent<engine::LandscapeLayouts>();
    GameObject& topBar = ui::childNamed(canvas, "topBar", "addEditorDeskLayout");
    GameObject& toolbar = ui::childNamed(canvas, "toolbar", "addEditorDeskLayout");
    layouts.add(topBar, [](float least) {
        return place({0, 0}, {0, 1}, {0.5f, 0.5f}, {kMargin + column(least) * 0.5f, 0},
                     {column(least), -2 * kMargin});
    });
    auto& topRow = topBar.addComponent<engine::BarLayout>();
    topRow.padding = 12.0f;
    auto* toolRow = toolbar.getComponent<engine::BarLayout>();
    // The toolbar's column, and two side by side where its grown controls do not fit one
    // (a short phone under an ad banner): the bar wraps them into as many lines.
    const auto toolbarWidth = [bar = engine::Ref<engine::BarLayout>(toolRow)](float least,
                                                                            glm::vec2 room) {
        if (!bar || !crowded(least)) return column(least);
        int shown = 0;
        for (const auto& c : bar->gameObject().children()) shown += c->activeSelf() ? 1 : 0;
        const int lines = bar->linesFor(shown, side(least), room.y - 2 * kMargin);
        return lines > 1 ? static_cast<float>(lines) * (side(least) + 8) + 8 : column(least);
    };
    const auto besideToolbar = [toolbarWidth](float least, glm::vec2 room) {
        return kMargin + toolbarWidth(least, room) + 16;
    };
    const auto besideBoth = [besideToolbar](float least, glm::vec2 room) {
        return std::max(beside(least), besideToolbar(least, room));
    };
    layouts.add(toolbar, [toolbarWidth](float least, glm::vec2 room) {
        const float width = toolbarWidth(least, room);
        return place({1, 0}, {1, 1}, {0.5f, 0.5f}, {-kMargin - width * 0.5f, 0},
                     {width, -2 * kMargin});
    });
    const auto axis = [](bool landscape) {
        return landscape ? engine::BarLayout::Axis::Column : engine::BarLayout::Axis::Row;
    };
    layouts.onTurn([topRow = engine::Ref<engine::BarLayout>(topRow),
                    toolRow = engine::Ref<engine::BarLayout>(toolRow), axis](bool landscape) {
        if (topRow) {
            topRow->axis = axis(landscape);
            barOrder(topRow->gameObject(), landscape);
        }
        if (toolRow) {
            toolRow->axis = axis(landscape);
            toolRow->wrap = landscape;
        }
    });
    if (GameObject* indicator = topBar.findChild("selectedModeObject"))
        if (GameObject* caption = indicator->findChild("modeCaption"))
            layouts.add(*caption, [](float least) {
                return place({1, 0.5f}, {1, 0.5f}, {0, 0.5f},
                             {28 + (column(least) - kColumn) * 0.5f, 0}, {400, 48});
            });

    // What follows the view between the columns; the alert line along the view's top, clear of
    // the mode caption beside the indicator at the bottom of the left column.
    GameObject& corner = viewCorner(w, canvas);
    layouts.add(corner, [besideToolbar](float least, glm::vec2 room) {
        const float width = crowded(least) ? 3 * side(least) + 24 : 308.0f;
        return place({1, 0}, {1, 0}, {1, 0}, {-besideToolbar(least, room), 80},
                     {width, crowded(least) ? side(least) : 56.0f});
    });
    crowdedCorner(layouts, corner);
    if (vm.alertMessage)
        layouts.add(vm.alertMessage->gameObject(), [besideBoth](float least, glm::vec2 room) {
            return place({0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -40},
                         {-2 * besideBoth(least, room), 56});
        });

    // The toasts over the view's foot, above Frame and Reset, one over the other, as in portrait
    // (where they stand higher, over the taller view corner).
    for (const auto& root : w.roots())
        if (root->name() == "toastCanvas") {
            const struct {
                const char* name;
                float y;
                float height;
            } toasts[] = {{"ToastTwo", 152, 56}, {"ToastOne", 218, 56}, {"deletedToast", 300, 72}};
            // Crowded, the deleted toast stands as tall as its grown Undo.
            for (const auto& t : toasts)
                if (GameObject* o = root->findChild(t.name))
                    if (o->getComponent<engine::RectLayout>())
                        layouts.add(*o, [t](float least) {
                            const float height =
                                t.height > 56 && crowded(least) ? side(least) + 16 : t.height;
                            return place({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, t.y},
                                         {440, height});
                        });
        }

    // The tall panels beside the columns: the colouring panel by the toolbar, the menu by its
    // button in the left column; the others in the middle of the view.
    const struct {
        const engine::ObjectRef& panel;
        engine::LandscapeLayouts::Placer landscape;
    } panels[] = {
        {vm.coloringPanel,
         [besideToolbar](float least, glm::vec2 room) {
             return place({1, 0}, {1, 0}, {1, 0}, {-besideToolbar(least, room), 12},
                          {540, colouringHeight(least)});
         }},
        {vm.menuPanel,
         [](float least, glm::vec2) {
             const float width = crowded(least) ? kCrowdedMenuWidth : 420.0f;
             return place({0, 1}, {0, 1}, {0, 1}, {beside(least), -8}, {width, 704});
         }},
        {vm.screenshotPanel,
         [](float least, glm::vec2 room) {
             // Crowded: two rows of grown buttons under the picture.
             const float height =
                 crowded(least) ? 25 + eyeFrameHeight(least, room) + 16 + 2 * side(least) + 36
                                : 472.0f;
             return place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {528, height});
         }},
        {vm.instructionPanel,
         [besideBoth](float least, glm::vec2 room) {
             return place({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                          {-2 * besideBoth(least, room), -48});
         }},
    };
    for (const auto& p : panels)
        if (p.panel && p.panel->getComponent<engine::RectLayout>())
            layouts.add(*p.panel, p.landscape);
    if (vm.menuPanel) crowdedMenu(layouts, *vm.menuPanel);
    if (vm.coloringPanel) crowdedColouringPanel(layouts, *vm.coloringPanel);
    if (vm.instructionPanel)
        crowdedInstructions(layouts, *vm.instructionPanel, [besideBoth](float least, glm::vec2 room) {
            return room.x - 2 * besideBoth(least, room);
        });
    crowdedExportChooser(layouts, vm.exportChooser);
    crowdedImportChooser(layouts, vm.importChooser);
    crowdedSavePanel(layouts, canvas, vm.saveProjectPanel);
    crowdedNewProjectPanel(layouts, canvas, vm.newProjectPanel);
    crowdedRecoveryCard(layouts, vm.recoveryPanel);
    if (vm.screenshotPanel) crowdedSnapshotPanel(layouts, *vm.screenshotPanel);
    // The shape chooser opens beside the left column, at its top.
    if (GameObject* chooser = canvas.findChild("shapeChooser")) {
        layouts.add(*chooser, [](float least) {
            return place({0, 1}, {0, 1}, {0, 1}, {beside(least), -8},
                         {chooserWidth(least), chooserHeight(least)});
        });
        crowdedShapeChooser(layouts, *chooser);
    }
    // The selection's two bars along the view's top, under the alert line, leaving its lower
    // part (and Frame and Reset) free. Crowded, both as wide as the six actions grown, with
    // the gaps they have at a desk.
    if (GameObject* bars = canvas.findChild("selectionBar")) {
        const struct {
            const char* name;
            int row;
        } rows[] = {{"selectionTurns", 0}, {"selectionActions", 1}};
        for (const auto& r : rows)
            if (GameObject* row = bars->findChild(r.name))
                if (auto* rect = row->getComponent<engine::RectLayout>())
                    layouts.add(*row, [row = r.row, desk = rect->size](float least) {
                        if (!crowded(least))
                            return place({0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                         {0, row == 0 ? -80.0f : -172.0f}, desk);
                        const glm::vec2 size{6 * (side(least) + 8) + 8, side(least) + 16};
                        return place({0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                     {0, -80 - static_cast<float>(row) * (size.y + 8)}, size);
                    });
    }
    // The snapshot's frame takes the screen's shape, and a snapshot shown while the window
    // turns is fitted into the new frame.
    if (vm.eye && vm.eye->gameObject().parent()) {
        GameObject& frame = *vm.eye->gameObject().parent();
        layouts.add(frame, [](float least, glm::vec2 room) {
            return place({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -25},
                         {480, eyeFrameHeight(least, room)});
        });
        layouts.onTurn([eye = vm.eye](bool) {
            if (eye && eye->sprite) fitSnapshot(*eye);
        });
    }
    layouts.apply();
}

}  // namespace cw
