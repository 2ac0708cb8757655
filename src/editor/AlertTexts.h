// The editor's fixed alert-line texts, shared by the code that shows them and the tests that
// look for them. The size markup is part of the text (the alert line reads rich text).
#pragma once

namespace cw::alerts {

// A draw tap beside the grid.
inline constexpr const char* kOutsideGrid =
    "Note :- <size=13> Blocks creation outside the Grid are not allowed.</size>";
// A paint, or a picked colour confirmed, that would leave the block's colour as it is.
inline constexpr const char* kSameColour =
    "Note :- <size=13> Block has already same color so select different color from Pallete.</size>";
// A fill tap whose region runs out of the grid (or over the model): nothing to fill.
inline constexpr const char* kFillOpen =
    "Note :- <size=13> Fill needs a region closed by blocks inside the Grid.</size>";
// A move, turn or flip of the selection that would carry a selected block off the grid, or
// into a cell whose block stays: nothing changes.
inline constexpr const char* kSelectionOffGrid =
    "Note :- <size=13> The selection cannot leave the Grid.</size>";
inline constexpr const char* kSelectionBlocked =
    "Note :- <size=13> Other blocks are in the way of the selection.</size>";
// The pick-colour tool on nothing.
inline constexpr const char* kClickAtVoxel =
    "Note :- <size=13> Click at voxel to pick up and change the color.</size>";
// An export that wrote nothing usable.
inline constexpr const char* kExportFailed = "<size=12> Could not export the model.</size>";

}  // namespace cw::alerts
