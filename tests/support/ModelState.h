// The model's part of a `print state` line: what undo, a restore after a kill or a reopen must
// bring back (the block count, the groups, their colours and centres, the swatches, the
// texture); the view, the panels and the toasts are left out.
#pragma once

namespace cw::test {

template <class Json>
Json modelState(const Json& printedState) {
    Json m;
    for (const char* k : {"root", "groups", "colorList", "centerofParent", "center", "swatches",
                          "textureIdentifier"})
        m[k] = printedState[k];
    return m;
}

}  // namespace cw::test
